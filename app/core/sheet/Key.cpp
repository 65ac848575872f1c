/*
 * Translates navigation keys into either a selection move or a scroll command.
 * KEY_MoveSelectionWith works out a step in columns and rows, applies it to the selection and
 * fills a SelectionRequest if the result lies inside the dataset. KEY_ScrollFor maps the same keys
 * to scroll-bar codes or to an absolute position. Neither changes the plan or a window; the caller
 * carries out the answer.
 */
#include "core/sheet/Key.h"

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/model/Selection.h"

// Scroll-bar codes (Win32 values).
enum { SB_LINE_BACK = 0, SB_LINE_ON = 1, SB_PAGE_BACK = 2, SB_PAGE_ON = 3, SB_START = 6, SB_END = 7 };

static int min_of(int a, int b) { return a < b ? a : b; }
static int max_of(int a, int b) { return a > b ? a : b; }

int KEY_MoveSelectionWith(Plan *plan, int key, int shift, int ctrl, SelectionRequest *request, int page_cols,
                          int page_rows, int *changed)
{
    *changed = 0;
    // The key codes run without a gap from 0x21 to 0x28, so one range test covers them.
    if (key < KEY_PAGEUP || key > KEY_DOWN)
        return 0;
    // A navigation key still answers 1 here, with *changed left at 0.
    if (!plan || !plan->dataset)
        return 1;
    const Dataset *d = plan->dataset;
    int last_col = d->ncols - 1, last_row = d->nrows - 1;
    // The moving corner lies opposite the anchor.
    int corner_col = d->anchor_col == d->sel_first_col ? d->sel_last_col : d->sel_first_col;
    // Per axis, the moving corner is the selection edge that is not the anchor: with the anchor at
    // row 2 and rows 2 to 5 selected it is row 5.
    int corner_row = d->anchor_row == d->sel_first_row ? d->sel_last_row : d->sel_first_row;
    int left, top, right, bottom;
    // With Shift the block shrinks to the moving corner alone, so the distances to the dataset
    // edges below are measured from that cell. Without it they are measured from the edges of the
    // whole block.
    if (shift) {
        left = right = corner_col;
        top = bottom = corner_row;
    } else {
        left = plan->sel_first_col;
        top = plan->sel_first_row;
        right = plan->sel_last_col;
        bottom = plan->sel_last_row;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case KEY_PAGEUP:
        // Limited by the rows left above: with top 3 and a page of 10 rows the step is -3 and ends
        // at row 0. Ctrl goes straight to the first row.
        dy = ctrl ? -top : -min_of(top, page_rows);
        break;
    case KEY_PAGEDOWN:
        dy = ctrl ? last_row - bottom : min_of(page_rows, last_row - bottom);
        break;
    case KEY_END:
        dx = last_col - right;
        if (ctrl)
            dy = last_row - bottom;
        break;
    case KEY_HOME:
        dx = -left;
        if (ctrl)
            dy = -top;
        break;
    case KEY_LEFT:
        // A plain arrow steps by 1 without looking at the edge; the range test further down drops
        // a step that would leave the dataset. The Ctrl steps are cut to fit instead.
        dx = ctrl ? -min_of(left, page_cols) : -1;
        break;
    case KEY_UP:
        dy = ctrl ? -min_of(top, page_rows) : -1;
        break;
    case KEY_RIGHT:
        dx = ctrl ? min_of(page_cols, last_col - right) : 1;
        break;
    case KEY_DOWN:
        dy = ctrl ? min_of(page_rows, last_row - bottom) : 1;
        break;
    }
    if (dx == 0 && dy == 0)
        return 1;   // nothing moves
    int moving_col = corner_col + dx, moving_row = corner_row + dy;
    int anchor_col = d->anchor_col, anchor_row = d->anchor_row;
    int first_col, first_row, last_c, last_r;
    if (shift) {
        // Taking minimum and maximum lets the selection turn over at the anchor. With the anchor
        // at column 4 and columns 4 to 6 selected, Shift+Home moves the corner from 6 to 0 and the
        // span becomes 0 to 4.
        first_col = min_of(anchor_col, moving_col);
        last_c = max_of(anchor_col, moving_col);
        first_row = min_of(anchor_row, moving_row);
        last_r = max_of(anchor_row, moving_row);
    } else {
        first_col = left + dx;
        last_c = right + dx;
        first_row = top + dy;
        last_r = bottom + dy;
        // The anchor takes the same step as the block, so it keeps its place within the selection.
        anchor_col += dx;
        anchor_row += dy;
    }
    if (first_col < 0 || first_row < 0 || last_c > last_col || last_r > last_row)
        return 1;   // the move would leave the dataset: dropped
    // The request carries the moving corner and the anchor, not the rectangle; the rectangle
    // computed above serves only the range test.
    request->takeWholeFlags = shift ? 0 : 1;
    request->keepWholeFlags = shift ? 1 : 0;
    request->wholeRows = 0;
    request->wholeColumns = 0;
    request->propagate = 1;
    request->makeVisible = 1;
    request->movingColumn = moving_col;
    request->movingRow = moving_row;
    request->anchorColumn = anchor_col;
    request->anchorRow = anchor_row;
    *changed = 1;
    return 1;
}

KeyScroll KEY_ScrollFor(int key, int shift, int ctrl, int last_x, int last_y)
{
    // Code 0 is also SB_LINE_BACK, so a caller must look at kind before it uses code.
    KeyScroll s = {KEY_SCROLL_NONE, 0, 0, 0};
    if (shift)
        return s;
    switch (key) {
    case KEY_PAGEUP:
        s = {KEY_SCROLL_V, ctrl ? SB_START : SB_PAGE_BACK, 0, 0};
        break;
    case KEY_PAGEDOWN:
        s = {KEY_SCROLL_V, ctrl ? SB_END : SB_PAGE_ON, 0, 0};
        break;
    case KEY_END:
        // Plain End and Home act on the horizontal bar only. With Ctrl both axes change, which a
        // single scroll-bar code cannot express, so a target position is given.
        s = ctrl ? KeyScroll{KEY_SCROLL_TO, 0, last_x, last_y} : KeyScroll{KEY_SCROLL_H, SB_END, 0, 0};
        break;
    case KEY_HOME:
        s = ctrl ? KeyScroll{KEY_SCROLL_TO, 0, 0, 0} : KeyScroll{KEY_SCROLL_H, SB_START, 0, 0};
        break;
    case KEY_LEFT:
        s = {KEY_SCROLL_H, ctrl ? SB_PAGE_BACK : SB_LINE_BACK, 0, 0};
        break;
    case KEY_UP:
        s = {KEY_SCROLL_V, ctrl ? SB_PAGE_BACK : SB_LINE_BACK, 0, 0};
        break;
    case KEY_RIGHT:
        s = {KEY_SCROLL_H, ctrl ? SB_PAGE_ON : SB_LINE_ON, 0, 0};
        break;
    case KEY_DOWN:
        s = {KEY_SCROLL_V, ctrl ? SB_PAGE_ON : SB_LINE_ON, 0, 0};
        break;
    }
    return s;
}
