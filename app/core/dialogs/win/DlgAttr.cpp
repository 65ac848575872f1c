/*
 * Edits the names and number formats of a plan's dataset through a modal dialog. The dialog code
 * only reads the dataset: init fills the controls from it, and accept collects their texts in
 * g_attr, which outlives the dialog window. DlgAttr_RunDialog then converts and stores the result,
 * but only after OK, so Cancel leaves the dataset's names and formats as they were. It finishes by
 * telling the windows and refreshing the toolbar.
 */
#include "core/dialogs/win/DlgAttr.h"

#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/base/NameList.h"
#include "core/model/win/Plan.h"
#include "core/feedback/MSG.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "core/feedback/win/MSG.h"
#include "core/bars/win/TBar.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

// Working copies while the dialog runs.
static struct {
    // Must be set before the dialog starts, because init reads the dataset through it during
    // WM_INITDIALOG.
    Plan *plan;
    char name[256], xname[256], yname[256];
    char data_spec[51], scale_spec[51];
} g_attr;

// Returns a pointer into path, not a copy: "C:\data\run.dat" gives "run.dat", and a path without a
// backslash comes back whole.
static const char *file_part(const char *path)
{
    const char *slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// Fills a format combo with the known formats, head first, selecting spec
// (added at the head of the list when it was not known).
static void fill_formats(HWND combo, const char *spec)
{
    if (NameList_IndexOf(spec, FMT_KnownFormats()) < 0)
        FMT_Remember(spec);
    // Looked up again because FMT_Remember may have changed the list. The position doubles as the
    // combo index, which holds only while the combo keeps the order in which strings are added (no
    // CBS_SORT).
    int pos = NameList_IndexOf(spec, FMT_KnownFormats());
    for (const NameList *n = FMT_KnownFormats(); n; n = n->next)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n->name));
    SendMessageA(combo, CB_SETCURSEL, pos < 0 ? 0 : pos, 0);
}

static void init(HWND dlg)
{
    Dataset *d = g_attr.plan->dataset;
    std::snprintf(g_attr.name, sizeof g_attr.name, "%s", d->name);
    std::snprintf(g_attr.xname, sizeof g_attr.xname, "%s", d->xname);
    std::snprintf(g_attr.yname, sizeof g_attr.yname, "%s", d->yname);
    // 255 characters plus the terminating null fill the 256-byte buffers that accept reads into.
    SendDlgItemMessageA(dlg, IDC_ATTR_NAME, EM_LIMITTEXT, 255, 0);
    SendDlgItemMessageA(dlg, IDC_ATTR_XNAME, EM_LIMITTEXT, 255, 0);
    SendDlgItemMessageA(dlg, IDC_ATTR_YNAME, EM_LIMITTEXT, 255, 0);
    SetDlgItemTextA(dlg, IDC_ATTR_NAME, g_attr.name);
    SetDlgItemTextA(dlg, IDC_ATTR_XNAME, g_attr.xname);
    SetDlgItemTextA(dlg, IDC_ATTR_YNAME, g_attr.yname);
    SetDlgItemInt(dlg, IDC_ATTR_ROWS, static_cast<UINT>(d->nrows), FALSE);
    SetDlgItemInt(dlg, IDC_ATTR_COLS, static_cast<UINT>(d->ncols), FALSE);
    SetDlgItemTextA(dlg, IDC_ATTR_FILE, d->path[0] ? file_part(d->path) : "(No Filename)");
    EnableWindow(GetDlgItem(dlg, IDC_ATTR_FILE), d->project ? TRUE : FALSE);
    // The symbol supplies the spec to fall back on when the printf format cannot be turned into
    // one; without the symbol it is "F6.1".
    const char *fallback = Sym_GetString("text_formatscales");
    char spec[FMT_TEXT_MAX];
    FMT_PrintfToSpec(d->scale_format, spec, sizeof spec, fallback ? fallback : "F6.1");
    fill_formats(GetDlgItem(dlg, IDC_ATTR_SCALEFMT), spec);
    fallback = Sym_GetString("text_formatdata");
    FMT_PrintfToSpec(d->data_format, spec, sizeof spec, fallback ? fallback : "F6.1");
    fill_formats(GetDlgItem(dlg, IDC_ATTR_DATAFMT), spec);
}

static bool accept(HWND dlg)
{
    GetDlgItemTextA(dlg, IDC_ATTR_NAME, g_attr.name, sizeof g_attr.name);
    GetDlgItemTextA(dlg, IDC_ATTR_XNAME, g_attr.xname, sizeof g_attr.xname);
    GetDlgItemTextA(dlg, IDC_ATTR_YNAME, g_attr.yname, sizeof g_attr.yname);
    GetDlgItemTextA(dlg, IDC_ATTR_DATAFMT, g_attr.data_spec, sizeof g_attr.data_spec);
    GetDlgItemTextA(dlg, IDC_ATTR_SCALEFMT, g_attr.scale_spec, sizeof g_attr.scale_spec);
    // Finding the name is a clash only if it belongs to another dataset, so OK with the name
    // unchanged passes. After a refusal the dialog stays open and the next OK reads every control
    // afresh, so what g_attr holds meanwhile does no harm.
    Plan *other = find_text_window(g_attr.name);
    if (other && other->dataset != g_attr.plan->dataset) {
        MSG_Box(dlg, "A dataset with that name already exists", "Veltrix", MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

static INT_PTR CALLBACK attr_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        init(dlg);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            if (accept(dlg))
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void DlgAttr_RunDialog(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    g_attr.plan = plan;
    HWND owner = plan->window ? plan->window : App_Frame();
    // Returns IDOK from the OK button, 0 from Cancel and -1 when the dialog could not be created.
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_ATTR), owner, attr_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Attributes");
        return;
    }
    if (r != IDOK)
        return;
    Dataset *d = plan->dataset;
    // A text that is no valid spec keeps the dataset's present format.
    char fmt[FMT_TEXT_MAX];
    // Sized like the dataset's own fields, so a longer result is cut here and the later copies fit
    // exactly. fmt serves both conversions, hence each result is moved out before the next one
    // starts.
    char scale[sizeof d->scale_format], data[sizeof d->data_format];
    FMT_SpecToPrintf(g_attr.scale_spec, fmt, sizeof fmt, d->scale_format);
    std::snprintf(scale, sizeof scale, "%s", fmt);
    FMT_SpecToPrintf(g_attr.data_spec, fmt, sizeof fmt, d->data_format);
    std::snprintf(data, sizeof data, "%s", fmt);
    VW_ChangeNames(plan, g_attr.name, g_attr.xname, g_attr.yname);
    // Both formats are stored before Text_OnDatasetChanged, so whatever reads the dataset in
    // response sees the new ones.
    std::snprintf(d->scale_format, sizeof d->scale_format, "%s", scale);
    std::snprintf(d->data_format, sizeof d->data_format, "%s", data);
    Text_OnDatasetChanged(3, plan);
    // Marked before the window is invalidated, so the flag is already set when the repaint comes.
    if (plan->kind == PK_SURF)
        plan->recompute = 1;
    if (plan->window)
        InvalidateRect(plan->window, nullptr, TRUE);
    TBar_Refresh(plan);
}
