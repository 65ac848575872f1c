// The spreadsheet's window-free rules: cell texts, scrolling, bringing a
// cell into view, drag autoscroll, hit tests, printout pages; the keyboard
// navigation and the selection requests.
#include "core/sheet/Key.h"
#include "core/base/Num.h"
#include "core/sheet/Text.h"
#include "plot/select/Sel.h"

#include "PlanFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextSheet, CellTexts)
{
    struct Row { const char *fmt; float v; const char *text; };
    const Row rows[] = {
        {"%8.2f", 123456789.0f, "********"},
        {"%8.2f", 1.5f, "    1.50"},
        {"%8.2f", float_nan(), "     NaN"},
        {"%8.2f", float_pos_inf(), "     Inf"},
        {"%8.2f", float_neg_inf(), "    -Inf"},
        {"%6.1f", 12345.6f, "******"},
        {"%6.1f", -1234.5f, "******"},            // 7 characters: too wide
        {"%10.5f", 0.25f, "   0.25000"},
        {"%12.4e", 1500.0f, "  1.5000e+03"},
        {"%f", 2.0f, "2.000000"},                 // no width: never replaced
    };
    for (const Row &r : rows) {
        char out[64];
        EXPECT_EQ(std::string(r.text), Text_CellText(out, sizeof out, r.fmt, r.v)) << r.fmt << " " << r.v;
    }
}

TEST(TextSheet, LayoutAreasAndScrollCounts)
{
    TextLayout t = {};
    t.cell_width = t.row_header_width = 88;
    t.cell_height = 16;
    TextRect client = {0, 0, 400, 300};
    Text_LayoutAreas(&t, &client, 1);
    EXPECT_EQ(88, t.corner.right);
    EXPECT_EQ(89, t.column_headers.left);
    EXPECT_EQ(17, t.row_headers.top);
    EXPECT_EQ(89, t.cell_area.left);
    EXPECT_EQ(17, t.cell_area.top);
    EXPECT_EQ(400, t.cell_area.right);
    EXPECT_EQ(88, t.vertical_separator.left);
    EXPECT_EQ(89, t.vertical_separator.right);
    EXPECT_EQ(16, t.horizontal_separator.top);
    EXPECT_EQ(401, t.width);
    EXPECT_EQ(301, t.height);

    Text_SetScrollCounts(&t, 20, 70000);
    EXPECT_EQ(1, t.h_scroll_divisor);
    EXPECT_EQ(20, t.h_scroll_count);
    EXPECT_EQ(3, t.v_scroll_divisor);
    EXPECT_EQ(23333, t.v_scroll_count);   // range 0..23332
    Text_SetScrollCounts(&t, 32767, 32768);
    EXPECT_EQ(1, t.h_scroll_divisor);
    EXPECT_EQ(2, t.v_scroll_divisor);
}

TEST(TextSheet, ScrollTargets)
{
    struct Row { int code, first, visible, count, thumb, divisor, want; };
    const Row rows[] = {
        {TS_LINEBACK, 0, 10, 100, 0, 1, 0},      {TS_LINEBACK, 5, 10, 100, 0, 1, 4},
        {TS_LINEON, 98, 10, 100, 0, 1, 99},      {TS_LINEON, 99, 10, 100, 0, 1, 99},
        {TS_PAGEBACK, 5, 10, 100, 0, 1, 0},      {TS_PAGEBACK, 50, 10, 100, 0, 1, 41},
        {TS_PAGEON, 50, 10, 100, 0, 1, 59},      {TS_PAGEON, 95, 10, 100, 0, 1, 99},
        {TS_PAGEON, 99, 10, 100, 0, 1, 99},      {TS_PAGEON, 3, 1, 100, 0, 1, 3},   // one cell: paging moves 0
        {TS_THUMBPOSITION, 0, 10, 70000, 100, 3, 300},
        {TS_THUMBTRACK, 7, 10, 100, 50, 1, 7},   {TS_ENDSCROLL, 7, 10, 100, 0, 1, 7},
        {TS_START, 40, 10, 100, 0, 1, 0},        {TS_END, 0, 10, 100, 0, 1, 99},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.want, Text_ScrollTarget(r.code, r.first, r.visible, r.count, r.thumb, r.divisor))
            << "code " << r.code << " from " << r.first;
}

