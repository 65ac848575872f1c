// PlotClasses: the routines of the raster image, interpolated image,
// histogram, line graph and vector classes by the names the rest of the
// program calls them: register (start-up chain), MDI create (the window
// list), the paint routine, the command routine, the tool switch, the
// tool-palette update (overlays and paste) and the font setter.
#pragma once
#include <windows.h>

#include <cstdint>

struct FontInfo;
struct Plan;

#define VP_PLOT_CLASS(K)                                        \
    int K##_RegisterClass(void);                                \
    int K##_CreateMdiChild(Plan *plan);                         \
    LRESULT CALLBACK K##_WndProc(HWND, UINT, WPARAM, LPARAM);   \
    void K##_DoPaint(HWND window, HDC target, uint16_t flags);  \
    void K##_OnCommand(HWND window, int id);                    \
    void K##_SetTool(Plan *plan, int tool);                     \
    void K##_UpdateTools(Plan *plan);                           \
    void K##_SetFont(Plan *plan, const FontInfo *info);
VP_PLOT_CLASS(Image)
VP_PLOT_CLASS(Interp)
VP_PLOT_CLASS(Hist)
VP_PLOT_CLASS(Line)
VP_PLOT_CLASS(Vect)
#undef VP_PLOT_CLASS

// The colour index under a window pixel: the nearest cell's colour (the
// interpolated class answers with the cell too, not an interpolated value).
int Image_ComputeIndex(HWND window, int x, int y);
int Interp_ComputeIndex(HWND window, int x, int y);
// The line graph's selection feedback (UM_SelectionChanged, commands 70-73):
// within the plotted row or column only the outline moves; another line
// recomputes the curve.
void Line_OnSelectionChanged(HWND window);
// The outline of the shown selection along the plotted line, in
// exclusive-or with the white pen into hdc (drawing it twice removes it).
void Line_DrawSelectionXor(Plan *plan, HDC hdc);
