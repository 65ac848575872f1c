// ContWindow: the contour plot class ("%s_Cont") on the plot window
// template: creation of a contour window, its paint routine (lines into the
// offscreen bitmap, labels onto the target), the label font and the
// colour-by-level command; and the built-in addscalelabel.
#pragma once
#include <windows.h>

#include <cstdint>

struct Plan;
struct ContourLabel;
struct MacroNode;

// Refuses a dataset below 2 x 2 ("Contour plots require a minimum dataset
// size of 2x2" over the source window) with null; otherwise sets up and
// creates the window within the cancellable scope "Creating contour plot".
Plan *Cont_Create(Plan *source);
// Every line whose level lies within the display range, in the colour of its
// level or the line colour, plain, dashed or smoothed, within the
// cancellable scope "Drawing contour plot"; then DS_SetModified(plan, 1).
void Cont_DrawContours(Plan *plan, HDC hdc);
// Black labels in the label font for every label within the display range.
void Cont_DrawLabels(Plan *plan, HDC hdc);
void Cont_DrawLabel(Plan *plan, ContourLabel *label, HDC hdc);
// The contour PaintRoutine.
void Cont_DoPaint(HWND window, HDC target, uint16_t flags);
// Places or removes a label at data position (x = column, y = row) of the
// contour window named window; -108 when there is no such window.
void MAC_AddScaleLabel(MacroNode *result, const char *window, float x, float y);

LRESULT CALLBACK Cont_WndProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
int Cont_CreateMdiChild(Plan *p);
void Cont_OnCommand(HWND w, int id);
void Cont_SetTool(Plan *p, int tool);
void Cont_UpdateTools(Plan *p);
int Cont_RegisterClass(void);