TEST(TextSheet, VisibleTargets)
{
    int c, r;
    // Inside: nothing moves. Columns count the last visible one as outside.
    Text_VisibleTarget(3, 3, 0, 0, 10, 10, 100, 100, &c, &r);
    EXPECT_EQ(0, c);
    EXPECT_EQ(0, r);
    Text_VisibleTarget(9, 9, 0, 0, 10, 10, 100, 100, &c, &r);
    EXPECT_EQ(9 - 4, c);   // column 9 = first + visible - 1: recentred
    EXPECT_EQ(0, r);       // row 9 < first + visible: stays
    Text_VisibleTarget(50, 10, 0, 0, 10, 10, 100, 100, &c, &r);
    EXPECT_EQ(46, c);
    EXPECT_EQ(6, r);
    Text_VisibleTarget(0, 0, 20, 20, 10, 10, 100, 100, &c, &r);
    EXPECT_EQ(0, c);
    EXPECT_EQ(0, r);       // clamped at 0
    Text_VisibleTarget(99, 99, 0, 0, 1, 1, 100, 100, &c, &r);
    EXPECT_EQ(99, c);
    EXPECT_EQ(99, r);
}

TEST(TextSheet, DragAutoscroll)
{
    // Rows: cell area from 17 to 317, 16 pixels a row, 19 rows visible of 1000.
    int cell, delta;
    struct Row { int p, first, visible, count, cell, delta; };
    const Row rows[] = {
        {100, 10, 19, 1000, 10 + (100 - 17) / 16, 0},   // inside the cells
        {5, 10, 19, 1000, 10, 0},                     // over the column headers
        {317, 10, 19, 1000, 10 + 19 - 1 + 2, 2},      // just past the bottom: 2 rows a tick
        {332, 10, 19, 1000, 10 + 19 - 1 + 2, 2},      // within one row height
        {333, 10, 19, 1000, 10 + 19 - 1 + 4, 4},      // within two
        {364, 10, 19, 1000, 10 + 19 - 1 + 8, 8},      // within three
        {365, 10, 19, 1000, 10 + 19 - 1 + 16, 16},
        {317, 980, 19, 1000, 999, 1},                 // the end: never past the last row
        {317, 990, 19, 1000, 999, 0},                 // already showing the last row
        {-1, 10, 19, 1000, 8, -2},                    // above the window
        {-40, 10, 19, 1000, 2, -8},
        {-40, 1, 19, 1000, 0, -1},                    // never before the first row
        {100000000, 0, 19, 2000000000, 18 + (1 << 30), 1 << 30},   // steps are clamped
    };
    for (const Row &r : rows) {
        Text_AxisAutoscroll(r.p, 0, 17, 317, r.first, r.visible, r.count, 16, &cell, &delta);
        EXPECT_EQ(r.delta, delta) << "p " << r.p << " first " << r.first;
        EXPECT_EQ(r.cell, cell) << "p " << r.p << " first " << r.first;
    }
    // A window of one row at the end: the last row becomes the first shown.
    Text_AxisAutoscroll(400, 0, 17, 33, 5, 1, 10, 16, &cell, &delta);
    EXPECT_EQ(4, delta);
    EXPECT_EQ(9, cell);
    Text_AxisAutoscroll(400, 0, 17, 33, 9, 1, 10, 16, &cell, &delta);
    EXPECT_EQ(9, cell);
    EXPECT_EQ(0, delta);
}

