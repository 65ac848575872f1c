// The tools of the contour, histogram, line and surface windows in the
// running program, driven by mouse and key messages sent in process.
#include "vp_gtest.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/feedback/win/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContState.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/create/Geom.h"
#include "plot/surface/SurfState.h"
#include "plot/windows/win/PlotWindow.h"
#include "resource.h"
#include "TestProgram.h"
#include "ToolTest.h"

namespace {

// Message boxes raised since SetUp cleared the list, each as "caption|text". The `<<
// g_boxes.front()` after the emptiness checks is evaluated only when a check fails, so front() is
// not called on an empty vector.
std::vector<std::string> g_boxes;
// Takes the place of the real box while the hook is set: it answers IDOK at once, because a modal
// box would wait for a user and the test would hang.
int capture_box(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

LPARAM at(int x, int y) { return ToolTest_At(x, y); }

class PlotTools : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    // The program is started once for the suite, so its windows and symbols carry over from test
    // to test unless TearDown puts them back.
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture_box);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        TestProgram_Pump();
    }
    void TearDown() override
    {
        // The tools may have marked datasets as changed, and closing a changed one could bring up
        // a save question. The flags therefore have to be cleared while the plans are still in the
        // list. Plans can share a dataset; clearing it twice does no harm.
        for (Plan *p = Plan_ListHead(); p; p = p->next)
            if (p->dataset)
                p->dataset->modified = 0;
        close_all_plans();
        TestProgram_Pump();
        // The symbol is global and several tests set it to "64, 225"; without the reset the next
        // test's contour windows would start from that list.
        Sym_SetString("contour_list", "auto");
        // Given back last, so that a box raised while the windows close is still captured instead
        // of shown.
        MSG_SetBoxHook(old);
    }
    // Makes a dataset and overwrites its cells, row by row, with value(col, row). The plain
    // function pointer means that a lambda passed here cannot capture anything. Null comes back if
    // the dataset cannot be made, which the callers assert on.
    static Dataset *dataset(const char *name, int cols, int rows, float (*value)(int col, int row))
    {
        Dataset *d = new_dataset_filled(name, cols, rows, 1);
        if (!d)
            return nullptr;
        // The limits start the wrong way round, so the first value replaces both. fmin and fmax
        // also pass over a NaN.
        float lo = INFINITY, hi = -INFINITY;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                float v = value(c, r);
                d->values[r * cols + c] = v;
                lo = std::fmin(lo, v);
                hi = std::fmax(hi, v);
            }
        // Writing into the array does not update the stored limits, so they are set here. The 20
        // by 20 ramp r * 20 + c, for instance, gets 0 and 399 for both the data and the display
        // range.
        d->data_min = d->display_min = lo;
        d->data_max = d->display_max = hi;
        return d;
    }
    // Runs "w = <call>" as a macro and looks up the window by the name left in the symbol w. The
    // result is null if the macro fails or no such window exists. The fixed 700 by 600 size gives
    // the tests' client coordinates a known frame.
    static Plan *open(const std::string &call)
    {
        if (Macro_ExecText(("w = " + call).c_str()) != 0)
            return nullptr;
        Plan *p = Plan_FindByName(Sym_GetString("w"));
        if (p)
            SetWindowPos(p->window, nullptr, 0, 0, 700, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        TestProgram_Pump();
        // Delivers a pending WM_PAINT at once, so the window has painted before a test reads its
        // image rectangle or sends it mouse messages.
        if (p)
            UpdateWindow(p->window);
        return p;
    }
    // Sent, not posted: the command has been carried out when the call returns, and the test can
    // check the result on the next line.
    static void command(Plan *p, int id) { SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // A drag in client coordinates through the listed points.
    static void drag(Plan *p, std::initializer_list<POINT> pts, UINT end = WM_LBUTTONUP, WPARAM keys = 0)
    {
        // A single point makes a click, and further points are moves in between. `end` is the
        // message that finishes the drag, so WM_CANCELMODE plays a drag that is broken off.
        ToolTest_Drag(p->window, pts, end, keys);
        TestProgram_Pump();
    }
    // The client point of a contour window's data point.
    static POINT data_point(const Plan *p, float row, float col)
    {
        // The conversion gives pixels within the image; adding the image's corner and taking off
        // the scroll position makes them client coordinates. Pixel 100 with the image at 40 and a
        // scroll of 15 becomes 125.
        ContPixel px = Cont_DataToPixel(p, row, col);
        return POINT{px.x + p->image_rect.left - p->scroll_x, px.y + p->image_rect.top - p->scroll_y};
    }
    // The squared distance from row 20.3, column 20.6, so the level lines are circles whose radius
    // is the square root of the level: 8 for level 64 and 15 for level 225.
    static float bowl(int c, int r) { return (r - 20.3f) * (r - 20.3f) + (c - 20.6f) * (c - 20.6f); }
};

TEST_F(PlotTools, ContourReleaseInTheDataAreaAddsTheValueUnderThePointer)
{
    // Has to be set before the window is opened, which then starts with these two levels; the
    // count of 3 expected below is these plus the one added.
    Sym_SetString("contour_list", "64, 225");
    ASSERT_NE(dataset("c", 41, 41, bowl), nullptr);
    Plan *p = open("contour(\"c\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_CONTOUR);
    ASSERT_EQ(p->tool, TOOL_CONTOUR);
    ContourState *cs = p->contour;
    POINT a = data_point(p, 20.3f, 30.6f);   // radius 10: about 100
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, at(a.x, a.y));
    EXPECT_EQ(cs->pointer_valid, 1) << "the value shows while the button is held";
    // The mouse can only point at whole pixels, so the value is merely near 100. A tenth of a cell
    // further out already gives 10.1 squared, about 102.
    EXPECT_NEAR(cs->pointer_value, 100, 3);
    // Kept now because the release ends the readout; it is what the new entry of the list is
    // compared with.
    float shown = cs->pointer_value;
    SendMessageA(p->window, WM_LBUTTONUP, 0, at(a.x, a.y));
    EXPECT_EQ(cs->pointer_valid, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    char value[64];
    // The list holds text, so the value is printed with the dataset's own format before it is
    // searched for. Leading blanks from a field width are cut off below, as they need not appear
    // in the list.
    std::snprintf(value, sizeof value, p->dataset->data_format, double(shown));
    std::string list = cs->levels_text;
    // Found at position 0: the old levels keep their place and the new one is appended behind
    // them.
    EXPECT_EQ(list.find("64, 225, "), 0u) << list;
    EXPECT_NE(list.find(std::string(value).substr(std::string(value).find_first_not_of(' '))), std::string::npos)
        << list << " / " << value;
    EXPECT_EQ(cs->level_count, 3);

    // The same value again, a release outside the data area and a cancelled
    // drag add nothing.
    drag(p, {a});
    // Column 25.6 lies at radius 5, a value of about 25 that is not in the list yet. If either of
    // these drags added a level, the text and the count would show it.
    drag(p, {data_point(p, 20.3f, 25.6f), {2, 2}});
    drag(p, {data_point(p, 20.3f, 25.6f)}, WM_CANCELMODE);
    EXPECT_EQ(std::string(cs->levels_text), list);
    EXPECT_EQ(cs->level_count, 3);

    command(p, IDM_CONTOURDASHES);
    command(p, IDM_CONTOURSMOOTH);
    EXPECT_EQ(cs->dashed, 1);
    EXPECT_EQ(cs->smoothed, 1);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    // The answer must be registered before the command that opens the dialog, since the check
    // right after the command expects it to have been dealt with already.
    TestDialog_Expect("Contour Levels", [](HWND dlg) { TestDialog_Press(dlg, IDCANCEL); });
    command(p, IDM_CONTOURLEVELS);
    EXPECT_TRUE(TestDialog_Handled());
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(PlotTools, LabelClickNearALinePlacesALabelAndAClickInItRemovesIt)
{
    Sym_SetString("contour_list", "64, 225");
    ASSERT_NE(dataset("c", 41, 41, bowl), nullptr);
    Plan *p = open("contour(\"c\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_LABEL);
    ASSERT_EQ(p->tool, TOOL_LABEL);
    ContourState *cs = p->contour;
    // Column 35.3 is 14.7 from the centre, a little inside the circle of level 225 (radius 15) and
    // far from that of level 64 (radius 8), so the label has to belong to 225.
    drag(p, {data_point(p, 20.3f, 35.3f)});
    ASSERT_NE(cs->labels, nullptr);
    EXPECT_EQ(cs->labels->level, 225);
    ContourLabel *l = cs->labels;
    // The middle of the label's box, which is kept in image pixels and needs the same shift to
    // client coordinates as data_point makes.
    POINT inside{(l->box_left + l->box_right) / 2 + p->image_rect.left - p->scroll_x,
                 (l->box_top + l->box_bottom) / 2 + p->image_rect.top - p->scroll_y};
    // A press in the box released outside the data area does nothing.
    drag(p, {inside, {1, 1}});
    // Compares the pointer, so a label that was removed and made again would be likely to show up
    // as well.
    EXPECT_EQ(cs->labels, l);
    drag(p, {inside});
    EXPECT_EQ(cs->labels, nullptr);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(PlotTools, HistogramMarkerSetsTheDisplayMinimumAndStopsAtTheMaximum)
{
    ASSERT_NE(dataset("h", 20, 20, [](int c, int r) { return float(r * 20 + c); }), nullptr);
    Plan *p = open("histogram(\"h\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_MINMAX);
    ASSERT_EQ(p->tool, TOOL_MINMAX);
    // A reference, so the expected value further down uses the axis as it stands after the mouse
    // move.
    const AxisSettings &axis = p->axes[AXIS_DATA];
    ASSERT_LT(axis.min, axis.max);
    RECT r = p->image_rect;
    // Three pixels below the image, where the markers are taken hold of.
    int y = r.bottom - p->scroll_y + 3;
    int left = r.left - p->scroll_x, right = r.right - p->scroll_x;
    int quarter = left + (right - left) / 4;
    float max0 = p->display_max;
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, at(left, y));
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, at(quarter, y));
    // Pixels map linearly onto the axis range, counted from the image's left edge with the scroll
    // put back. On an axis from 0 to 400 over 512 pixels, pixel 128 would give 100.
    float expect = axis.min + (axis.max - axis.min) / float(p->image_w) * float(quarter + p->scroll_x - r.left);
    EXPECT_FLOAT_EQ(p->display_min, expect) << "the strip's Data Min follows";
    SendMessageA(p->window, WM_KEYDOWN, VK_LEFT, 0);   // swallowed while dragging
    SendMessageA(p->window, WM_LBUTTONUP, 0, at(quarter, y));
    EXPECT_FLOAT_EQ(p->display_min, expect);
    EXPECT_FLOAT_EQ(p->display_max, max0);
    EXPECT_EQ(GetCapture(), nullptr);

    // The repaint puts both markers back at the ends. Past the right marker:
    // stops at the display maximum, and the release then takes the dataset's
    // range.
    UpdateWindow(p->window);
    // Read again after the repaint, since the new display range may have changed the layout.
    r = p->image_rect;
    left = r.left - p->scroll_x, right = r.right - p->scroll_x;
    drag(p, {{left, y}, {right + 200, y}});
    EXPECT_FLOAT_EQ(p->display_min, p->dataset->display_min);
    EXPECT_FLOAT_EQ(p->display_max, p->dataset->display_max);
    // A cancel keeps the equal pair as the drag left it.
    drag(p, {{left, y}, {right + 200, y}}, WM_CANCELMODE);
    EXPECT_FLOAT_EQ(p->display_min, p->display_max);
    UpdateWindow(p->window);   // a histogram of no display width paints
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(PlotTools, HistogramOfAConstantDatasetKeepsItsMarkersFinite)
{
    // With every cell at 5 the lowest and highest value are equal, so anything divided by the
    // width of the range would come out infinite or NaN.
    ASSERT_NE(dataset("k", 10, 10, [](int, int) { return 5.0f; }), nullptr);
    Plan *p = open("histogram(\"k\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_MINMAX);
    RECT r = p->image_rect;
    int y = r.bottom - p->scroll_y + 3;
    // Takes the right marker at its end, pulls it to 20 pixels inside the left edge and then 300
    // pixels beyond that edge.
    drag(p, {{r.right - p->scroll_x, y}, {r.left - p->scroll_x + 20, y}, {r.left - p->scroll_x - 300, y}});
    UpdateWindow(p->window);
    EXPECT_TRUE(std::isfinite(p->display_min));
    EXPECT_TRUE(std::isfinite(p->display_max));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(PlotTools, HistogramSelectMovesTheCursorColumn)
{
    ASSERT_NE(dataset("h", 20, 20, [](int c, int r) { return float(r * 20 + c); }), nullptr);
    Plan *p = open("histogram(\"h\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_SELECT);
    RECT r = p->image_rect;
    int x = (r.left + r.right) / 2 - p->scroll_x;
    drag(p, {{r.left - p->scroll_x + 2, 20}, {x, 20}});
    EXPECT_EQ(p->hist->v[HIST_CURSOR], static_cast<uint32_t>(Hist_PixelToBin(p, x)));
    // The bin must also differ from the one under the press, which shows that the cursor followed
    // the move.
    EXPECT_GT(p->hist->v[HIST_CURSOR], static_cast<uint32_t>(Hist_PixelToBin(p, r.left - p->scroll_x + 2)));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PlotTools, LineSelectPicksColumnsOnTheShownRowUnlessLocked)
{
    Dataset *d = dataset("l", 30, 5, [](int c, int r) { return float(c + r); });
    ASSERT_NE(d, nullptr);
    Plan *p = open("line(\"l\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_SELECT);
    ASSERT_FALSE(p->line->vertical);
    p->line->lock = 0;
    p->show_selection = 1;
    // CellToPixelInt replaces the column and row by pixels in place. Only x matters for picking a
    // column, so y is a fixed 5.
    auto column_point = [p](int col) {
        int x = col, y = 0;
        CellToPixelInt(p, &x, &y);
        return POINT{x - p->scroll_x, 5};
    };
    // The row the graph shows; a click picks a column but must leave the selection on this row.
    int row = p->sel_first_row;
    drag(p, {column_point(4)});
    EXPECT_EQ(d->sel_first_col, 4);
    EXPECT_EQ(d->sel_last_col, 4);
    EXPECT_EQ(d->sel_first_row, row);
    // With Shift the press extends the selection from column 4 instead of starting a new one at 9.
    drag(p, {column_point(9)}, WM_LBUTTONUP, MK_SHIFT);
    EXPECT_EQ(d->sel_first_col, 4);
    EXPECT_EQ(d->sel_last_col, 9);
    drag(p, {column_point(2), column_point(6)});
    EXPECT_EQ(d->sel_first_col, 2);
    EXPECT_EQ(d->sel_last_col, 6);
    EXPECT_EQ(GetCapture(), nullptr);
    p->line->lock = 1;
    drag(p, {column_point(12)});
    EXPECT_EQ(d->sel_first_col, 2) << "a locked graph ignores the press";
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(PlotTools, SurfaceRotateTurnsAndShiftMovesTheGripOnly)
{
    ASSERT_NE(dataset("s", 12, 10, [](int c, int r) { return float(c * r); }), nullptr);
    Plan *p = open("surface(\"s\")");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->tool, TOOL_SELECT);
    SurfaceState *s = p->surf;
    float ax = s->angle_x, ay = s->angle_y, az = s->angle_z;
    RECT r = p->image_rect;
    POINT c{(r.left + r.right) / 2 - p->scroll_x, (r.top + r.bottom) / 2 - p->scroll_y};
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(c.x, c.y));
    EXPECT_STREQ(BHBar_Text(), "Move Grip Point");
    EXPECT_EQ(s->drag, 1);
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at(c.x + 40, c.y + 15));
    SendMessageA(p->window, WM_LBUTTONUP, MK_SHIFT, at(c.x + 40, c.y + 15));
    EXPECT_EQ(s->drag, 0);
    EXPECT_STREQ(BHBar_Text(), "");
    // Compared exactly, not nearly: moving the grip must not touch the angles at all.
    EXPECT_EQ(ax, s->angle_x);
    EXPECT_EQ(ay, s->angle_y);
    EXPECT_EQ(az, s->angle_z);
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, at(c.x, c.y));
    EXPECT_STREQ(BHBar_Text(), "Surface Rotation");
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, at(c.x + 40, c.y + 15));
    SendMessageA(p->window, WM_CANCELMODE, 0, 0);   // ends as a release
    // One changed angle is enough; the test does not fix which of them this movement turns.
    EXPECT_TRUE(s->angle_x != ax || s->angle_y != ay || s->angle_z != az);
    EXPECT_EQ(GetCapture(), nullptr);
    UpdateWindow(p->window);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(PlotTools, SurfaceResizeSizesTheBoxAtLeast5AndMovesInMoveMode)
{
    ASSERT_NE(dataset("s", 12, 10, [](int c, int r) { return float(c * r); }), nullptr);
    Plan *p = open("surface(\"s\")");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_RESIZE);
    ASSERT_EQ(p->tool, TOOL_RESIZE);
    SurfaceState *s = p->surf;
    // side_second is the x side, side_first the y side and height the z side.
    int x0 = s->side_second, y0 = s->side_first, z0 = s->height;
    // Without Ctrl: x (and y by the ratio) horizontally, z vertically.
    drag(p, {{100, 100}, {120, 90}, {130, 80}});
    // The pointer goes from (100, 100) to (130, 80): 30 to the right widens x by 30, and 20
    // upwards raises z by 20.
    EXPECT_EQ(s->side_second, x0 + 30);
    // The ratio is kept in whole thousandths, and the order of the integer divisions counts. With
    // x 300 and y 200 it is 200000 / 300 = 666, then 666 * 330 / 1000 = 219, where exact
    // arithmetic would give 220.
    EXPECT_EQ(s->side_first, y0 * 1000 / x0 * (x0 + 30) / 1000);
    EXPECT_EQ(s->height, z0 + 20);
    EXPECT_FLOAT_EQ(s->zscale, float(s->height) / float(s->quarter));
    // With Ctrl: x horizontally, y vertically.
    x0 = s->side_second, y0 = s->side_first, z0 = s->height;
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(100, 100));
    EXPECT_STREQ(BHBar_Text(), "Resize Surface (X Horizontal; Y Vertical)");
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, at(110, 95));
    SendMessageA(p->window, WM_LBUTTONUP, MK_CONTROL, at(110, 95));
    EXPECT_EQ(s->side_second, x0 + 10);
    EXPECT_EQ(s->side_first, y0 + 5);
    EXPECT_EQ(s->height, z0);
    // Far down and left: no side below 5.
    drag(p, {{300, 100}, {-3000, 3000}});
    // The drag would take 3300 off x and 2900 off z. The y side shrinks only through the ratio,
    // yet has to stop at the same limit.
    EXPECT_EQ(s->side_second, 5);
    EXPECT_EQ(s->side_first, 5);
    EXPECT_EQ(s->height, 5);
    UpdateWindow(p->window);

    command(p, IDM_MOVESURFACE);
    ASSERT_EQ(s->move_mode, 1);
    int ox = s->offset_x, oy = s->offset_y;
    x0 = s->side_second;
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, at(100, 100));
    EXPECT_STREQ(BHBar_Text(), "Move surface");
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, at(125, 90));
    SendMessageA(p->window, WM_LBUTTONUP, 0, at(125, 90));
    EXPECT_EQ(s->offset_x, ox + 25);
    // Ten pixels upwards lower the offset by 10, because it counts downwards as client coordinates
    // do; when resizing, upwards means larger.
    EXPECT_EQ(s->offset_y, oy - 10);
    EXPECT_EQ(s->side_second, x0);
    UpdateWindow(p->window);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// The Tools menu of a window greys the tools its kind lacks and checks the
// current one; a command for a tool the kind lacks changes nothing.
TEST_F(PlotTools, ToolsMenuFollowsTheWindowsKind)
{
    Sym_SetString("contour_list", "64, 225");
    ASSERT_NE(dataset("c", 41, 41, bowl), nullptr);
    Plan *img = open("image(\"c\")");
    Plan *cont = open("contour(\"c\")");
    ASSERT_NE(img, nullptr);
    ASSERT_NE(cont, nullptr);
    auto states = [](Plan *p) {
        HMENU menu = PlotWin_ClassOf(p)->plan_class.menu;
        // Sent by hand, so the window brings its menu up to date without the menu being opened on
        // the screen.
        SendMessageA(p->window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        std::string out;
        for (int id = IDM_TOOL_SELECT; id <= IDM_TOOL_VECTOR; ++id) {
            UINT st = GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND);
            // One letter per tool, with the check mark taking precedence over grey. For an item
            // missing from the menu GetMenuState returns -1, which has every bit set and so reads
            // as 'x'.
            out += (st & MF_CHECKED) ? 'x' : (st & MF_GRAYED) ? '-' : 'o';
        }
        return out;
    };
    command(cont, IDM_TOOL_CONTOUR);
    EXPECT_EQ(states(cont), "oo-o-oox-") << "select minmax fiddle resize overlay axis label contour vector";
    command(img, IDM_TOOL_CONTOUR);   // absent on an image: ignored
    EXPECT_EQ(img->tool, TOOL_SELECT);
    EXPECT_EQ(states(img), "xooo-o---");
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

} // namespace
