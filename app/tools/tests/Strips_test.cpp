// The control strips' layout rule for every strip of the image-like and
// contour windows, and the press state machines of the bitmap buttons.
#include <gtest/gtest.h>

#include <cstring>

#include "res/resource.h"
#include "tools/strips/BtnPress.h"
#include "tools/strips/StripLayout.h"

namespace {

int six_per_char(const char *text, void *) { return 6 * static_cast<int>(std::strlen(text)); }

// b = 1, C = 21, edit part 19, L = 13, W = 7, du 6/4 (50 du = 75), dv 13/8.
StripUnits units(int b = 1)
{
    return StripUnits{b, 21, 19, 13, 7, 6, 13, six_per_char, nullptr};
}

struct LayoutCase {
    int slot;
    int height;
    int first_control_left;   // cell [0][0], 0 when none
    int last_control_right;   // the right edge of the last column's row-1 control
    int label_y;              // row-1 label y
    int buttons[STRIP_BUTTONS_MAX];   // left of each button, zero-ended
    int right;
};

// Worked by hand from the rule with the units above.
const LayoutCase kLayouts[] = {
    {4, 20, 0, 0, 0, {16}, 36},
    {5, 46, 104, 339, 6, {355, 391, 415, 439}, 459},
    {9, 46, 92, 340, 5, {356, 380, 404}, 424},
    {10, 20, 0, 0, 0, {16, 52, 76, 112, 136, 172}, 192},
    {13, 46, 92, 352, 5, {368, 392}, 412},
    {19, 20, 0, 0, 0, {16, 52}, 148},
    {25, 46, 86, 315, 6, {347, 371, 395, 431}, 451},
    {26, 42, 50, 125, 6, {141}, 161},
    {27, 46, 104, 339, 6, {355, 391, 415}, 435},
    {7, 46, 56, 199, 5, {203, 239}, 354},
    {8, 46, 74, 149, 5, {165, 189, 213}, 233},
    {11, 20, 0, 0, 0, {16, 40, 64, 100, 124, 160, 196, 232}, 328},
    {12, 46, 50, 193, 5, {197, 221, 257}, 296},
    {14, 20, 0, 0, 0, {16, 52, 88}, 127},
    {15, 20, 0, 0, 0, {16, 52, 76, 100, 136}, 156},
    {16, 46, 56, 142, 6, {158}, 178},
    {17, 46, 74, 333, 5, {349, 373, 397}, 417},
    {18, 20, 0, 0, 0, {16, 52, 76, 112}, 132},
    {20, 20, 0, 0, 0, {16, 52}, 91},
    {28, 46, 92, 340, 5, {356}, 376},
    {1, 46, 50, 282, 6, {}, 282},
    {2, 46, 86, 161, 6, {}, 161},
    {3, 46, 62, 174, 5, {}, 174},
    {6, 46, 104, 339, 6, {355, 391, 415}, 435},
    {21, 46, 177, 289, 7, {16, 52}, 289},
    {22, 46, 86, 161, 5, {177, 201}, 221},
    {23, 20, 0, 0, 0, {16, 52, 76, 112}, 132},
    {24, 46, 74, 149, 5, {165}, 280},
};

// The first control of a column (the field-row strips keep theirs in row 2).
const StripCellGeom &first_cell(const StripSpec *s, const StripGeom &g, int col)
{
    return s->column[col].row[0].kind != SCK_NONE ? g.cell[col][0] : g.cell[col][1];
}

TEST(StripLayout, EveryStripFollowsTheRule)
{
    StripUnits u = units();
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(c.slot);
        const StripSpec *s = StripSpec_Of(c.slot);
        ASSERT_NE(s, nullptr);
        StripGeom g;
        EXPECT_EQ(StripLayout_Compute(s, &u, &g), c.height);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.height % 2, 0);
        if (s->columns > 0) {
            EXPECT_EQ(first_cell(s, g, 0).control.left, c.first_control_left);
            EXPECT_EQ(first_cell(s, g, s->columns - 1).control.right, c.last_control_right);
            EXPECT_EQ(first_cell(s, g, 0).label_y, c.label_y);
        }
        int n = 0;
        while (n < STRIP_BUTTONS_MAX && c.buttons[n])
            ++n;
        ASSERT_EQ(s->buttons, n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(g.button_x[i], c.buttons[i]) << "button " << i;
        EXPECT_EQ(g.right, c.right);
        // Every control lies inside the strip's height.
        for (int col = 0; col < s->columns; ++col) {
            for (int row = 0; row < STRIP_ROWS; ++row) {
                if (s->column[col].row[row].kind != SCK_NONE) {
                    EXPECT_LE(g.cell[col][row].control.bottom, g.height) << col << "," << row;
                }
            }
        }
    }
}

