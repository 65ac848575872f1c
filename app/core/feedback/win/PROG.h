// PROG (Win32 half): installs the clock, status bar, cursor and message
// pump under the portable progress scopes (core/PROG.h).
#pragma once
#include <windows.h>

// GetTickCount as the clock, set_text / progress for the text and the gauge
// (the status bar's BHBar_SetText and BHBar_Progress, which sit above this
// module, handed over by the start-up), the wait cursor, and PeekMessage
// pumping by PROG_ClassifyMessage.
void PROG_InstallWin32Host(void (*set_text)(const char *text), void (*progress)(int percent));
// While a print job runs the printing module installs its abort procedure
// here (PRINT_AbortProc); ticks then pump through it, and its 0 result
// cancels. Null when no job runs.
void PROG_SetPrintPump(BOOL (*abort_proc)(HDC dc, int code));
