// The Select, Resize and Overlay tools in the running program, driven by
// mouse messages sent to a plot window in process (press, moves, release,
// a taken capture, WM_CANCELMODE), and tool switching with the palette and
// the permanent strips.
#include "vp_gtest.h"

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/feedback/win/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "plot/create/Geom.h"
#include "plot/windows/win/PlotWindow.h"
#include "resource.h"
#include "TestProgram.h"
#include "ToolTest.h"
#include "tools/mouse/win/Tool.h"

namespace {

std::vector<std::string> g_boxes;
int capture_box(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

LPARAM at(int x, int y) { return ToolTest_At(x, y); }

// The window's picture as its paint routine draws it (re-rendered first
// when the colours changed), read from a memory DC: the test's frame is
// hidden.
std::vector<uint32_t> snapshot(Plan *p)
{
    Plan_PaintNow(p);
    int w = p->image_rect.right + 10, h = p->image_rect.bottom + 10;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    p->paint(p->window, mem, 1 | 8);
    GdiFlush();
    std::vector<uint32_t> out(static_cast<const uint32_t *>(bits), static_cast<const uint32_t *>(bits) + w * h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

class MouseTools : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    Dataset *d = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture_box);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        d = new_dataset_filled("d", 20, 20, 1);
        ASSERT_NE(d, nullptr);
        TestProgram_Pump();
    }
    void TearDown() override
    {
        close_all_plans();
        TestProgram_Pump();
        MSG_SetBoxHook(old);
    }
    // An image window large enough to show the whole image unscrolled.
    Plan *open(const char *builtin)
    {
        std::string line = std::string("w = ") + builtin + "(\"d\")";
        if (Macro_ExecText(line.c_str()) != 0)
            return nullptr;
        Plan *p = Plan_FindByName(Sym_GetString("w"));
        if (p)
            SetWindowPos(p->window, nullptr, 0, 0, 900, 800, SWP_NOZORDER | SWP_NOACTIVATE);
        TestProgram_Pump();
        return p;
    }
    static void command(Plan *p, int id) { SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // A drag in client coordinates through the listed points.
    static void drag(Plan *p, std::initializer_list<POINT> pts, UINT end = WM_LBUTTONUP, WPARAM keys = 0)
    {
        ToolTest_Drag(p->window, pts, end, keys);
    }
};

TEST_F(MouseTools, ResizeDragFollowsTheHandleAndClamps)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_RESIZE);
    ASSERT_EQ(p->tool, TOOL_RESIZE);
    int w0 = p->image_w, h0 = p->image_h;
    RECT r = p->image_rect;
    d->modified = 0;
    drag(p, {{r.right, r.bottom}, {r.right + 25, r.bottom + 15}, {r.right + 50, r.bottom + 30}});
    EXPECT_EQ(p->image_w, w0 + 50);
    EXPECT_EQ(p->image_h, h0 + 30);
    EXPECT_EQ(p->drag_active, 0);
    EXPECT_EQ(d->modified, 1);
    EXPECT_EQ(GetCapture(), nullptr);

    // The right edge dragged past the left one stops at width 2.
    r = p->image_rect;
    drag(p, {{r.right, (r.top + r.bottom) / 2}, {r.left - 100, (r.top + r.bottom) / 2}});
    EXPECT_EQ(p->image_w, 2);
    // A move up and left past the window's corner stops at margin 0.
    r = p->image_rect;
    drag(p, {{r.left + 1, r.top + 20}, {r.left - 500, r.top - 500}, {0, 0}});
    EXPECT_EQ(p->image_rect.left, 0);
    EXPECT_EQ(p->image_rect.top, 0);
    EXPECT_EQ(p->image_w, 2);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(MouseTools, TakenCaptureAppliesNothingAndCancelModeAppliesTheDrag)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_RESIZE);
    int w0 = p->image_w;
    RECT r = p->image_rect;
    int my = (r.top + r.bottom) / 2;
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, at(r.right, my));
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, at(r.right + 40, my));
    EXPECT_EQ(p->drag_active, 1);
    EXPECT_EQ(p->drag_rect.right - p->drag_rect.left, w0 + 40) << "the strip shows the live rectangle";
    SetCapture(TBar_Window());   // another window takes the mouse
    ReleaseCapture();
    EXPECT_EQ(p->image_w, w0);
    EXPECT_EQ(p->drag_active, 0);
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, at(r.right + 80, my));
    EXPECT_EQ(p->image_w, w0) << "the drag is over";

    drag(p, {{r.right, my}, {r.right + 40, my}}, WM_CANCELMODE);
    EXPECT_EQ(p->image_w, w0 + 40);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTools, SelectClickPicksTheCellAndShiftExtends)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_SELECT);
    p->show_selection = 1;
    auto cell_point = [p](int col, int row) {
        int x = col, y = row;
        CellToPixelInt(p, &x, &y);
        return POINT{x - p->scroll_x, y - p->scroll_y};
    };
    POINT a = cell_point(3, 5);
    drag(p, {a});
    EXPECT_EQ(d->sel_first_col, 3);
    EXPECT_EQ(d->sel_last_col, 3);
    EXPECT_EQ(d->sel_first_row, 5);
    EXPECT_EQ(d->sel_last_row, 5);
    EXPECT_EQ(d->anchor_col, 3);
    EXPECT_EQ(d->anchor_row, 5);

    POINT b = cell_point(7, 9);
    drag(p, {b}, WM_LBUTTONUP, MK_SHIFT);
    EXPECT_EQ(d->sel_first_col, 3);
    EXPECT_EQ(d->sel_last_col, 7);
    EXPECT_EQ(d->sel_first_row, 5);
    EXPECT_EQ(d->sel_last_row, 9);

    // A drag from one cell to another selects the span; the window shows it.
    drag(p, {cell_point(1, 1), cell_point(2, 2), cell_point(4, 3)});
    EXPECT_EQ(d->sel_first_col, 1);
    EXPECT_EQ(d->sel_last_col, 4);
    EXPECT_EQ(d->sel_last_row, 3);
    EXPECT_EQ(p->sel_last_col, 4);
    EXPECT_EQ(GetCapture(), nullptr);

    // With the selection hidden a press changes nothing.
    p->show_selection = 0;
    drag(p, {cell_point(10, 10)});
    EXPECT_EQ(d->sel_first_col, 1);
}

