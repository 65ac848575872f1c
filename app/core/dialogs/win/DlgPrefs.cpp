/*
 * Runs two modal dialogs that edit preferences, and the file chooser and product check used by the
 * import. The settings dialog works on live preferences: its buttons change them at once and the
 * text box is rebuilt from them, so Cancel has to run the text saved at the start to go back. The
 * display dialog instead edits a private copy, which its caller stores in the symbols after OK. In
 * both, the state struct lives on the caller's stack and reaches the dialog procedure through
 * DWLP_USER.
 */
#include "core/dialogs/win/DlgPrefs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/File.h"
#include "core/base/Fmt.h"
#include "core/feedback/MSG.h"
#include "core/base/NameList.h"
#include "core/prefs/Prefs.h"
#include "core/base/Str.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "core/feedback/win/MSG.h"
#include "core/controls/win/Wex.h"
#include "core/controls/win/Dlg.h"
#include "macro/library/MacLib.h"
#include "macro/lang/Macro.h"
#include "macro/text/MacroText.h"
#include "res/notes_prefs.h"
#include "res/resource.h"

namespace {

// Shared between DlgPrefs_RunDialog, which starts it zeroed and frees the font and text
// afterwards, and prefs_proc, which fills it.
struct PrefsDialog {
    char *original;   // the preferences text shown at the start
    HFONT font;
    // Follows the check box while the dialog is open; the saving itself happens in
    // DlgPrefs_RunDialog after OK.
    int save;
};

// Builds the preferences text and shows it with CR LF line ends.
void show_prefs_text(HWND dlg)
{
    // The preferences are written as macro text into a buffer that MacroText_Get reads, so this
    // must come first. On failure the edit box keeps what it showed before.
    if (Prefs_WriteMacro() != 0)
        return;
    const char *text = MacroText_Get(nullptr);
    char *crlf = STR_ToCrLf(text ? text : "");
    // If the CR LF copy could not be made, the plain text is shown instead. Freeing a null crlf
    // below is harmless.
    SetDlgItemTextA(dlg, IDC_PREFS_TEXT, crlf ? crlf : (text ? text : ""));
    std::free(crlf);
    MacroText_Free();
}

// Returns the control's whole text in a malloc'd block that the caller must free, or null after an
// error box. The length excludes the terminator, so 10 characters need 11 bytes, and
// GetWindowTextA is given the same n + 1.
char *dialog_text(HWND dlg, int id)
{
    HWND edit = GetDlgItem(dlg, id);
    int n = GetWindowTextLengthA(edit);
    char *text = static_cast<char *>(std::malloc(static_cast<size_t>(n) + 1));
    if (!text) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(n + 1));
        return nullptr;
    }
    GetWindowTextA(edit, text, n + 1);
    return text;
}

// Imports in a fixed order: choose a file, check its product, run it, then offer its macros. A
// cancelled choice or a refused file leaves the preferences alone. Preferences already imported
// stay in force if the user declines the macros or their import fails.
void on_import(HWND dlg)
{
    char path[MAX_PATH];
    if (!Prefs_ChooseImportFile(dlg, path) || !DlgPrefs_CheckProduct(path, "Veltrix"))
        return;
    Prefs_RunFile(path);
    // Set after the file has run, so a version id assigned by the imported file does not remain.
    Sym_SetString("priv_versionid", PREFS_VERSION_ID);
    if (MSG_Box(dlg,
                "You can also import custom macros from your\nprevious version of Veltrix. Click OK below\n"
                "if you want to import old macros, or click Cancel\nif you don't.",
                "Import Old Macros", MB_OKCANCEL) == IDOK) {
        if (!MacLib_ImportFrom(path))
            MSG_Box(dlg, "Error in importing old macros. No macros\nare imported.", "Import Old Macros",
                    MB_OK | MB_ICONSTOP);
    }
    // The imported file has changed the live preferences, so the box must be rebuilt; otherwise OK
    // would run the old text over them.
    show_prefs_text(dlg);
}

