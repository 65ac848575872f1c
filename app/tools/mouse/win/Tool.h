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