TEST(TextSheet, HitTests)
{
    TextLayout t = {};
    t.cell_width = t.row_header_width = 50;
    t.cell_height = 10;
    TextRect client = {0, 0, 300, 200};
    Text_LayoutAreas(&t, &client, 1);
    struct Row { int x, y, hit, col, row, whole_rows, whole_cols; };
    const Row rows[] = {
        {51, 11, 1, 2, 3, 0, 0},       // first cell shown (first column 2, row 3)
        {151, 41, 1, 4, 6, 0, 0},
        {299, 199, 1, 6, 21, 0, 0},
        {10, 41, 1, 0, 6, 1, 0},       // row header: whole rows
        {151, 5, 1, 4, 0, 0, 1},       // column header: whole columns
        {10, 5, 1, 0, 0, 1, 1},        // the corner: everything
        {50, 40, 0, 0, 0, 0, 0},       // the separator line
    };
    for (const Row &r : rows) {
        int col = -1, row = -1, wr = -1, wc = -1;
        EXPECT_EQ(r.hit, Text_HitTest(&t, 2, 3, 100, 100, r.x, r.y, &col, &row, &wr, &wc)) << r.x << "," << r.y;
        if (!r.hit)
            continue;
        EXPECT_EQ(r.col, col) << r.x << "," << r.y;
        EXPECT_EQ(r.row, row) << r.x << "," << r.y;
        EXPECT_EQ(r.whole_rows, wr);
        EXPECT_EQ(r.whole_cols, wc);
    }
    int col, row, wr, wc;
    Text_HitTest(&t, 2, 3, 5, 6, 299, 199, &col, &row, &wr, &wc);
    EXPECT_EQ(4, col);   // past the data: the last column and row
    EXPECT_EQ(5, row);
}

TEST(TextSheet, PrintPages)
{
    TextPrintPages p;
    // 600 dpi letter page, 1-inch margins, 50-pixel characters for F8.2 and
    // F10.5: cells of 450, headers of 550, 10 columns in 5100 - 1200 - 550.
    Text_PrintPages(5100, 6600, 600, 600, 1, 1, 1, 1, 50, 100, 8, 10, 25, 30, &p);
    EXPECT_EQ(450, p.cell_width);
    EXPECT_EQ(550, p.header_width);
    EXPECT_EQ(600, p.left);
    EXPECT_EQ(4500, p.right);
    EXPECT_EQ((4500 - 600 - 550) / 450, p.cols_per_page);
    EXPECT_EQ(7, p.cols_per_page);
    EXPECT_EQ(4, p.pages_across);
    EXPECT_EQ((6000 - 600 - 100) / 100, p.rows_per_page);
    EXPECT_EQ(1, p.pages_down);
    // Ten columns a page for 25 columns: three pages across.
    Text_PrintPages(10 * 450 + 550, 6600, 600, 600, 0, 0, 1, 1, 50, 100, 8, 10, 25, 30, &p);
    EXPECT_EQ(10, p.cols_per_page);
    EXPECT_EQ(3, p.pages_across);
    // Margins that leave no room fall back to the whole page.
    Text_PrintPages(1000, 1000, 600, 600, 1, 1, 1, 1, 50, 100, 8, 10, 3, 3, &p);
    EXPECT_EQ(0, p.left);
    EXPECT_EQ(1000, p.right);
    EXPECT_EQ(0, p.top);
    EXPECT_EQ(1000, p.bottom);
    EXPECT_EQ(1, p.cols_per_page);
}

TEST(TextSheet, ScrollKeys)
{
    struct Row { int key, shift, ctrl, kind, code, x, y; };
    const Row rows[] = {
        {KEY_PAGEUP, 0, 0, KEY_SCROLL_V, 2, 0, 0},   {KEY_PAGEUP, 0, 1, KEY_SCROLL_V, 6, 0, 0},
        {KEY_PAGEDOWN, 0, 0, KEY_SCROLL_V, 3, 0, 0}, {KEY_PAGEDOWN, 0, 1, KEY_SCROLL_V, 7, 0, 0},
        {KEY_END, 0, 0, KEY_SCROLL_H, 7, 0, 0},      {KEY_END, 0, 1, KEY_SCROLL_TO, 0, 19, 29},
        {KEY_HOME, 0, 0, KEY_SCROLL_H, 6, 0, 0},     {KEY_HOME, 0, 1, KEY_SCROLL_TO, 0, 0, 0},
        {KEY_LEFT, 0, 0, KEY_SCROLL_H, 0, 0, 0},     {KEY_LEFT, 0, 1, KEY_SCROLL_H, 2, 0, 0},
        {KEY_UP, 0, 0, KEY_SCROLL_V, 0, 0, 0},       {KEY_UP, 0, 1, KEY_SCROLL_V, 2, 0, 0},
        {KEY_RIGHT, 0, 0, KEY_SCROLL_H, 1, 0, 0},    {KEY_RIGHT, 0, 1, KEY_SCROLL_H, 3, 0, 0},
        {KEY_DOWN, 0, 0, KEY_SCROLL_V, 1, 0, 0},     {KEY_DOWN, 0, 1, KEY_SCROLL_V, 3, 0, 0},
        {KEY_DOWN, 1, 0, KEY_SCROLL_NONE, 0, 0, 0},  {0x41, 0, 0, KEY_SCROLL_NONE, 0, 0, 0},
    };
    for (const Row &r : rows) {
        KeyScroll s = KEY_ScrollFor(r.key, r.shift, r.ctrl, 19, 29);
        EXPECT_EQ(r.kind, s.kind) << r.key << " ctrl " << r.ctrl;
        if (s.kind == KEY_SCROLL_H || s.kind == KEY_SCROLL_V) {
            EXPECT_EQ(r.code, s.code) << r.key << " ctrl " << r.ctrl;
        }
        if (s.kind == KEY_SCROLL_TO) {
            EXPECT_EQ(r.x, s.x);
            EXPECT_EQ(r.y, s.y);
        }
    }
}

