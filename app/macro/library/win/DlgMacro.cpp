/*
 * Runs two modal dialogs: a macro list that serves either to edit the library or to pick a macro
 * to run, and a plain text editor for one macro. Both keep their state in a struct on the caller's
 * stack, passed through the creation parameter and stored in DWLP_USER for later messages. The
 * button handlers take the macro name from the list box selection, change the library, and refill
 * the list box when names may have changed. In execute mode the dialog just records the chosen
 * name, and the macro runs after the dialog has closed.
 */
#include "macro/library/win/DlgMacro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/base/File.h"
#include "core/base/Replace.h"
#include "core/feedback/MSG.h"
#include "core/base/Str.h"
#include "core/base/StrList.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "core/dialogs/win/DlgPrompt.h"
#include "core/feedback/win/MSG.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/library/win/MacMenu.h"
#include "res/notes_prefs.h"
#include "res/resource.h"

namespace {

// Lives in DlgMacro_RunDialog for the length of the dialog. The execute flag selects the mode, and
// chosen stays empty unless a macro was picked to run.
struct MacroDialog {
    int execute;
    char chosen[256];
};

// Must stay an array: on_new takes the text length from sizeof, which for a pointer would give the
// pointer's size.
const char kNewMacroText[] = "* Enter your macro commands here\r\n";

// The selected name into out (size bytes); false when nothing is selected.
bool selected_name(HWND dlg, char *out, int size)
{
    HWND list = GetDlgItem(dlg, IDC_MAC_LIST);
    LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (i == LB_ERR)
        return false;
    // LB_GETTEXT takes no buffer size, so the length is checked first. LB_GETTEXTLEN leaves out
    // the NUL, hence a length equal to size is refused too: a 256-byte buffer takes names of up to
    // 255 characters.
    LRESULT len = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (len == LB_ERR || len >= size)
        return false;
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(out));
    return true;
}

// Switches the buttons that act on a selected macro. New and Import need no selection and are left
// alone.
void enable_buttons(HWND dlg)
{
    BOOL any = SendDlgItemMessageA(dlg, IDC_MAC_LIST, LB_GETCURSEL, 0, 0) != LB_ERR;
    for (int id : {IDC_MAC_EDIT, IDC_MAC_RENAME, IDC_MAC_DELETE, IDC_MAC_EXPORT})
        EnableWindow(GetDlgItem(dlg, id), any);
}

// Refills the list box and selects the given name, or the first entry when select is null or not
// found. With an empty list LB_SETCURSEL selects nothing and the buttons go grey. They are updated
// by a direct call because a selection set by message sends no LBN_SELCHANGE.
void refresh(HWND dlg, const char *select)
{
    HWND list = GetDlgItem(dlg, IDC_MAC_LIST);
    MAC_FillListBox(list);
    LRESULT i = select ? SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(select))
                       : 0;
    SendMessageA(list, LB_SETCURSEL, i == LB_ERR ? 0 : static_cast<WPARAM>(i), 0);
    enable_buttons(dlg);
}