TEST(StripLayout, SecondRowsAreRightAlignedAndShareTheControlX)
{
    StripUnits u = units();
    for (int slot : {5, 9, 13, 27}) {
        SCOPED_TRACE(slot);
        const StripSpec *s = StripSpec_Of(slot);
        StripGeom g;
        StripLayout_Compute(s, &u, &g);
        for (int col = 0; col < s->columns; ++col) {
            const StripCellGeom &r1 = g.cell[col][0], &r2 = g.cell[col][1];
            EXPECT_EQ(r2.label_x + six_per_char(s->column[col].row[1].label, nullptr),
                      r1.label_x + six_per_char(s->column[col].row[0].label, nullptr));
            EXPECT_EQ(r2.control.left, r1.control.left);
            EXPECT_EQ(r1.control.top, 1);
            EXPECT_EQ(r2.control.top, 21 + 2);
            EXPECT_EQ(r2.control.bottom, 2 * 21 + 2);
        }
    }
    // The readout: frame b, inner width 12W, text (C - L)/2 below the inner top.
    StripGeom g;
    StripLayout_Compute(StripSpec_Of(5), &u, &g);
    const StripBox &box = g.cell[0][0].box;
    EXPECT_EQ(box.inner.right - box.inner.left, 12 * 7);
    EXPECT_EQ(box.inner.top - box.outer.top, 1);
    EXPECT_EQ(box.text_dy, 4);
}

TEST(StripLayout, SurfaceStripsCentreTheirLettersOverTheFields)
{
    StripUnits u = units();
    StripGeom g;
    StripLayout_Compute(StripSpec_Of(7), &u, &g);
    EXPECT_EQ(g.row_label_x, 16);
    EXPECT_EQ(g.row_label_y, 21 + 2 + 4);
    for (int col = 0; col < 3; ++col) {
        const StripCellGeom &c = g.cell[col][1];
        EXPECT_EQ(c.control.right - c.control.left, 45) << "30 du";
        EXPECT_EQ(c.label_x, (c.control.left + c.control.right - 6) / 2);
        EXPECT_EQ(c.control.top, 23);
    }
    EXPECT_EQ(g.cell[1][1].control.left, g.cell[0][1].control.right + 4);
    // Labels of unequal width end together, the wider one at the column's x.
    StripLayout_Compute(StripSpec_Of(17), &u, &g);
    EXPECT_EQ(g.cell[1][0].label_x, 165);
    EXPECT_EQ(g.cell[1][1].label_x + 30, 165 + 78);
}

TEST(StripLayout, TextNotebookAndVectorStripsDepartWhereTheySay)
{
    StripUnits u = units();
    StripGeom g;
    // Rows/Cols: two 16W boxes a row, the second 4b after the first.
    StripLayout_Compute(StripSpec_Of(1), &u, &g);
    EXPECT_EQ(g.cell[0][1].control.right - g.cell[0][1].control.left, 16 * 7 + 2);
    EXPECT_EQ(g.cell[1][1].control.left, g.cell[0][1].control.right + 4);
    // Data Value: its row one border unit lower.
    StripLayout_Compute(StripSpec_Of(2), &u, &g);
    EXPECT_EQ(g.cell[0][0].control.top, 2);
    // Notebook: labels at 4b, 75 du combos dropping 60 dv.
    StripLayout_Compute(StripSpec_Of(3), &u, &g);
    EXPECT_EQ(g.cell[0][0].label_x, 4);
    EXPECT_EQ(g.cell[0][1].label_x, 4 + 54 - 48);
    EXPECT_EQ(g.cell[0][1].control.top, 23);
    EXPECT_EQ(g.cell[0][1].drop_bottom, 23 + 97);
    // Vector components: the box text 2b in, the combo under it.
    StripLayout_Compute(StripSpec_Of(21), &u, &g);
    EXPECT_EQ(g.cell[0][0].box.text_dx, 2);
    EXPECT_EQ(g.cell[0][0].control.top, 2);
    EXPECT_EQ(g.cell[0][1].control.top, 24);
    EXPECT_EQ(g.cell[0][1].label_x, 107 + 66 - 54);
    EXPECT_EQ(g.cell[0][1].label_y, 24 + 4);
}

