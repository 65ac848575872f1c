// GripDrag: the drag of a rectangle by its inside or one of its eight grab
// handles, shared by the Resize tool (the image rectangle) and the Overlay
// tool (the overlay rectangle).
//
// The window side feeds it pointer events in client coordinates with the
// window's view (scroll position and client size) and draws the live
// rectangle; at the end it applies what Grip_End returns. Positions stay in
// 0..8191 and sizes in 2..8191 throughout the drag.
#pragma once
#include <cstdint>

#include "tools/rect/Rect.h"

enum {
    GRIP_MISS = -1,
    GRIP_MOVE = 0,
    GRIP_LEFT = 1,
    GRIP_RIGHT = 2,
    GRIP_TOP = 16,
    GRIP_BOTTOM = 32,
};
constexpr int32_t GRIP_MAX_COORD = 8191;
constexpr int32_t GRIP_MIN_SIZE = 2;

struct ToolView {
    int32_t scroll_x, scroll_y;
    int32_t client_w, client_h;
};

struct GripDrag {
    bool dragging;
    int grip;
    PointI offset;      // pointer inside the rectangle at the press (grip 0)
    int32_t width, height; // size a move keeps
    RectI start;        // the rectangle at the press
    RectI rect;         // the live rectangle
    PointI last;        // last pointer, client coordinates
};

// Grab handle n (1-8, clockwise from the top-left corner) of r into out;
// any other n leaves out untouched.
void Grip_HandleRect(const RectI *r, int n, RectI *out);
// Grip code of a window point against r grown by one pixel: a handle's code,
// 0 inside, GRIP_MISS elsewhere.
int Grip_Hit(const RectI *r, PointI window_pt);

// Starts a drag of rect when the press hits it; width/height are what a
// move keeps. Returns false (d untouched) on a miss.
bool Grip_Press(GripDrag *d, const RectI *rect, int32_t width, int32_t height, PointI client,
                const ToolView *view);

struct GripStep {
    bool changed;       // the live rectangle or the scroll moved
    bool scrolls;       // the window moves to (scroll_x, scroll_y)
    int32_t scroll_x, scroll_y;
};
// One pointer event (a move or a timer repeat of the last one).
GripStep Grip_Move(GripDrag *d, PointI client, const ToolView *view);
// True when the pointer lies outside the client rectangle (edges inside):
// the timer then repeats the last event.
bool Grip_Outside(PointI client, const ToolView *view);
// Ends the drag; returns the rectangle to apply.
RectI Grip_End(GripDrag *d);
// Ends the drag without applying; returns the rectangle as it was at the press.
RectI Grip_Cancel(GripDrag *d);
