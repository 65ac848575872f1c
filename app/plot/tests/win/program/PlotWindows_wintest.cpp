// The plot windows in the running program: every kind opened by its
// built-in and by the Image menu, with its class name and numbered title;
// painting into and from the offscreen bitmap; scrolling; the command
// routines and their refusals; colour-table commands; tool switching; the
// axis dialog; and many windows opened and closed.
#include "vp_gtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "core/model/Dataset.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/feedback/win/MSG.h"
#include "core/menus/win/Menu.h"
#include "core/model/win/PlanClass.h"
#include "macro/lang/Macro.h"
#include "plot/windows/PlotKind.h"
#include "plot/color/ClrBuiltin.h"
#include "plot/create/Geom.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotWindow.h"
#include "resource.h"
#include "TestProgram.h"

#ifndef GR_GDIOBJECTS
#define GR_GDIOBJECTS 0
#define GR_USEROBJECTS 1
#endif

namespace {

std::vector<std::string> g_boxes;
int capture(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

std::string class_of(HWND w)
{
    char buf[128] = "";
    GetClassNameA(w, buf, sizeof buf);
    return buf;
}

std::string title_of(HWND w)
{
    char buf[256] = "";
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

int count_plans(void)
{
    int n = 0;
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        ++n;
    return n;
}

int count_mdi_children(void)
{
    int n = 0;
    for (HWND c = GetWindow(App_MdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowLongPtrA(c, 0))
            ++n;
    return n;
}

class PlotWindows : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    Dataset *d = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        // 6 columns x 4 rows, value = column + 10 * row.
        d = new_dataset_filled("d", 6, 4, 1);
        ASSERT_NE(d, nullptr);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c)
                d->values[r * 6 + c] = static_cast<float>(c + 10 * r);
        d->data_min = d->display_min = 0;
        d->data_max = d->display_max = 35;
        TestProgram_Pump();
    }
    void TearDown() override
    {
        Sym_SetBool("user_interactive", false);
        close_all_plans();
        TestProgram_Pump();
        MSG_SetBoxHook(old);
    }
    static Plan *open(const char *builtin)
    {
        // vector takes the second component and its direction as well.
        std::string args = std::strcmp(builtin, "vector") ? "(\"d\")" : "(\"d\", \"d\", 0)";
        std::string line = std::string("w = ") + builtin + args;
        if (Macro_ExecText(line.c_str()) != 0)
            return nullptr;
        return Plan_FindByName(Sym_GetString("w"));
    }
    static LRESULT command(Plan *p, int id) { return SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

// Each built-in opens its kind with the class name and a numbered title,
// paints it at once and makes it the current window.
TEST_F(PlotWindows, BuiltinsOpenEveryKind)
{
    const struct { const char *builtin, *cls, *title; int kind; } rows[] = {
        {"image", "Veltrix_Image", "d.image1", PK_IMAGE},
        {"simple", "Veltrix_Image", "d.image2", PK_IMAGE},
        {"interpolated", "Veltrix_Interp", "d.interpolated1", PK_INTERP},
        {"line", "_Veltrix_Line", "d.line1", PK_LINE},
        {"histogram", "Veltrix_Hist", "d.histogram1", PK_HIST},
        {"vector", "Veltrix_Vect", "d.vector1", PK_VECT},
        {"image", "Veltrix_Image", "d.image3", PK_IMAGE},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.title);
        Plan *p = open(r.builtin);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, r.kind);
        EXPECT_STREQ(Sym_GetString("w"), r.title);
        EXPECT_EQ(class_of(p->window), r.cls);
        EXPECT_EQ(title_of(p->window), r.title);
        EXPECT_NE(p->bitmap.bitmap, nullptr) << "painted into its offscreen bitmap";
        EXPECT_EQ(TBar_CurrentPlan(), p);
        EXPECT_EQ(p->class_record->menu, PlotKind_Info(r.kind)->menu == IDR_MENU_DOC ? MENU_DocumentMenu() : MENU_PlotMenu());
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    EXPECT_EQ(d->refcount, 1 + 7);
}

// Contour and surface windows are not built yet: their built-ins and menu
// commands say so.
TEST_F(PlotWindows, ContourAndSurfaceSayTheyAreMissing)
{
    EXPECT_NE(Macro_ExecText("w = contour(\"d\")"), 0);
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_NE(g_boxes[0].find("Feature not implemented [Cont_Create]."), std::string::npos) << g_boxes[0];
    g_boxes.clear();
    SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->text_window->window), 0);
    SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(IDM_NEWSURFACE, 0), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("Feature not implemented [Surf_Create]."), std::string::npos) << g_boxes[0];
}

