// The contour window in the running program: opened by the built-in and by
// the Image menu, its lines painted into its offscreen bitmap where the
// level lies; a label placed by addscalelabel sits on a line and a second
// call at its anchor removes it; a dataset below 2 x 2 is refused; the
// Contour Levels dialog changes the levels on OK only, keeps a bad text and
// names its item, and fills its text and preview from Automatic Levels;
// printing clips the labels to the printable part of the image.
#include "vp_gtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "core/controls/win/Wex.h"
#include "core/feedback/win/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/win/Bit.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "io/print/PrintState.h"
#include "macro/lang/Macro.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContState.h"
#include "res/plot_contour.h"
#include "resource.h"
#include "TestProgram.h"

namespace {

std::vector<std::string> g_boxes;
int capture(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

class ContourWindow : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    Dataset *d = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        Sym_SetString("contour_list", "64, 225");
        // A bowl: value = squared distance from (20.3, 20.6).
        d = new_dataset_filled("c", 41, 41, 1);
        ASSERT_NE(d, nullptr);
        for (int r = 0; r < 41; ++r)
            for (int c = 0; c < 41; ++c)
                d->values[r * 41 + c] = (r - 20.3f) * (r - 20.3f) + (c - 20.6f) * (c - 20.6f);
        d->data_min = d->display_min = 0;
        d->data_max = d->display_max = 900;
        TestProgram_Pump();
    }
    void TearDown() override
    {
        // Drawing marks the dataset modified; closing must not ask to save it.
        for (Plan *p = Plan_ListHead(); p; p = p->next)
            if (p->dataset)
                p->dataset->modified = 0;
        close_all_plans();
        TestProgram_Pump();
        Sym_SetString("contour_list", "auto");
        MSG_SetBoxHook(old);
    }
    // Dark pixels of the offscreen bitmap on the circle of radius (data
    // units) and inside it away from every line, out of n angles.
    static void count_on_circle(Plan *p, float radius, int n, int *on, int *off)
    {
        *on = *off = 0;
        for (int i = 0; i < n; ++i) {
            double a = 2 * M_PI * i / n;
            ContPixel at = Cont_DataToPixel(p, float(20.3 + radius * std::sin(a)), float(20.6 + radius * std::cos(a)));
            ContPixel mid = Cont_DataToPixel(p, float(20.3 + 0.6 * radius * std::sin(a)),
                                             float(20.6 + 0.6 * radius * std::cos(a)));
            bool dark = false;
            for (int dy = -1; dy <= 1 && !dark; ++dy)
                for (int dx = -1; dx <= 1 && !dark; ++dx)
                    dark = GetPixel(p->bitmap.dc, at.x + dx, at.y + dy) == RGB(0, 0, 0);
            *on += dark;
            *off += GetPixel(p->bitmap.dc, mid.x, mid.y) == RGB(0, 0, 0);
        }
    }
};

} // namespace

TEST_F(ContourWindow, OpenedByBuiltinAndMenuPaintsItsLines)
{
    ASSERT_EQ(0, Macro_ExecText("w = contour(\"c\")"));
    EXPECT_STREQ("c.contour1", Sym_GetString("w"));
    Plan *p = Plan_FindByName("c.contour1");
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, p->contour);
    char cls[64] = "";
    GetClassNameA(p->window, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_Cont", cls);
    ASSERT_NE(nullptr, p->bitmap.dc);
    int on, off;
    count_on_circle(p, 15, 72, &on, &off);   // level 225
    EXPECT_GE(on, 70);
    EXPECT_EQ(0, off);
    count_on_circle(p, 8, 72, &on, &off);   // level 64
    EXPECT_GE(on, 70);

    SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->text_window->window), 0);
    SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(IDM_NEWCONTOUR, 0), 0);
    TestProgram_Pump();
    Plan *q = Plan_FindByName("c.contour2");
    ASSERT_NE(nullptr, q);
    Plan_PaintNow(q);
    ASSERT_NE(nullptr, q->bitmap.dc);
    count_on_circle(q, 15, 72, &on, &off);
    EXPECT_GE(on, 70);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(ContourWindow, AddScaleLabelPlacesOnALineAndRemovesAtItsAnchor)
{
    ASSERT_EQ(0, Macro_ExecText("w = contour(\"c\")"));
    Plan *p = Plan_FindByName(Sym_GetString("w"));
    ASSERT_NE(nullptr, p);
    // Near the circle of 225 (radius 15) east of the centre: x = column, y = row.
    ASSERT_EQ(0, Macro_ExecText("call addscalelabel(w, 35.1, 20.3)"));
    ContourLabel *l = p->contour->labels;
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(225, l->level);
    EXPECT_NEAR(15, std::hypot(l->row - 20.3, l->col - 20.6), 0.05);   // on the line
    EXPECT_LT(l->box_left, l->box_right);   // drawn, so its box is known
    char line[128];
    std::snprintf(line, sizeof line, "call addscalelabel(w, %.6f, %.6f)", double(l->col), double(l->row));
    ASSERT_EQ(0, Macro_ExecText(line));
    EXPECT_EQ(nullptr, p->contour->labels);
    EXPECT_NE(0, Macro_ExecText("call addscalelabel(\"nowindow\", 1, 1)"));
}

