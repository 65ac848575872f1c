/*
 * Asks the user for one line of text, or answers with the default when no dialog can be used. The
 * request is kept in the static g_prompt, where prompt_proc finds the strings and writes the
 * answer straight into the caller's buffer. The pointers are borrowed, so they must stay valid
 * until DlgPrompt_RunDialog returns.
 */
#include "core/dialogs/win/DlgPrompt.h"

#include "core/feedback/MSG.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

// The one prompt that runs (the dialog is modal).
static struct {
    const char *prompt;
    const char *default_text;
    char *out;
    int size;
} g_prompt;

// Cuts the text to fit and terminates it; a null text gives an empty answer, and a null or
// zero-sized buffer is left alone.
static void copy_out(const char *text)
{
    if (g_prompt.out && g_prompt.size > 0)
        std::snprintf(g_prompt.out, static_cast<size_t>(g_prompt.size), "%s", text ? text : "");
}

static INT_PTR CALLBACK prompt_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dlg, IDC_PROMPT_TEXT, g_prompt.prompt ? g_prompt.prompt : "");
        // A size of 10 allows 9 typed characters. The floor of 1 matters because a limit of 0
        // means the control's maximum, not no input.
        SendDlgItemMessageA(dlg, IDC_PROMPT_EDIT, EM_LIMITTEXT, g_prompt.size > 1 ? g_prompt.size - 1 : 1, 0);
        SetDlgItemTextA(dlg, IDC_PROMPT_EDIT, g_prompt.default_text ? g_prompt.default_text : "");
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            if (g_prompt.out && g_prompt.size > 0)
                GetDlgItemTextA(dlg, IDC_PROMPT_EDIT, g_prompt.out, g_prompt.size);
            EndDialog(dlg, 0);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 1);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

int DlgPrompt_RunDialog(HWND owner, const char *prompt, const char *default_text, char *out, int size)
{
    g_prompt = {prompt, default_text, out, size};
    if (!Sym_GetBool("user_interactive")) {
        copy_out(default_text);
        return 0;
    }
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_PROMPT), owner, prompt_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Prompt Dialog");
        copy_out(default_text);
        return 0;
    }
    return r == 0 ? 0 : 1;
}