// The Image menu commands open their kinds on the current window's dataset.
TEST_F(PlotWindows, ImageMenuCommands)
{
    SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->text_window->window), 0);
    const struct { int id; const char *title; } rows[] = {
        {IDM_NEWIMAGE, "d.image1"}, {IDM_NEWINTERP, "d.interpolated1"}, {IDM_NEWLINE, "d.line1"},
        {IDM_NEWHISTOGRAM, "d.histogram1"}, {IDM_NEWVECTOR, "d.vector1"}, {IDM_NEWIMAGE, "d.image2"},
    };
    for (const auto &r : rows) {
        SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(r.id, 0), 0);
        Plan *p = Plan_FindByName(r.title);
        ASSERT_NE(p, nullptr) << r.title;
        EXPECT_EQ(title_of(p->window), r.title);
        Plan_PaintNow(p);   // the test's frame is hidden: no WM_PAINT comes
        EXPECT_NE(p->bitmap.bitmap, nullptr) << r.title;
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// A command a kind does not have reports itself with the kind's routine
// name and the id in hexadecimal, and changes nothing.
TEST_F(PlotWindows, UnhandledCommandsReportTheirRoutine)
{
    Plan *h = open("histogram");
    ASSERT_NE(h, nullptr);
    AxisSettings before = h->axes[AXIS_ROW];
    command(h, IDM_ROWAXIS);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Error!|A system error has occurred. (0x00000000 - 0xff00)\n"
                          "Feature not implemented [Hist_OnCommand][0x57].");
    EXPECT_EQ(std::memcmp(&before, &h->axes[AXIS_ROW], sizeof before), 0);
    const struct { const char *builtin; int id; const char *text; } rows[] = {
        {"image", IDM_COLORHISTOGRAM, "Feature not implemented [Image_OnCommand][0x71]."},
        {"interpolated", IDM_LOCKSELECTION, "Feature not implemented [Interp_OnCommand][0x47]."},
        {"line", IDM_COLORBARAXIS, "Feature not implemented [Line_OnCommand][0x5a]."},
        {"vector", IDM_UPDATEALL, "Feature not implemented [Vect_OnCommand][0x6f]."},
        {"image", IDM_CONTOURCOLOR, "Feature not implemented [Image_OnCommand][0x87]."},
    };
    for (const auto &r : rows) {
        g_boxes.clear();
        Plan *p = open(r.builtin);
        ASSERT_NE(p, nullptr);
        command(p, r.id);
        ASSERT_EQ(g_boxes.size(), 1u) << r.text;
        EXPECT_NE(g_boxes[0].find(r.text), std::string::npos) << g_boxes[0];
    }
}

