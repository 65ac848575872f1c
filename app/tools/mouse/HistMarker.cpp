/*
 * Lets the pointer set either end of the display range by converting between pixels and data-axis
 * values. A press places both markers, finds the one hit and makes it follow the pointer; moves
 * repeat that last step. Hits and values use window coordinates, while the markers are kept in
 * client coordinates, so the scroll position is added or subtracted between them.
 */
#include "tools/mouse/HistMarker.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/base/Num.h"
#include "core/model/Plan.h"

void HistMarker_Place(HistMarkerDrag *d, const Plan *p)
{
    int32_t y = p->image_rect.bottom - p->scroll_y + 1;
    d->apex[0] = {p->image_rect.left - p->scroll_x, y};
    d->apex[1] = {p->image_rect.right - p->scroll_x, y};
}

int HistMarker_Hit(const Plan *p, PointI pt)
{
    const RECT &r = p->image_rect;
    if (!Plan_IsScaledColor(p) || pt.y < r.bottom || pt.y > r.bottom + HIST_MARKER_SIZE)
        return HIST_MARKER_NONE;
    // The maximum is tested first, so it wins when a narrow image puts both ends within reach.
    if (std::abs(pt.x - r.right) <= HIST_MARKER_SIZE)
        return HIST_MARKER_MAX;
    if (std::abs(pt.x - r.left) <= HIST_MARKER_SIZE)
        return HIST_MARKER_MIN;
    return HIST_MARKER_NONE;
}

float HistMarker_Value(const Plan *p, int32_t window_x)
{
    const AxisSettings &a = p->axes[AXIS_DATA];
    int32_t width = p->image_w > 0 ? p->image_w : 1;
    // With an axis of 0 to 200, image_w 400 and the left edge at 50, window x 150 gives 50.
    // Positions beyond the image give values beyond the axis.
    return a.min + (a.max - a.min) / static_cast<float>(width) * static_cast<float>(window_x - p->image_rect.left);
}

int32_t HistMarker_X(const Plan *p, float v)
{
    const AxisSettings &a = p->axes[AXIS_DATA];
    int32_t left = p->image_rect.left - p->scroll_x;
    float span = a.max - a.min;
    // A constant dataset: every value sits at the left edge.
    if (!(span != 0) || !std::isfinite(span))
        return left;
    // The sum is made in 64 bits because a saturated offset plus left could overflow 32.
    int64_t x = int64_t(left) + float_to_int_sat((v - a.min) / span * static_cast<float>(p->image_w));
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

// The held marker follows the pointer's value.
static void follow(HistMarkerDrag *d, Plan *p, PointI client)
{
    float v = HistMarker_Value(p, client.x + p->scroll_x);
    if (d->held == HIST_MARKER_MIN) {
        if (v > p->display_max)
            v = p->display_max;
        p->display_min = v;
    } else {
        if (v < p->display_min)
            v = p->display_min;
        p->display_max = v;
    }
    // The pixel comes from the limited value, not the pointer, so a marker dragged past the other
    // stops at it. Held codes 1 and 2 map to apex 0 and 1.
    d->apex[d->held - 1].x = HistMarker_X(p, v);
}

int HistMarker_Press(HistMarkerDrag *d, Plan *p, PointI client)
{
    HistMarker_Place(d, p);
    d->dragging = true;
    d->held = HistMarker_Hit(p, {client.x + p->scroll_x, client.y + p->scroll_y});
    if (d->held != HIST_MARKER_NONE)
        follow(d, p, client);
    return d->held;
}

bool HistMarker_Move(HistMarkerDrag *d, Plan *p, PointI client)
{
    if (!d->dragging || d->held == HIST_MARKER_NONE)
        return false;
    follow(d, p, client);
    return true;
}

int HistMarker_Release(HistMarkerDrag *d, Plan *p)
{
    Plan_CheckDisplayRange(p);
    return HistMarker_Cancel(d);
}

int HistMarker_Cancel(HistMarkerDrag *d)
{
    // Read before it is cleared, since callers get the marker that was held.
    int held = d->held;
    d->dragging = false;
    d->held = HIST_MARKER_NONE;
    return held;
}
