/*
 * Turns pointer and key events into new box sizes, surface offsets or turn steps, using integers
 * and the caller's drag record without any window call. A press stores the starting point and
 * sizes; each move measures from them or from the last point, and the caller applies the result.
 * The press must come first, because the move functions don't check the dragging flag.
 */
#include "tools/mouse/SurfDrag.h"

#include <algorithm>

static int32_t side(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, SURF_SIDE_MIN, SURF_SIDE_MAX)); }

int SurfResize_Mode(bool move_mode, bool ctrl)
{
    if (move_mode)
        return SURF_RESIZE_MOVE;
    return ctrl ? SURF_RESIZE_XY : SURF_RESIZE_XZ;
}

void SurfResize_Press(SurfResizeDrag *d, int mode, PointI client, SurfBox box)
{
    d->dragging = true;
    d->mode = mode;
    d->press = d->last = client;
    d->x0 = box.x;
    d->y0 = box.y;
    // The ratio is in thousandths: a box of 200 by 100 gives 500, and XZ mode then turns an x of
    // 300 into a y of 150. An x of zero gives 1000 instead of a division by zero.
    d->ratio = box.x > 0 ? static_cast<int32_t>(int64_t(box.y) * 1000 / box.x) : 1000;
}

SurfResizeStep SurfResize_Move(SurfResizeDrag *d, PointI c, bool move_mode, bool ctrl, SurfBox box)
{
    SurfResizeStep s{};
    s.box = box;
    int mode = SurfResize_Mode(move_mode, ctrl);
    s.mode_changed = mode != d->mode;
    d->mode = mode;
    switch (mode) {
    case SURF_RESIZE_XY:
        s.box.x = side(int64_t(d->x0) + c.x - d->press.x);
        s.box.y = side(int64_t(d->y0) + d->press.y - c.y);
        d->ratio = static_cast<int32_t>(int64_t(s.box.y) * 1000 / s.box.x);
        break;
    case SURF_RESIZE_XZ:
        s.box.x = side(int64_t(d->x0) + c.x - d->press.x);
        s.box.y = side(int64_t(d->ratio) * s.box.x / 1000);
        // Height grows from the current box and the last point, while x counts from the press, so
        // the caller must pass back the box it got.
        s.box.z = side(int64_t(box.z) + d->last.y - c.y);
        break;
    default:
        s.dx = c.x - d->last.x;
        s.dy = c.y - d->last.y;
        break;
    }
    s.moved = c.x != d->last.x || c.y != d->last.y;
    d->last = c;
    return s;
}

int SurfResize_Key(SurfResizeDrag *d, bool ctrl)
{
    if (!d->dragging || d->mode == SURF_RESIZE_MOVE)
        return -1;
    int mode = ctrl ? SURF_RESIZE_XY : SURF_RESIZE_XZ;
    if (mode == d->mode)
        return -1;
    d->mode = mode;
    return mode;
}

void SurfRotate_Press(SurfRotateDrag *d, bool shift, PointI client)
{
    d->dragging = true;
    d->mode = shift ? SURF_ROTATE_GRIP : SURF_ROTATE_TURN;
    d->last = client;
}

bool SurfRotate_Move(SurfRotateDrag *d, PointI c, bool shift, PointI *from, PointI *to, bool *mode_changed)
{
    int mode = shift ? SURF_ROTATE_GRIP : SURF_ROTATE_TURN;
    *mode_changed = mode != d->mode;
    d->mode = mode;
    bool turns = mode == SURF_ROTATE_TURN && (c.x != d->last.x || c.y != d->last.y);
    *from = d->last;
    *to = c;
    // The last point advances in grip mode too, so a turn after Shift is let go starts at the
    // pointer without a jump.
    d->last = c;
    return turns;
}
