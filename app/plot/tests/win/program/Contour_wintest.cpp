// The contour window in the running program: opened by the built-in and by
// the Image menu, its lines painted into its offscreen bitmap where the
// level lies; a label placed by addscalelabel sits on a line and a second
// call at its anchor removes it; a dataset below 2 x 2 is refused.
#include "vp_gtest.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "core/feedback/win/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/win/Bit.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContState.h"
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
