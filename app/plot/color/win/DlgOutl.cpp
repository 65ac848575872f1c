/*
 * Lets the user choose black, white or the range end for values outside the display range.
 * DlgOutl_RunDialog first brings both settings to one of these three, then runs the modal
 * outl_proc, which reaches the window through g_plan and writes to it only on OK. The redraw
 * follows after the dialog has closed.
 */
#include "plot/color/win/DlgOutl.h"

#include <windows.h>

#include "core/model/win/Plan.h"
#include "core/bars/win/TBar.h"
#include "core/feedback/win/MSG.h"
#include "core/process/win/AppState.h"
#include "resource.h"

namespace {

Plan *g_plan;   // the window of the running dialog (it is modal)

// Black, White and End color of one group from a setting.
void show_setting(HWND dlg, int black_id, int setting, int end)
{
    // Relies on three consecutive control ids: black, white, end. With a range end of 245, 255
    // gives black_id, 0 gives black_id + 1 and 245 gives black_id + 2; an id of 0 leaves all three
    // unchecked.
    int id = setting == 255 ? black_id : (setting == 0 ? black_id + 1 : (setting == end ? black_id + 2 : 0));
    CheckRadioButton(dlg, black_id, black_id + 2, id);
}

int read_setting(HWND dlg, int black_id, int end)
{
    if (IsDlgButtonChecked(dlg, black_id) == BST_CHECKED)
        return 255;
    if (IsDlgButtonChecked(dlg, black_id + 1) == BST_CHECKED)
        return 0;
    // Neither black nor white is checked, so the end index itself is stored as the setting.
    return end;
}

INT_PTR CALLBACK outl_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // High outliers pair with last_index and low ones with first_index; the reading on OK must
        // use the same pairs.
        show_setting(dlg, IDC_OUTL_HIGHBLACK, g_plan->high_outlier, g_plan->last_index);
        show_setting(dlg, IDC_OUTL_LOWBLACK, g_plan->low_outlier, g_plan->first_index);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            g_plan->high_outlier = read_setting(dlg, IDC_OUTL_HIGHBLACK, g_plan->last_index);
            g_plan->low_outlier = read_setting(dlg, IDC_OUTL_LOWBLACK, g_plan->first_index);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

void DlgOutl_RunDialog(Plan *plan)
{
    if (!plan)
        return;
    if (plan->iScaleMethod == 2) {
        MSG_Box(App_Frame(), "Image datasets do not make use of a min-max data\nrange, and cannot have outliers", "Veltrix",
                MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A setting that is neither black nor white becomes the end of the
    // range as the dialog opens (kept even when it is cancelled).
    if (plan->high_outlier != 0 && plan->high_outlier != 255)
        plan->high_outlier = plan->last_index;
    if (plan->low_outlier != 0 && plan->low_outlier != 255)
        plan->low_outlier = plan->first_index;
    // Must be set before the call, since WM_INITDIALOG already reads it.
    g_plan = plan;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_OUTL), App_Frame(), outl_proc, 0);
    g_plan = nullptr;
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Outliers");
        return;
    }
    // Cancel ends here, with no recomputation.
    if (r != IDOK)
        return;
    plan->recompute = 1;
    if (plan->window)
        InvalidateRect(plan->window, nullptr, FALSE);
    TBar_Refresh(plan);
}
