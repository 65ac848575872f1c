// FiddleTool: the Fiddle tool's window procedure (contour, histogram,
// image, interpolated image and surface windows).
#pragma once
#include <windows.h>

LRESULT CALLBACK Tool_FiddleProc(HWND, UINT, WPARAM, LPARAM);
