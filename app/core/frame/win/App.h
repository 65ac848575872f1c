// App: the program entry of velplot3, its start-up chain, the command line
// and the message loop (the process-wide values every module reads are in
// core/process/win/AppState.h).
#pragma once
#include <windows.h>

#include "core/process/win/AppState.h"

// Reads the process-wide values of the program entry (steps 2-4 and 6-8).
void App_ReadEnvironment(HINSTANCE instance);
// Hands the macro language its Win32 side (datasets, boxes, library, file
// paths, array and window built-ins); App_Main calls it right after
// App_ReadEnvironment, as must a test that starts the program itself.
void App_InstallMacroSide(void);

// The whole program: start-up, loop, exit handlers; returns the exit code.
int App_Main(HINSTANCE instance, const char *command_line, int show);
// The 52 start-up initialisers in their fixed order; 1 when all succeeded,
// 0 at the first failure (which has shown its own message).
int App_RegisterClasses(void);
// Frame, symbol table, macros, colour tables, Startup_Macro; 1 ok, 0 failure.
int App_InitInstance(int show);
// Hands the command line (after leading blanks, without one surrounding
// pair of double quotes) to FILE_Open unless it is empty or begins with
// "-"; 1 when a file was handed over, else 0.
int App_LoadCommandLine(const char *command_line);
// Extracts the path App_LoadCommandLine would open into out (size bytes);
// returns false when the command line names no file.
bool App_CommandLinePath(const char *command_line, char *out, size_t size);
// GetMessage loop with the MDI and accelerator translation; returns the
// wParam of WM_QUIT.
int App_MessageLoop(void);