TEST(StripLayout, BorderUnitScalesGapsButtonsAndRows)
{
    StripUnits u = units(2);
    StripGeom g;
    EXPECT_EQ(StripLayout_Compute(StripSpec_Of(9), &u, &g), 48);
    EXPECT_EQ(g.cell[0][0].label_x, 32);
    EXPECT_EQ(g.cell[0][0].control.left, 112);
    EXPECT_EQ(g.cell[1][0].control.left, 305);
    EXPECT_EQ(g.cell[0][1].control.top, 25);
    EXPECT_EQ(g.button_x[0], 412);
    EXPECT_EQ(g.button_w[0], 22);
    EXPECT_EQ(g.button_x[2], 472);
    // A matrix of five with b = 2: 5 * 18 + 6 * 2.
    EXPECT_EQ(StripLayout_ButtonWidth(SBK_MATRIX, 5, 2), 102);
    EXPECT_EQ(StripLayout_ButtonWidth(SBK_MATRIX, 2, 1), 39);
}

TEST(StripLayout, BarHeightAndPlacement)
{
    const int heights[] = {38, 46, 20, 0};
    EXPECT_EQ(StripLayout_BarHeight(heights, 4, 1), 48);
    EXPECT_EQ(StripLayout_Top(48, 46, 9), 1);
    EXPECT_EQ(StripLayout_Top(48, 20, 4), 13) << "slot 4 stands one pixel higher";
    EXPECT_EQ(StripLayout_Top(48, 20, 10), 13);
    EXPECT_EQ(StripLayout_Top(48, 20, 13), 14);
    EXPECT_EQ(StripLayout_Top(48, 42, 26), 2);
}

// ---- buttons -------------------------------------------------------------------

