#include "core/frame/win/App.h"

#include "core/base/AppExit.h"
#include "core/base/Fmt.h"
#include "core/feedback/PROG.h"
#include "core/model/Plan.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/frame/win/CoreHosts.h"
#include "core/frame/win/Frame.h"
#include "core/frame/win/Menu.h"
#include "core/feedback/win/MSG.h"
#include "core/notebook/win/Note.h"
#include "core/frame/win/Pending.h"
#include "core/frame/win/Splash.h"
#include "core/bars/win/TBar.h"
#include "core/sheet/win/Text.h"
#include "core/controls/win/Wex.h"
#include "io/import/FilePath.h"
#include "io/filecmds/win/MacMsg.h"
#include "io/import/win/Pending.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/lang/MacroStatus.h"
#include "macro/host/win/MacroBindWin.h"
#include "macro/builtins/win/Pending.h"
#include "plot/color/ClrMacro.h"
#include "plot/select/win/Pending.h"
#include "plot/windows/win/MacPlot.h"
#include "plot/windows/win/PlotClasses.h"
#include "tools/strips/win/Pending.h"
#include "macro/numerics/NumWorkers.h"
#include "macro/windows/win/MacWindowsWin.h"

#include <cstdio>
#include <cstring>
#include <string>

// Process-wide values of the program entry.
static HINSTANCE g_instance;
static int g_logpixelsy = 96;
static char g_program_path[MAX_PATH];
static char g_program_dir[MAX_PATH];
static char g_ini_path[MAX_PATH + 16];
static int g_border_height = 1;
static bool g_not_nt;
static bool g_small_screen;
static bool g_mathlink_enabled;
static void *g_print_setup;
static HWND g_frame, g_mdi_client;
static HACCEL g_accelerators;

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
    size_t dir_len = slash ? static_cast<size_t>(slash - g_program_path) : 0;
    std::memcpy(g_program_dir, g_program_path, dir_len);
    g_program_dir[dir_len] = 0;
    if (g_program_path[0])
        std::snprintf(g_ini_path, sizeof g_ini_path, "%s\\%s.ini", g_program_dir, "velplot3");
    else
        std::snprintf(g_ini_path, sizeof g_ini_path, "%s.ini", "velplot3");
}

