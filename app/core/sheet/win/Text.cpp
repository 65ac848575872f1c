/*
 * Runs the window that shows a dataset as a grid of numbers with row and column headers, from
 * painting and scrolling to selection, commands and printing. Text_RegisterClass must run first,
 * since it fills in the class name that Text_CreateWindow uses; on_create then stores the Plan in
 * the window's extra bytes for later messages. Resizing or changing the font only clears
 * layout_valid, and the next paint, scroll or click recomputes the geometry. Mouse and key
 * selections go to SEL_SelectionChange, while UM_SelectionChanged makes the window compare its own
 * copy of the selection with the dataset's and repaint the difference.
 */
#include "core/sheet/win/Text.h"
#include "core/feedback/win/WinClass.h"

#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/base/Font.h"
#include "core/sheet/win/Key.h"
#include "core/feedback/MSG.h"
#include "core/base/Num.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/sheet/Text.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/dialogs/win/DlgMinMax.h"
#include "core/dialogs/win/DlgQuery.h"
#include "core/menus/win/Menu.h"
#include "core/model/win/PlanClass.h"
#include "core/bars/win/TBar.h"
#include "io/clip/win/ClipTextWin.h"
#include "io/import/win/Pending.h"
#include "macro/gen/win/MacGen.h"
#include "io/print/win/Print.h"
#include "macro/library/win/MacMenu.h"
#include "plot/select/win/Sel.h"
#include "plot/select/win/Pending.h"
#include "resource.h"
#include "tools/strips/win/Pending.h"

#include <commdlg.h>
#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

static const char kProduct[] = "Veltrix";
// Empty until Text_RegisterClass writes the name, so no window of this kind can be created before
// that.
static char g_class_name[32];
// One record shared by the windows of this kind: on_create points each Plan's class_record at it.
// Menu and accelerators stay null until registration.
static PlanClass g_class = {nullptr, nullptr, -1, Text_WndProc};
static const int kToolMask = static_cast<int>(0xFFFFFFFCu);   // only tools 0 and 1 exist
static Plan *g_creating;   // its activation is ignored until creation is done

// The one drag selection that can run.
static struct {
    // Mouse moves, the button release and timer ticks count as part of a drag only while this is
    // set and window matches the receiver.
    bool active;
    HWND window;
    int col, row;   // cell last reached
    // Kept so that on_timer can repeat the last step while the pointer rests outside the cells and
    // sends no moves.
    int x, y;       // last pointer position (client)
} g_drag;

PlanClass *Text_Class(void) { return &g_class; }

static Plan *plan_of(HWND w) { return WND_GetPlan(w); }
// At least 1, so the layout never works with a zero or negative unit.
static int unit(void) { return App_BorderHeight() > 0 ? App_BorderHeight() : 1; }
static int slot_of_tool(int tool) { return tool == TOOL_MINMAX ? 6 : 2; }

// ---- fonts and layout ------------------------------------------------------------

void Text_MeasureFont(HDC hdc, TextFontMetrics *out)
{
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    int width = 0;
    // Equal maximum and average widths mean a fixed-pitch font, where one width serves all.
    // Otherwise the widest character of a formatted number is taken, since the maximum of a
    // proportional font covers far wider glyphs and would make the cells needlessly broad.
    if (tm.tmMaxCharWidth == tm.tmAveCharWidth) {
        width = tm.tmMaxCharWidth;
    } else {
        for (const char *c = "0123456789+-.deDE *"; *c; ++c) {
            SIZE size = {};
            if (GetTextExtentPoint32A(hdc, c, 1, &size) && size.cx > width)
                width = size.cx;
        }
        // If no character could be measured, the font's maximum stands in, so that cells do not
        // get a width of 0.
        if (width == 0)
            width = tm.tmMaxCharWidth;
    }
    out->char_width = width;
    out->text_height = tm.tmHeight;
    out->external_leading = tm.tmExternalLeading;
    // Half a character of left margin in each cell: a width of 9 gives 4 pixels.
    out->text_x_offset = width / 2;
}

void Text_SetFont(Plan *plan, const FontInfo *info)
{
    if (!plan || !info)
        return;
    // The old font is released before its record is overwritten, as its handle would be lost
    // afterwards. The Plan owns the new font from here on, so the caller must not delete it.
    FONT_Delete(&plan->font);
    plan->font = *info;
}

void Prefs_ApplyText(Plan *plan)
{
    if (!plan)
        return;
    plan->initial_w = Sym_GetInt("pref_windowh");
    plan->initial_h = Sym_GetInt("pref_windowv");
    if (plan->text) {
        // Text_CreateWindow asks the MDI client for this size; a value of 0 or less there becomes
        // CW_USEDEFAULT.
        plan->text->width = plan->initial_w;
        plan->text->height = plan->initial_h;
    }
    const char *spec = Sym_GetString("text_w32font");
    FontInfo info = {};
    // A missing or unusable font string leaves the current font in place. A Plan without any font
    // is drawn in SYSTEM_FIXED_FONT.
    if (spec && FONT_CreateFromSpec(spec, &info, App_LogPixelsY()))
        Text_SetFont(plan, &info);
    plan->range_from_dataset = Sym_GetBool("data_autominmax");
    Plan_InitColorScaling(plan, Sym_GetBool("user_interactive"));
}

// The window class has CS_OWNDC, so the font selected here stays in the window's device context
// after the release, and later GetDC and BeginPaint calls draw with it.
static void select_font(HWND w, Plan *p)
{
    HDC dc = GetDC(w);
    SelectObject(dc, p->font.font ? p->font.font : GetStockObject(SYSTEM_FIXED_FONT));
    ReleaseDC(w, dc);
}