// Colour-table commands reach every kind without a crash; line and vector
// windows have no table of their own and ignore them, and ids past the
// built-in tables are ignored by the frame.
TEST_F(PlotWindows, ColorTableCommandsOnEveryKind)
{
    for (const char *b : {"image", "interpolated", "line", "histogram", "vector"}) {
        Plan *p = open(b);
        ASSERT_NE(p, nullptr);
        std::string name = p->colors.name;
        for (int id = IDM_COLORTABLE_FIRST; id <= IDM_COLORTABLE_LAST; ++id)
            SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        UpdateWindow(p->window);
        if (p->kind == PK_LINE || p->kind == PK_VECT) {
            EXPECT_EQ(p->colors.name, name) << b;
            EXPECT_EQ(SendMessageA(p->window, UM_SetColorTable, 3, 1), 0);
        } else {
            // The last id that names a table wins; the ids past them are ignored.
            EXPECT_STREQ(p->colors.name, CLR_BuiltinTableName(CLR_BUILTIN_COUNT - 1)) << b;
            EXPECT_STREQ(Sym_GetString("color_table"), p->colors.name);
        }
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The picture on screen comes from the offscreen bitmap, which holds the
// pixel buffer in the window's colours; a repaint does not recompute it.
TEST_F(PlotWindows, ImagePaintsFromItsPixelBuffer)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->pixels, nullptr);
    int w = p->image_w, h = p->image_h, stride = (w + 3) & ~3;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = h;   // bottom-up, as the buffer
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> got(static_cast<size_t>(w) * h);
    ASSERT_EQ(GetDIBits(p->bitmap.dc, p->bitmap.bitmap, 0, h, got.data(), &bmi, DIB_RGB_COLORS), h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t *rgb = p->colors.rgb[p->pixels[y * stride + x]];
            uint32_t want = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
            wrong += (got[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != want;
        }
    EXPECT_EQ(wrong, 0);
    // The paint routine copies the bitmap to the image position (read from a
    // memory DC: the test's frame is hidden).
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, p->image_rect.right + 10, p->image_rect.bottom + 10);
    HGDIOBJ old_bitmap = SelectObject(mem, target);
    p->paint(p->window, mem, 1 | 8);
    COLORREF shown = GetPixel(mem, p->image_rect.left + 1 - p->scroll_x, p->image_rect.top + 1 - p->scroll_y);
    SelectObject(mem, old_bitmap);
    DeleteObject(target);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    const uint8_t *top_left = p->colors.rgb[p->pixels[(h - 2) * stride + 1]];
    EXPECT_EQ(shown, RGB(top_left[0], top_left[1], top_left[2]));
    Plan_PaintNow(p);   // a plain repaint copies the bitmap, it does not refill
    EXPECT_EQ(p->recompute, 0);
}

// A picture painted into a memory DC of its own, white first.
struct Picture {
    int w, h;
    std::vector<COLORREF> px;
    COLORREF at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? RGB(255, 255, 255) : px[y * w + x]; }
};
Picture paint_picture(Plan *p, int w, int h, uint16_t flags)
{
    Picture pic{w, h, {}};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, target);
    RECT all = {0, 0, w, h};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    p->paint(p->window, mem, flags);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.px.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(target);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return pic;
}

// With the column axis, the colour bar and a title: the image is the pixel
// buffer at the image position, the major ticks stand below it at x = left
// + W (v - min) / (max - min) within one pixel, the colour bar is a strip of
// 256 x 24 centred under the image, and the title is drawn above it.
TEST_F(PlotWindows, DecorationsAtTheirPlaces)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    p->axes_hidden = 0;
    p->image_frame = 0;
    p->axes[AXIS_COLUMN].shown = 1;
    p->axes[AXIS_COLORBAR].shown = 1;
    std::snprintf(p->title, sizeof p->title, "%s", "Title");
    p->recompute = 1;
    Picture pic = paint_picture(p, 700, 700, 1 | 8);
    const RECT im = p->image_rect;
    const int stride = (p->image_w + 3) & ~3;
    int wrong = 0;
    for (int y = 0; y < p->image_h; ++y)
        for (int x = 0; x < p->image_w; ++x) {
            const uint8_t *c = p->colors.rgb[p->pixels[(p->image_h - 1 - y) * stride + x]];
            wrong += pic.at(im.left + x, im.top + y) != RGB(c[0], c[1], c[2]);
        }
    EXPECT_EQ(wrong, 0);

    const AxisSettings &a = p->axes[AXIS_COLUMN];
    ASSERT_GE(a.intervals, 1);
    const int tick_y = im.bottom + static_cast<int>(a.majorlength) / 2;
    int found = 0;
    for (int k = 0; k <= a.intervals; ++k) {
        double v = a.labelmin + k * static_cast<double>(a.labelspacing);
        double x = im.left + (im.right - im.left) * (v - a.min) / (static_cast<double>(a.max) - a.min);
        bool black = false;
        for (int dx = -1; dx <= 1; ++dx)
            black = black || pic.at(static_cast<int>(x) + dx, tick_y) == RGB(0, 0, 0);
        EXPECT_TRUE(black) << "tick " << k << " at x " << x;
        found += black;
    }
    EXPECT_EQ(found, a.intervals + 1);

    // The colour bar: the box of table colours (neither white nor black)
    // below the image's labels.
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
    for (int y = im.bottom + 1; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            COLORREF c = pic.at(x, y);
            if (c != RGB(255, 255, 255) && c != RGB(0, 0, 0)) {
                l = x < l ? x : l, t = y < t ? y : t, r = x > r ? x : r, b = y > b ? y : b;
            }
        }
    ASSERT_GE(r, 0) << "no colour bar";
    EXPECT_NEAR(r - l + 1, p->colorbar_w, 2);
    EXPECT_NEAR(b - t + 1, p->colorbar_h, 2);
    EXPECT_NEAR((l + r + 1) / 2.0, (im.left + im.right) / 2.0, 1.5);
    // The title: black text above the image.
    int title_pixels = 0;
    for (int y = 0; y < im.top; ++y)
        for (int x = im.left; x < im.right; ++x)
            title_pixels += pic.at(x, y) == RGB(0, 0, 0);
    EXPECT_GT(title_pixels, 10);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Scrolling by line, page, thumb and ends within the canvas; codes outside
