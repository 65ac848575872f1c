// AppState: the process-wide values of velplot3 that every window module
// reads (the instance, the frame and MDI client windows, the program's
// paths, screen figures, the print set-up and the accelerator table). The
// lowest Win32 layer: the program entry (core/frame/win/App) fills it at
// start-up, every family above reads it.
#pragma once
#include <windows.h>

// Process-wide values, set by the program entry (and by the frame and bars as they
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
// Reads the process-wide values: the instance, LOGPIXELSY of the screen,
// the module path (App_SetPaths), SM_CYBORDER, the Windows version, the
// small-screen test and [MathLink] Enable of the INI file.
void App_ReadProcessValues(HINSTANCE instance);