TEST_F(MouseTools, OverlayCommandsAndCornerDragLeaveTheImageAlone)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_OVERLAY);
    ASSERT_EQ(p->tool, TOOL_OVERLAY);
    command(p, IDM_FITOVERLAYS);
    EXPECT_TRUE(EqualRect(&p->overlay_rect, &p->image_rect));
    RECT image = p->image_rect;
    RECT o = p->overlay_rect;
    drag(p, {{o.right, o.bottom}, {o.right + 30, o.bottom + 20}});
    EXPECT_EQ(p->overlay_rect.right, o.right + 30);
    EXPECT_EQ(p->overlay_rect.bottom, o.bottom + 20);
    EXPECT_TRUE(EqualRect(&image, &p->image_rect));
    command(p, IDM_FITTOWINDOW);
    RECT c{};
    GetClientRect(p->window, &c);
    EXPECT_EQ(p->overlay_rect.right - p->overlay_rect.left, c.right);
    EXPECT_TRUE(EqualRect(&image, &p->image_rect));
}

// A white-paint drag changes the picture; Restore brings it back pixel
// for pixel under the window's own working table, and a cancelled drag
// leaves it as it was.
TEST_F(MouseTools, FiddleDragChangesThePictureAndRestoreBringsItBack)
{
    for (int i = 0; i < 400; ++i)
        d->values[i] = static_cast<float>(i % 20);
    d->data_min = d->display_min = 0;
    d->data_max = d->display_max = 19;
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_FIDDLE);
    ASSERT_EQ(p->tool, TOOL_FIDDLE);
    command(p, IDM_FIDDLE_WHITE);
    std::vector<uint32_t> before = snapshot(p);
    RECT r = p->image_rect;
    POINT mid{(r.left + r.right) / 2 - p->scroll_x, (r.top + r.bottom) / 2 - p->scroll_y};
    drag(p, {{mid.x - 30, mid.y}, {mid.x, mid.y}});
    char name[256];
    Plan_FormatName(name, p, 1);
    EXPECT_STREQ(p->colors.name, (std::string(name) + ".change").c_str());
    EXPECT_NE(snapshot(p), before);
    command(p, IDM_RESTORECOLORTABLE);
    EXPECT_EQ(snapshot(p), before);

    drag(p, {{mid.x, mid.y}, {mid.x + 20, mid.y}}, WM_CANCELMODE);
    EXPECT_EQ(snapshot(p), before);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Switching among twenty tools on two kinds: the palette's absent mask is
// the current kind's, and the permanent strips keep their windows.
TEST_F(MouseTools, SwitchingToolsKeepsThePermanentStrips)
{
    Plan *img = open("image");
    Plan *line = open("line");
    ASSERT_NE(img, nullptr);
    ASSERT_NE(line, nullptr);
    const int kept[] = {1, 3, 21, 26};
    HWND before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = TBar_Slot(kept[i]) ? TBar_Slot(kept[i])->window : nullptr;
    ASSERT_NE(before[0], nullptr) << "the Rows/Cols strip exists from start-up";
    const int tools[] = {IDM_TOOL_SELECT, IDM_TOOL_MINMAX, IDM_TOOL_FIDDLE, IDM_TOOL_RESIZE, IDM_TOOL_OVERLAY,
                         IDM_TOOL_AXIS,   IDM_TOOL_SELECT, IDM_TOOL_RESIZE, IDM_TOOL_AXIS,    IDM_TOOL_MINMAX};
    for (Plan *p : {img, line}) {
        SendMessageA(GetParent(p->window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(p->window), 0);
        TestProgram_Pump();
        for (int id : tools)
            command(p, id);
        EXPECT_EQ(static_cast<uint32_t>(BTN_AbsentMask()), PlotWin_ClassOf(p)->absent);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TBar_Slot(kept[i]) ? TBar_Slot(kept[i])->window : nullptr, before[i]) << "slot " << kept[i];
}

} // namespace
