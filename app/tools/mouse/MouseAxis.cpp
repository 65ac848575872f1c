/*
 * Turns a pointer position on one axis into a drag coordinate and a scroll position, scrolling
 * faster the further the pointer is outside.
 */
#include "tools/mouse/MouseAxis.h"

#include <algorithm>

int32_t Tool_AutoscrollStep(int32_t beyond)
{
    if (beyond < 1)
        beyond = 1;
    // Rounds up: 19 pixels give (19 + 17) / 18 = 2, a step of 4.
    int32_t shift = (beyond > 20 * 18) ? 20 : (beyond + 17) / 18;
    return int32_t(1) << shift;
}

static int32_t beyond_edge(int32_t p, int32_t w) { return p < 0 ? -p : p - w; }

AxisMove Tool_ImageBoundedAxis(int32_t p, int32_t w, int32_t s, int32_t lo, int32_t hi)
{
    if (p < 0 && lo < s) {
        int32_t c = std::max(s - Tool_AutoscrollStep(beyond_edge(p, w)), lo);
        return {c, c, true};
    }
    if (p > w && w + s < hi) {
        int32_t n = std::max(0, std::min(s + Tool_AutoscrollStep(beyond_edge(p, w)), hi - w));
        return {w + n, n, true};
    }
    // The inner max keeps the bounds in order for std::clamp when hi is below lo.
    return {std::clamp(p + s, lo, std::max(lo, hi)), s, false};
}

AxisMove Tool_EdgeFollowAxis(int32_t p, int32_t w, int32_t s, int32_t limit)
{
    if (p < 0) {
        int32_t step = Tool_AutoscrollStep(beyond_edge(p, w));
        if (step < s)
            return {s - step, s - step, true};
        // The step would pass 0, so the window stops there; already at 0, it reports no scroll.
        return {0, 0, s != 0};
    }
    if (p > w && limit > s + w) {
        int32_t n = std::min(s + Tool_AutoscrollStep(beyond_edge(p, w)), limit - w);
        return {n + w, n, true};
    }
    return {p + s, s, false};
}