TEST(BtnPress, HitTests)
{
    EXPECT_TRUE(BtnPress_HitSingle(1, 1));
    EXPECT_TRUE(BtnPress_HitSingle(17, 17));
    EXPECT_FALSE(BtnPress_HitSingle(0, 5));
    EXPECT_FALSE(BtnPress_HitSingle(18, 5));
    const struct { int x, y, want; } cases[] = {
        {0, 5, -1}, {1, 5, 0}, {18, 5, 0}, {19, 5, -1}, {20, 5, 1}, {94, 5, 4}, {95, 5, -1}, {96, 5, -1},
        {5, 19, -1}, {5, -1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BtnPress_HitMatrix(c.x, c.y, 5), c.want) << c.x << "," << c.y;
}

TEST(BtnPress, PushDraggedOffAndReleasedDoesNothing)
{
    PushPress p{};
    BtnActions a = PushPress_Down(&p, true);
    EXPECT_EQ(a.capture, 1);
    EXPECT_EQ(a.hint, BTN_HINT_SHOW);
    EXPECT_EQ(PushPress_Look(&p, true), BTN_LOOK_PRESSED);
    a = PushPress_Move(&p, false);
    EXPECT_EQ(a.redraw, 1);
    EXPECT_EQ(PushPress_Look(&p, true), BTN_LOOK_NORMAL);
    a = PushPress_Up(&p, false, 84);
    EXPECT_EQ(a.send, 0);
    EXPECT_EQ(a.capture, -1);
    EXPECT_EQ(a.hint, BTN_HINT_CLEAR);
    EXPECT_EQ(a.redraw, 0) << "already drawn normal";

    // Dragged back on before the release: the command goes.
    PushPress_Down(&p, true);
    PushPress_Move(&p, false);
    PushPress_Move(&p, true);
    a = PushPress_Up(&p, true, 84);
    EXPECT_EQ(a.send, 84);
    EXPECT_EQ(a.redraw, 1);
    // A cancel sends nothing; a disabled button shows its disabled picture.
    PushPress_Down(&p, true);
    a = PushPress_Cancel(&p);
    EXPECT_EQ(a.send, 0);
    EXPECT_EQ(a.capture, -1);
    EXPECT_EQ(PushPress_Look(&p, false), BTN_LOOK_DISABLED);
    EXPECT_EQ(PushPress_Up(&p, true, 84).send, 0) << "no press, no command";
}

TEST(BtnPress, ToggleShowsTheOppositeWhileHeldAndLeavesTheStateToItsOwner)
{
    TogglePress t{};
    BtnActions a = TogglePress_Down(&t, 0, true);
    EXPECT_EQ(t.shown, 1);
    EXPECT_EQ(a.redraw, 1);
    a = TogglePress_Move(&t, 0, false);
    EXPECT_EQ(t.shown, 0);
    a = TogglePress_Move(&t, 0, true);
    EXPECT_EQ(t.shown, 1);
    a = TogglePress_Up(&t, 0, true, 70);
    EXPECT_EQ(a.send, 70);
    EXPECT_EQ(TogglePress_Look(0, true), BTN_LOOK_NORMAL) << "a repaint shows the committed state";
    // Pressed outside the picture: nothing drawn, no text; released outside: nothing sent.
    a = TogglePress_Down(&t, 1, false);
    EXPECT_EQ(a.redraw, 0);
    EXPECT_EQ(a.hint, BTN_HINT_KEEP);
    a = TogglePress_Up(&t, 1, false, 70);
    EXPECT_EQ(a.send, 0);
    EXPECT_EQ(t.shown, 1);
    // A cancel returns to the state's picture.
    TogglePress_Down(&t, 1, true);
    EXPECT_EQ(t.shown, 0);
    a = TogglePress_Cancel(&t, 1);
    EXPECT_EQ(t.shown, 1);
    EXPECT_EQ(a.send, 0);
}

TEST(BtnPress, MatrixButtonStaysDownWhenClickedAgain)
{
    const int cmds[] = {118, 122, 119, 120, 121};
    MatrixPress m{0, -1};
    int selected = 0;
    BtnActions a = MatrixPress_Down(&m, selected, 0);
    EXPECT_EQ(a.redraw, -1) << "the selected button is only named in the status bar";
    EXPECT_EQ(a.hint, BTN_HINT_SHOW);
    a = MatrixPress_Up(&m, &selected, cmds);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(a.send, 0);
    EXPECT_TRUE(MatrixPress_Lit(&m, selected, 0));

    // A drag across the row lights each button under the pointer in turn.
    MatrixPress_Down(&m, selected, 1);
    EXPECT_TRUE(MatrixPress_Lit(&m, selected, 1));
    a = MatrixPress_Move(&m, selected, 2);
    EXPECT_EQ(a.redraw, 1);
    EXPECT_EQ(a.redraw2, 2);
    EXPECT_FALSE(MatrixPress_Lit(&m, selected, 1));
    a = MatrixPress_Move(&m, selected, -1);
    EXPECT_EQ(a.redraw, 2);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(MatrixPress_Lit(&m, selected, i)) << "off the row only the selected one is lit";
    MatrixPress_Move(&m, selected, 1);
    a = MatrixPress_Up(&m, &selected, cmds);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(a.send, 122);
    EXPECT_EQ(a.redraw, 0);
    EXPECT_EQ(a.redraw2, 1);

    // A cancel selects nothing new.
    MatrixPress_Down(&m, selected, 3);
    a = MatrixPress_Cancel(&m, selected);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(a.redraw, 3);
    EXPECT_EQ(a.send, 0);
    EXPECT_EQ(m.hot, -1);
}

} // namespace