// ---- selection moves on a dataset in a window list ------------------------------

class KeySelection : public PlanTest {
protected:
    Plan *text = nullptr;
    Dataset *d = nullptr;
    void SetUp() override
    {
        PlanTest::SetUp();
        d = make("k", 10, 20);
        text = d->text_window;
    }
    // Selects first..last with the anchor at first, as the window shows it.
    void select(int c0, int r0, int c1, int r1)
    {
        d->sel_first_col = c0;
        d->sel_first_row = r0;
        d->sel_last_col = c1;
        d->sel_last_row = r1;
        d->anchor_col = c0;
        d->anchor_row = r0;
        text->sel_first_col = c0;
        text->sel_first_row = r0;
        text->sel_last_col = c1;
        text->sel_last_row = r1;
    }
    // The key's request applied to the dataset; "-" when nothing moves.
    std::string press(int key, int shift, int ctrl)
    {
        SelectionRequest r = {};
        int changed = 0;
        EXPECT_EQ(1, KEY_MoveSelectionWith(text, key, shift, ctrl, &r, 5, 8, &changed));
        if (!changed)
            return "-";
        ResolvedSelection s;
        SEL_Resolve(d, &r, &s);
        SEL_StoreInDataset(d, &s);
        text->sel_first_col = s.first_col;
        text->sel_first_row = s.first_row;
        text->sel_last_col = s.last_col;
        text->sel_last_row = s.last_row;
        return std::to_string(s.first_col) + "," + std::to_string(s.first_row) + "-" + std::to_string(s.last_col) +
               "," + std::to_string(s.last_row) + " @" + std::to_string(s.anchor_col) + "," +
               std::to_string(s.anchor_row);
    }
};

TEST_F(KeySelection, ArrowsMoveTheBlockAndStopAtTheEdge)
{
    select(2, 2, 4, 4);
    EXPECT_EQ("3,2-5,4 @3,2", press(KEY_RIGHT, 0, 0));
    select(7, 2, 9, 4);
    EXPECT_EQ("-", press(KEY_RIGHT, 0, 0));   // the last column: nothing
    EXPECT_EQ("6,2-8,4 @6,2", press(KEY_LEFT, 0, 0));
    select(0, 0, 0, 0);
    EXPECT_EQ("-", press(KEY_UP, 0, 0));
    EXPECT_EQ("0,1-0,1 @0,1", press(KEY_DOWN, 0, 0));
}

TEST_F(KeySelection, ShiftExtendsFromTheAnchor)
{
    select(2, 2, 2, 2);
    EXPECT_EQ("2,2-3,2 @2,2", press(KEY_RIGHT, 1, 0));
    EXPECT_EQ("2,2-3,3 @2,2", press(KEY_DOWN, 1, 0));
    EXPECT_EQ("0,2-2,3 @2,2", press(KEY_HOME, 1, 0));
    EXPECT_EQ("2,2-9,19 @2,2", press(KEY_END, 1, 1));
}