INT_PTR CALLBACK prefs_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, since Windows sends some messages before
    // that one.
    PrefsDialog *state = reinterpret_cast<PrefsDialog *>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<PrefsDialog *>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        HWND edit = GetDlgItem(dlg, IDC_PREFS_TEXT);
        HDC dc = GetDC(edit);
        int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(edit, dc);
        // A negative height asks for character height in pixels: 9 points at 96 dpi gives -9 * 96
        // / 72 = -12, and at 120 dpi -15.
        state->font = CreateFontA(-9 * dpi / 72, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
        if (state->font)
            SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
        CheckDlgButton(dlg, IDC_PREFS_SAVE, BST_UNCHECKED);
        // The undo text is copied before any button can change a preference. MacroText_Free
        // releases the shared buffer, which show_prefs_text then fills again.
        if (Prefs_WriteMacro() == 0) {
            state->original = MacroText_Copy(nullptr);
            MacroText_Free();
        }
        show_prefs_text(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_PREFS_FACTORY:
            // Takes effect at once, not at OK; the edit box is then refreshed, which discards
            // anything typed in it.
            Prefs_SetDefaults();
            show_prefs_text(dlg);
            return TRUE;
        case IDC_PREFS_LASTSAVED:
            Prefs_Load();
            show_prefs_text(dlg);
            return TRUE;
        case IDC_PREFS_IMPORT:
            on_import(dlg);
            return TRUE;
        case IDC_PREFS_SAVE:
            state->save = IsDlgButtonChecked(dlg, IDC_PREFS_SAVE) == BST_CHECKED;
            return TRUE;
        case IDOK: {
            char *text = dialog_text(dlg, IDC_PREFS_TEXT);
            if (text) {
                Macro_ExecText(text);   // a failing line has shown its box
                std::free(text);
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            // Undoes Factory Defaults, Last Saved and Import.
            if (state->original)
                Macro_ExecText(state->original);
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// Working copy for disp_proc. The symbols are not touched until the dialog has returned IDOK.
struct DispDialog {
    int width, height;
    // Room for 49 characters and the terminator; longer formats are cut.
    char data_format[50], scale_format[50];
};

// Fills a combo box with the known formats and selects the current one. A format that is not in
// the list is put into the edit part as plain text, so it is still what OK reads back.
void fill_formats(HWND dlg, int id, const char *current)
{
    HWND combo = GetDlgItem(dlg, id);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int index = 0, chosen = -1;
    for (const NameList *n = FMT_KnownFormats(); n; n = n->next, ++index) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n->name));
        // The index counts list nodes, so it matches the combo box row only while the box keeps
        // insertion order (no sorting style).
        if (current && !std::strcmp(n->name, current))
            chosen = index;
    }
    if (chosen >= 0)
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    else
        SetWindowTextA(combo, current ? current : "");
}

INT_PTR CALLBACK disp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    DispDialog *state = reinterpret_cast<DispDialog *>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        state = reinterpret_cast<DispDialog *>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // Both formats are remembered before either box is filled, because both boxes are built
        // from the same list.
        FMT_Remember(state->data_format);
        FMT_Remember(state->scale_format);
        fill_formats(dlg, IDC_DISP_DATAFMT, state->data_format);
        fill_formats(dlg, IDC_DISP_SCALEFMT, state->scale_format);
        // The width may run from 50 pixels to the width of the primary screen, and the height
        // likewise below.
        DLG_SetIntField(dlg, IDC_DISP_WIDTH, state->width, 50, GetSystemMetrics(SM_CXSCREEN), "%d");
        DLG_SetIntField(dlg, IDC_DISP_HEIGHT, state->height, 50, GetSystemMetrics(SM_CYSCREEN), "%d");
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            GetDlgItemTextA(dlg, IDC_DISP_DATAFMT, state->data_format, sizeof state->data_format);
            GetDlgItemTextA(dlg, IDC_DISP_SCALEFMT, state->scale_format, sizeof state->scale_format);
            int status = 0;
            int32_t w = state->width, h = state->height;
            // The height is not read when the width is refused. Neither is stored until both pass,
            // and the dialog stays open for a correction.
            if (CC_IntGetValue(GetDlgItem(dlg, IDC_DISP_WIDTH), &status, &w) < 0 ||
                CC_IntGetValue(GetDlgItem(dlg, IDC_DISP_HEIGHT), &status, &h) < 0)
                return TRUE;   // the field has said what is wrong
            state->width = w;
            state->height = h;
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

void DlgPrefs_RunDialog(HWND owner)
{
    PrefsDialog state = {};
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_PREFS), owner, prefs_proc,
                                reinterpret_cast<LPARAM>(&state));
    // WM_SETFONT does not hand over ownership, so the font is deleted here, once the edit control
    // that used it is gone.
    if (state.font)
        DeleteObject(state.font);
    std::free(state.original);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Preferences Settings");
        return;
    }
    // By now prefs_proc has run the edited text, so the saved preferences include the user's
    // changes.
    if (r == IDOK && state.save)
        Prefs_Save();
}

