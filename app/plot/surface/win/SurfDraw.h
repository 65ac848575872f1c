// SurfDraw: the surface drawing on a device context (the polygons and
// lines of the portable drawing filled and stroked with GDI), fitting the
// image to the drawing, zoom to fit, the box outline of the surface tools,
// the trackball step and the creation of a surface window.
#pragma once
#include <windows.h>

struct Plan;

// Opens a surface window on source's dataset; a dataset below 2 x 2 is
// refused with the 2x2 warning. The new Plan, or null.
Plan *Surf_Create(Plan *source);
// Surf_Render into hdc with the window's font and line pen. 0 or -1.
int Surf_RenderDC(Plan *plan, HDC hdc, int recompute);
// A quiet wireframe drawing into a 1 x 1 bitmap measures the drawing; the
// image is sized to it and placed so the drawing origin lands on the offset.
void Surf_FitImageToDrawing(Plan *plan, HDC reference);
// Scales the box so the drawing covers about half of target (sides never
// below 5; nothing changes when it cannot).
void Surf_ZoomToFit(Plan *plan, const RECT *target);
// The image placed so that the drawing origin lands on the offset point.
void Surf_UpdateImageOrigin(Plan *plan);
// Offset := the centre of the client rectangle; Surf_UpdateImageOrigin.
void Surf_Center(Plan *plan);
// The box outline drawn straight on the window at rect's left and top;
// with erase the outline drawn last is first removed.
void Surf_DrawBoxOutline(Plan *plan, const RECT *rect, int erase);
// The outline points in x, y drawn with a width-0 pen in the window text
// colour, or the window colour with erase, with the " Y", " X", " Z" labels.
void Surf_DrawBox(HDC hdc, int erase, const int x[11], const int y[11]);
// One drag step of the rotate tool: the rotation of the drag from start to
// end composed into the window's. Returns 1.
int Surf_Rotate(Plan *plan, POINT start, POINT end);
// The Fiddle bit of the surface class: greyed for types below 4.
void Surf_SetFiddleMask(int type);
