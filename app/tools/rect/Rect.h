// Rect: small rectangle helpers shared by the tools, strips and plots.
//
// A rectangle is four 32-bit ints left, top, right, bottom, laid out as the
// Win32 RECT, so window code may pass a RECT through a cast. None of these
// can fail.
#pragma once
#include <cstdint>

struct RectI {
    int32_t left, top, right, bottom;
};
struct PointI {
    int32_t x, y;
};

RectI *Rect_Set(RectI *r, int32_t left, int32_t top, int32_t right, int32_t bottom);
void Rect_Offset(RectI *r, int32_t dx, int32_t dy);
// Adds dx to left and dy to top and subtracts them from right and bottom.
void Rect_Inset(RectI *r, int32_t dx, int32_t dy);
bool Rect_Equal(const RectI *a, const RectI *b);
// out = smallest rectangle holding a and b; out may be a or b.
void Rect_Union(const RectI *a, const RectI *b, RectI *out);
// Grows the rectangle to hold the point; an empty rectangle is not special
// (one preset to (32767, 32767, -32767, -32767) becomes exactly the points).
void Rect_IncludePoint(RectI *r, PointI p);
// The rectangle of the points (count at least 1).
void Rect_BoundPoints(RectI *out, const PointI *points, int count);