void DlgDisp_RunDialog(HWND owner)
{
    DispDialog state = {};
    state.width = Sym_GetInt("pref_windowh");
    state.height = Sym_GetInt("pref_windowv");
    const char *data = Sym_GetString("pref_textformatdata");
    const char *scale = Sym_GetString("pref_textformatscales");
    // The strings are copied into the state's own buffers, with a missing symbol becoming an empty
    // format.
    std::snprintf(state.data_format, sizeof state.data_format, "%s", data ? data : "");
    std::snprintf(state.scale_format, sizeof state.scale_format, "%s", scale ? scale : "");
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_DISPPREFS), owner, disp_proc,
                                reinterpret_cast<LPARAM>(&state));
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Display Preferences");
        return;
    }
    if (r != IDOK)
        return;
    Sym_SetInt("pref_windowh", state.width);
    Sym_SetInt("pref_windowv", state.height);
    Sym_SetString("pref_textformatdata", state.data_format);
    Sym_SetString("pref_textformatscales", state.scale_format);
}

int Prefs_ChooseImportFile(HWND owner, char *out)
{
    // An empty string makes the chooser open with no file name filled in.
    out[0] = 0;
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // The filter is pairs of label and pattern, each ended by a zero. The literal's own terminator
    // supplies the second zero that closes the list.
    ofn.lpstrFilter = "Skelvar Prefs File (prefs.qzl)\0prefs.qzl\0Orvane Prefs File (prefs.qvn)\0prefs.qvn\0";
    ofn.lpstrFile = out;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = "Import Preferences";
    ofn.Flags = OFN_READONLY | OFN_FILEMUSTEXIST;
    return GetOpenFileNameA(&ofn) ? 1 : 0;
}

int DlgPrefs_CheckProduct(const char *path, const char *product)
{
    char upper[MAX_PATH + 1];
    std::snprintf(upper, sizeof upper, "%s", path ? path : "");
    for (char *p = upper; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // A matching path is accepted without opening the file or looking at product:
    // "c:\veltrix\prefs.qzl" becomes "C:\VELTRIX\PREFS.QZL", which contains "VELT".
    if (std::strstr(upper, "VPL") || std::strstr(upper, "VELT"))
        return 1;
    char native[4096];
    FILE *f = FILE_NativePath(path, native, sizeof native) ? std::fopen(native, "rb") : nullptr;
    if (!f) {
        char text[MAX_PATH + 32];
        std::snprintf(text, sizeof text, "Cannot open file %s.", upper);
        MSG_Box(App_Frame(), text, "Information", MB_OK | MB_ICONSTOP);
        return 0;
    }
    char line[130];
    bool found = false;
    // fgets takes at most 128 characters a time, so a 300-character line uses up three of the four
    // reads. The comparison is case-sensitive, unlike the path test.
    for (int i = 0; i < 4 && !found && std::fgets(line, sizeof line - 1, f); ++i)
        found = std::strstr(line, product) != nullptr;
    std::fclose(f);
    if (!found)
        MSG_Box(App_Frame(), "This file is for another product.", "Information", MB_OK | MB_ICONSTOP);
    return found ? 1 : 0;
}
