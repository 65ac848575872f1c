/*
 * Keeps the process-wide values in file-level statics behind plain accessors.
 * App_ReadProcessValues fills the system figures and passes the module path to App_SetPaths, which
 * derives the program directory and the INI path from it. The frame, the MDI client and the
 * accelerator table come through their setters and are null until set. There is no locking around
 * these values.
 */
#include "core/process/win/AppState.h"

#include <cstdio>
#include <cstring>

// Process-wide values of the program entry.
static HINSTANCE g_instance;
// Stands until a screen device context could be read; 96 is the usual Windows screen resolution.
static int g_logpixelsy = 96;
static char g_program_path[MAX_PATH];
static char g_program_dir[MAX_PATH];
// The directory is shorter than MAX_PATH, and the backslash, the INI file name and the end zero
// need 14 bytes more, so 16 extra are enough.
static char g_ini_path[MAX_PATH + 16];
static int g_border_height = 1;
static bool g_not_nt;
static bool g_small_screen;
static bool g_mathlink_enabled;
static void *g_print_setup;
static HWND g_frame, g_mdi_client;
static HACCEL g_accelerators;

// Before the instance is stored, the module handle of the running executable stands in for it.
HINSTANCE App_Instance(void) { return g_instance ? g_instance : GetModuleHandleA(nullptr); }
int App_LogPixelsY(void) { return g_logpixelsy; }
const char *App_ProgramPath(void) { return g_program_path; }
const char *App_ProgramDir(void) { return g_program_dir; }
const char *App_IniPath(void) { return g_ini_path; }
int App_BorderHeight(void) { return g_border_height; }
bool App_IsNotNT(void) { return g_not_nt; }
bool App_SmallScreen(void) { return g_small_screen; }
bool App_MathLinkEnabled(void) { return g_mathlink_enabled; }
void *App_PrintSetup(void) { return g_print_setup; }
void App_SetPrintSetup(void *record) { g_print_setup = record; }
HWND App_Frame(void) { return g_frame; }
HWND App_MdiClient(void) { return g_mdi_client; }
void App_SetFrame(HWND frame) { g_frame = frame; }
void App_SetMdiClient(HWND client) { g_mdi_client = client; }
HACCEL App_Accelerators(void) { return g_accelerators; }
void App_SetAccelerators(HACCEL table) { g_accelerators = table; }

void App_SetPaths(const char *module_path)
{
    std::snprintf(g_program_path, sizeof g_program_path, "%s", module_path ? module_path : "");
    const char *slash = std::strrchr(g_program_path, '\\');
    // Without a backslash the length is 0, so nothing is copied and the directory becomes the
    // empty string.
    size_t dir_len = slash ? static_cast<size_t>(slash - g_program_path) : 0;
    std::memcpy(g_program_dir, g_program_path, dir_len);
    g_program_dir[dir_len] = 0;
    if (g_program_path[0])
        std::snprintf(g_ini_path, sizeof g_ini_path, "%s\\%s.ini", g_program_dir, "velplot3");
    else
        std::snprintf(g_ini_path, sizeof g_ini_path, "%s.ini", "velplot3");
}

void App_ReadProcessValues(HINSTANCE instance)
{
    g_instance = instance;
    HDC screen = GetDC(nullptr);
    if (screen) {
        g_logpixelsy = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(instance, path, sizeof path);
    // GetModuleFileNameA answers 0 on failure and the buffer size when the path was cut off. Both
    // give an empty path, so the INI path falls back to the bare file name.
    if (n == 0 || n >= sizeof path)
        path[0] = 0;
    App_SetPaths(path);
    g_border_height = GetSystemMetrics(SM_CYBORDER);
    // The top bit of GetVersion is clear on the NT family and set on the older Windows systems.
    g_not_nt = (GetVersion() & 0x80000000u) != 0;
    g_print_setup = nullptr;
    g_small_screen = GetSystemMetrics(SM_CXFULLSCREEN) <= 800;
    // Reads from g_ini_path, so it has to follow App_SetPaths.
    g_mathlink_enabled = GetPrivateProfileIntA("MathLink", "Enable", 0, g_ini_path) != 0;
}
