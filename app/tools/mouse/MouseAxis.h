// MouseAxis: the per-axis rules a mouse drag follows when the pointer
// leaves the client area, and the autoscroll step.
//
// All values are pixels. Window coordinates are client coordinates plus
// the scroll position.
#pragma once
#include <cstdint>

// The result of one axis: the window coordinate the drag uses, and the
// scroll position the window moves to when scrolls is set.
struct AxisMove {
    int32_t coord;
    int32_t scroll;
    bool scrolls;
};

// Scroll step for a pointer `beyond` pixels past the client edge:
// 2^ceil(beyond / 18) (1-18: 2, 19-36: 4, ...), capped at 2^20 so a pointer
// far outside the window stays in range.
int32_t Tool_AutoscrollStep(int32_t beyond);

// The image-bounded rule (the Select tools): pointer p in client
// coordinates, client size w, scroll s, the image's extent [lo, hi] in
// window coordinates. The coordinate never leaves [lo, hi].
AxisMove Tool_ImageBoundedAxis(int32_t p, int32_t w, int32_t s, int32_t lo, int32_t hi);

// The edge-following rule (Resize and Overlay): the coordinate follows the
// visible border while the window scrolls, up to the axis limit.
AxisMove Tool_EdgeFollowAxis(int32_t p, int32_t w, int32_t s, int32_t limit);