static void set_scroll_bars(Plan *p)
{
    TextLayout *t = p->text;
    // Bars count in steps of the divisor because scroll messages carry only 16 bits of thumb
    // position. With 100000 columns the divisor is (100000 >> 15) + 1 = 4, the range is 0 to
    // 24999, and column 50000 sits at 12500. The range calls do not redraw, as SetScrollPos does
    // so right after.
    SetScrollRange(p->window, SB_HORZ, 0, t->h_scroll_count - 1, FALSE);
    SetScrollRange(p->window, SB_VERT, 0, t->v_scroll_count - 1, FALSE);
    SetScrollPos(p->window, SB_HORZ, p->scroll_x / t->h_scroll_divisor, TRUE);
    SetScrollPos(p->window, SB_VERT, p->scroll_y / t->v_scroll_divisor, TRUE);
}

// Each stage needs the one before: the font gives the cell size, the client rectangle is split
// into areas, and the visible counts follow from both. Without a text record, dataset or window
// nothing is computed and layout_valid keeps its value.
void Text_Layout(Plan *p)
{
    if (!p || !p->text || !p->dataset || !p->window)
        return;
    HDC dc = GetDC(p->window);
    SelectObject(dc, p->font.font ? p->font.font : GetStockObject(SYSTEM_FIXED_FONT));
    FONT_Measure(dc, &p->font);
    ReleaseDC(p->window, dc);
    Text_ComputeCellMetrics(p);
    RECT rc;
    GetClientRect(p->window, &rc);
    TextRect client = {rc.left, rc.top, rc.right, rc.bottom};
    Text_LayoutAreas(p->text, &client, unit());
    Text_ComputeVisibleCells(p);
    p->text->layout_valid = 1;
}

// ---- painting ---------------------------------------------------------------------------

static void fill(HDC dc, int l, int t, int r, int b, int color)
{
    // Text_Paint relies on this: when the data reaches past the window edge, its shadow rectangles
    // come out empty or reversed.
    if (r <= l || b <= t)
        return;
    RECT rc = {l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(color));
}

static void fill(HDC dc, const TextRect &r, int color) { fill(dc, r.left, r.top, r.right, r.bottom, color); }

static void cell_text(HDC dc, const RECT &box, const TextLayout *t, const char *text)
{
    // ETO_OPAQUE fills the box in the current background colour and ETO_CLIPPED cuts off long
    // text, so one call erases and draws the cell. Both colours must be set beforehand.
    ExtTextOutA(dc, box.left + t->text_x_offset, box.top + t->text_y_offset, ETO_OPAQUE | ETO_CLIPPED, &box, text,
                static_cast<UINT>(std::strlen(text)), nullptr);
}

// Tests the Plan's copy of the selection, not the dataset's, with both ends included. The copy
// must therefore be up to date before any cell is painted.
static bool selected(const Plan *p, int c, int r)
{
    return c >= p->sel_first_col && c <= p->sel_last_col && r >= p->sel_first_row && r <= p->sel_last_row;
}