// 0-7 change nothing; UM_ScrollTo moves both positions.
TEST_F(PlotWindows, Scrolling)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    p->canvas_w = 1000;
    p->canvas_h = 800;
    RECT rc;
    GetClientRect(p->window, &rc);
    int W = rc.right - rc.left + 1, line = W >> 3;
    SendMessageA(p->window, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(p->scroll_x, line);
    SendMessageA(p->window, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(p->scroll_x, line);
    SendMessageA(p->window, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    EXPECT_EQ(p->scroll_x, line + W - line);
    SendMessageA(p->window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    EXPECT_EQ(p->scroll_x, 1000);   // clamped to the canvas
    SendMessageA(p->window, UM_HScroll, SB_LEFT, 0);
    EXPECT_EQ(p->scroll_x, 0);
    SendMessageA(p->window, UM_VScroll, SB_BOTTOM, 0);
    EXPECT_EQ(p->scroll_y, 800);
    SendMessageA(p->window, UM_ScrollTo, 30, 40);
    EXPECT_EQ(p->scroll_x, 30);
    EXPECT_EQ(p->scroll_y, 40);
    EXPECT_EQ(GetScrollPos(p->window, SB_HORZ), 30);
    EXPECT_TRUE(g_boxes.empty());
}

// Activation gives the palette the class's masks (Overlay greyed without
// overlays); Fit to Window with the axes hidden gives the image the visible
// client area; UM_MakeVisible leaves a visible cell alone and brings a far
// one into the middle.
TEST_F(PlotWindows, ActivationFitAndMakeVisible)
{
    Plan *line = open("line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(BTN_AbsentMask()), 0xFFFFFFC4u);
    EXPECT_EQ(static_cast<uint32_t>(BTN_GreyedMask()), 0xFFFFFFD4u);
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(BTN_AbsentMask()), 0xFFFFFFC0u);
    EXPECT_EQ(static_cast<uint32_t>(BTN_GreyedMask()), 0xFFFFFFD0u);

    p->axes_hidden = 1;
    SendMessageA(p->window, UM_ScrollTo, 3, 4);
    command(p, IDM_FITTOWINDOW);
    RECT rc;
    GetClientRect(p->window, &rc);
    EXPECT_EQ(p->image_rect.left, 3);
    EXPECT_EQ(p->image_rect.top, 4);
    EXPECT_EQ(p->image_w, rc.right > 2 ? rc.right : 2);
    EXPECT_EQ(p->image_h, rc.bottom > 2 ? rc.bottom : 2);

    // A small image far from the origin: the last cell lies outside the view.
    SendMessageA(p->window, UM_ScrollTo, 0, 0);
    p->canvas_w = p->canvas_h = 4000;
    set_image_size(p, 60, 40, 0);
    set_image_margins(p, 3000, 2000, 0);
    SendMessageA(p->window, UM_MakeVisible, 5, 3);
    int right = 5, bottom = 3;
    CellFarEdges(p, &right, &bottom);
    EXPECT_EQ(p->scroll_x, right - rc.right / 2);
    EXPECT_EQ(p->scroll_y, bottom - rc.bottom / 2);
    int x = p->scroll_x, y = p->scroll_y;
    SendMessageA(p->window, UM_MakeVisible, 5, 3);
    EXPECT_EQ(p->scroll_x, x);
    EXPECT_EQ(p->scroll_y, y);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The class menu's state on WM_INITMENU: Cut and Attributes greyed, Copy
// enabled, Clear only with overlays, the Tools items greyed by the class's
// mask with the current tool checked.
TEST_F(PlotWindows, MenuState)
{
    for (const char *b : {"image", "line", "histogram"}) {
        Plan *p = open(b);
        ASSERT_NE(p, nullptr);
        HMENU menu = p->class_record->menu;
        SendMessageA(p->window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        auto greyed = [menu](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
        EXPECT_TRUE(greyed(IDM_CUT)) << b;
        EXPECT_FALSE(greyed(IDM_COPY)) << b;
        EXPECT_TRUE(greyed(IDM_CLEAR)) << b;
        EXPECT_TRUE(greyed(IDM_ATTRIBUTES)) << b;
        uint32_t mask = PlotWin_ClassOf(p)->greyed;
        for (int t = 0; t < 9; ++t)
            EXPECT_EQ(greyed(IDM_TOOL_SELECT + t), ((mask >> t) & 1u) != 0) << b << " tool " << t;
        EXPECT_TRUE(GetMenuState(menu, IDM_TOOL_SELECT, MF_BYCOMMAND) & MF_CHECKED) << b;
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Tool commands switch the tool, its strip and its procedure; Show Axes
// toggles and marks the dataset modified; the histogram's colour command
// greys Fiddle for the class.
TEST_F(PlotWindows, ToolsAndToggles)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_MINMAX);
    EXPECT_EQ(p->tool, TOOL_MINMAX);
    EXPECT_EQ(TBar_CurrentSlot(), 5);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(p->window, GWLP_WNDPROC)), Tool_SelectProc);
    command(p, IDM_TOOL_AXIS);   // the class procedure itself: no mouse handling
    EXPECT_EQ(TBar_CurrentSlot(), 10);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(p->window, GWLP_WNDPROC)), p->class_record->proc);
    command(p, IDM_TOOL_SELECT);
    EXPECT_EQ(TBar_CurrentSlot(), 4);
    command(p, IDM_TOOL_LABEL);   // the image class has no Label tool: ignored
    EXPECT_EQ(p->tool, TOOL_SELECT);
    EXPECT_EQ(TBar_CurrentSlot(), 4);
    d->modified = 0;
    int hidden = p->axes_hidden;
    command(p, IDM_SHOWAXES);
    EXPECT_EQ(p->axes_hidden, !hidden);
    EXPECT_EQ(d->modified, 1);

    Plan *h = open("histogram");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->hist, nullptr);
    int black = static_cast<int>(h->hist->v[HIST_BLACK]);
    command(h, IDM_COLORHISTOGRAM);
    EXPECT_EQ(static_cast<int>(h->hist->v[HIST_BLACK]), !black);
    EXPECT_EQ((BTN_GreyedMask() & 4) != 0, black == 0) << "Fiddle follows the bars' colour mode";
    // A second histogram with coloured bars makes Fiddle available again, for
    // the class: activating the first one does not grey it.
    if (h->hist->v[HIST_BLACK] == 0)
        command(h, IDM_COLORHISTOGRAM);
    ASSERT_NE(PlotWin_ClassOf(h)->greyed & 4u, 0u);
    Sym_SetBool("histogram_color", true);
    Plan *h2 = open("histogram");
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(PlotWin_ClassOf(h)->greyed & 4u, 0u);
    SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h->window), 0);
    EXPECT_EQ(TBar_CurrentPlan(), h);
    EXPECT_EQ(BTN_GreyedMask() & 4, 0);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The private messages: a selection change is taken by the raster-like
