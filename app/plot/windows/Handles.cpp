// Handles: grab-handle geometry.
#include "plot/windows/Handles.h"

void HandleRect(const RECT *r, int n, RECT *out)
{
    // Halving the size before the cap keeps handles small on thin rectangles: (0, 0, 100, 6) gives
    // half-sizes 5 and 3, so handle 1 is (-5, -3, 6, 4).
    LONG cx = (r->right - r->left) / 2, cy = (r->bottom - r->top) / 2;
    if (cx > 5)
        cx = 5;
    if (cy > 5)
        cy = 5;
    LONG mx = (r->left + r->right) / 2, my = (r->top + r->bottom) / 2;
    LONG l = r->left, t = r->top, rt = r->right, b = r->bottom;
    // Right and bottom are exclusive, so corner handles there centre on the last pixel inside, rt
    // - 1 and b - 1.
    switch (n) {
    case 1: *out = {l - cx, t - cy, l + cx + 1, t + cy + 1}; break;
    case 2: *out = {mx - cx, t - cy, mx + cx, t + cy + 1}; break;
    case 3: *out = {rt - cx - 1, t - cy, rt + cx, t + cy + 1}; break;
    case 4: *out = {rt - cx - 1, my - cy, rt + cx, my + cy}; break;
    case 5: *out = {rt - cx - 1, b - cy - 1, rt + cx, b + cy}; break;
    case 6: *out = {mx - cx, b - cy - 1, mx + cx, b + cy}; break;
    case 7: *out = {l - cx, b - cy - 1, l + cx + 1, b + cy}; break;
    case 8: *out = {l - cx, my - cy, l + cx + 1, my + cy}; break;
    default: break;
    }
}