// One data cell at its place in the window (nothing when not in view).
static void paint_cell(HDC dc, const Plan *p, int c, int r)
{
    const TextLayout *t = p->text;
    const Dataset *d = p->dataset;
    // Turns data indexes into window positions: with scroll_x 10 and cells 60 pixels wide, column
    // 12 gives i = 2 and starts 120 pixels into the cell area. The checks against ncols and nrows
    // are needed as well, because the view can extend beyond the data.
    int i = c - p->scroll_x, j = r - p->scroll_y;
    if (i < 0 || j < 0 || i >= t->visible_columns || j >= t->visible_rows || c >= d->ncols || r >= d->nrows)
        return;
    RECT box = {t->cell_area.left + i * t->cell_width, t->cell_area.top + j * t->cell_height, 0, 0};
    box.right = box.left + t->cell_width;
    box.bottom = box.top + t->cell_height;
    bool on = selected(p, c, r);
    SetTextColor(dc, GetSysColor(on ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(on ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    char text[160];
    // Values are stored row after row. Widening r first makes the index a size_t product, where
    // int could overflow on a large dataset.
    Text_CellText(text, sizeof text, d->data_format, d->values[static_cast<size_t>(r) * d->ncols + c]);
    cell_text(dc, box, t, text);
}

// n must already be limited to the columns that remain after scroll_x, because col_scale is read
// here without a check. Text_Paint sees to that, and does the same with m for the row headers.
static void paint_column_headers(HDC dc, const Plan *p, int n)
{
    const TextLayout *t = p->text;
    const Dataset *d = p->dataset;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    char text[160];
    for (int i = 0; i < n; ++i) {
        RECT box = {t->column_headers.left + i * t->cell_width, t->column_headers.top, 0, t->column_headers.bottom};
        box.right = box.left + t->cell_width;
        cell_text(dc, box, t, Text_CellText(text, sizeof text, d->scale_format, d->col_scale[p->scroll_x + i]));
    }
}

static void paint_row_headers(HDC dc, const Plan *p, int m)
{
    const TextLayout *t = p->text;
    const Dataset *d = p->dataset;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    char text[160];
    for (int j = 0; j < m; ++j) {
        RECT box = {t->row_headers.left, t->row_headers.top + j * t->cell_height, t->row_headers.right, 0};
        box.bottom = box.top + t->cell_height;
        cell_text(dc, box, t, Text_CellText(text, sizeof text, d->scale_format, d->row_scale[p->scroll_y + j]));
    }
}

// Scrolling by copying needs the whole window on show: the frame active,
// this window the active child, and its rectangle inside the client's.
static bool may_copy(HWND w)
{
    HWND client = App_MdiClient();
    if (!client || GetActiveWindow() != App_Frame())
        return false;
    if (reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) != w)
        return false;
    RECT wr, cr, both;
    GetWindowRect(w, &wr);
    GetWindowRect(client, &cr);
    IntersectRect(&both, &wr, &cr);
    // The intersection equals the window's rectangle only if the client area cuts nothing off.
    // Pixels that are not on screen could not be copied.
    return EqualRect(&both, &wr) != 0;
}

// dx and dy tell how many columns and rows the view has just moved; both 0 asks for a full paint.
// scroll_x and scroll_y must already hold the new origin.
void Text_Paint(HWND w, HDC dc, int dx, int dy)
{
    Plan *p = plan_of(w);
    if (!p || !p->text || !p->dataset)
        return;
    TextLayout *t = p->text;
    const Dataset *d = p->dataset;
    if (!t->layout_valid)
        Text_Layout(p);
    bool full = dx == 0 && dy == 0;
    if (full) {
        fill(dc, t->corner, COLOR_BTNFACE);
        fill(dc, t->row_headers, COLOR_BTNFACE);
        fill(dc, t->column_headers, COLOR_BTNFACE);
        fill(dc, t->vertical_separator, COLOR_WINDOWTEXT);
        fill(dc, t->horizontal_separator, COLOR_WINDOWTEXT);
    }
    // Columns with data in view: of 100 columns with scroll_x 95 and room for 8, n is 5 and the
    // other three places get the shadow colour. Rows work the same way, and an origin past the end
    // gives 0.
    int n = t->visible_columns < d->ncols - p->scroll_x ? t->visible_columns : d->ncols - p->scroll_x;
    int m = t->visible_rows < d->nrows - p->scroll_y ? t->visible_rows : d->nrows - p->scroll_y;
    if (n < 0)
        n = 0;
    if (m < 0)
        m = 0;
    // Moving sideways leaves the row headers as they are, and moving up or down leaves the column
    // headers, so only the affected strip is redrawn.
    if (full || dx)
        paint_column_headers(dc, p, n);
    if (full || dy)
        paint_row_headers(dc, p, m);

    // Copying pays only if some of the old cells stay in view. With n = 10 a move of 9 columns
    // still keeps one, while a move of 10 repaints every cell.
    bool copy = !full && (dx < 0 ? -dx : dx) <= n - 1 && (dy < 0 ? -dy : dy) <= m - 1 && may_copy(w);
    int c0 = p->scroll_x, r0 = p->scroll_y;
    if (!copy) {
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i)
                paint_cell(dc, p, c0 + i, r0 + j);
    } else {
        RECT area = {t->cell_area.left, t->cell_area.top, t->cell_area.right, t->cell_area.bottom};
        // The picture moves against the scroll direction: dx = 2 shifts the pixels two cells to
        // the left. Clipping to the cell area keeps headers and separators in place. No update
        // region is requested, since the uncovered strips are worked out below.
        ScrollDC(dc, -dx * t->cell_width, -dy * t->cell_height, &area, &area, nullptr, nullptr);
        // The columns and rows the copy uncovered.
        int col_lo = 0, col_hi = 0, row_lo = 0, row_hi = 0;
        if (dx < 0) {
            col_lo = 0;
            col_hi = -dx;
        } else if (dx > 0) {
            // One column more than was uncovered, because the last column may have been cut off at
            // the edge before the move and was copied that way. With n = 10 and dx = 2, columns 7,
            // 8 and 9 are painted.
            col_lo = n - dx - 1 < 0 ? 0 : n - dx - 1;
            col_hi = n;
        }
        if (dy < 0) {
            row_lo = 0;
            row_hi = -dy;
        } else if (dy > 0) {
            // The same extra step for a bottom row that was partly hidden: m = 20 and dy = 1 paint
            // rows 18 and 19.
            row_lo = m - dy - 1 < 0 ? 0 : m - dy - 1;
            row_hi = m;
        }
        for (int j = 0; j < m; ++j) {
            if (dy && j >= row_lo && j < row_hi)
                continue;   // painted with the new rows
            // After a purely vertical move both column bounds are 0, so this loop paints nothing.
            for (int i = col_lo; i < col_hi; ++i)
                paint_cell(dc, p, c0 + i, r0 + j);
        }
        for (int j = row_lo; j < row_hi; ++j)
            for (int i = 0; i < n; ++i)
                paint_cell(dc, p, c0 + i, r0 + j);
    }
    // Past the end of the data: the shadow colour.
    int x_end = t->cell_area.left + n * t->cell_width;
    // If the data fills the window, x_end and y_end lie at or past the edge and the fills below do
    // nothing. The last one stops at x_end because the strip to its right is already covered from
    // top to bottom.
    int y_end = t->cell_area.top + m * t->cell_height;
    fill(dc, x_end, t->column_headers.top, t->column_headers.right, t->column_headers.bottom, COLOR_BTNSHADOW);
    fill(dc, x_end, t->cell_area.top, t->cell_area.right, t->cell_area.bottom, COLOR_BTNSHADOW);
    fill(dc, t->row_headers.left, y_end, t->row_headers.right, t->row_headers.bottom, COLOR_BTNSHADOW);
    fill(dc, t->cell_area.left, y_end, x_end, t->cell_area.bottom, COLOR_BTNSHADOW);
}

// ---- scrolling -----------------------------------------------------------------------------

void Text_ScrollBy(HWND w, int dx, int dy)
{
    Plan *p = plan_of(w);
    if (!p || !p->text || (dx == 0 && dy == 0))
        return;
    // Nothing is clamped here, so the caller must pass a move that ends inside the data. The bars
    // show divided positions: with a divisor of 4, columns 8 to 11 all appear as position 2.
    p->scroll_x += dx;
    p->scroll_y += dy;
    SetScrollPos(w, SB_HORZ, p->scroll_x / p->text->h_scroll_divisor, TRUE);
    SetScrollPos(w, SB_VERT, p->scroll_y / p->text->v_scroll_divisor, TRUE);
    // Painted at once with the distance moved; invalidating would lead to a WM_PAINT, which
    // redraws everything.
    HDC dc = GetDC(w);
    Text_Paint(w, dc, dx, dy);
    ReleaseDC(w, dc);
}

void Text_OnScroll(HWND w, int bar, int code, int thumb)
{
    Plan *p = plan_of(w);
    if (!p || !p->text || !p->dataset)
        return;
    TextLayout *t = p->text;
    const Dataset *d = p->dataset;
    if (!t->layout_valid)
        Text_Layout(p);
    bool horizontal = bar == SB_HORZ;
    int first = horizontal ? p->scroll_x : p->scroll_y;
    int visible = horizontal ? t->visible_columns : t->visible_rows;
    int count = horizontal ? d->ncols : d->nrows;
    int divisor = horizontal ? t->h_scroll_divisor : t->v_scroll_divisor;
    // Dragging the thumb only names the place it points at and leaves the view where it is. Thumb
    // position 100 with a divisor of 4 reads as index 400, held to the last one, and its scale
    // value is shown beside it.
    if (code == SB_THUMBTRACK) {
        int index = thumb * divisor;
        if (index > count - 1)
            index = count - 1;
        char text[BHBAR_TEXT_MAX], value[128];
        format_float(value, sizeof value, d->scale_format, horizontal ? d->col_scale[index] : d->row_scale[index]);
        std::snprintf(text, sizeof text, "%s %d: %s", horizontal ? "Column" : "Row", index, value);
        BHBar_SetText(text);
        return;
    }
    // Comes at the end of a scroll action, so the label left by tracking disappears.
    if (code == SB_ENDSCROLL) {
        BHBar_SetText("");
        return;
    }
    // The target is an absolute index, while Text_ScrollBy expects a distance along one axis and 0
    // for the other.
    int to = Text_ScrollTarget(code, first, visible, count, thumb, divisor);
    if (to != first)
        Text_ScrollBy(w, horizontal ? to - first : 0, horizontal ? 0 : to - first);
}

void Text_MakeVisible(HWND w, int col, int row)
{
    Plan *p = plan_of(w);
    if (!p || !p->text || !p->dataset)
        return;
    if (!p->text->layout_valid)
        Text_Layout(p);
    int c, r;
    Text_VisibleTarget(col, row, p->scroll_x, p->scroll_y, p->text->visible_columns, p->text->visible_rows,
                       p->dataset->ncols, p->dataset->nrows, &c, &r);
    // If the target equals the present origin, both distances are 0 and Text_ScrollBy returns
    // without painting.
    Text_ScrollBy(w, c - p->scroll_x, r - p->scroll_y);
}

// ---- selection ---------------------------------------------------------------------------

struct CellBox {
    // Both ends are included: c0 equal to c1 is one column, and an end below its start means an
    // empty box.
    int c0, r0, c1, r1;
};

static bool empty(const CellBox &b) { return b.c1 < b.c0 || b.r1 < b.r0; }

// Takes the larger start and the smaller end. Columns 2 to 5 against 4 to 9 give 4 to 5; columns 2
// to 3 give 4 to 3, which empty() recognises and repaint_box loops over zero times.
static CellBox clip(const CellBox &a, const CellBox &v)
{
    return {a.c0 > v.c0 ? a.c0 : v.c0, a.r0 > v.r0 ? a.r0 : v.r0, a.c1 < v.c1 ? a.c1 : v.c1,
            a.r1 < v.r1 ? a.r1 : v.r1};
}

static void repaint_box(HDC dc, const Plan *p, const CellBox &b)
{
    for (int r = b.r0; r <= b.r1; ++r)
        for (int c = b.c0; c <= b.c1; ++c)
            paint_cell(dc, p, c, r);
}

void Text_OnSelectionChanged(HWND w)
{
    Plan *p = plan_of(w);
    if (!p || !p->text || !p->dataset)
        return;
    const Dataset *d = p->dataset;
    if (!p->text->layout_valid)
        Text_Layout(p);
    // The Plan still holds the selection that is on screen, while the dataset already holds the
    // new one.
    CellBox old = {p->sel_first_col, p->sel_first_row, p->sel_last_col, p->sel_last_row};
    CellBox now = {d->sel_first_col, d->sel_first_row, d->sel_last_col, d->sel_last_row};
    CellBox view = {p->scroll_x, p->scroll_y, p->scroll_x + p->text->visible_columns - 1,
                    p->scroll_y + p->text->visible_rows - 1};
    // Stored before any painting, because paint_cell chooses its colours through selected().
    p->sel_first_col = now.c0;
    p->sel_first_row = now.r0;
    p->sel_last_col = now.c1;
    p->sel_last_row = now.r1;
    HDC dc = GetDC(w);
    // Overlapping selections, as in a drag, are compared cell by cell within their joint bounds:
    // growing from columns 0-3 to 0-4 over the same rows paints only column 4. Separate selections
    // are each repainted whole, as far as they are in view.
    CellBox overlap = clip(old, now);
    if (!empty(overlap)) {
        // Only the cells whose highlight changes.
        CellBox both = {old.c0 < now.c0 ? old.c0 : now.c0, old.r0 < now.r0 ? old.r0 : now.r0,
                        old.c1 > now.c1 ? old.c1 : now.c1, old.r1 > now.r1 ? old.r1 : now.r1};
        CellBox b = clip(both, view);
        for (int r = b.r0; r <= b.r1; ++r)
            for (int c = b.c0; c <= b.c1; ++c) {
                bool was = c >= old.c0 && c <= old.c1 && r >= old.r0 && r <= old.r1;
                if (was != selected(p, c, r))
                    paint_cell(dc, p, c, r);
            }
    } else {
        repaint_box(dc, p, clip(old, view));
        repaint_box(dc, p, clip(now, view));
    }
    ReleaseDC(w, dc);
    // Cleared before the toolbar refresh, since a result for the old selection no longer applies.
    p->selminmax_valid = 0;
    TBar_Refresh(p);
}

// ---- mouse --------------------------------------------------------------------------------

static void drag_step(HWND w, Plan *p, int x, int y, bool ctrl)
{
    const TextLayout *t = p->text;
    const Dataset *d = p->dataset;
    // Recorded before the early return below, so that the timer continues from the latest pointer
    // position.
    g_drag.x = x;
    g_drag.y = y;
    int col, dx, row, dy;
    Text_AxisAutoscroll(x, 0, t->cell_area.left, t->cell_area.right, p->scroll_x, t->visible_columns, d->ncols,
                        t->cell_width, &col, &dx);
    Text_AxisAutoscroll(y, 0, t->cell_area.top, t->cell_area.bottom, p->scroll_y, t->visible_rows, d->nrows,
                        t->cell_height, &row, &dy);
    // Moves within one cell end here. A pointer held outside may stay on the same cell, but a
    // nonzero dx or dy still lets the view scroll.
    if (col == g_drag.col && row == g_drag.row && dx == 0 && dy == 0)
        return;
    // Scrolling comes first, so that a repaint of the selection works with the new origin.
    Text_ScrollBy(w, dx, dy);
    g_drag.col = col;
    g_drag.row = row;
    // The first flag clear and the second set is also the form of a Shift-click: the selection
    // runs from the dataset's anchor to the cell reached, and the anchor stays.
    SelectionRequest r = {0, 1, 0, 0, ctrl ? 1 : 0, 0, col, row, d->anchor_col, d->anchor_row};
    SEL_SelectionChange(p, &r);
}

static void on_button_down(HWND w, Plan *p, WPARAM keys, LPARAM lp)
{
    if (!p->text->layout_valid)
        Text_Layout(p);
    int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    int col, row, whole_rows, whole_cols;
    if (!Text_HitTest(p->text, p->scroll_x, p->scroll_y, p->dataset->ncols, p->dataset->nrows, x, y, &col, &row,
                      &whole_rows, &whole_cols))
        return;
    bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    const Dataset *d = p->dataset;
    // A plain click makes the clicked cell the anchor, while Shift keeps the dataset's. With the
    // anchor at column 2, a Shift-click on column 6 sends position 6 and anchor 2.
    SelectionRequest r = {shift ? 0 : 1, shift ? 1 : 0, whole_rows, whole_cols, ctrl ? 1 : 0, 0,
                          col, row, shift ? d->anchor_col : col, shift ? d->anchor_row : row};
    g_drag = {true, w, col, row, x, y};
    // Capture keeps moves and the button release coming when the pointer leaves the window. The
    // timer, every 100 milliseconds, keeps the view scrolling while the pointer is held still out
    // there.
    SetCapture(w);
    SetTimer(w, IDT_TextDrag, 100, nullptr);
    SEL_SelectionChange(p, &r);
}

static void end_drag(HWND w, Plan *p)
{
    KillTimer(w, IDT_TextDrag);
    g_drag.active = false;
    // Capture is given up only if this window still holds it; another window may have taken it
    // meanwhile.
    if (GetCapture() == w)
        ReleaseCapture();
    if (!p || !p->dataset)
        return;
    const Dataset *d = p->dataset;
    SelectionRequest r = {0, 0, 0, 0, 1, 0, g_drag.col, g_drag.row, d->anchor_col, d->anchor_row};
    SEL_SelectionChange(p, &r);   // the final selection reaches every window of the dataset
}

static void on_timer(HWND w, Plan *p)
{
    // A tick can still arrive after its drag has ended, so it just removes the timer.
    if (!g_drag.active || g_drag.window != w) {
        KillTimer(w, IDT_TextDrag);
        return;
    }
    const TextLayout *t = p->text;
    // Inside these limits WM_MOUSEMOVE does the work. The lower limit is 0, not the edge of the
    // cells, so a pointer over the headers causes no step here. Ctrl is read from the keyboard
    // because WM_TIMER carries no key flags.
    if (g_drag.x < 0 || g_drag.y < 0 || g_drag.x >= t->cell_area.right || g_drag.y >= t->cell_area.bottom)
        drag_step(w, p, g_drag.x, g_drag.y, GetKeyState(VK_CONTROL) < 0);
}

// ---- commands and menu ---------------------------------------------------------------------

static void set_tool(HWND w, Plan *p, int tool)
{
    // The tool also decides what keys do: with TOOL_SELECT they move the selection, with any other
    // they scroll.
    p->tool = static_cast<uint8_t>(tool);
    BTN_SelectTool(tool, kToolMask, kToolMask);
    TBar_SelectStrip(slot_of_tool(tool), p, 0);
}

static void choose_font(HWND w, Plan *p)
{
    FontInfo info;
    if (!FONT_ChooseInto(w, &p->font.logfont, &info))
        return;
    Text_SetFont(p, &info);
    select_font(w, p);
    // A new font changes the cell size, so the geometry must be recomputed before the full
    // repaint.
    p->text->layout_valid = 0;
    InvalidateRect(w, nullptr, TRUE);
}

static void reset_display_range(HWND w, Plan *p)
{
    Dataset *d = p->dataset;
    d->display_max = d->data_max;
    d->display_min = d->data_min;
    p->recompute = 1;
    // Counts as a change to the dataset, because the display range is kept there and not in the
    // Plan.
    DS_SetModified(p, 1);
    InvalidateRect(w, nullptr, TRUE);
    TBar_Refresh(p);
}

void Text_OnCommand(HWND w, int id)
{
    Plan *p = plan_of(w);
    if (!p)
        return;
    switch (id) {
    case IDM_TOOL_SELECT:
        set_tool(w, p, TOOL_SELECT);
        break;
    case IDM_TOOL_MINMAX:
        set_tool(w, p, TOOL_MINMAX);
        break;
    case IDM_PRINT:
        PRINT_Window(p, Text_Print);
        break;
    case IDM_COPY:
        VW_CopyFloat(p, 0);
        break;
    case IDM_PASTE:
        CLIP_PasteText(p);
        break;
    case IDM_FONT:
        choose_font(w, p);
        break;
    case IDM_PASTEAS:
        DlgCopyAs_RunDialog(w, p, IDM_PASTEAS);
        break;
    case IDM_CREATEMACRO:
        MAC_CreateMacro(p);
        break;
    case IDM_REPLOT:
        DS_PropagateDisplayRange(p);
        break;
    case IDM_DATASETMINMAX:
        DlgMinMax_RunDialog(w, p);
        break;
    case IDM_RESETMINMAX:
        reset_display_range(w, p);
        break;
    default:
        MSG_SystemError(0, IDS_NOTIMPL_ID, "Text_OnCommand", static_cast<unsigned>(id));
        break;
    }
}

static void enable(HMENU menu, UINT id, bool on)
{
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void Text_InitMenu(HWND w, HMENU menu)
{
    Plan *p = plan_of(w);
    if (!p)
        return;
    MENU_InitDocumentChecks(w, menu);
    // The macro version sits in g_class beside the menu, as both are shared by the windows of this
    // kind.
    MAC_UpdateMenu(menu, &g_class.macros_version);
    Tool_UpdateMenu(menu, p->tool, kToolMask);
    TBar_InitMenu(w, menu);
    // Greyed in every state, as Text_OnCommand has no case for Cut or Clear.
    enable(menu, IDM_CUT, false);
    enable(menu, IDM_CLEAR, false);
    enable(menu, IDM_COPY, true);
    enable(menu, IDM_ATTRIBUTES, true);
    enable(menu, IDM_PASTE, CLIP_HasText());
    enable(menu, IDM_CREATEMACRO, p->dataset && p->dataset->import_settings);
    enable(menu, IDM_NEWVECTOR, HasVectorPartner(p));
}

// ---- printing -----------------------------------------------------------------------------

static bool print_selection_only(void)
{
    const auto *pd = static_cast<const PRINTDLGA *>(App_PrintSetup());
    // Without a print setup record the whole dataset is printed.
    return pd && (pd->Flags & PD_SELECTION);
}

static void line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

static void text_at(HDC dc, int x, int y, const char *fmt, float v)
{
    char text[160];
    format_float(text, sizeof text, fmt, v);   // natural length, no "*"
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

int Text_Print(HDC printer, Plan *p)
{
    if (!printer || !p || !p->dataset)
        return 0;
    const Dataset *d = p->dataset;
    int page_w = GetDeviceCaps(printer, HORZRES), page_h = GetDeviceCaps(printer, VERTRES);
    int dpi_x = GetDeviceCaps(printer, LOGPIXELSX), dpi_y = GetDeviceCaps(printer, LOGPIXELSY);
    // Crop marks are half an inch long, since LOGPIXELS counts dots per inch: 600 gives 300 dots.
    int crop_x = dpi_x / 2, crop_y = dpi_y / 2;

    FontInfo screen_font = p->font;
    FontInfo printer_font = {};
    // On failure nothing in the Plan has been replaced yet, so there is nothing to restore.
    if (!FONT_CreateForResolution(&screen_font, dpi_y, &printer_font))
        return 0;
    // Font and surface of the Plan stand for the printer until the end of the run. Every exit
    // after this point must pass the restoring lines at the bottom.
    p->font = printer_font;
    OffscreenBitmap printer_surface = {printer, nullptr};
    OffscreenBitmap *saved_surface = p->surface;
    p->surface = &printer_surface;
    HGDIOBJ old_font = SelectObject(printer, printer_font.font);
    FONT_Measure(printer, &p->font);
    HPEN thick = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HPEN thin = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old_pen = SelectObject(printer, thin);
    SetBkMode(printer, TRANSPARENT);
    SetTextColor(printer, RGB(0, 0, 0));

    TextFontMetrics fm;
    Text_MeasureFont(printer, &fm);
    int w = fm.char_width;
    // What is printed: the shown selection when the print dialog chose it.
    int col0 = 0, row0 = 0, ncols = d->ncols, nrows = d->nrows;
    if (print_selection_only()) {
        // Takes the selection shown in this window. Both ends are included, hence the + 1: columns
        // 3 to 5 make three.
        col0 = p->sel_first_col;
        row0 = p->sel_first_row;
        ncols = p->sel_last_col - p->sel_first_col + 1;
        nrows = p->sel_last_row - p->sel_first_row + 1;
    }
    TextPrintPages pg;
    Text_PrintPages(page_w, page_h, dpi_x, dpi_y, Sym_GetFloat("print_marginleft"), Sym_GetFloat("print_marginright"),
                    Sym_GetFloat("print_margintop"), Sym_GetFloat("print_marginbottom"), w,
                    fm.text_height + fm.external_leading, FMT_PrintfWidth(d->data_format),
                    FMT_PrintfWidth(d->scale_format), ncols, nrows, &pg);
    // The total counts the whole grid of pages, even if the user chose only some: 3 across and 2
    // down give 6.
    PRINT_SetPageTotal(pg.pages_across * pg.pages_down);
    bool crop = Sym_GetBool("print_cropmarks");
    int L = pg.left, T = pg.top, R = pg.right, B = pg.bottom;
    int cw = pg.cell_width, rw = pg.header_width, ch = pg.cell_height;

    bool stop = false;
    for (int band_r = 0; band_r < pg.pages_down && !stop; ++band_r) {
        for (int band_c = 0; band_c < pg.pages_across && !stop; ++band_c) {
            // A negative answer ends the run, 0 skips this page without a matching PRINT_EndPage,
            // and a positive one lets it be drawn. Pages run from left to right, then down to the
            // next band of rows.
            int go = PRINT_StartPage(p, T, L, B, R, page_h);
            if (go < 0) {
                stop = true;
                break;
            }
            if (go == 0)
                continue;   // outside the chosen page range
            // Indexes count from the first printed column and row.
            int c0 = band_c * pg.cols_per_page, c1 = c0 + pg.cols_per_page;
            int r0 = band_r * pg.rows_per_page, r1 = r0 + pg.rows_per_page;
            // The last band may be short: 25 columns at 10 per page give 0 to 10, 10 to 20 and 20
            // to 25, with the end left out.
            if (c1 > ncols)
                c1 = ncols;
            if (r1 > nrows)
                r1 = nrows;
            int X0 = L + rw, X1 = X0 + (c1 - c0) * cw, Y0 = T + ch, Y1 = Y0 + (r1 - r0) * ch;
            // k counts within the printed range and col0 is added only to look up data, so the
            // ruling below starts from the first printed column even for a selection.
            for (int k = c0; k < c1; ++k)
                text_at(printer, X0 + (k - c0) * cw + w / 2, T, d->scale_format, d->col_scale[col0 + k]);
            for (int l = r0; l < r1; ++l) {
                text_at(printer, L + w / 2, Y0 + (l - r0) * ch, d->scale_format, d->row_scale[row0 + l]);
                for (int k = c0; k < c1; ++k)
                    text_at(printer, X0 + (k - c0) * cw + w / 2, Y0 + (l - r0) * ch, d->data_format,
                            d->values[static_cast<size_t>(row0 + l) * d->ncols + col0 + k]);
            }
            SelectObject(printer, thick);
            line(printer, X0, Y0, X1, Y0);
            line(printer, X0, Y0, X0, Y1);
            bool last_col_band = band_c == pg.pages_across - 1, last_row_band = band_r == pg.pages_down - 1;
            // The right and bottom edges are drawn only on the outer pages, so sheets joined
            // together show a single frame.
            if (last_col_band)
                line(printer, X1, Y0, X1, Y1);
            if (last_row_band)
                line(printer, X0, Y1, X1, Y1);
            SelectObject(printer, thin);
            // Marks go into the margins, and only where another page follows, to show where the
            // sheets are to be joined.
            if (!last_col_band && crop) {
                line(printer, X1, T - crop_y, X1, T);
                line(printer, X1, B, X1, B + crop_y);
            }
            if (!last_row_band && crop) {
                line(printer, L - crop_x, Y1, L, Y1);
                line(printer, R, Y1, R + crop_x, Y1);
            }
            // A thin line before every fifth column of the printed range, counted across pages: a
            // page starting at column 12 gets lines at 15 and 20. The first column is left out, as
            // the thick frame is already there.
            for (int k = c0 + 1; k < c1; ++k)
                if (k % 5 == 0)
                    line(printer, X0 + (k - c0) * cw, Y0, X0 + (k - c0) * cw, Y1);
            for (int l = r0 + 1; l < r1; ++l)
                if (l % 5 == 0)
                    line(printer, L, Y0 + (l - r0) * ch, X1, Y0 + (l - r0) * ch);
            if (!PRINT_EndPage())
                stop = true;
        }
    }
    // The old pen and font go back first, because an object must not be deleted while it is
    // selected into a device context.
    SelectObject(printer, old_pen);
    SelectObject(printer, old_font);
    DeleteObject(thick);
    DeleteObject(thin);
    FONT_Delete(&p->font);
    p->font = screen_font;
    p->surface = saved_surface;
    // A run stopped halfway also answers 1; 0 means that printing never began.
    return 1;
}

// ---- the window ----------------------------------------------------------------------------

static int on_create(HWND w, LPARAM lp)
{
    const auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lp);
    // For an MDI child the creation parameter is the MDICREATESTRUCT, and its lParam carries the
    // Plan given by Text_CreateWindow. Answering -1 cancels the creation, which that function sees
    // as a null window.
    const auto *mc = static_cast<const MDICREATESTRUCTA *>(cs->lpCreateParams);
    Plan *p = mc ? reinterpret_cast<Plan *>(mc->lParam) : nullptr;
    if (!p || !p->text || !p->dataset)
        return -1;
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(p));
    p->window = w;
    p->tool = TOOL_SELECT;
    p->class_record = &g_class;
    p->surface = &p->bitmap;
    char spec[FMT_TEXT_MAX];
    FMT_Remember(FMT_PrintfToSpec(p->dataset->data_format, spec, sizeof spec, "F6.1"));
    FMT_Remember(FMT_PrintfToSpec(p->dataset->scale_format, spec, sizeof spec, "F6.1"));
    p->text->layout_valid = 0;
    // Sets the divisors that set_scroll_bars divides by, so it must come first.
    Text_SetScrollCounts(p->text, p->dataset->ncols, p->dataset->nrows);
    set_scroll_bars(p);
    select_font(w, p);
    InvalidateRect(w, nullptr, TRUE);
    return 0;
}

static void tell_dataset_strips(int added, const char *name)
{
    // added is 1 for a new window and 0 for one being destroyed. SendMessage returns only after
    // the strip has handled the message, so name need not outlive the call.
    for (int slot : {3, 21}) {
        ToolStripSlot *s = TBar_Slot(slot);
        if (s && s->window)
            SendMessageA(s->window, UM_DatasetListChanged, static_cast<WPARAM>(added),
                         reinterpret_cast<LPARAM>(name));
    }
}

static void on_destroy(HWND w, Plan *p)
{
    // The drag is dropped without the final selection request that end_drag would send.
    if (g_drag.active && g_drag.window == w) {
        KillTimer(w, IDT_TextDrag);
        g_drag.active = false;
        if (GetCapture() == w)
            ReleaseCapture();
    }
    if (p->dataset)
        tell_dataset_strips(0, p->dataset->name);
    HDC dc = GetDC(w);
    // The window's own device context still holds the Plan's font, so a stock font replaces it
    // before the deletion.
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    ReleaseDC(w, dc);
    FONT_Delete(&p->font);
    if (g_class.menu && MENU_InstalledMenu() == g_class.menu && App_Frame())
        SendMessageA(App_Frame(), UM_ResetFrame, 0, 0);
}

LRESULT CALLBACK Text_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Handled before the lookup, because on_create is what attaches the Plan. Messages that arrive
    // even earlier find none and go to the default procedure.
    if (msg == WM_CREATE)
        return on_create(w, lp);
    Plan *p = plan_of(w);
    if (!p || !p->text)
        return DefMDIChildProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_DESTROY:
        on_destroy(w, p);
        break;   // DefMDIChildProc as well
    case WM_SIZE:
        // Minimizing keeps the layout, since no cells are shown at that size.
        if (wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED)
            p->text->layout_valid = 0;
        break;   // the MDI child's own size handling
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        Text_Paint(w, dc, 0, 0);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_CLOSE:
        Plan_close(p);   // the record is gone afterwards
        return 0;
    case WM_CANCELMODE:
        if (g_drag.active && g_drag.window == w)
            end_drag(w, p);
        break;
    case WM_KEYDOWN:
        if (p->tool == TOOL_SELECT) {
            SelectionRequest r;
            int changed = 0;
            // A key can be handled without moving the selection, so the request is sent only if
            // changed is set, yet the key is consumed either way.
            if (KEY_MoveSelection(p, static_cast<int>(wp), &r, p->text->visible_columns, p->text->visible_rows,
                                  &changed)) {
                if (changed)
                    SEL_SelectionChange(p, &r);
                return 0;
            }
        } else if (KEY_Scroll(w, static_cast<int>(wp), p->dataset->ncols - 1, p->dataset->nrows - 1)) {
            return 0;
        }
        break;
    case WM_COMMAND:
        Text_OnCommand(w, LOWORD(wp));
        return 0;
    case WM_TIMER:
        if (wp == IDT_TextDrag) {
            on_timer(w, p);
            return 0;
        }
        break;
    case WM_HSCROLL:
        Text_OnScroll(w, SB_HORZ, LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_VSCROLL:
        Text_OnScroll(w, SB_VERT, LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_INITMENU:
        Text_InitMenu(w, reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_MOUSEMOVE:
        if (g_drag.active && g_drag.window == w)
            drag_step(w, p, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_CONTROL) != 0);
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(w, p, wp, lp);
        return 0;
    case WM_LBUTTONUP:
        if (g_drag.active && g_drag.window == w)
            end_drag(w, p);
        return 0;
    case WM_MDIACTIVATE:
        // lParam names the window being activated, so deactivation is passed over. During creation
        // the toolbar is left alone; Text_CreateWindow sends this message again when the window is
        // complete.
        if (reinterpret_cast<HWND>(lp) == w && p != g_creating) {
            CLR_ApplyPalette(p);
            BTN_SelectTool(p->tool, kToolMask, kToolMask);
            TBar_SelectStrip(slot_of_tool(p->tool), p, 1);
        }
        break;
    case UM_CloseWindow:
        // MDI children have to be destroyed through their client window, which keeps track of
        // them.
        return SendMessageA(App_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    case UM_HScroll:
        Text_OnScroll(w, SB_HORZ, static_cast<int>(wp), 0);
        return 0;
    case UM_VScroll:
        Text_OnScroll(w, SB_VERT, static_cast<int>(wp), 0);
        return 0;
    case UM_ScrollTo:
        // The message carries an absolute origin, which is turned into the distance Text_ScrollBy
        // expects.
        Text_ScrollBy(w, static_cast<int>(wp) - p->scroll_x, static_cast<int>(lp) - p->scroll_y);
        return 0;
    case UM_SelectionChanged:
        Text_OnSelectionChanged(w);
        return 0;
    case UM_MakeVisible:
        Text_MakeVisible(w, static_cast<int>(wp), static_cast<int>(lp));
        return 0;
    case UM_SysColorChange:
        return 0;   // received and ignored
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}

int Text_CreateWindow(Plan *p)
{
    if (!p || !p->text || !p->dataset)
        return 0;
    HWND client = App_MdiClient();
    if (!p->font.font)
        Prefs_ApplyText(p);   // a record made without the kind's preferences
    MDICREATESTRUCTA mc = {};
    mc.szClass = g_class_name;
    mc.szTitle = "";
    mc.hOwner = App_Instance();
    mc.x = mc.y = CW_USEDEFAULT;
    mc.cx = p->text->width > 0 ? p->text->width : CW_USEDEFAULT;
    mc.cy = p->text->height > 0 ? p->text->height : CW_USEDEFAULT;
    mc.style = static_cast<DWORD>(WND_MaximizedStyle()) | WS_HSCROLL | WS_VSCROLL;
    mc.lParam = reinterpret_cast<LPARAM>(p);
    g_creating = p;
    HWND w = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)))
                    : nullptr;
    g_creating = nullptr;
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOMDIWINDOW, g_class_name);
        return 0;
    }
    // Repeats the activation that was ignored while g_creating was set, so that palette, tool and
    // strip now match this window.
    SendMessageA(w, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(w));
    tell_dataset_strips(1, p->dataset->name);
    SetFocus(w);
    return 1;
}

