/*
 * Turns Select drags into selection requests, over cells in two axes or along a line graph's
 * single axis. Each press or move adds the scroll position, maps the point to a cell through the
 * caller's callback and remembers that cell. A move reports only a new cell or a scroll, and the
 * end reuses the remembered cell. The drag does not keep the anchor, so the caller passes it in
 * each time.
 */
#include "tools/mouse/SelectDrag.h"

#include "tools/mouse/MouseAxis.h"

static SelectionRequest request(int take, int keep, bool propagate, int32_t col, int32_t row, PointI anchor)
{
    SelectionRequest r{};
    r.takeWholeFlags = take;
    r.keepWholeFlags = keep;
    r.propagate = propagate ? 1 : 0;
    r.movingColumn = col;
    r.movingRow = row;
    r.anchorColumn = anchor.x;
    r.anchorRow = anchor.y;
    return r;
}

void Select_Press(SelectDrag *d, PointI client, const ToolView *v, bool shift, bool ctrl, PointI anchor,
                  const CellMap *map, SelectionRequest *out)
{
    d->dragging = true;
    d->last = client;
    map->to_cell(map->context, {client.x + v->scroll_x, client.y + v->scroll_y}, &d->column, &d->row);
    // Without Shift the pressed cell is its own anchor, so the selection starts as that single
    // cell.
    PointI a = shift ? anchor : PointI{d->column, d->row};
    *out = request(shift ? 0 : 1, shift ? 1 : 0, ctrl, d->column, d->row, a);
}

bool Select_Move(SelectDrag *d, PointI client, const ToolView *v, const RectI *image, bool ctrl, PointI anchor,
                 const CellMap *map, SelectionRequest *out, bool *scrolls, PointI *scroll_to)
{
    if (!d->dragging)
        return false;
    d->last = client;
    AxisMove ax = Tool_ImageBoundedAxis(client.x, v->client_w, v->scroll_x, image->left, image->right);
    AxisMove ay = Tool_ImageBoundedAxis(client.y, v->client_h, v->scroll_y, image->top, image->bottom);
    int32_t col = 0, row = 0;
    map->to_cell(map->context, {ax.coord, ay.coord}, &col, &row);
    *scrolls = ax.scrolls || ay.scrolls;
    *scroll_to = {ax.scroll, ay.scroll};
    // Moves within one cell make no request, but a scroll does even if the cell is the same. The
    // scroll outputs are already set when this returns false.
    if (col == d->column && row == d->row && !*scrolls)
        return false;
    d->column = col;
    d->row = row;
    *out = request(0, 1, ctrl, col, row, anchor);
    return true;
}

void Select_End(SelectDrag *d, PointI anchor, SelectionRequest *out)
{
    // No pointer is needed: the last cell recorded by a press or move is final. This reads only
    // fields that the line drag fills too, so it can end either kind.
    d->dragging = false;
    *out = request(0, 0, true, d->column, d->row, anchor);
}

static PointI line_cell(const LineIndexMap *m, int32_t window_x)
{
    int32_t i = m->to_index(m->context, window_x);
    // With fixed 3 and index 12, a vertical graph gives column 3, row 12, and a horizontal one
    // column 12, row 3.
    return m->vertical ? PointI{m->fixed, i} : PointI{i, m->fixed};
}

void LineSelect_Press(SelectDrag *d, PointI client, const ToolView *v, bool shift, bool ctrl, PointI anchor,
                      const LineIndexMap *map, SelectionRequest *out)
{
    d->dragging = true;
    d->last = client;
    PointI c = line_cell(map, client.x + v->scroll_x);
    d->column = c.x;
    d->row = c.y;
    *out = request(shift ? 0 : 1, shift ? 1 : 0, ctrl, c.x, c.y, shift ? anchor : c);
}

bool LineSelect_Move(SelectDrag *d, PointI client, const ToolView *v, int32_t left, int32_t right, bool ctrl,
                     PointI anchor, const LineIndexMap *map, SelectionRequest *out, bool *scrolls, int32_t *scroll_x)
{
    if (!d->dragging)
        return false;
    // Recorded before the unchanged test below, so LineSelect_Outside judges the newest pointer
    // even when no request is made.
    d->last = client;
    AxisMove ax = Tool_ImageBoundedAxis(client.x, v->client_w, v->scroll_x, left, right);
    PointI c = line_cell(map, ax.coord);
    *scrolls = ax.scrolls;
    *scroll_x = ax.scroll;
    if (c.x == d->column && c.y == d->row && !ax.scrolls)
        return false;
    d->column = c.x;
    d->row = c.y;
    *out = request(0, 1, ctrl, c.x, c.y, anchor);
    return true;
}

bool LineSelect_Outside(const SelectDrag *d, const ToolView *v) { return d->last.x < 0 || d->last.x > v->client_w; }
