// SurfTools: the mouse tools of a surface window.
#pragma once
#include <windows.h>

// Tool 0: the trackball rotation of the box by a left-button drag.
LRESULT CALLBACK Tool_SurfRotateProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