bool ask_overwrite(HWND dlg, const char *name)
{
    char q[400];
    std::snprintf(q, sizeof q, "The macro '%s' exists, overwrite?", name);
    return MSG_Box(dlg, q, "Overwrite", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Reads the macro, lets the user edit a copy and stores the result under the same name. The set of
// names does not change, so this writes through MacLib_Store and leaves the name list and its
// version alone.
void on_edit(HWND dlg)
{
    char name[256];
    if (!selected_name(dlg, name, sizeof name)) {
        MSG_SystemError(0, MSG_LITERAL, "No selection in list");
        return;
    }
    char path[MACLIB_PATH_MAX];
    char *text = MacLib_ReadText(name, MacLib_Path(path));
    if (!text) {
        MSG_SystemError(0, MSG_LITERAL, "Unable to fetch macro: %s", name);
        return;
    }
    char *edited = DlgMEdit_RunDialog(dlg, name, text);
    // The editor dialog has ended and returned a buffer of its own, so the original text is no
    // longer needed.
    std::free(text);
    if (!edited)
        return;
    // An emptied text is replaced by a comment line. The pointer may then refer to a literal,
    // which is why edited and not store is freed below.
    const char *store = *edited ? edited : "* Empty macro";
    if (MacLib_Store(name, store, static_cast<int>(std::strlen(store)), MacLib_Path(path)) < 0)
        MSG_Warning("Error saving macro", dlg);
    std::free(edited);
}

void on_new(HWND dlg)
{
    char name[102] = "Unnamed";
    // Repeats until the name is unused or the user agrees to overwrite. The last answer becomes
    // the next proposal, and cancelling the prompt leaves without creating anything.
    for (;;) {
        char answer[102];
        if (DlgPrompt_RunDialog(dlg, "Name of new macro?", name, answer, sizeof answer) != 0)
            return;
        std::snprintf(name, sizeof name, "%s", answer);
        if (!MAC_Exists(name) || ask_overwrite(dlg, name))
            break;
    }
    // Sym_MakeValidName works in place and is told no size. The longest name has 101 characters
    // and a NUL, so two bytes of the array remain spare.
    char valid[104];
    std::snprintf(valid, sizeof valid - 1, "%s", name);
    Sym_MakeValidName(valid);
    if (MAC_Store(valid, kNewMacroText, static_cast<int>(sizeof kNewMacroText - 1)) < 0) {
        MSG_Warning("Error saving macro", dlg);
        return;
    }
    // The order matters: refresh selects the new macro, and on_edit opens whatever is selected.
    // Without it the editor would show the macro selected before.
    refresh(dlg, valid);
    on_edit(dlg);
}

void on_rename(HWND dlg)
{
    char name[256];
    if (!selected_name(dlg, name, sizeof name)) {
        MSG_SystemError(0, MSG_LITERAL, "No selection in list");
        return;
    }
    char answer[102];
    if (DlgPrompt_RunDialog(dlg, "New name for macro?", name, answer, sizeof answer) != 0)
        return;
    // The pointer serves just to detect an answer of nothing but spaces and tabs; the new name is
    // made from the whole answer.
    const char *p = answer;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p) {
        MessageBeep(MB_ICONEXCLAMATION);
        MSG_Box(dlg, "Cannot rename macro to blank!", "Rename Macro", MB_OK | MB_ICONWARNING);
        return;
    }
    char valid[104];
    std::snprintf(valid, sizeof valid - 1, "%s", answer);
    Sym_MakeValidName(valid);
    if (MAC_RenameMacro(name, valid) != 0) {
        // Two labels of one name would hide one of the macros.
        char text[400];
        std::snprintf(text, sizeof text, "Cannot rename macro to %s: a macro of that name exists.", valid);
        MSG_Box(dlg, text, "Rename Macro", MB_OK | MB_ICONWARNING);
        return;
    }
    refresh(dlg, valid);
}

void on_delete(HWND dlg)
{
    char name[256];
    if (!selected_name(dlg, name, sizeof name)) {
        MSG_SystemError(0, MSG_LITERAL, "No selection in list");
        return;
    }
    char q[400];
    std::snprintf(q, sizeof q, "Delete macro: \"%s\"?", name);
    if (MSG_Box(dlg, q, "Veltrix", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    MAC_DeleteMacro(name);
    // The deleted name cannot be selected again, so the selection goes to the first entry.
    refresh(dlg, nullptr);
}

// The folder setting for a file dialog (a bare drive gets a backslash).
void start_folder(const char *setting, char *out, size_t size)
{
    const char *dir = Sym_GetString(setting);
    std::snprintf(out, size, "%s", dir ? dir : "");
    size_t n = std::strlen(out);
    // "C:" alone means the current folder of that drive, while "C:\" is its root. The size test
    // keeps room for the backslash and the NUL: with n = 2 the buffer must have at least 4 bytes.
    if (n == 2 && out[1] == ':' && n + 1 < size) {
        out[2] = '\\';
        out[3] = 0;
    }
}

void on_import(HWND dlg)
{
    // The file buffer must start as an empty string, because the dialog reads it as the file name
    // to propose.
    char folder[MAX_PATH], file[MAX_PATH] = "";
    start_folder("file_directory", folder, sizeof folder);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dlg;
    // The filter list has to end in two NULs: one is written out here and the literal's own
    // terminator is the second.
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = "Import Macro";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&ofn))
        return;
    size_t len = 0;
    // From here on the text is owned by this function, so the cancel path in the loop below has to
    // free it as well.
    char *text = FILE_ReadAll(file, &len);
    if (!text) {
        MSG_SystemError(0, IDS_NOMALLOC, 1);
        return;
    }
    char name[257];
    // The proposed macro name is the file name with its extension: "C:\data\plot.txt" gives
    // "plot.txt", which is then made a valid name.
    const char *base = std::strrchr(file, '\\');
    base = base ? base + 1 : file;
    size_t cut = std::strlen(base) < 255 ? std::strlen(base) : 255;   // cut to 255 characters
    std::memcpy(name, base, cut);
    name[cut] = 0;
    Sym_MakeValidName(name);
    // Declining to overwrite leads to a prompt for another name, which is made valid before it is
    // tested again, so the test sees the name that would be stored.
    while (MAC_Exists(name)) {
        if (ask_overwrite(dlg, name))
            break;
        char answer[257];
        if (DlgPrompt_RunDialog(dlg, "Name of new macro?", name, answer, 256) != 0) {
            std::free(text);
            return;
        }
        answer[255] = 0;
        std::memcpy(name, answer, std::strlen(answer) + 1);
        Sym_MakeValidName(name);
    }
    if (MAC_Store(name, text, static_cast<int>(len)) < 0)
        MSG_Warning("Error saving macro", dlg);
    std::free(text);
    refresh(dlg, name);
}

void on_export(HWND dlg)
{
    char name[256];
    if (!selected_name(dlg, name, sizeof name)) {
        MSG_SystemError(0, MSG_LITERAL, "No selection in list");
        return;
    }
    char lib[MACLIB_PATH_MAX];
    int len = 0;
    char *text = MacLib_ReadText(name, MacLib_Path(lib), &len);
    if (!text) {
        MSG_Warning("Unable to fetch macro", dlg);
        return;
    }
    char folder[MAX_PATH], file[MAX_PATH];
    start_folder("file_savedirectory", folder, sizeof folder);
    // The proposed file name: the macro name cut to 8 characters.
    size_t cut = std::strlen(name) < 8 ? std::strlen(name) : 8;
    // "Grayscale_Image" gives "Grayscal.txt". The 5 bytes copied after the name include the NUL
    // that ends the string.
    std::memcpy(file, name, cut);
    std::memcpy(file + cut, ".txt", 5);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dlg;
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = "Export Macro";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (GetSaveFileNameA(&ofn)) {
        // Text-mode line ends: stored macros already hold CR LF; a lone LF
        // becomes CR LF. Written whole before it replaces a file (Replace).
        std::string out;
        for (int i = 0; i < len; ++i) {
            // The test looks at the stored text, not at the output: "a\nb" becomes "a\r\nb", while
            // "a\r\nb" stays as it is. Checking i first avoids reading before the start of the
            // buffer.
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                out += '\r';
            out += text[i];
        }
        char native[4096];
        // When the path cannot be converted, the write is not attempted and the same warning
        // covers both failures.
        if (!FILE_NativePath(file, native, sizeof native) || FILE_ReplaceWrite(native, out.data(), out.size()) != 0)
            MSG_Warning("Unable to open file for macro export", dlg);
    }
    std::free(text);
}

INT_PTR CALLBACK macro_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, and messages such as WM_SETFONT come before
    // that. The state is therefore used just in the cases below.
    MacroDialog *state = reinterpret_cast<MacroDialog *>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<MacroDialog *>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        refresh(dlg, nullptr);
        int show_edit = state->execute ? SW_HIDE : SW_SHOW;
        // Relies on the control numbers from IDC_MAC_NEW to IDC_MAC_CLOSE being consecutive. A
        // control numbered within this range is hidden in execute mode along with the edit
        // buttons.
        for (int id = IDC_MAC_NEW; id <= IDC_MAC_CLOSE; ++id)
            ShowWindow(GetDlgItem(dlg, id), show_edit);
        ShowWindow(GetDlgItem(dlg, IDC_MAC_EXEC), state->execute ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(dlg, IDCANCEL), state->execute ? SW_SHOW : SW_HIDE);
        SetWindowTextA(dlg, state->execute ? "Exec Macro" : "Edit Macros");
        return TRUE;
    }
    case WM_COMMAND: {
        UINT id = LOWORD(wp);
        if (id == IDC_MAC_LIST) {
            if (HIWORD(wp) == LBN_SELCHANGE)
                enable_buttons(dlg);
            if (HIWORD(wp) != LBN_DBLCLK)
                return TRUE;
            // A double click on a name is treated like Enter: it opens the editor in edit mode and
            // runs the macro in execute mode.
            id = IDOK;
        }
        switch (id) {
        case IDOK:
            if (!state->execute) {
                on_edit(dlg);
                return TRUE;
            }
            [[fallthrough]];   // Enter in execute mode runs the selection
        case IDC_MAC_EXEC:
            // Without a selection the dialog stays open. The name is copied into the caller's
            // struct because the list box is gone once the dialog has ended.
            if (selected_name(dlg, state->chosen, sizeof state->chosen))
                EndDialog(dlg, IDOK);
            return TRUE;
        case IDC_MAC_CLOSE:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case IDC_MAC_NEW: on_new(dlg); return TRUE;
        case IDC_MAC_EDIT: on_edit(dlg); return TRUE;
        case IDC_MAC_RENAME: on_rename(dlg); return TRUE;
        case IDC_MAC_DELETE: on_delete(dlg); return TRUE;
        case IDC_MAC_IMPORT: on_import(dlg); return TRUE;
        case IDC_MAC_EXPORT: on_export(dlg); return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

// The name and text are borrowed from the caller for the length of the dialog. The result is a
// malloc'ed string set by OK, and the font is released by DlgMEdit_RunDialog, not by the dialog
// procedure.
struct EditorDialog {
    const char *name;
    const char *text;
    char *result;
    HFONT font;
    bool focused;
};

INT_PTR CALLBACK editor_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    EditorDialog *state = reinterpret_cast<EditorDialog *>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<EditorDialog *>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SetDlgItemTextA(dlg, IDC_MEDIT_NAME, state->name ? state->name : "");
        HWND edit = GetDlgItem(dlg, IDC_MEDIT_TEXT);
        HDC screen = GetDC(nullptr);
        int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
        // A negative height asks for the character height without internal leading. It is 9 points
        // in pixels: -9 * 96 / 72 = -12 at 96 dpi and -15 at 120 dpi.
        state->font = CreateFontA(-9 * dpi / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
        if (state->font)
            SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
        // A multi-line edit control breaks lines at CR LF, so lone LFs must be converted first. If
        // no converted copy is returned, the text is shown as it is.
        char *crlf = STR_ToCrLf(state->text ? state->text : "");
        SetWindowTextA(edit, crlf ? crlf : (state->text ? state->text : ""));
        std::free(crlf);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_MEDIT_TEXT:
            // The first time the text gets the focus the caret goes to its end.
            if (HIWORD(wp) == EN_SETFOCUS && !state->focused) {
                // The flag keeps the caret where the user left it when the focus comes back to the
                // text later.
                state->focused = true;
                int n = GetWindowTextLengthA(GetDlgItem(dlg, IDC_MEDIT_TEXT));
                SendDlgItemMessageA(dlg, IDC_MEDIT_TEXT, EM_SETSEL, n, n);
            }
            return TRUE;
        case IDOK: {
            HWND edit = GetDlgItem(dlg, IDC_MEDIT_TEXT);
            int n = GetWindowTextLengthA(edit);
            // The length leaves out the NUL, hence the extra byte. An empty text still gives a
            // valid one-byte string, which on_edit tells apart from the null of a cancelled
            // dialog.
            char *text = static_cast<char *>(std::malloc(static_cast<size_t>(n) + 1));
            if (!text) {
                MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(n + 1));
                return TRUE;   // the dialog stays open
            }
            GetWindowTextA(edit, text, n + 1);
            state->result = text;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

// Returns when the dialog is closed and, in execute mode, after the chosen macro has run. The
// macro is started here and not in the dialog procedure, so the modal dialog no longer disables
// the owner window while it runs.
void DlgMacro_RunDialog(HWND owner, int execute)
{
    MacroDialog state = {};
    state.execute = execute;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_MACROS), owner, macro_proc,
                                reinterpret_cast<LPARAM>(&state));
    // DialogBoxParamA returns -1 when the dialog could not be created, as opposed to the user
    // closing it.
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Edit Macros");
        return;
    }
    if (r == IDOK && execute && state.chosen[0]) {
        if (Macro_RunNamed(state.chosen) != 0)
            MSG_SystemError(0, IDS_NOMACRO, state.chosen);
    }
}

// Returns the edited text, which the caller must free, or null when the user cancels or the dialog
// cannot be created. An empty string is a valid result.
char *DlgMEdit_RunDialog(HWND owner, const char *name, const char *text)
{
    EditorDialog state = {name, text, nullptr, nullptr, false};
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_MACROEDIT), owner, editor_proc,
                                reinterpret_cast<LPARAM>(&state));
    // The edit control uses the font until its window is destroyed, so it is deleted after the
    // dialog has returned and ahead of the exits below.
    if (state.font)
        DeleteObject(state.font);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Macro Editor");
        return nullptr;
    }
    if (r != IDOK) {
        std::free(state.result);
        return nullptr;
    }
    return state.result;
}
