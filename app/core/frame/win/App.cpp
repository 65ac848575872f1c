#include "core/frame/win/App.h"

#include "core/base/AppExit.h"
#include "core/base/Fmt.h"
#include "core/feedback/PROG.h"
#include "core/model/win/Plan.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/frame/win/CoreHosts.h"
#include "core/frame/win/Frame.h"
#include "core/menus/win/Menu.h"
#include "core/feedback/win/MSG.h"
#include "core/notebook/win/Note.h"
#include "core/frame/win/Pending.h"
#include "core/feedback/win/Splash.h"
#include "core/bars/win/TBar.h"
#include "core/sheet/win/Text.h"
#include "core/controls/win/Wex.h"
#include "core/prefs/FilePath.h"
#include "io/avi/AviHdf.h"
#include "io/avi/win/AviMmio.h"
#include "io/filecmds/win/MacFile.h"
#include "io/project/win/MacProject.h"
#include "macro/gen/win/MacGen.h"
#include "io/filecmds/win/MacMsg.h"
#include "io/import/win/Pending.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"
#include "macro/host/win/MacroBindWin.h"
#include "macro/builtins/win/Pending.h"
#include "plot/color/ClrMacro.h"
#include "plot/select/win/Pending.h"
#include "plot/windows/win/MacPlot.h"
#include "plot/contour/win/ContWindow.h"
#include "plot/windows/win/PlotClasses.h"
#include "tools/strips/win/Pending.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Gwc.h"
#include "tools/strips/win/StripContour.h"
#include "tools/strips/win/StripImage.h"
#include "tools/strips/win/StripPlots.h"
#include "tools/strips/win/StripText.h"
#include "tools/strips/win/StripVector.h"
#include "macro/numerics/NumWorkers.h"
#include "macro/numerics/win/FillWin.h"
#include "macro/windows/win/MacWindowsWin.h"

#include <cstdio>
#include <cstring>
#include <string>

void App_ReadEnvironment(HINSTANCE instance)
{
    CORE_InstallWin32Hosts();   // boxes, progress and the window list reach Win32
    App_ReadProcessValues(instance);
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

// The families are built in layers, each linking only what lies below it;
// the start-up is the one place that hands a lower family what it needs of
// a higher one: the preferences run through the interpreter, and the file
// built-ins (io) are workers of the macro table. Before the first macro.
static void wire_families(void)
{
    Prefs_Install(Macro_ExecText);
    MacFile_Register();
    MacProject_Register();
    MacGen_Register();
    AviMacro_Register();   // makeavi
    AviMmio_Install();     // its films written through mmio
}

int App_InitInstance(int show)
{
    wire_families();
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
        HWND client = App_MdiClient();
        HACCEL accelerators = App_Accelerators();
        if (!(client && TranslateMDISysAccel(client, &msg)) &&
            !(accelerators && TranslateAcceleratorA(App_Frame(), accelerators, &msg))) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (PROG_IsBusy())
            PROG_Pop(nullptr);   // a busy period ends with the message that ran it
    }
    return static_cast<int>(msg.wParam);
}

void App_InstallMacroSide(void)
{
    MacroBind_InstallWin32();   // macros reach the datasets, boxes and the library
    FILE_InstallWin32();        // files open with the import boxes, also from the first macro
    Numerics_Register();        // the array built-ins
    Fill_InstallWin32();        // the kriging statistics box
    MacWindows_InstallWin32();  // the window, dataset and folder built-ins
}

int App_Main(HINSTANCE instance, const char *command_line, int show)
{
    App_ClearExitHandlers();
    App_ReadEnvironment(instance);
    App_InstallMacroSide();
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