// and line windows (the line graph narrowed to its row, redrawn only when
// the row changes) and ignored by the histogram; the colour query answers
// with the cell's or the bin's colour index.
TEST_F(PlotWindows, SelectionAndColourQueries)
{
    Plan *img = open("image");
    Plan *line = open("line");
    Plan *hist = open("histogram");
    ASSERT_TRUE(img && line && hist);
    ASSERT_NE(line->line, nullptr);
    line->line->vertical = 0;
    line->recompute = 0;
    auto select = [&](int c0, int r0, int c1, int r1) {
        d->sel_first_col = c0, d->sel_first_row = r0, d->sel_last_col = c1, d->sel_last_row = r1;
        for (Plan *p : {img, line, hist})
            SendMessageA(p->window, UM_SelectionChanged, 0, 0);
    };
    int hist_before = hist->sel_last_col;
    select(1, line->sel_first_row, 3, 2);
    EXPECT_EQ(img->sel_first_col, 1);
    EXPECT_EQ(img->sel_last_row, 2);
    EXPECT_EQ(line->sel_last_row, line->sel_first_row) << "narrowed to the plotted row";
    EXPECT_EQ(line->recompute, 0) << "the same row: only the outline moves";
    EXPECT_EQ(hist->sel_last_col, hist_before);
    select(0, 2, 1, 3);
    EXPECT_EQ(line->sel_first_row, 2);
    EXPECT_EQ(line->recompute, 1) << "another row: the curve is redrawn";

    const RECT &im = img->image_rect;
    int want = value_to_colour_index(img, d->values[0]);
    EXPECT_EQ(SendMessageA(img->window, ComputeIndex, im.left + 1, im.top + 1), want);
    int last = value_to_colour_index(img, d->values[3 * 6 + 5]);
    EXPECT_EQ(SendMessageA(img->window, ComputeIndex, im.right - 1, im.bottom - 1), last);
    hist->scroll_x = 7;
    int x = hist->image_rect.left + 30;
    EXPECT_EQ(SendMessageA(hist->window, ComputeIndex, x + 7, 12345), Hist_PixelToBin(hist, x));
    hist->scroll_x = 0;
    EXPECT_EQ(SendMessageA(line->window, ComputeIndex, 1, 1), 0);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Clear without overlays leaves the Overlay tool for Select; a cancelled
// title prompt keeps the title; Reset Min/Max takes the data range.
TEST_F(PlotWindows, ClearTitleAndReset)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    p->tool = TOOL_OVERLAY;
    command(p, IDM_CLEAR);
    EXPECT_EQ(p->tool, TOOL_SELECT);
    EXPECT_EQ(TBar_CurrentSlot(), 4);
    std::snprintf(p->title, sizeof p->title, "%s", "kept");
    Sym_SetBool("user_interactive", true);   // as for a menu command: the prompt is shown
    TestDialog_Expect("Prompt Dialog", [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_PROMPT_EDIT, "changed");
        TestDialog_Press(dlg, IDCANCEL);
    });
    command(p, IDM_IMAGETITLE);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_STREQ(p->title, "kept");
    TestDialog_Expect("Prompt Dialog", [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_PROMPT_EDIT, "New title");
        TestDialog_Press(dlg, IDOK);
    });
    command(p, IDM_IMAGETITLE);
    EXPECT_STREQ(p->title, "New title");
    p->display_min = 10;
    p->display_max = 20;
    p->recompute = 0;
    command(p, IDM_RESETMINMAX);
    EXPECT_EQ(p->display_min, d->data_min);
    EXPECT_EQ(p->display_max, d->data_max);
    EXPECT_EQ(p->recompute, 1);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The Column Axis dialog: OK takes the name and the interval count; Cancel
