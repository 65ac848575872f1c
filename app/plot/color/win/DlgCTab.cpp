/*
 * Runs one modal dialog in two modes over the colour-table library and carries its result back to
 * a window. DlgCTab_RunDialog stores the mode in g_dlg, ctab_proc sends each button to its
 * handler, and on_apply leaves the chosen name in g_dlg, which is read after the dialog has
 * closed. Handlers that change the library then call refill, which rebuilds the list from the
 * library and brings the buttons up to date. File choices go through g_chooser, and the last
 * accepted filter stays in g_filter.
 */
#include "plot/color/win/DlgCTab.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/dialogs/win/DlgPrompt.h"
#include "core/feedback/win/MSG.h"
#include "core/process/win/AppState.h"
#include "plot/color/ClrFile.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "plot/color/win/ClrPalette.h"
#include "resource.h"

namespace {

const char kProduct[] = "Veltrix";
enum { FILTER_HDF = 1, FILTER_RAW = 2 };

// The one dialog that runs (it is modal), and the filter remembered until
// the program ends.
struct {
    // Nonzero selects apply mode; it must be set before the dialog starts, because WM_INITDIALOG
    // already reads it.
    int apply;
    // Copied out of the list box by on_apply, since the control is gone once the dialog ends;
    // meaningful when has_choice is 1.
    char chosen[CLR_NAME_MAX];
    int has_choice;
} g_dlg;
int g_filter = FILTER_HDF;

int default_chooser(HWND owner, int save, char *path, int size, int *filter);
CTabFileChooser g_chooser = default_chooser;

// The folder of a setting, else the program directory; a bare drive gets a
// backslash.
void start_folder(const char *setting, char *out, size_t size)
{
    const char *dir = Sym_GetString(setting);
    std::snprintf(out, size, "%s", dir && *dir ? dir : App_ProgramDir());
    size_t n = std::strlen(out);
    // Windows reads "C:" as the current folder of that drive, so it becomes "C:\" to mean the
    // root; the size test leaves room for the backslash and the terminator.
    if (n == 2 && out[1] == ':' && n + 1 < size) {
        out[2] = '\\';
        out[3] = 0;
    }
}

int default_chooser(HWND owner, int save, char *path, int size, int *filter)
{
    char folder[MAX_PATH];
    start_folder(save ? "file_savedirectory" : "file_directory", folder, sizeof folder);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // The order of the pairs must match FILTER_HDF = 1 and FILTER_RAW = 2, because nFilterIndex
    // counts from 1. The literal's own terminator supplies the second null that ends the list.
    ofn.lpstrFilter = "HDF Files (*.hdf)\0*.hdf\0Raw Binary Files (*.bin)\0*.bin\0";
    ofn.nFilterIndex = static_cast<DWORD>(*filter);
    // Used both ways: the text in path on entry is the proposed file name, so callers must pass a
    // terminated string.
    ofn.lpstrFile = path;
    ofn.nMaxFile = static_cast<DWORD>(size);
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = save ? "Export ColorTable" : "Import ColorTable";
    // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
    BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!ok)
        return 0;
    *filter = ofn.nFilterIndex == FILTER_RAW ? FILTER_RAW : FILTER_HDF;
    return 1;
}

HWND list_of(HWND dlg) { return GetDlgItem(dlg, IDC_CTAB_LIST); }

// The selected name into out; false when nothing is selected.
bool selected_name(HWND dlg, char *out)
{
    HWND list = list_of(dlg);
    LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // LB_GETTEXT takes no buffer size, so the length is checked first; out must hold CLR_NAME_MAX
    // bytes, terminator included.
    if (i == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, i, 0) >= CLR_NAME_MAX)
        return false;
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(out));
    return true;
}

void select_name(HWND dlg, const char *name)
{
    HWND list = list_of(dlg);
    // Starting at -1 searches the whole list. The hit is the fallback if the loop finds no exact
    // match: with "rainbow" at 2 and "Rainbow" at 5, asking for "Rainbow" may give 2 here, and the
    // loop corrects it to 5.
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    // LB_FINDSTRINGEXACT ignores case: step on to the exact name.
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k) {
        char text[CLR_NAME_MAX] = "";
        if (SendMessageA(list, LB_GETTEXTLEN, k, 0) < CLR_NAME_MAX) {
            SendMessageA(list, LB_GETTEXT, k, reinterpret_cast<LPARAM>(text));
            if (std::strcmp(text, name) == 0) {
                i = k;
                break;
            }
        }
    }
    // An index of -1 clears the selection when the name was not found.
    SendMessageA(list, LB_SETCURSEL, i == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(i), 0);
}

void enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE); }

void update_buttons(HWND dlg)
{
    char name[CLR_NAME_MAX];
    bool any = selected_name(dlg, name);
    int flags = 0;
    // flags is tested only after a lookup that returned 0, so a name the library does not find
    // does not count as built in.
    bool builtin = any && CLR_TableFlags(name, &flags) == 0 && (flags & CLR_FLAG_BUILTIN);
    enable(dlg, IDC_CTAB_APPLY, any);
    enable(dlg, IDC_CTAB_DUP, any);
    enable(dlg, IDC_CTAB_EXPORT, any);
    enable(dlg, IDC_CTAB_EDIT, !builtin);
    enable(dlg, IDC_CTAB_RENAME, !builtin);
    enable(dlg, IDC_CTAB_DELETE, !builtin);
}

void refill(HWND dlg, const char *select)
{
    HWND list = list_of(dlg);
    // Emptying the list also loses the selection, which is why callers pass the name to select
    // again.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    CLR_FillTableList(list, g_dlg.apply);
    if (select)
        select_name(dlg, select);
    else if (g_dlg.apply)
        SendMessageA(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons must be updated by hand.
    update_buttons(dlg);
}

void on_init(HWND dlg)
{
    static const int apply_ids[] = {IDC_CTAB_APPLY, IDCANCEL, IDC_CTAB_IMPORT, IDC_CTAB_EXPORT};
    static const int manage_ids[] = {IDC_CTAB_DUP, IDC_CTAB_EDIT, IDC_CTAB_RENAME, IDC_CTAB_DELETE, IDC_CTAB_CLOSE,
                                     IDC_CTAB_IMPORT, IDC_CTAB_EXPORT};
    // Both modes share one dialog template: every button is hidden first, then those of the
    // current mode are shown. A new button needs an entry here and in the list of its mode.
    for (int id : {IDC_CTAB_APPLY, IDCANCEL, IDC_CTAB_DUP, IDC_CTAB_EDIT, IDC_CTAB_RENAME, IDC_CTAB_DELETE,
                   IDC_CTAB_CLOSE, IDC_CTAB_IMPORT, IDC_CTAB_EXPORT})
        ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
    if (g_dlg.apply)
        for (int id : apply_ids)
            ShowWindow(GetDlgItem(dlg, id), SW_SHOW);
    else
        for (int id : manage_ids)
            ShowWindow(GetDlgItem(dlg, id), SW_SHOW);
    refill(dlg, nullptr);
}

void on_apply(HWND dlg)
{
    char name[CLR_NAME_MAX];
    // IDOK and a double click also lead here, so the selection is checked rather than relying on
    // the Apply button being disabled.
    if (!selected_name(dlg, name)) {
        MSG_SystemError(0, MSG_LITERAL, "No selection in list");
        return;
    }
    std::snprintf(g_dlg.chosen, sizeof g_dlg.chosen, "%s", name);
    g_dlg.has_choice = 1;
    EndDialog(dlg, IDOK);
}

void on_import(HWND dlg)
{
    char path[MAX_PATH] = "";
    // The chooser works on a copy, so a cancelled choice leaves the remembered filter alone.
    int filter = g_filter;
    if (!g_chooser(dlg, 0, path, sizeof path, &filter))
        return;
    g_filter = filter;
    if (CLR_LoadFile(path) != 0)
        MSG_Box(dlg, "An error occurred importing the color table", kProduct, MB_OK | MB_ICONWARNING);
    refill(dlg, nullptr);
}

void on_export(HWND dlg)
{
    char name[CLR_NAME_MAX];
    if (!selected_name(dlg, name))
        return;
    // The proposed file: the name made an identifier, cut to 8 characters.
    char path[MAX_PATH];
    char ident[CLR_NAME_MAX];
    std::snprintf(ident, sizeof ident, "%s", name);
    Sym_MakeValidName(ident);
    // For a name shorter than 8 this writes behind its terminator and changes nothing. If
    // Sym_MakeValidName leaves "Temperature" as it is, the HDF proposal is "Temperat.hdf".
    ident[8] = 0;
    std::snprintf(path, sizeof path, "%s%s", ident, g_filter == FILTER_HDF ? ".hdf" : ".bin");
    int filter = g_filter;
    if (!g_chooser(dlg, 1, path, sizeof path, &filter))
        return;
    g_filter = filter;
    // The filter decides the format, not the extension typed by the user.
    int r = filter == FILTER_HDF ? CLR_WriteHdfPalette(name, path) : CLR_WriteRaw(name, path);
    if (r != 0)
        MSG_Box(dlg, "An error occurred exporting the color table", kProduct, MB_OK | MB_ICONWARNING);
}

void on_dup(HWND dlg)
{
    char name[CLR_NAME_MAX], answer[CLR_NAME_MAX];
    if (!selected_name(dlg, name))
        return;
    if (DlgPrompt_RunDialog(dlg, "Name of new colortable?", "Unnamed", answer, sizeof answer) != 0)
        return;
    // The list is rebuilt only when the copy was made, with the new table selected; otherwise list
    // and selection stay as they were.
    if (CLR_DuplicateTable(name, answer) == 0)
        refill(dlg, answer);
}

void on_rename(HWND dlg)
{
    char name[CLR_NAME_MAX], answer[CLR_NAME_MAX];
    if (!selected_name(dlg, name))
        return;
    if (DlgPrompt_RunDialog(dlg, "New name for colortable?", name, answer, sizeof answer) != 0)
        return;
    CLR_RenameTable(name, answer);
    refill(dlg, answer);
}

void on_delete(HWND dlg)
{
    char name[CLR_NAME_MAX];
    if (!selected_name(dlg, name))
        return;
    // The fixed text takes 22 characters, so the 32 extra bytes hold it around the longest name.
    char question[CLR_NAME_MAX + 32];
    std::snprintf(question, sizeof question, "Delete colortable: \"%s\"?", name);
    if (MSG_Box(dlg, question, kProduct, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CLR_DeleteTable(name);
        refill(dlg, nullptr);
    }
}

INT_PTR CALLBACK ctab_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        on_init(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_CTAB_LIST:
            // A double click applies only in apply mode; when managing tables it does nothing
            // beyond the selection.
            if (HIWORD(wp) == LBN_SELCHANGE)
                update_buttons(dlg);
            else if (HIWORD(wp) == LBN_DBLCLK && g_dlg.apply)
                on_apply(dlg);
            return TRUE;
        case IDOK:
        case IDC_CTAB_APPLY:
            on_apply(dlg);
            return TRUE;
        case IDCANCEL:
        case IDC_CTAB_CLOSE:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case IDC_CTAB_IMPORT: on_import(dlg); return TRUE;
        case IDC_CTAB_EXPORT: on_export(dlg); return TRUE;
        case IDC_CTAB_DUP: on_dup(dlg); return TRUE;
        case IDC_CTAB_RENAME: on_rename(dlg); return TRUE;
        case IDC_CTAB_DELETE: on_delete(dlg); return TRUE;
        case IDC_CTAB_EDIT: return TRUE;   // no table editor: the button does nothing
        }
        break;
    }
    return FALSE;
}

} // namespace

