// AxisDraw: the GDI half of the decorations: replays the layout of
// plot/axes/AxisLayout.h into a device context with black pens, the
// window's font, a turned copy of it for vertical TrueType text, and the
// colour strip from the window's colours.
#pragma once
#include <windows.h>

#include "plot/axes/AxisLayout.h"

struct Plan;
struct AxisSettings;

// Draws every decoration of the window (AXIS_LayoutAll); with keep_bounds
// the drawn bounds stay in the Plan, without they are put back.
void AXIS_DrawAll(Plan *plan, int keep_bounds, HDC hdc);
// One axis (nothing for a null or hidden axis), growing the drawn bounds.
void AXIS_Draw(HDC hdc, Plan *plan, AxisSettings *axis, int upward);
// The title of an axis against the drawn bounds.
void AXIS_DrawTitle(HDC hdc, Plan *plan, AxisSettings *axis);
// Vertical text beginning at x, centred on y; 1 and its box.
int AXIS_DrawVerticalText(HDC hdc, Plan *plan, const char *text, int x, int y, RECT *box);
// The colour strip: the window's colour range stretched into rect (a
// one-row DIB with the RGB table above 8 bits and on raster printers, else
// the window's strip bitmap).
void AXIS_DrawColorStrip(HDC hdc, Plan *plan, const RECT *rect);
// The vector reference arrow and its "= <max>" text under the drawn bounds.
void Vect_DrawReferenceArrow(HDC hdc, Plan *plan);
// The outline of rect grown as the image frame is (see Plan_DrawImageFrame),
// black, with the window's pen width.
void Plan_DrawFrame(HDC hdc, Plan *plan, const RECT *rect);
// The frame around the window's image rectangle.
void Plan_DrawImageFrame(HDC hdc, Plan *plan);
// Replays ops into hdc with the window's font and colours.
void AXIS_Render(HDC hdc, Plan *plan, const AxisOps &ops);
// Draws one glyph figure with the window's line colour and pen width pen.
void Vect_RenderGlyph(HDC hdc, Plan *plan, const VectGlyph *glyph, int pen);
