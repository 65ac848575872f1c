// HistMarker: the histogram MinMax tool's two markers under the ends of the
// histogram, standing for the display minimum (left) and maximum (right).
//
// The data axis spans the image's width; a held marker maps the pointer's
// window x to a value on it and moves to that value's pixel. A data axis of
// no width (a constant dataset) maps every pixel to its one value and the
// value to the image's left edge, without dividing.
#pragma once
#include <cstdint>

#include "tools/rect/Rect.h"

struct Plan;

enum {
    HIST_MARKER_NONE = 0,
    HIST_MARKER_MIN = 1,
    HIST_MARKER_MAX = 2,
    HIST_MARKER_SIZE = 7,   // half-width and height of a marker's triangle
};

struct HistMarkerDrag {
    bool dragging;
    int held;           // HIST_MARKER_*
    PointI apex[2];     // client positions of the minimum's and maximum's apexes
};

// The apexes of both markers at the ends of the image (client coordinates):
// (image left or right - scroll x, image bottom - scroll y + 1).
void HistMarker_Place(HistMarkerDrag *d, const Plan *plan);
// The marker a press at window point pt holds: none when the colours are
// not scaled or pt lies outside image bottom .. bottom + 7; else the
// maximum within 7 pixels of the right edge, else the minimum within 7
// pixels of the left edge.
int HistMarker_Hit(const Plan *plan, PointI window_pt);
// The data-axis value at window x.
float HistMarker_Value(const Plan *plan, int32_t window_x);
// The client x of a value's marker (truncated, saturated).
int32_t HistMarker_X(const Plan *plan, float value);

// A press (client pt): the drag starts whatever it hits. With a marker held
// the display range takes the pointer's value and the marker moves there.
// Returns the held marker.
int HistMarker_Press(HistMarkerDrag *d, Plan *plan, PointI client);
// A move while dragging: the held marker and its end of the display range
// follow; the minimum never passes the display maximum nor the maximum the
// minimum. False when nothing is held.
bool HistMarker_Move(HistMarkerDrag *d, Plan *plan, PointI client);
// The release: a display range that is not above its minimum takes the
// dataset's (Plan_CheckDisplayRange). Returns the marker that was held.
int HistMarker_Release(HistMarkerDrag *d, Plan *plan);
// WM_CANCELMODE: the drag ends as it stands, without the range check.
int HistMarker_Cancel(HistMarkerDrag *d);