TEST_F(ContourWindow, DatasetBelowTwoByTwoIsRefused)
{
    Dataset *e = new_dataset_filled("e", 1, 5, 1);
    ASSERT_NE(nullptr, e);
    EXPECT_NE(0, Macro_ExecText("w = contour(\"e\")"));
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_NE(std::string::npos, g_boxes[0].find("Contour plots require a minimum dataset size of 2x2")) << g_boxes[0];
}

TEST_F(ContourWindow, LevelsDialogChangesTheLevelsOnOkOnly)
{
    ASSERT_EQ(0, Macro_ExecText("w = contour(\"c\")"));
    Plan *p = Plan_FindByName(Sym_GetString("w"));
    ASSERT_NE(nullptr, p);
    auto command = [p](int id) { SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    command(IDM_TOOL_CONTOUR);   // the dialog is the Contour tool's command
    ContourState *cs = p->contour;

    TestDialog_Expect("Contour Levels", [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, "100");
        TestDialog_Press(dlg, IDCANCEL);
    });
    command(IDM_CONTOURLEVELS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_STREQ("64, 225", cs->levels_text);
    EXPECT_EQ(2, cs->level_count);

    // A bad item is named and selected and the dialog stays; then a text
    // with an empty item is taken with the item blanked.
    std::string shown, selected;
    bool stayed = false, preview = false;
    TestDialog_Expect("Contour Levels", [&](HWND dlg) {
        char text[CONT_TEXT_MAX] = "";
        GetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, text, sizeof text);
        shown = text;
        char cls[64] = "";
        GetClassNameA(GetDlgItem(dlg, IDC_CONTLEV_PREVIEW), cls, sizeof cls);
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetClassNameA(c, cls, sizeof cls);
            preview = preview || std::string(cls) == "Veltrix_DlgCont";
        }
        SetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, "64,, 10:0");
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        stayed = IsWindowVisible(dlg) != 0;
        DWORD from = 0, to = 0;
        SendDlgItemMessageA(dlg, IDC_CONTLEV_TEXT, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                            reinterpret_cast<LPARAM>(&to));
        GetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, text, sizeof text);
        selected = std::string(text).substr(from, to - from);
        SetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, "64,, 100:144@44");
        TestDialog_Press(dlg, IDOK);
    });
    command(IDM_CONTOURLEVELS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ("64, 225", shown);
    EXPECT_TRUE(preview);
    EXPECT_TRUE(stayed);
    EXPECT_EQ("10:0", selected);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!|Invalid contour level specification:\n\"10:0\"", g_boxes[0]);
    EXPECT_STREQ("64,  100:144@44", cs->levels_text);
    EXPECT_EQ(3, cs->level_count);
    Plan_PaintNow(p);
    int on, off;
    count_on_circle(p, 10, 72, &on, &off);   // level 100, searched and drawn
    EXPECT_GE(on, 70);
    count_on_circle(p, 15, 72, &on, &off);   // level 225 is gone
    EXPECT_LT(on, 10);

    // Automatic Levels: the number goes to contour_autolevels, the text and
    // the preview follow it; Cancel then keeps the levels.
    g_boxes.clear();
    std::string automatic;
    int dark_at_levels = 0, dark_between = 0, levels_seen = 0;
    bool typed_middle = false, typed_first = true;
    TestDialog_Expect("Contour Levels", [&](HWND dlg) {
        TestDialog_Expect("Automatic Levels", [](HWND a) {
            CC_IntSetValue(GetDlgItem(a, IDC_AUTOLEV_COUNT), 4);
            TestDialog_Press(a, IDOK);
        });
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CONTLEV_AUTO, BN_CLICKED), 0);
        char text[CONT_TEXT_MAX] = "";
        GetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, text, sizeof text);
        automatic = text;
        HWND pv = nullptr;
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[64] = "";
            GetClassNameA(c, cls, sizeof cls);
            if (std::string(cls) == "Veltrix_DlgCont")
                pv = c;
        }
        int type;
        float a, b, s;
        if (pv && Cont_ParseLevelItem(text, std::strlen(text), &type, &a, &b, &s) && type == 3) {
            UpdateWindow(pv);
            RECT rc;
            GetClientRect(pv, &rc);
            HDC dc = GetDC(pv);
            COLORREF ink = GetSysColor(COLOR_BTNTEXT);
            for (float v = a; v < b; v += s, ++levels_seen) {
                int x = int((v - 0) * float(rc.right) / 900.0f), mid = int((v + s / 2) * float(rc.right) / 900.0f);
                dark_at_levels += GetPixel(dc, x, rc.bottom / 2) == ink;
                dark_between += GetPixel(dc, mid, rc.bottom / 2) == ink;
            }
            // Typing shows at once: one level in the middle.
            HWND edit = GetDlgItem(dlg, IDC_CONTLEV_TEXT);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            for (char ch : std::string("450"))
                SendMessageA(edit, WM_CHAR, WPARAM(ch), 1);
            UpdateWindow(pv);
            typed_middle = GetPixel(dc, rc.right / 2, rc.bottom / 2) == ink;
            typed_first = GetPixel(dc, int(a * float(rc.right) / 900.0f), rc.bottom / 2) == ink;
            ReleaseDC(pv, dc);
        }
        TestDialog_Press(dlg, IDCANCEL);
    });
    command(IDM_CONTOURLEVELS);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(4, Sym_GetInt("contour_autolevels"));
    char expected[CONT_TEXT_MAX];
    Cont_DefaultLevelSpec(0, 900, 4, expected, sizeof expected);
    EXPECT_EQ(expected, automatic);
    EXPECT_GE(levels_seen, 3);
    EXPECT_EQ(levels_seen, dark_at_levels);
    EXPECT_EQ(0, dark_between);
    EXPECT_TRUE(typed_middle);
    EXPECT_FALSE(typed_first);
    EXPECT_STREQ("64,  100:144@44", cs->levels_text);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(ContourWindow, PrintingClipsTheLabelsToThePrintableArea)
{
    ASSERT_EQ(0, Macro_ExecText("w = contour(\"c\")"));
    Plan *p = Plan_FindByName(Sym_GetString("w"));
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(0, Macro_ExecText("call addscalelabel(w, 35.1, 20.3)"));
    const ContourLabel *l = p->contour->labels;
    ASSERT_NE(nullptr, l);
    ASSERT_LT(l->box_left, l->box_right);
    RECT client;
    GetClientRect(p->window, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    // Black pixels in the label's box (inside the image, away from the
    // frame) after a paint with flags; the page places the image where the
    // window has it.
    RECT box = {l->box_left + p->image_rect.left, l->box_top + p->image_rect.top,
                std::min<LONG>(l->box_right + p->image_rect.left, p->image_rect.right - 1),
                std::min<LONG>(l->box_bottom + p->image_rect.top, p->image_rect.bottom - 1)};
    auto label_ink = [&](uint16_t flags, int area_right) {
        RECT all = {0, 0, client.right, client.bottom};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PrintPlacement place{};
        place.image_x = p->image_rect.left;
        place.image_y = p->image_rect.top;
        place.width = area_right;
        place.height = client.bottom;
        PRINT_SetPlacement(&place);
        p->recompute = 0;
        p->paint(p->window, dc, flags);
        int ink = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ink += GetPixel(dc, x, y) == RGB(0, 0, 0);
        return ink;
    };
    int unclipped = label_ink(8, 0);
    EXPECT_GT(unclipped, 5);
    EXPECT_EQ(unclipped, label_ink(0x10 | 8, client.right));   // the area holds the whole image
    EXPECT_EQ(0, label_ink(0x10 | 8, box.left - 1));            // the area ends before the label
    int half = label_ink(0x10 | 8, (box.left + box.right) / 2);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, unclipped);
    PrintPlacement none{};
    PRINT_SetPlacement(&none);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}
