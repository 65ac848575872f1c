// App: the program entry of velplot3, its start-up chain, the command line,
// the message loop and the process-wide values every module reads.
#pragma once
#include <windows.h>

// Process-wide values, set by App_Main (and by the frame and bars as they
// are created).
HINSTANCE App_Instance(void);
int App_LogPixelsY(void);                 // screen pixels per logical inch
const char *App_ProgramPath(void);        // module path (Windows form)
const char *App_ProgramDir(void);         // path before its last backslash, "" when none
const char *App_IniPath(void);            // <dir>\velplot3.ini, or velplot3.ini alone
int App_BorderHeight(void);               // SM_CYBORDER
bool App_IsNotNT(void);
bool App_SmallScreen(void);               // SM_CXFULLSCREEN <= 800
bool App_MathLinkEnabled(void);           // [MathLink] Enable, default 0
void *App_PrintSetup(void);               // print set-up record, made on first use
void App_SetPrintSetup(void *record);
HWND App_Frame(void);
HWND App_MdiClient(void);
void App_SetFrame(HWND frame);
void App_SetMdiClient(HWND client);
HACCEL App_Accelerators(void);            // table the message loop uses now
void App_SetAccelerators(HACCEL table);

// Fills the path values from a module path (exposed for tests): the
// program directory is the text before the last backslash, the INI path
// that directory, a backslash and "velplot3.ini" ("velplot3.ini" alone
// when the module path is empty).
void App_SetPaths(const char *module_path);
// Reads the process-wide values of the program entry (steps 2-4 and 6-8).
void App_ReadEnvironment(HINSTANCE instance);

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
