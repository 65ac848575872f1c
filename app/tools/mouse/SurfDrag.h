// SurfDrag: the drags of the surface tools in integer pixels.
//
// The Resize tool sizes the surface's box (x = columns, y = rows, z =
// height) or, in move mode, moves the surface in the window; the Rotate
// tool turns it like a trackball, or with Shift lets the pointer move
// without turning ("Move Grip Point"). The window side applies the sizes,
// the offsets and the turn, and draws the box outline.
#pragma once
#include <cstdint>

#include "tools/rect/Rect.h"

enum {
    SURF_RESIZE_XY = 0,    // Ctrl held: x horizontally, y vertically
    SURF_RESIZE_XZ = 1,    // x and y horizontally (keeping their ratio), z vertically
    SURF_RESIZE_MOVE = 2,  // the surface's move mode: the offsets follow the pointer
    SURF_SIDE_MIN = 5,
    SURF_SIDE_MAX = 2048,  // the sizes' range in the surface size strip
};

struct SurfBox {
    int32_t x, y, z;
};

struct SurfResizeDrag {
    bool dragging;
    int mode;
    PointI press, last;
    int32_t x0, y0;     // box x and y at the press
    int32_t ratio;      // y * 1000 / x
};

// The mode of a pointer or key event.
int SurfResize_Mode(bool move_mode, bool ctrl);
void SurfResize_Press(SurfResizeDrag *d, int mode, PointI client, SurfBox box);

struct SurfResizeStep {
    bool moved;          // the pointer moved since the last event
    bool mode_changed;   // cursor and status text follow
    SurfBox box;         // the new sizes (the old ones in move mode)
    int32_t dx, dy;      // move mode: what the offsets grow by
};
// One pointer event with the message's Ctrl state. Sizes stay in 5..2048.
SurfResizeStep SurfResize_Move(SurfResizeDrag *d, PointI client, bool move_mode, bool ctrl, SurfBox box);
// A Ctrl key change while dragging and not moving: the new mode, or -1
// when the mode stays.
int SurfResize_Key(SurfResizeDrag *d, bool ctrl);

enum { SURF_ROTATE_TURN = 0, SURF_ROTATE_GRIP = 1 };

struct SurfRotateDrag {
    bool dragging;
    int mode;
    PointI last;
};
void SurfRotate_Press(SurfRotateDrag *d, bool shift, PointI client);
// A pointer event with the message's Shift state: true when the surface
// turns from *from to *to (mode 0 and the pointer moved); in grip mode the
// pointer moves on without turning. *mode_changed tells the window to
// change cursor and status text.
bool SurfRotate_Move(SurfRotateDrag *d, PointI client, bool shift, PointI *from, PointI *to, bool *mode_changed);
