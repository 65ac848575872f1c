// Entry points the plot windows call whose modules are not built yet: the
// overlays, clipboard and printing, and the mouse tools. Each stand-in does the least that keeps a window sound (a
// user-reachable one reports "Feature not implemented [name]."); the module
// that builds one moves its declaration to its own header and deletes the
// stand-in.
#pragma once
#include <windows.h>

#include "tools/fiddle/win/FiddleTool.h"
#include "tools/mouse/win/Tool.h"
// Built since, in its own header.
#include "io/clip/win/ClipPicture.h"
#include "plot/windows/win/Overlay.h"

struct Plan;

// ---- overlays, clipboard, printing -------------------------------------------------
int PRINT_Tiles(HDC printer, Plan *plan);

// ---- mouse tools ------------------------------------------------------------------------
// The tool procedures: until the tools exist each hands every message to
// the class procedure of the window's PlanClass (a tool that does nothing).
LRESULT CALLBACK Tool_LabelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_ContourProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_HistSelectProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_HistMinMaxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_LineSelectProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_SurfResizeProc(HWND, UINT, WPARAM, LPARAM);
void Hist_DrawMinMaxMarkers(Plan *plan);