void App_ReadEnvironment(HINSTANCE instance)
{
    CORE_InstallWin32Hosts();   // boxes, progress and the window list reach Win32
    g_instance = instance;
    HDC screen = GetDC(nullptr);
    if (screen) {
        g_logpixelsy = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(instance, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        path[0] = 0;
    App_SetPaths(path);
    g_border_height = GetSystemMetrics(SM_CYBORDER);
    g_not_nt = (GetVersion() & 0x80000000u) != 0;
    g_print_setup = nullptr;
    g_small_screen = GetSystemMetrics(SM_CXFULLSCREEN) <= 800;
    g_mathlink_enabled = GetPrivateProfileIntA("MathLink", "Enable", 0, g_ini_path) != 0;
}

int App_RegisterClasses(void)
{
    // The fixed start-up chain; the first failure stops it.
    static int (*const chain[])(void) = {
        [] { return WEX_Initialize(App_Instance()); },
        CLR_DetectDisplay,
        [] { return BHBar_Init(1); },
        BTN_Init,
        Frame_InitFaceBrush,
        Frame_RegisterClass,
        BTN_RegisterMatrix,
        BTN_RegisterPush,
        BTN_RegisterToggle,
        gwc_register,
        gwc_rowcol_init, gwc_value_init, gwc_note_init, gwc_sel_init, gwc_iscale_init,
        gwc_trange_init, gwc_sparm_init, gwc_sscale_init, gwc_isize_init, gwc_axes_init,
        gwc_saxes_init, gwc_ssize_init, gwc_overlay_init, gwc_lsel_init, gwc_laxes_init,
        gwc_hist_init, gwc_hscale_init, gwc_haxes_init, gwc_ctab_init, gwc_sctab_init,
        gwc_vsel_init, gwc_vscale_init, gwc_vaxes_init, gwc_arrow_init,
        gwc_labels_init, gwc_contour_init,   // labels (26) before contour (25)
        gwc_range_init, gwc_psize_init,
        BTN_RegisterPalette,
        TBar_RegisterClass,
        BHBar_RegisterClass,
        MENU_LoadDocumentMenus,
        Text_RegisterClass,
        Note_RegisterClass,
        Image_RegisterClass, Surf_RegisterClass, Line_RegisterClass, Hist_RegisterClass,
        Vect_RegisterClass, Cont_RegisterClass, Interp_RegisterClass,
        FMT_InitList,
    };
    static_assert(sizeof chain / sizeof chain[0] == 52, "the start-up chain has 52 steps");
    for (auto init : chain)
        if (!init())
            return 0;
    return 1;
}

int App_InitInstance(int show)
{
    if (!Frame_Create())
        return 0;
    ShowWindow(App_Frame(), show);
    UpdateWindow(App_Frame());

    PROG_SetText("Initializing symbol table");
    SymCallbacks cb = {UTIL_Beep, gwc_note_addscalar};   // window-side hooks of the table
    Sym_SetCallbacks(&cb);
    Prefs_SetScreenMetrics(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    Prefs_SetProgramDir(App_ProgramDir());
    int prefs_status = 0;
    if (Sym_Init(App_ProgramDir(), &prefs_status) != 0)
        return 0;
    if (prefs_status != 0) {
        // The failing line has shown its box; the file was rewritten.
        char text[MACRO_ERROR_TEXT_SIZE];
        Macro_ErrorText(prefs_status, text);
        MAC_ShowMessage(text);
    }

    PROG_SetText("Initializing macros");
    int library = MAC_LoadList();
    if (library == MAC_LIBRARY_DAMAGED) {
        char path[MACLIB_PATH_MAX], text[MACLIB_PATH_MAX + 100];
        std::snprintf(text, sizeof text, MACLIB_DAMAGED_TEXT, MacLib_Path(path));
        MAC_ShowMessage(text);
    } else if (library != 0) {
        MAC_InstallSamples();
    }

    PROG_SetText("Initializing color tables");
    CLR_InstallBuiltins();
    ClrMacro_Register();   // createcolortable, loadhdfpalette

    MacPlot_Register();   // the window-opening built-ins, for Startup_Macro too
    PROG_SetText("Executing Startup_Macro");
    Macro_RunNamed("Startup_Macro");   // a missing or failing macro does not stop start-up

    IMP_SetInstance(App_Instance());
    return 1;
}

bool App_CommandLinePath(const char *command_line, char *out, size_t size)
{
    if (!command_line || !out || size == 0)
        return false;
    const char *p = command_line;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    if (!*p || *p == '-')
        return false;
    std::string path(p);
    while (!path.empty() && (path.back() == '\r' || path.back() == '\n'))
        path.pop_back();
    // A shell (or wine, for a path holding blanks) may have quoted the path.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
        size_t lead = path.find_first_not_of(" \t");
        path.erase(0, lead == std::string::npos ? path.size() : lead);
        if (!path.empty() && path[0] == '-')
            return false;
    }
    if (path.empty() || path.size() + 1 > size)
        return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

int App_LoadCommandLine(const char *command_line)
{
    char path[MAX_PATH * 4];
    if (!App_CommandLinePath(command_line, path, sizeof path))
        return 0;
    ProgressRecord scope;
    ProgressRecord *prev = PROG_Push(&scope, 0, "Loading dataset given on command line...");
    FILE_Open(path);
    PROG_Pop(prev);
    return 1;
}

int App_MessageLoop(void)
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!(g_mdi_client && TranslateMDISysAccel(g_mdi_client, &msg)) &&
            !(g_accelerators && TranslateAcceleratorA(g_frame, g_accelerators, &msg))) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (PROG_IsBusy())
            PROG_Pop(nullptr);   // a busy period ends with the message that ran it
    }
    return static_cast<int>(msg.wParam);
}

int App_Main(HINSTANCE instance, const char *command_line, int show)
{
    App_ClearExitHandlers();
    App_ReadEnvironment(instance);
    MacroBind_InstallWin32();   // macros reach the datasets, boxes and the library
    FILE_InstallWin32();        // files open with the import boxes, also from the first macro
    Numerics_Register();        // the array built-ins
    MacWindows_InstallWin32();  // the window, dataset and folder built-ins
    ProgressRecord init_scope;
    ProgressRecord *outer = PROG_Push(&init_scope, 0, "Initializing...");
    Splash_Create();
    int code = 0;
    if (App_RegisterClasses() && App_InitInstance(show)) {
        PROG_Pop(outer);
        App_LoadCommandLine(command_line);
        code = App_MessageLoop();
    }
    App_RunExitHandlers();
    return code;
}
