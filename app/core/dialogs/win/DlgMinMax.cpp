/*
 * Lets the user set the display range of a dataset, with the range of its data shown beside it.
 * DlgMinMax_RunDialog puts the dataset in g_mm and runs the modal dialog; minmax_proc leaves the
 * accepted pair there, and the dataset is written only after OK.
 */
#include "core/dialogs/win/DlgMinMax.h"

#include "core/model/Dataset.h"
#include "core/controls/win/Dlg.h"
#include "core/feedback/MSG.h"
#include "core/base/Num.h"
#include "core/model/win/Plan.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/TBar.h"
#include "core/controls/win/Wex.h"
#include "resource.h"

static struct {
    // The input of the dialog, set before it starts; min and max below are its output and mean
    // something only after IDOK.
    Dataset *dataset;
    float min, max;
} g_mm;

static INT_PTR CALLBACK minmax_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    Dataset *d = g_mm.dataset;
    switch (msg) {
    case WM_INITDIALOG: {
        char text[128];
        SetDlgItemTextA(dlg, IDC_MINMAX_DATAMIN, format_float(text, sizeof text, d->data_format, d->data_min));
        SetDlgItemTextA(dlg, IDC_MINMAX_DATAMAX, format_float(text, sizeof text, d->data_format, d->data_max));
        // Infinite bounds mean the field itself imposes no lower or upper limit on the entry.
        DLG_SetFloatField(dlg, IDC_MINMAX_MIN, d->display_min, float_neg_inf(), float_pos_inf(), d->data_format);
        DLG_SetFloatField(dlg, IDC_MINMAX_MAX, d->display_max, float_neg_inf(), float_pos_inf(), d->data_format);
        if (d->scale_method == 2) {   // the value is the colour index
            EnableWindow(GetDlgItem(dlg, IDC_MINMAX_MIN), FALSE);
            EnableWindow(GetDlgItem(dlg, IDC_MINMAX_MAX), FALSE);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            int status = 0;
            float lo = 0, hi = 0;
            // A refused entry keeps the dialog open with its correction shown.
            if (CC_FltGetValue(GetDlgItem(dlg, IDC_MINMAX_MIN), &status, &lo) < 0)
                return TRUE;
            // Reached only once the minimum has passed, so with two bad entries the maximum is
            // dealt with at the next OK. A result of 0 (unedited) passes just like 1; g_mm is
            // filled only when neither field was refused.
            if (CC_FltGetValue(GetDlgItem(dlg, IDC_MINMAX_MAX), &status, &hi) < 0)
                return TRUE;
            g_mm.min = lo;
            g_mm.max = hi;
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

void DlgMinMax_RunDialog(HWND owner, Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    // A plan of another kind is replaced by the text window of its dataset; if there is none, no
    // dialog opens.
    Plan *text = plan->kind == PK_TEXT ? plan : plan->dataset->text_window;
    if (!text)
        return;
    g_mm.dataset = text->dataset;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_MINMAX), owner, minmax_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Dataset Min/Max");
        return;
    }
    if (r != IDOK)
        return;
    g_mm.dataset->display_min = g_mm.min;
    g_mm.dataset->display_max = g_mm.max;
    // The refresh goes to the text window, which need not be the plan the caller passed.
    TBar_Refresh(text);
}
