// The Image Size dialog: the new image size of a window, or the defaults
// of the next ones, as a size or as a zoom of the dataset's counts.
#include "plot/create/win/Create.h"

#include <cstdio>
#include <initializer_list>

#include "core/bars/win/TBar.h"
#include "core/controls/win/Dlg.h"
#include "core/controls/Wex.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/create/Geom.h"
#include "res/plot_size.h"
#include "resource.h"

static struct {
    int rows, cols;       // the dataset's counts (kept from the previous run without a window)
    int height, width;    // the new size
    bool updating;        // a field is being set from another's change
} g_size = {1, 1, 2, 2, false};

// Row i of the dialog: 0 rows (height), 1 columns (width).
struct SizeRow {
    int zoom, size;
    int *count, *value;
};
static SizeRow size_row(int i)
{
    if (i == 0)
        return {IDC_ISIZE_ZOOMV, IDC_ISIZE_HEIGHT, &g_size.rows, &g_size.height};
    return {IDC_ISIZE_ZOOMH, IDC_ISIZE_WIDTH, &g_size.cols, &g_size.width};
}

static void show_row(HWND dlg, int i)
{
    SizeRow r = size_row(i);
    int n = *r.count > 0 ? *r.count : 1;
    g_size.updating = true;
    DLG_SetFloatField(dlg, r.zoom, float(*r.value) / float(n), float(IMAGE_SIZE_MIN) / float(n),
                      float(IMAGE_SIZE_MAX) / float(n), "%5.2f");
    DLG_SetIntField(dlg, r.size, *r.value, IMAGE_SIZE_MIN, IMAGE_SIZE_MAX, "%d");
    g_size.updating = false;
}

// A change notice of a field whose value reads as valid moves its partner.
// Reading and setting fields notify again; those notices are ignored.
static void on_change(HWND dlg, int id)
{
    if (g_size.updating)
        return;
    g_size.updating = true;
    for (int i = 0; i < 2; ++i) {
        SizeRow r = size_row(i);
        int status = 0, n = *r.count > 0 ? *r.count : 1;
        if (id == r.zoom) {
            float zoom = 0;
            if (CC_FltGetValue(GetDlgItem(dlg, id), &status, &zoom) >= 0) {
                *r.value = Geom_ClampImageSide(int(float(*r.count) * zoom + 0.5f));
                CC_IntSetValue(GetDlgItem(dlg, r.size), *r.value);
            }
        } else if (id == r.size) {
            int32_t v = 0;
            if (CC_IntGetValue(GetDlgItem(dlg, id), &status, &v) >= 0) {
                *r.value = Geom_ClampImageSide(v);
                CC_FltSetValue(GetDlgItem(dlg, r.zoom), float(*r.value) / float(n), 0);
            }
        }
    }
    g_size.updating = false;
}

static INT_PTR CALLBACK isize_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char text[32];
        std::snprintf(text, sizeof text, "%5d", g_size.rows);
        SetDlgItemTextA(dlg, IDC_ISIZE_ROWS, text);
        std::snprintf(text, sizeof text, "%5d", g_size.cols);
        SetDlgItemTextA(dlg, IDC_ISIZE_COLS, text);
        show_row(dlg, 0);
        show_row(dlg, 1);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wp) == CCN_CHANGED && LOWORD(wp) >= IDC_ISIZE_ZOOMV && LOWORD(wp) <= IDC_ISIZE_WIDTH) {
            on_change(dlg, LOWORD(wp));
            return TRUE;
        }
        if (LOWORD(wp) == IDOK) {
            // Fields still being edited are read once more.
            for (int id : {IDC_ISIZE_HEIGHT, IDC_ISIZE_WIDTH}) {
                int status = 0;
                int32_t v = 0;
                if (CC_IntGetValue(GetDlgItem(dlg, id), &status, &v) < 0)
                    return TRUE;
                if (status == 0 || v > 0)
                    (id == IDC_ISIZE_HEIGHT ? g_size.height : g_size.width) = Geom_ClampImageSide(v);
            }
            EndDialog(dlg, 1);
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

void DlgISize_RunDialog(HWND owner, Plan *plan, int apply)
{
    if (plan && plan->dataset) {
        g_size.rows = plan->dataset->nrows;
        g_size.cols = plan->dataset->ncols;
    }
    if (plan && apply) {
        g_size.height = plan->image_h;
        g_size.width = plan->image_w;
    } else {
        g_size.height = Sym_GetInt("image_v");
        g_size.width = Sym_GetInt("image_h");
    }
    g_size.height = Geom_ClampImageSide(g_size.height);
    g_size.width = Geom_ClampImageSide(g_size.width);
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_ISIZE), owner, isize_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Image Size");
        return;
    }
    if (r != 1)
        return;
    if (plan && apply) {
        set_image_size(plan, g_size.width, g_size.height, 1);
        if (plan->window)
            InvalidateRect(plan->window, nullptr, TRUE);
        TBar_Refresh(plan);
    } else {
        set_image_size(nullptr, g_size.width, g_size.height, 1);
    }
}
