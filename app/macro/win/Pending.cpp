/*
 * Gives the frame's timer entry point an empty body that ignores its arguments.
 */
#include "macro/win/Pending.h"

void VML_OnTimer(HWND, UINT_PTR) {}
