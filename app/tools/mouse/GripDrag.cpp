/*
 * Moves or resizes a rectangle from pointer events, one axis at a time. Grip_Press finds the
 * grabbed part and records the start; Grip_Move gets a coordinate and scroll for each axis from
 * the edge-following rule, clamps them and updates the live rectangle. The drag does not store the
 * scroll position, so the caller has to scroll as the returned step says and pass the new view to
 * the next call.
 */
#include "tools/mouse/GripDrag.h"

#include <algorithm>

#include "tools/mouse/MouseAxis.h"

void Grip_HandleRect(const RectI *r, int n, RectI *out)
{
    // Handles reach 5 pixels each way, less on a rectangle under 10 pixels wide or high. The extra
    // 1 allows for exclusive right and bottom edges: with right at 100, handle 3 covers columns 94
    // to 104, centred on the last column, 99.
    int32_t cx = std::min((r->right - r->left) / 2, 5), cy = std::min((r->bottom - r->top) / 2, 5);
    int32_t mx = (r->left + r->right) / 2, my = (r->top + r->bottom) / 2;
    int32_t l = r->left, t = r->top, rt = r->right, b = r->bottom;
    switch (n) {
    case 1: Rect_Set(out, l - cx, t - cy, l + cx + 1, t + cy + 1); break;
    case 2: Rect_Set(out, mx - cx, t - cy, mx + cx, t + cy + 1); break;
    case 3: Rect_Set(out, rt - cx - 1, t - cy, rt + cx, t + cy + 1); break;
    case 4: Rect_Set(out, rt - cx - 1, my - cy, rt + cx, my + cy); break;
    case 5: Rect_Set(out, rt - cx - 1, b - cy - 1, rt + cx, b + cy); break;
    case 6: Rect_Set(out, mx - cx, b - cy - 1, mx + cx, b + cy); break;
    case 7: Rect_Set(out, l - cx, b - cy - 1, l + cx + 1, b + cy); break;
    case 8: Rect_Set(out, l - cx, my - cy, l + cx + 1, my + cy); break;
    default: break;
    }
}

