// Tool: the mouse tools of the plot windows (window procedures that take
// the place of the window's own and hand every message they do not use to
// the class procedure of the window's PlanClass).
#pragma once
#include <windows.h>

struct Plan;

// Installs proc as the window's procedure; returns the previous one.
WNDPROC Tool_SetWindowProc(HWND window, WNDPROC proc);
// The class procedure of the window (DefMDIChildProc once the Plan is gone).
LRESULT Tool_ToClass(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// Select (image-like, contour and vector plots, tools 0 and 1).
LRESULT CALLBACK Tool_SelectProc(HWND, UINT, WPARAM, LPARAM);
// Resize (tool 3): the image rectangle by its inside or its handles.
LRESULT CALLBACK Tool_ResizeProc(HWND, UINT, WPARAM, LPARAM);
// Overlay (tool 4): the overlay rectangle; commands 84 and 107.
LRESULT CALLBACK Tool_OverlayProc(HWND, UINT, WPARAM, LPARAM);

// Line graphs (tools 0 and 1): the Select drag along the graph's one axis.
LRESULT CALLBACK Tool_LineSelectProc(HWND, UINT, WPARAM, LPARAM);
// Histogram: Select (tool 0, the cursor column) and MinMax (tool 1, the
// markers of the display range).
LRESULT CALLBACK Tool_HistSelectProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_HistMinMaxProc(HWND, UINT, WPARAM, LPARAM);
// The two markers drawn in XOR at the ends of the histogram (the paint
// routine's feedback of tool 1).
void Hist_DrawMinMaxMarkers(Plan *plan);
// Contour: Label (tool 6, command 137) and Contour (tool 7, commands 76,
// 134 and 136).
LRESULT CALLBACK Tool_LabelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_ContourProc(HWND, UINT, WPARAM, LPARAM);
// Surface: Rotate (tool 0, Shift moves the grip point) and Resize (tool 3,
// Ctrl switches the two resize modes; the move mode moves the surface).
LRESULT CALLBACK Tool_SurfRotateProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_SurfResizeProc(HWND, UINT, WPARAM, LPARAM);
