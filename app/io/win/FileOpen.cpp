#include "io/win/FileOpen.h"

#include "core/PROG.h"
#include "core/Plan.h"
#include "core/win/App.h"
#include "core/win/MSG.h"
#include "core/win/Splash.h"
#include "io/Import.h"
#include "io/win/MacFile.h"
#include "io/win/Pending.h"
#include "macro/HdfMacro.h"

static HINSTANCE g_instance;

// ---- the import host -------------------------------------------------------

// Import boxes close the splash first, as every error and warning box of
// the program does; an import box without an owner belongs to the frame.
static int import_box(HWND owner, const char *text, const char *caption, unsigned style)
{
    if (Splash_Window())
        Splash_Destroy();
    return MSG_Box(owner ? owner : App_Frame(), text, caption, style | MB_OK);
}

static HWND frame_window(void) { return App_Frame(); }

// The dialog of the chosen type (Binary Matrix, Binary Columns, Text
// Matrix, Text Columns); the engine asks only for those four.
static int ask_type(ImportJob *job, ImportRequest *request)
{
    switch (request->file_type) {
    case IMP_TYPE_BIN_MATRIX: return IMP_AskBinaryMatrix(job, request);
    case IMP_TYPE_BIN_COLUMNS: return IMP_AskBinaryColumns(job, request);
    case IMP_TYPE_TEXT_MATRIX: return IMP_AskTextMatrix(job, request);
    case IMP_TYPE_TEXT_COLUMNS: return IMP_AskTextColumns(job, request);
    default: return 0;
    }
}

static int ask_records(ImportJob *job, ImportRequest *request)
{
    const char *title = request->file_type == IMP_TYPE_MATLAB ? "Records in MATLAB file" : "HDF groups in file";
    return IMP_AskRecords(job, request, job->records, request->records_found, title);
}

static void install_import_host(void)
{
    ImportHost host = {};
    host.box = import_box;
    host.busy = PROG_BeginWorking;
    host.frame = frame_window;
    host.ask_format = IMP_AskFormat;
    host.ask_type = ask_type;
    host.ask_records = ask_records;
    host.ask_slices = IMP_AskSlices;
    // The column import and the colour-table library plug in here once
    // they exist; until then a column file fails with "Unable to import
    // file" and a palette adds no table.
    IMP_SetHost(&host);
}

// "Edited File": Yes, No or Cancel over the active window.
static int ask_edited(const char *text, const char *caption)
{
    HWND owner = GetActiveWindow();
    if (Splash_Window())
        Splash_Destroy();
    return MSG_Box(owner ? owner : App_Frame(), text, caption, MB_YESNOCANCEL | MB_ICONWARNING);
}

// ---- datasets before the spreadsheet window exists -------------------------
//
// Every dataset needs its spreadsheet window: the window list is how the
// program finds datasets. While the program has no spreadsheet module (its
// class is not registered when the start-up chain has run), the text kind
// gets a record without a window here, so that imports still make their
// datasets for macros and later windows. Such a dataset cannot be shown or
// saved, so the save question at closing answers No for it. The spreadsheet
// module replaces all of this by registering its kind and class (in the
// start-up chain, after the program entry installed this stand-in).

static int windowless_text(Plan *) { return 1; }

static int (*g_real_query_save)(Plan *, int);

static int query_save_windowless(Plan *plan, int allow_no_to_all)
{
    if (plan && !plan->window)
        return PLAN_ANSWER_NO;
    return g_real_query_save ? g_real_query_save(plan, allow_no_to_all) : PLAN_ANSWER_CANCEL;
}

static void install_pending_text_kind(HINSTANCE instance)
{
    WNDCLASSA wc;
    if (GetClassInfoA(instance, "Veltrix_Text", &wc))
        return;
    PlanKindOps ops = {};
    ops.create_window = windowless_text;
    Plan_RegisterKind(PK_TEXT, &ops);
    PlanHost host = *Plan_Host();
    if (host.query_save != query_save_windowless) {
        g_real_query_save = host.query_save;
        host.query_save = query_save_windowless;
        Plan_SetHost(&host);
    }
}

// ---- entry points ----------------------------------------------------------

void FILE_InstallWin32(void)
{
    install_import_host();
    HdfFile_SetEditedQuestion(ask_edited);
    MacFile_Register();
    install_pending_text_kind(IMP_Instance());
}

void IMP_SetInstance(HINSTANCE instance)
{
    g_instance = instance;
    FILE_InstallWin32();
}

HINSTANCE IMP_Instance(void) { return g_instance ? g_instance : GetModuleHandleA(nullptr); }

int FILE_Open(const char *path) { return IMP_OpenFile(path, HdfFile_OpenOwn); }
