/*
 * Does plain integer arithmetic on rectangles, without checking that left stays below right.
 */
#include "tools/rect/Rect.h"

RectI *Rect_Set(RectI *r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
    return r;
}

void Rect_Offset(RectI *r, int32_t dx, int32_t dy)
{
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

// Nothing clamps the result: 0 to 10 inset by 6 becomes 6 to 4. Negative amounts grow the
// rectangle.
void Rect_Inset(RectI *r, int32_t dx, int32_t dy)
{
    r->left += dx;
    r->top += dy;
    r->right -= dx;
    r->bottom -= dy;
}

bool Rect_Equal(const RectI *a, const RectI *b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

void Rect_Union(const RectI *a, const RectI *b, RectI *out)
{
    // Empty inputs count too: (0, 0, 0, 0) with (5, 5, 9, 9) gives (0, 0, 9, 9).
    RectI u;
    u.left = a->left < b->left ? a->left : b->left;
    u.top = a->top < b->top ? a->top : b->top;
    u.right = a->right > b->right ? a->right : b->right;
    u.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
    *out = u;
}

void Rect_IncludePoint(RectI *r, PointI p)
{
    if (p.x < r->left) r->left = p.x;
    if (p.y < r->top) r->top = p.y;
    // The point's own coordinate becomes the edge, not one past it.
    if (p.x > r->right) r->right = p.x;
    if (p.y > r->bottom) r->bottom = p.y;
}

void Rect_BoundPoints(RectI *out, const PointI *points, int count)
{
    // Without points, out keeps its old contents.
    if (count < 1)
        return;
    Rect_Set(out, points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        Rect_IncludePoint(out, points[i]);
}