TEST_F(KeySelection, CtrlAndPageKeys)
{
    select(3, 3, 3, 3);
    EXPECT_EQ("9,19-9,19 @9,19", press(KEY_END, 0, 1));   // Ctrl+End: the last cell
    EXPECT_EQ("0,0-0,0 @0,0", press(KEY_HOME, 0, 1));
    EXPECT_EQ("0,8-0,8 @0,8", press(KEY_PAGEDOWN, 0, 0));
    EXPECT_EQ("5,8-5,8 @5,8", press(KEY_RIGHT, 0, 1));    // a page of columns
    EXPECT_EQ("9,8-9,8 @9,8", press(KEY_RIGHT, 0, 1));    // but not past the end
    EXPECT_EQ("9,19-9,19 @9,19", press(KEY_PAGEDOWN, 0, 1));
    EXPECT_EQ("9,11-9,11 @9,11", press(KEY_PAGEUP, 0, 0));
    EXPECT_EQ("9,0-9,0 @9,0", press(KEY_PAGEUP, 0, 1));
    SelectionRequest r;
    int changed = 5;
    EXPECT_EQ(0, KEY_MoveSelectionWith(text, 0x41, 0, 0, &r, 5, 8, &changed));
    EXPECT_EQ(0, changed);
}

TEST_F(KeySelection, RequestFlags)
{
    select(1, 1, 1, 1);
    SelectionRequest r = {};
    int changed = 0;
    KEY_MoveSelectionWith(text, KEY_RIGHT, 0, 0, &r, 5, 8, &changed);
    EXPECT_EQ(1, r.takeWholeFlags);
    EXPECT_EQ(0, r.keepWholeFlags);
    EXPECT_EQ(1, r.propagate);
    EXPECT_EQ(1, r.makeVisible);
    KEY_MoveSelectionWith(text, KEY_RIGHT, 1, 0, &r, 5, 8, &changed);
    EXPECT_EQ(0, r.takeWholeFlags);
    EXPECT_EQ(1, r.keepWholeFlags);
}

TEST_F(KeySelection, ResolvingWholeFlags)
{
    ResolvedSelection s;
    // The corner click: whole rows and columns select everything.
    SelectionRequest all = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    SEL_Resolve(d, &all, &s);
    EXPECT_EQ(0, s.first_col);
    EXPECT_EQ(9, s.last_col);
    EXPECT_EQ(19, s.last_row);
    SEL_StoreInDataset(d, &s);
    // Shift-extension of an all-cells selection clears both flags.
    SelectionRequest ext = {0, 1, 0, 0, 0, 0, 4, 5, 1, 2};
    SEL_Resolve(d, &ext, &s);
    EXPECT_EQ(0, s.whole_rows);
    EXPECT_EQ(0, s.whole_cols);
    EXPECT_EQ(1, s.first_col);
    EXPECT_EQ(4, s.last_col);
    EXPECT_EQ(2, s.first_row);
    EXPECT_EQ(5, s.last_row);
    EXPECT_EQ(1, s.anchor_col);
    // A row header: the row across all columns.
    SelectionRequest row = {1, 0, 1, 0, 0, 0, 0, 7, 0, 7};
    SEL_Resolve(d, &row, &s);
    EXPECT_EQ(0, s.first_col);
    EXPECT_EQ(9, s.last_col);
    EXPECT_EQ(7, s.first_row);
    EXPECT_EQ(7, s.last_row);
    // Neither flag asked: the dataset's stay.
    d->whole_cols = 1;
    d->whole_rows = 0;
    SelectionRequest keep = {0, 0, 1, 1, 0, 0, 3, 3, 3, 3};
    SEL_Resolve(d, &keep, &s);
    EXPECT_EQ(0, s.whole_rows);
    EXPECT_EQ(1, s.whole_cols);
    EXPECT_EQ(0, s.first_row);
    EXPECT_EQ(19, s.last_row);
}

TEST_F(KeySelection, VectorPartnerNeedsTwoSheetsOfOneSize)
{
    EXPECT_FALSE(HasVectorPartner(text));
    Dataset *other = make("k2", 10, 20);
    EXPECT_TRUE(HasVectorPartner(text));
    EXPECT_TRUE(HasVectorPartner(other->text_window));
    Dataset *third = make("k3", 20, 10);
    EXPECT_FALSE(HasVectorPartner(third->text_window));
}

} // namespace
