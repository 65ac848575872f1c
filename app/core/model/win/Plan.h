// Plan (Win32 half): the window long that holds a Plan, closing a window,
// the beep and the Win32 PlanHost (win/Plan.cpp).
#pragma once
#include <windows.h>
#include "core/model/Plan.h"

// The Plan in window long 0, null for a window without one.
Plan *WND_GetPlan(HWND window);
// Kind 1 sounds 440 Hz for 100 ms, kind 3 880 Hz; others are silent.
void UTIL_Beep(int kind);
// Sends UM_CloseWindow to the window of one of the nine kinds (message
// 65280 for another kind) and clears the handle; nothing without a window.
void PC_PlanCloseWindow(Plan *plan);
// Installs the Win32 PlanHost (titles, scroll ranges, the close message).
void Plan_InstallWin32Host(void);
