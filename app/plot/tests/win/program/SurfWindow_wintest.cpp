// Surface windows in the running program: opened by the built-in and the
// Image menu, refused below 2 x 2, rotated by a mouse drag, their commands
// and the three surface dialogs.
#include "vp_gtest.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "core/controls/Wex.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/win/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/gen/MacroGen.h"
#include "macro/lang/Macro.h"
#include "macro/text/MacroText.h"
#include "plot/surface/SurfState.h"
#include "res/plot_surface.h"
#include "resource.h"
#include "TestProgram.h"

namespace {

// Caption and text of each box, joined by a bar, in the order they were raised. SetUp empties the
// list, so a test sees only its own boxes.
std::vector<std::string> g_boxes;
// Answers IDOK at once, so no modal box can halt the run waiting for a click.
int capture(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// The program is started once for the suite, while each test gets its own 12 x 10 dataset and box
// hook.
class SurfWindow : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    Dataset *d = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        d = new_dataset_filled("d", 12, 10, 1);
        ASSERT_NE(d, nullptr);
        // The largest value is 11 * 9 = 99, which is why the data and display ranges are set by
        // hand to 0 and 99 below.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 12; ++c)
                d->values[r * 12 + c] = static_cast<float>(c * r);
        d->data_min = d->display_min = 0;
        d->data_max = d->display_max = 99;
        TestProgram_Pump();
    }
    // Plans are closed and messages pumped before the old hook returns, so a box raised during
    // closing still lands in capture.
    void TearDown() override
    {
        Sym_SetBool("user_interactive", false);
        close_all_plans();
        TestProgram_Pump();
        MSG_SetBoxHook(old);
    }
    // The macro leaves the new window's name in the symbol w, which is then looked up. Null means
    // the macro failed or no plan has that name, so callers assert on it.
    Plan *open()
    {
        if (Macro_ExecText("w = surface(\"d\")") != 0)
            return nullptr;
        return Plan_FindByName(Sym_GetString("w"));
    }
    // SendMessage returns only after the window has handled the message, so press, midway move,
    // final move and release arrive strictly in turn. Passing the same point twice gives a press
    // and release without movement.
    static void drag(Plan *p, POINT a, POINT b)
    {
        SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
        SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((a.x + b.x) / 2, (a.y + b.y) / 2));
        SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
        SendMessageA(p->window, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
        UpdateWindow(p->window);
        TestProgram_Pump();
    }
    static void command(Plan *p, int id) { SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

}  // namespace

TEST_F(SurfWindow, OpenedByBuiltinAndMenuRefusedBelowTwoByTwo)
{
    Plan *p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ("d.surface1", Sym_GetString("w"));
    char cls[64] = "";
    GetClassNameA(p->window, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_Surf", cls);
    // Forces the pending paint now, because the bitmap and image size are checked right after.
    UpdateWindow(p->window);
    EXPECT_NE(p->bitmap.bitmap, nullptr);
    EXPECT_GT(p->image_w, 20);   // sized to the drawing
    // The menu command carries no dataset name, so the text window of d is activated first; the
    // name d.surface2 then shows which dataset was used.
    SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->text_window->window), 0);
    SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(IDM_NEWSURFACE, 0), 0);
    EXPECT_NE(Plan_FindByName("d.surface2"), nullptr);
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // element.
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();

    // Two columns but one row, so just one side falls below the minimum.
    Dataset *thin = new_dataset_filled("thin", 2, 1, 1);
    ASSERT_NE(thin, nullptr);
    // Counted before and after the refused call, to show that it leaves no extra plan in the list.
    int plans = 0;
    for (Plan *q = Plan_ListHead(); q; q = q->next)
        ++plans;
    EXPECT_NE(0, Macro_ExecText("w = surface(\"thin\")"));
    // The refusal, then the run-time error box of the failed line.
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Warning!|Surface plots require a minimum dataset size of 2x2", g_boxes[0]);
    EXPECT_NE(std::string::npos, g_boxes[1].find("\nw = surface(\"thin\")")) << g_boxes[1];
    int after = 0;
    for (Plan *q = Plan_ListHead(); q; q = q->next)
        ++after;
    EXPECT_EQ(plans, after);
}