int Text_QuerySave(HWND w, int allow_no_to_all)
{
    Plan *p = plan_of(w);
    if (!p || !p->dataset || !p->dataset->modified)
        return PLAN_ANSWER_NO;
    HWND client = App_MdiClient();
    if (client) {
        // Brings the window forward, and out of its icon if needed, so the user sees which dataset
        // the question is about.
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
        if (IsIconic(w))
            SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
    }
    const Dataset *d = p->dataset;
    char question[sizeof d->name + sizeof d->path + 8];
    // Only the file part of the path is shown: a dataset "run" stored as C:\data\run1.dat reads
    // 'run' (run1.dat).
    const char *slash = std::strrchr(d->path, '\\');
    if (d->path[0])
        std::snprintf(question, sizeof question, "'%s' (%s)", d->name, slash ? slash + 1 : d->path);
    else
        std::snprintf(question, sizeof question, "'%s'", d->name);
    return DlgQuery_RunDialog(App_Frame(), question, allow_no_to_all);
}

int Text_QuerySavePlan(Plan *p, int allow_no_to_all)
{
    return p && p->window ? Text_QuerySave(p->window, allow_no_to_all) : PLAN_ANSWER_NO;
}

int Text_RegisterClass(void)
{
    HINSTANCE inst = App_Instance();
    std::snprintf(g_class_name, sizeof g_class_name, "%s_Text", kProduct);
    g_class.menu = MENU_DocumentMenu();
    g_class.accelerators = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(IDR_ACCEL_TEXT));
    g_class.macros_version = -1;
    g_class.proc = Text_WndProc;
    // CS_OWNDC is what lets select_font set the font once for later paints. The extra bytes hold
    // the Plan pointer stored by on_create, and the two redraw styles repaint the whole window
    // when its size changes.
    const WindowClassSpec spec = {g_class_name, Text_WndProc, CS_OWNDC | CS_HREDRAW | CS_VREDRAW,
                                  static_cast<int>(sizeof(LONG_PTR)), inst, LoadIconA(inst, MAKEINTRESOURCEA(IDI_TEXT)),
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)};
    // The kind is registered only once the window class exists, as its create_window depends on
    // that class.
    if (!WinClass_Register(&spec))
        return 0;
    PlanKindOps ops = {};
    ops.create_window = Text_CreateWindow;
    ops.apply_prefs = Prefs_ApplyText;
    Plan_RegisterKind(PK_TEXT, &ops);
    return 1;
}
