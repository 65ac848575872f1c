// VectDraw: opening and drawing a vector plot window.
#pragma once
#include <windows.h>

struct Plan;

// A vector plot window (kind 128) for source's dataset; in interactive mode
// its magnitude range is computed (Vect_Scale). The new Plan, or null.
Plan *Vect_Create(Plan *source);
// Draws every arrow of the grid into hdc ("Drawing vectors").
void Vect_DrawField(Plan *plan, HDC hdc);
// One arrow of the window's style at (cx, cy) with the line-colour brush
// and the window's pen; with bounds, the glyph's bounding box.
void Vect_DrawGlyph(Plan *plan, int cx, int cy, float length, float angle, int spacing, HDC hdc, RECT *bounds);