TEST_F(SurfWindow, DragRotatesZeroDragDoesNot)
{
    Plan *p = open();
    ASSERT_NE(p, nullptr);
    UpdateWindow(p->window);
    SurfaceState *s = p->surf;
    // Copies, since s points at the live state that the drag changes.
    float ax = s->angle_x, ay = s->angle_y, az = s->angle_z;
    EXPECT_NEAR(-50 * SURF_DEG2RAD, ax, 1e-5f);
    EXPECT_NEAR(-45 * SURF_DEG2RAD, az, 1e-5f);
    RECT r = p->image_rect;
    POINT c = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The checks after this compare exactly, without tolerance: a drag of no distance must not
    // touch the angles even by rounding.
    drag(p, c, c);
    EXPECT_EQ(ax, s->angle_x);
    EXPECT_EQ(ay, s->angle_y);
    EXPECT_EQ(az, s->angle_z);
    // Only some change is required, so the test does not fix which angle a given direction turns.
    drag(p, c, {c.x + 40, c.y + 15});
    EXPECT_TRUE(s->angle_x != ax || s->angle_y != ay || s->angle_z != az);
    // The window's settings macro writes the angles the drag left, in degrees.
    ASSERT_EQ(0, MacroGen_Window(p, "s"));
    // Copied into a string because the generated text is released on the next line.
    const std::string text = MacroText_Get(nullptr);
    MacroText_Free();
    const struct { const char *name; float radians; } angles[] = {
        {"surface_anglex = ", s->angle_x}, {"surface_angley = ", s->angle_y}, {"surface_anglez = ", s->angle_z}};
    for (const auto &a : angles) {
        // The leading newline ties the name to the start of a line. The number then begins at + 1
        // + 17 for "surface_anglex = ": one for the newline, 17 for the name with its equals sign.
        size_t at = text.find(std::string("\n") + a.name);
        ASSERT_NE(std::string::npos, at) << a.name;
        EXPECT_NEAR(a.radians / SURF_DEG2RAD, std::strtod(text.c_str() + at + 1 + std::strlen(a.name), nullptr), 1e-3)
            << a.name;
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(SurfWindow, TypeAndAxisCommands)
{
    Plan *p = open();
    ASSERT_NE(p, nullptr);
    // Commands 77 to 82 select types 1 to 6, hence id - 76, while the axis commands 92 to 96 below
    // count from 0. Each choice is also painted, so a box raised while drawing would be caught.
    for (int id = 77; id <= 82; ++id) {
        command(p, id);
        UpdateWindow(p->window);
        EXPECT_EQ(id - 76, p->surf->type);
    }
    for (int id = 92; id <= 96; ++id) {
        command(p, id);
        UpdateWindow(p->window);
        EXPECT_EQ(id - 92, p->surf->axis_type);
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(SurfWindow, DialogsChangeOnOkOnly)
{
    Plan *p = open();
    ASSERT_NE(p, nullptr);
    SurfaceState *s = p->surf;
    SurfaceState before = *s;
    // Cancel leaves everything.
    const struct {
        int id;
        const char *caption;
    } dialogs[] = {{83, "Surface Parameters"}, {102, "Surface Decoration"}, {103, "Surface Scaling"}};
    for (auto &dl : dialogs) {
        // Registered before the command is sent, because the callback has to be in place when the
        // dialog appears. The id is captured by value.
        TestDialog_Expect(dl.caption, [id = dl.id](HWND dlg) {
            // Each dialog gets one edit before Cancel, so the comparisons below have something
            // that must have been dropped.
            if (id == 83)
                CheckDlgButton(dlg, IDC_SPARM_ROWS, BST_UNCHECKED);
            else if (id == 102)
                CheckDlgButton(dlg, IDC_SDECO_SKIRT, BST_CHECKED);
            else
                CC_IntSetValue(GetDlgItem(dlg, IDC_SSCAL_HEIGHT), 33);
            TestDialog_Press(dlg, IDCANCEL);
        });
        command(p, dl.id);
        EXPECT_TRUE(TestDialog_Handled()) << dl.caption;
    }
    EXPECT_EQ(before.row_lines, s->row_lines);
    EXPECT_EQ(before.skirt_on, s->skirt_on);
    EXPECT_EQ(before.height, s->height);
    EXPECT_EQ(before.side_first, s->side_first);

    TestDialog_Expect("Surface Parameters", [](HWND dlg) {
        CheckDlgButton(dlg, IDC_SPARM_ROWS, BST_UNCHECKED);
        // CheckDlgButton changes the box without sending BN_CLICKED, so the notification a real
        // click would cause is sent by hand.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SPARM_ROWS, BN_CLICKED), 0);
        CC_IntSetValue(GetDlgItem(dlg, IDC_SPARM_COLSPACE), 3);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SPARM_COLSPACE, CCN_CHANGED), 0);
        TestDialog_Press(dlg, IDOK);
    });
    command(p, 83);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(0, s->row_lines);
    EXPECT_EQ(1, s->col_lines);
    // The control was set to 3, yet the stored step is one less.
    EXPECT_EQ(2, s->col_step);

    TestDialog_Expect("Surface Decoration", [](HWND dlg) {
        CheckDlgButton(dlg, IDC_SDECO_SKIRT, BST_CHECKED);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SDECO_SKIRT, BN_CLICKED), 0);
        CC_IntSetValue(GetDlgItem(dlg, IDC_SDECO_SKIRTIDX), 40);
        TestDialog_Press(dlg, IDOK);
    });
    command(p, 102);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(1, s->skirt_on);
    EXPECT_EQ(40, s->skirt_index);

    // The Rows line edits the second side, the Columns line the first.
    TestDialog_Expect("Surface Scaling", [](HWND dlg) {
        // The two sizes differ, so swapped sides would fail the checks.
        CC_IntSetValue(GetDlgItem(dlg, IDC_SSCAL_ROWSIZE), 150);
        CC_IntSetValue(GetDlgItem(dlg, IDC_SSCAL_COLSIZE), 120);
        CC_IntSetValue(GetDlgItem(dlg, IDC_SSCAL_HEIGHT), 33);
        TestDialog_Press(dlg, IDOK);
    });
    command(p, 103);
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(150, s->side_second);
    EXPECT_EQ(120, s->side_first);
    EXPECT_EQ(33, s->height);
    // Paints once with the settings of all three dialogs in force before the box list is checked.
    UpdateWindow(p->window);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}