// changes nothing.
TEST_F(PlotWindows, AxisDialogOkAndCancel)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    AxisSettings &a = p->axes[AXIS_COLUMN];
    a.labelmin = 0;
    a.labelmax = 10;
    a.intervals = a.labelinterval = 5;
    a.autorange = 0;
    std::string caption;
    TestDialog_Expect("Column Axis (X)", [&](HWND dlg) {
        caption = title_of(dlg);
        SetDlgItemTextA(dlg, IDC_AXIS_NAME, "Depth");
        SendDlgItemMessageA(dlg, IDC_AXIS_INTERVALS, BM_CLICK, 0, 0);
        HWND field = GetDlgItem(dlg, IDC_AXIS_NINTERVALS);
        HWND edit = nullptr;
        SendMessageA(field, 3026 /* CCM_GetEdit */, 0, reinterpret_cast<LPARAM>(&edit));
        SetWindowTextA(edit, "4");
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_AXIS_NINTERVALS, 1 /* CCN_CHANGED */),
                     reinterpret_cast<LPARAM>(field));
        TestDialog_Press(dlg, IDOK);
    });
    command(p, IDM_COLUMNAXIS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(caption, "Column Axis (X)");
    EXPECT_STREQ(a.title, "Depth");
    EXPECT_EQ(a.labelinterval, 4);
    EXPECT_EQ(a.intervals, 4);
    EXPECT_FLOAT_EQ(a.labelspacing, 2.5f);
    EXPECT_EQ(a.autorange, 0);

    AxisSettings before = a;
    TestDialog_Expect("Column Axis (X)", [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_AXIS_NAME, "Other");
        TestDialog_Press(dlg, IDCANCEL);
    });
    command(p, IDM_COLUMNAXIS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(std::memcmp(&before, &a, sizeof a), 0);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The colour-bar axis carries an image's display range: OK with new bounds
// gives the window that range and flags it for a recompute. Its Tickmarks
// dialog greys Mirror (the strip has no opposite side); In and Out together
// give both directions.
TEST_F(PlotWindows, ColourBarAxisBoundsAndTickmarks)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    auto set_field = [](HWND dlg, int id, const char *text) {
        HWND edit = nullptr;
        SendMessageA(GetDlgItem(dlg, id), 3026 /* CCM_GetEdit */, 0, reinterpret_cast<LPARAM>(&edit));
        SetWindowTextA(edit, text);
    };
    bool mirror_enabled = true, bounds_enabled = false;
    TestDialog_Expect("Colorbar Axis", [&](HWND dlg) {
        bounds_enabled = IsWindowEnabled(GetDlgItem(dlg, IDC_AXIS_BOUNDMIN)) != FALSE;
        set_field(dlg, IDC_AXIS_BOUNDMIN, "1");
        set_field(dlg, IDC_AXIS_BOUNDMAX, "2");
        TestDialog_Expect("Tickmarks", [&, dlg](HWND tick) {
            mirror_enabled = IsWindowEnabled(GetDlgItem(tick, IDC_TICK_MIRROR)) != FALSE;
            CheckDlgButton(tick, IDC_TICK_IN, BST_CHECKED);
            CheckDlgButton(tick, IDC_TICK_OUT, BST_CHECKED);
            TestDialog_Press(tick, IDOK);
            PostMessageA(dlg, WM_COMMAND, IDOK, 0);
        });
        TestDialog_Press(dlg, IDC_AXIS_TICKMARKS);
    });
    p->recompute = 0;
    command(p, IDM_COLORBARAXIS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_TRUE(bounds_enabled);
    EXPECT_FALSE(mirror_enabled);
    EXPECT_EQ(p->display_min, 1.0f);
    EXPECT_EQ(p->display_max, 2.0f);
    EXPECT_EQ(p->recompute, 1);
    EXPECT_EQ(p->axes[AXIS_COLORBAR].tickinout, 3);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Closing in any order frees everything once: a plot, then the dataset's
// own window with the rest; 200 windows opened and closed leave the window
// list, the MDI children and the GDI objects where they began.
TEST_F(PlotWindows, OpenAndCloseManyWindows)
{
    Plan *a = open("image");
    Plan *b = open("histogram");
    ASSERT_TRUE(a && b);
    SendMessageA(a->window, WM_CLOSE, 0, 0);
    EXPECT_EQ(d->refcount, 2);
    HWND text = d->text_window->window;
    const int plans = count_plans(), children = count_mdi_children();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    const char *kinds[] = {"image", "interpolated", "line", "histogram", "vector"};
    for (int i = 0; i < 200; ++i) {
        Plan *p = open(kinds[i % 5]);
        ASSERT_NE(p, nullptr) << i;
        Plan_PaintNow(p);
        // What the window owns goes with it (checked at once, before a new
        // window can be given the same handles).
        HWND w = p->window;
        HGDIOBJ owned[] = {p->bitmap.bitmap, p->bitmap.dc, p->font.font};
        ASSERT_NE(owned[0], nullptr) << i;
        if (i % 2)
            SendMessageA(w, WM_CLOSE, 0, 0);
        else
            Plan_close(p);
        TestProgram_Pump();
        EXPECT_FALSE(IsWindow(w)) << i;
        for (HGDIOBJ h : owned)
            EXPECT_EQ(h ? GetObjectType(h) : 0u, 0u) << i;
    }
    EXPECT_EQ(count_plans(), plans);
    EXPECT_EQ(count_mdi_children(), children);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
    EXPECT_EQ(d->refcount, 2);
    // The dataset's own window takes its plots with it.
    SendMessageA(text, WM_CLOSE, 0, 0);
    EXPECT_EQ(Plan_FindByName("d.histogram1"), nullptr);
    EXPECT_FALSE(IsWindow(text));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

} // namespace
