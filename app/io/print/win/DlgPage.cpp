// The Page Setup dialog (1072): the print settings of the run.
#include "io/print/win/Print.h"

#include <cmath>

#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/process/win/AppState.h"
#include "core/symbols/Sym.h"
#include "print.h"
#include "resource.h"

namespace {

enum { SETTING_TEXT_MAX = 64 };   // 63 characters and the terminator

// A field of the dialog and the setting it edits.
struct Field {
    int id;
    const char *name;
};
// This table and TEXTS drive both the filling and the storing of the dialog, so a row added here
// is handled in both directions.
const Field MARGINS[] = {
    {IDC_PAGE_LEFT, "print_marginleft"},
    {IDC_PAGE_RIGHT, "print_marginright"},
    {IDC_PAGE_TOP, "print_margintop"},
    {IDC_PAGE_BOTTOM, "print_marginbottom"},
};
const Field TEXTS[] = {
    {IDC_PAGE_HEADERLEFT, "print_pageheaderleft"},
    {IDC_PAGE_HEADERRIGHT, "print_pageheaderright"},
    {IDC_PAGE_FOOTERLEFT, "print_pagefooterleft"},
    {IDC_PAGE_FOOTERRIGHT, "print_pagefooterright"},
};

void DlgPage_OnInit(HWND dlg)
{
    for (const auto &m : MARGINS) {
        HWND field = GetDlgItem(dlg, m.id);
        // The range has no upper end; margins too large for the page are dealt with in
        // PRINT_PlanTiles, which then takes the whole page.
        CC_FltSetRange(field, 0.0f, HUGE_VALF);
        CC_FltSetFormat(field, "%4.2f");
        CC_FltSetValue(field, Sym_GetFloat(m.name), 0);
    }
    for (const auto &t : TEXTS) {
        const char *text = Sym_GetString(t.name);
        // The limit leaves out the terminator, so 63 matches the 64 byte buffer in store. It
        // restrains typing but not the text set below, so a longer setting is shown whole and cut
        // to 63 characters when stored.
        SendDlgItemMessageA(dlg, t.id, EM_LIMITTEXT, SETTING_TEXT_MAX - 1, 0);
        SetDlgItemTextA(dlg, t.id, text ? text : "");
    }
    CheckDlgButton(dlg, IDC_PAGE_CROPMARKS, Sym_GetBool("print_cropmarks") ? BST_CHECKED : BST_UNCHECKED);
}

void store(HWND dlg)
{
    for (const auto &m : MARGINS) {
        int status = 0;
        // Starting from the stored setting means that a control which leaves v alone causes the
        // old margin to be written back.
        float v = Sym_GetFloat(m.name);
        CC_FltGetValue(GetDlgItem(dlg, m.id), &status, &v);
        Sym_SetFloat(m.name, v);   // stored as "%g" text
    }
    for (const auto &t : TEXTS) {
        char text[SETTING_TEXT_MAX] = "";
        GetDlgItemTextA(dlg, t.id, text, sizeof text);
        Sym_SetString(t.name, text);
    }
    Sym_SetBool("print_cropmarks", IsDlgButtonChecked(dlg, IDC_PAGE_CROPMARKS) == BST_CHECKED);
}

void DlgPage_OnCommand(HWND dlg, int id)
{
    // Settings are written on OK alone; Cancel closes the dialog with the old values untouched.
    // Other ids, such as those of edit field notifications, fall through without effect.
    if (id == IDOK) {
        store(dlg);
        EndDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
    }
}

INT_PTR CALLBACK DlgPage_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    // Returning TRUE lets Windows put the focus on the first control.
    case WM_INITDIALOG: DlgPage_OnInit(dlg); return TRUE;
    case WM_COMMAND: DlgPage_OnCommand(dlg, LOWORD(wp)); return TRUE;
    }
    return FALSE;
}

}  // namespace

void DlgPage_RunDialog(HWND owner)
{
    // DialogBoxParamA gives -1 when the dialog cannot be created; IDOK and IDCANCEL are both
    // normal ends and need no handling here.
    if (DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_PAGESETUP), owner, DlgPage_Proc, 0) == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Page Setup");
}