void DlgCTab_SetFileChooser(CTabFileChooser chooser) { g_chooser = chooser ? chooser : default_chooser; }

void CLR_FillTableList(HWND list, int user_only)
{
    for (const ColorTable *t = CLR_LibraryHead(); t; t = t->next) {
        if (user_only && (t->flags & CLR_FLAG_BUILTIN))
            continue;
        // The returned index is used for the item data instead of a counter, because a sorted list
        // box may insert the name anywhere.
        LRESULT i = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t->name));
        if (i != LB_ERR && i != LB_ERRSPACE)
            SendMessageA(list, LB_SETITEMDATA, i, static_cast<LPARAM>(t->flags));
    }
}

void DlgCTab_RunDialog(HWND owner, Plan *plan, int apply)
{
    // Clears the choice of an earlier run, which would otherwise still be there.
    g_dlg = {};
    g_dlg.apply = apply;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_CTAB), owner, ctab_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Custom Color Tables");
        return;
    }
    // The test of apply matters although there is a choice: IDOK reaches on_apply in the managing
    // mode too, and must not change the window's table there.
    if (r != IDOK || !g_dlg.has_choice || !apply || !plan)
        return;
    CLR_SetTable(plan, g_dlg.chosen);
    CLR_ApplyPalette(plan);
    // Above 8 bits the pixels hold finished colours and must be computed again; recompute is set
    // before the window is invalidated so that the repaint finds it.
    if (DisplayDepth > 8) {
        plan->recompute = 1;
        if (plan->window)
            InvalidateRect(plan->window, nullptr, FALSE);
    }
    // Takes the name from the window after CLR_SetTable, so the setting records the table the
    // window now holds.
    Sym_SetString("color_table", plan->colors.name);
}