static bool holds(const RectI &r, PointI p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int Grip_Hit(const RectI *r, PointI p)
{
    static const int codes[8] = {GRIP_TOP | GRIP_LEFT, GRIP_TOP,    GRIP_TOP | GRIP_RIGHT,    GRIP_RIGHT,
                                 GRIP_BOTTOM | GRIP_RIGHT, GRIP_BOTTOM, GRIP_BOTTOM | GRIP_LEFT, GRIP_LEFT};
    RectI grown = *r;
    Rect_Inset(&grown, -1, -1);
    int grip = holds(grown, p) ? GRIP_MOVE : GRIP_MISS;
    // Handles win over the inside, and where they overlap on a small rectangle the lowest number
    // wins. The order of codes must match the numbering in Grip_HandleRect.
    for (int n = 1; n <= 8; n++) {
        RectI h{};
        Grip_HandleRect(&grown, n, &h);
        if (holds(h, p))
            return codes[n - 1];
    }
    return grip;
}

bool Grip_Press(GripDrag *d, const RectI *rect, int32_t width, int32_t height, PointI client, const ToolView *view)
{
    PointI p{client.x + view->scroll_x, client.y + view->scroll_y};
    int grip = Grip_Hit(rect, p);
    // A miss must leave before the edge tests below: GRIP_MISS is -1, which has every edge bit
    // set.
    if (grip == GRIP_MISS)
        return false;
    *d = GripDrag{};
    d->dragging = true;
    d->grip = grip;
    d->width = width;
    d->height = height;
    d->start = d->rect = *rect;
    d->last = client;
    if (grip == GRIP_MOVE)
        d->offset = {p.x - rect->left, p.y - rect->top};
    // The grabbed edge jumps to the pointer at the press: with right at 100, a press at 97 makes
    // it 97.
    if (grip & GRIP_LEFT) d->rect.left = p.x;
    if (grip & GRIP_RIGHT) d->rect.right = p.x;
    if (grip & GRIP_TOP) d->rect.top = p.y;
    if (grip & GRIP_BOTTOM) d->rect.bottom = p.y;
    return true;
}

// The axis limit of the edge-following rule, or -1 when the axis follows
// the pointer without scrolling (its edges are not grabbed).
static int32_t axis_limit(int grip, int low_bit, int high_bit, int32_t offset, int32_t low, int32_t high)
{
    // The limit applies to the pointer, not the left or top edge: held 30 pixels inside, the
    // pointer may reach 8221 while the edge reaches 8191.
    if (grip == GRIP_MOVE)
        return offset + GRIP_MAX_COORD;
    if (grip & low_bit)
        return std::min(high - GRIP_MIN_SIZE, GRIP_MAX_COORD);
    if (grip & high_bit)
        return low + GRIP_MAX_COORD;
    return -1;
}

static AxisMove axis(int32_t p, int32_t w, int32_t s, int32_t limit)
{
    if (limit < 0)
        return {p + s, s, false};
    return Tool_EdgeFollowAxis(p, w, s, limit);
}

// Clamps a grabbed edge coordinate against the opposite edge.
static int32_t clamp_edge(int grip, int low_bit, int high_bit, int32_t c, int32_t low, int32_t high)
{
    // A low edge stays at least 2 below the high one: with high at 100, a pointer at 150 gives 98
    // and one at -20 gives 0.
    if (grip & low_bit)
        return std::clamp(std::min(c, high - GRIP_MIN_SIZE), 0, GRIP_MAX_COORD);
    // Here the size is limited, not the position: with low at 100 the edge stays within 102 to
    // 8291.
    if (grip & high_bit)
        return std::min(std::max(c, low + GRIP_MIN_SIZE), low + GRIP_MAX_COORD);
    return c;
}

GripStep Grip_Move(GripDrag *d, PointI client, const ToolView *v)
{
    GripStep step{false, false, v->scroll_x, v->scroll_y};
    if (!d->dragging)
        return step;
    RectI &r = d->rect;
    AxisMove ax = axis(client.x, v->client_w, v->scroll_x,
                       axis_limit(d->grip, GRIP_LEFT, GRIP_RIGHT, d->offset.x, r.left, r.right));
    AxisMove ay = axis(client.y, v->client_h, v->scroll_y,
                       axis_limit(d->grip, GRIP_TOP, GRIP_BOTTOM, d->offset.y, r.top, r.bottom));
    bool scrolls = ax.scrolls || ay.scrolls;
    // A repeat of the same point counts only while the window still scrolls; once the limit is
    // reached, repeats change nothing.
    if (client.x == d->last.x && client.y == d->last.y && !scrolls)
        return step;
    int32_t x = clamp_edge(d->grip, GRIP_LEFT, GRIP_RIGHT, ax.coord, r.left, r.right);
    int32_t y = clamp_edge(d->grip, GRIP_TOP, GRIP_BOTTOM, ay.coord, r.top, r.bottom);
    if (d->grip == GRIP_MOVE) {
        r.left = std::clamp(x - d->offset.x, 0, GRIP_MAX_COORD);
        r.top = std::clamp(y - d->offset.y, 0, GRIP_MAX_COORD);
        // The size comes from the press arguments, so clamping the position cannot shrink the
        // rectangle.
        r.right = r.left + d->width;
        r.bottom = r.top + d->height;
    } else {
        if (d->grip & GRIP_LEFT) r.left = x;
        if (d->grip & GRIP_RIGHT) r.right = x;
        if (d->grip & GRIP_TOP) r.top = y;
        if (d->grip & GRIP_BOTTOM) r.bottom = y;
    }
    d->last = client;
    step.changed = true;
    step.scrolls = scrolls;
    step.scroll_x = ax.scroll;
    step.scroll_y = ay.scroll;
    return step;
}

bool Grip_Outside(PointI c, const ToolView *v)
{
    return c.x < 0 || c.y < 0 || c.x > v->client_w || c.y > v->client_h;
}

RectI Grip_End(GripDrag *d)
{
    d->dragging = false;
    return d->rect;
}

RectI Grip_Cancel(GripDrag *d)
{
    d->dragging = false;
    // The live rectangle goes back too, so later reads of the drag see the press state.
    d->rect = d->start;
    return d->start;
}
