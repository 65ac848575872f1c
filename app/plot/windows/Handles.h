// Handles: the eight grab handles of a rectangle, numbered clockwise from
// the top-left corner (1 top-left, 2 top middle, 3 top-right, 4 right
// middle, 5 bottom-right, 6 bottom middle, 7 bottom-left, 8 left middle).
// Each is a small square whose half-size is half the rectangle's width or
// height, at most 5 pixels.
#pragma once
#include "core/base/W32Types.h"

// The rectangle of handle n (1-8) of r in *out; any other n leaves *out as
// it was.
void HandleRect(const RECT *r, int n, RECT *out);
