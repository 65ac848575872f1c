#include "io/import/win/FileOpen.h"

#include "core/feedback/PROG.h"
#include "core/process/win/AppState.h"
#include "core/feedback/win/MSG.h"
#include "core/feedback/win/Splash.h"
#include "io/columns/ColImport.h"
#include "io/import/Import.h"
#include "io/import/win/ColumnDlg.h"
#include "io/import/win/Pending.h"
#include "macro/project/HdfMacro.h"
#include "plot/color/ClrLib.h"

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
    // An image's palette becomes a user colour table named after its dataset.
    host.add_color_table = [](const char *name, const uint8_t *rgb) { return CLR_AddTable(name, rgb, 0); };
    host.grid_columns = IMP_GridColumns;
    IMP_SetHost(&host);
    ColImp_InstallWin32();
}

// "Edited File": Yes, No or Cancel over the active window.
static int ask_edited(const char *text, const char *caption)
{
    HWND owner = GetActiveWindow();
    if (Splash_Window())
        Splash_Destroy();
    return MSG_Box(owner ? owner : App_Frame(), text, caption, MB_YESNOCANCEL | MB_ICONWARNING);
}

// ---- entry points ----------------------------------------------------------

void FILE_InstallWin32(void)
{
    install_import_host();
    HdfFile_SetEditedQuestion(ask_edited);
}

void IMP_SetInstance(HINSTANCE instance)
{
    g_instance = instance;
    FILE_InstallWin32();
}

HINSTANCE IMP_Instance(void) { return g_instance ? g_instance : GetModuleHandleA(nullptr); }

int FILE_Open(const char *path) { return IMP_OpenFile(path, HdfFile_OpenOwn); }
