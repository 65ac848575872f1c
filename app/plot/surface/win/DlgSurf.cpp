/*
 * Runs three modal dialogs that edit a surface window's SurfaceState. Each entry point copies the
 * fields it needs into a file-level struct, runs its dialog procedure on that copy and writes the
 * values back only when run returns 1, so Cancel or a failed start leaves the record as it was.
 * The procedures update the copy from the controls, partly while the user types and finally on OK.
 * The copies are static, so one instance of each dialog at a time is assumed. In paired arrays
 * index 0 stands for rows and index 1 for columns.
 */
#include "plot/surface/win/DlgSurf.h"

#include <cstdio>
#include <cstring>

#include "core/controls/win/Dlg.h"
#include "core/controls/Wex.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/surface/SurfState.h"
#include "res/plot_surface.h"
#include "resource.h"

static bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
static void check(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
static void enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE); }

// Succeeds when the control's return code is not negative; the status value is not looked at.
// Callers test the result before they use v, so an unreadable field leaves their earlier value in
// place.
static bool read_int(HWND dlg, int id, int32_t *v)
{
    int status = 0;
    return CC_IntGetValue(GetDlgItem(dlg, id), &status, v) >= 0;
}
static bool read_float(HWND dlg, int id, float *v)
{
    int status = 0;
    return CC_FltGetValue(GetDlgItem(dlg, id), &status, v) >= 0;
}

// Runs dialog id; 1 after OK. A dialog that cannot start is reported.
static INT_PTR run(HWND owner, int id, DLGPROC proc, const char *name)
{
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(id), owner, proc, 0);
    // -1 is DialogBoxParamA's own failure result, not a value from EndDialog. It is still
    // returned, and the callers treat it like Cancel because they accept nothing but 1.
    if (r == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, name);
    return r;
}

// ---- Surface Parameters -----------------------------------------------------------------------

static struct {
    Plan *plan;
    int n[2];           // rows, columns
    // Kept as the distance between drawn lines, one more than the record's row_step and col_step:
    // a step of 4 is a spacing of 5. It must stay at least 1, since the line count is found by
    // dividing by it.
    int32_t space[2];   // grid spacing of rows and columns (line step + 1)
    bool on[2];         // row lines, column lines
    float parallax;
    bool average;
    Plan *partner;
    // Set while parm_change writes the partner field, so that the change notification this raises
    // does not convert the value back again.
    bool updating;
} g_parm;

static const int kCheck[2] = {IDC_SPARM_ROWS, IDC_SPARM_COLS}, kSpace[2] = {IDC_SPARM_ROWSPACE, IDC_SPARM_COLSPACE},
                 kCount[2] = {IDC_SPARM_ROWCOUNT, IDC_SPARM_COLCOUNT};

// Each check box is enabled by the state of the other direction. With rows on and columns off the
// Rows box is greyed, so the last remaining set of lines cannot be switched off.
static void parm_enable(HWND dlg)
{
    for (int i = 0; i < 2; ++i) {
        enable(dlg, kCheck[i], g_parm.on[1 - i]);
        enable(dlg, kSpace[i], g_parm.on[i]);
        enable(dlg, kCount[i], g_parm.on[i]);
    }
}

static void parm_init(HWND dlg)
{
    char text[32];
    for (int i = 0; i < 2; ++i) {
        int n = g_parm.n[i];
        check(dlg, kCheck[i], g_parm.on[i]);
        std::snprintf(text, sizeof text, "%5d", n);
        SetDlgItemTextA(dlg, i ? IDC_SPARM_NCOLS : IDC_SPARM_NROWS, text);
        DLG_SetIntField(dlg, kSpace[i], g_parm.space[i], 1, n - 1, "%d");
        // Lines drawn at this spacing, counting the one at index 0: 21 rows at spacing 5 give 20 /
        // 5 + 1 = 5 lines. The limits 2 and n match the spacing limits n - 1 and 1.
        DLG_SetIntField(dlg, kCount[i], (n - 1) / g_parm.space[i] + 1, 2, n, "%d");
    }
    check(dlg, IDC_SPARM_AVERAGE, g_parm.average);
    DLG_SetFloatField(dlg, IDC_SPARM_PARALLAX, g_parm.parallax, 1.0f, 1000.0f, "%5.1f");
    HWND combo = GetDlgItem(dlg, IDC_SPARM_COLORVAR);
    const Dataset *own = g_parm.plan->dataset;
    for (Plan *p = Plan_ListHead(); p; p = p->next) {
        // A colour source must supply one value per surface point, so only text windows whose
        // dataset has exactly this window's rows and columns are offered.
        if (p->kind != PK_TEXT || !p->dataset || p->dataset->ncols != own->ncols || p->dataset->nrows != own->nrows)
            continue;
        LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p->dataset->name));
        // Compared by dataset, not by window, so a partner that is another window on the same data
        // is still preselected. Without a match nothing is selected here, and OK with no selection
        // keeps the partner.
        if (g_parm.partner && g_parm.partner->dataset == p->dataset)
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    parm_enable(dlg);
}

// Keeps spacing and line count in step while either is typed. Values that cannot be read, a
// spacing below 1 or a count below 2 are passed over, which also rules out a division by zero in
// both formulas.
static void parm_change(HWND dlg, int id)
{
    if (g_parm.updating)
        return;
    g_parm.updating = true;
    for (int i = 0; i < 2; ++i) {
        int32_t v = 0;
        int n = g_parm.n[i];
        if (id == kSpace[i] && read_int(dlg, id, &v) && v >= 1) {
            g_parm.space[i] = v;
            CC_IntSetValue(GetDlgItem(dlg, kCount[i]), (n - 1) / v + 1);
        } else if (id == kCount[i] && read_int(dlg, id, &v) && v >= 2) {
            // The division rounds down, so the result may draw more lines than asked: for 21 rows
            // a count of 6 gives 20 / 5 = 4, exactly 6 lines, but a count of 8 gives 20 / 7 = 2,
            // which draws 11. The count field keeps what was typed. A count above n would give 0
            // and is raised to 1.
            g_parm.space[i] = (n - 1) / (v - 1);
            if (g_parm.space[i] < 1)
                g_parm.space[i] = 1;
            CC_IntSetValue(GetDlgItem(dlg, kSpace[i]), g_parm.space[i]);
        }
    }
    g_parm.updating = false;
}

static INT_PTR CALLBACK parm_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        parm_init(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    // Tested before the control ids, because a field's change notification carries its code in the
    // high word and must reach parm_change.
    if (HIWORD(wp) == CCN_CHANGED) {
        parm_change(dlg, id);
        return TRUE;
    }
    if (id == IDC_SPARM_ROWS || id == IDC_SPARM_COLS) {
        g_parm.on[0] = checked(dlg, IDC_SPARM_ROWS);
        g_parm.on[1] = checked(dlg, IDC_SPARM_COLS);
        // Backs up the greying in parm_enable: should both boxes end up clear, both are set again,
        // so at least one set of lines is drawn.
        if (!g_parm.on[0] && !g_parm.on[1]) {
            g_parm.on[0] = g_parm.on[1] = true;
            check(dlg, IDC_SPARM_ROWS, true);
            check(dlg, IDC_SPARM_COLS, true);
        }
        parm_enable(dlg);
        return TRUE;
    }
    if (id == IDOK) {
        float par = 0;
        // A parallax that cannot be read or is below 1 is dropped without a message; the value the
        // dialog opened with stays.
        if (read_float(dlg, IDC_SPARM_PARALLAX, &par) && par >= 1.0f)
            g_parm.parallax = par;
        for (int i = 0; i < 2; ++i) {
            int32_t v = 0;
            // The spacing of a direction that is off is not read again, as its field is disabled;
            // the copy keeps the last spacing held for it.
            if (g_parm.on[i] && read_int(dlg, kSpace[i], &v) && v >= 1)
                g_parm.space[i] = v;
        }
        g_parm.average = checked(dlg, IDC_SPARM_AVERAGE);
        char name[256] = "";
        HWND combo = GetDlgItem(dlg, IDC_SPARM_COLORVAR);
        LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        // The reported length leaves out the terminating null, so a limit of 255 characters makes
        // text and null fit the 256-byte buffer.
        if (sel != CB_ERR && SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < 256) {
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
            if (Plan *t = find_text_window(name))
                g_parm.partner = t;
        }
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

void DlgSParm_RunDialog(HWND owner, Plan *plan)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    g_parm = {};
    g_parm.plan = plan;
    g_parm.n[0] = s->rows;
    g_parm.n[1] = s->cols;
    g_parm.space[0] = s->row_step + 1;
    g_parm.space[1] = s->col_step + 1;
    g_parm.on[0] = s->row_lines != 0;
    g_parm.on[1] = s->col_lines != 0;
    g_parm.parallax = s->parallax;
    g_parm.average = !s->no_average;
    g_parm.partner = plan->partner;
    // From here on the user has pressed OK; nothing in the record has been touched before this
    // point.
    if (run(owner, IDD_SPARM, parm_proc, "Surface Parameters") != 1)
        return;
    s->row_lines = g_parm.on[0];
    s->col_lines = g_parm.on[1];
    s->row_step = g_parm.space[0] - 1;
    s->col_step = g_parm.space[1] - 1;
    s->parallax = g_parm.parallax;
    s->no_average = !g_parm.average;
    plan->partner = g_parm.partner ? g_parm.partner : plan;
    // A partner on the window's own dataset is replaced by the window itself, so that a surface
    // coloured by its own values is held in one form only.
    if (plan->partner->dataset == plan->dataset)
        plan->partner = plan;
    s->recompute = 1;
    Surf_RequestRedraw(plan);
}

// ---- Surface Decoration -----------------------------------------------------------------------

static struct {
    bool skirt, backstop, grid;
    int32_t skirt_index, backstop_index;
} g_deco;

// Reads the check boxes rather than g_deco, so it serves both WM_INITDIALOG, once the boxes are
// set, and later clicks, when g_deco is still out of date. The grid choice depends on the
// backstop.
static void deco_enable(HWND dlg)
{
    bool sk = checked(dlg, IDC_SDECO_SKIRT), bs = checked(dlg, IDC_SDECO_BACK);
    enable(dlg, IDC_SDECO_SKIRTIDX, sk);
    enable(dlg, IDC_SDECO_BACKIDX, bs);
    enable(dlg, IDC_SDECO_GRID, bs);
}

static INT_PTR CALLBACK deco_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        check(dlg, IDC_SDECO_SKIRT, g_deco.skirt);
        check(dlg, IDC_SDECO_BACK, g_deco.backstop);
        check(dlg, IDC_SDECO_GRID, g_deco.grid);
        DLG_SetIntField(dlg, IDC_SDECO_SKIRTIDX, g_deco.skirt_index, 0, 256, "%d");
        DLG_SetIntField(dlg, IDC_SDECO_BACKIDX, g_deco.backstop_index, 0, 256, "%d");
        deco_enable(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    if (id == IDC_SDECO_SKIRT || id == IDC_SDECO_BACK) {
        deco_enable(dlg);
        return TRUE;
    }
    if (id == IDOK) {
        g_deco.skirt = checked(dlg, IDC_SDECO_SKIRT);
        g_deco.backstop = checked(dlg, IDC_SDECO_BACK);
        g_deco.grid = checked(dlg, IDC_SDECO_GRID);
        int32_t v = 0;
        // The index is taken only for a part that is switched on; with the part off the copy keeps
        // its value and DlgSDeco_RunDialog does not write it back.
        if (g_deco.skirt && read_int(dlg, IDC_SDECO_SKIRTIDX, &v))
            g_deco.skirt_index = v;
        if (g_deco.backstop && read_int(dlg, IDC_SDECO_BACKIDX, &v))
            g_deco.backstop_index = v;
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

void DlgSDeco_RunDialog(HWND owner, Plan *plan)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    g_deco.skirt = s->skirt_on != 0;
    g_deco.backstop = s->backstop_on != 0;
    g_deco.grid = s->backstop_lines != 0;
    // The field accepts 0 to 256, so a negative stored index is shown by its size: -40 appears as
    // 40.
    g_deco.skirt_index = s->skirt_index < 0 ? -s->skirt_index : s->skirt_index;
    g_deco.backstop_index = s->backstop_index < 0 ? -s->backstop_index : s->backstop_index;
    if (run(owner, IDD_SDECO, deco_proc, "Surface Decoration") != 1)
        return;
    s->skirt_on = g_deco.skirt;
    s->backstop_on = g_deco.backstop;
    s->backstop_lines = g_deco.grid;
    // Written only when the skirt is on, so that switching it off keeps the stored index, sign
    // included, for later. The backstop follows the same rule.
    if (g_deco.skirt)
        s->skirt_index = g_deco.skirt_index;
    if (g_deco.backstop)
        s->backstop_index = g_deco.backstop_index;
    Surf_RequestRedraw(plan);
}

// ---- Surface Scaling --------------------------------------------------------------------------

// The Rows line edits the side along the columns (second side / rows),
// the Columns line the side along the rows (first side / columns).
static struct {
    int n[2];          // rows, columns
    int32_t size[2];   // second side, first side
    int32_t height;
    bool updating;
} g_scal;

static const int kZoom[2] = {IDC_SSCAL_ROWZOOM, IDC_SSCAL_COLZOOM}, kSize[2] = {IDC_SSCAL_ROWSIZE, IDC_SSCAL_COLSIZE};

// Links the zoom of each line (box units per row or column) with the side length. Editing one
// field rewrites the other, and the updating flag stops that write from coming back as a new edit.
static void scal_change(HWND dlg, int id)
{
    if (g_scal.updating)
        return;
    g_scal.updating = true;
    for (int i = 0; i < 2; ++i) {
        float n = static_cast<float>(g_scal.n[i]);
        if (id == kZoom[i]) {
            float z = 0;
            if (read_float(dlg, id, &z)) {
                float v = n * z;
                // The limits are applied to the float before the cast, so a huge zoom cannot
                // overflow the integer. With 40 rows a zoom of 2.5 gives 100, 0.05 gives 2 and is
                // raised to 5, and 100 gives 4000 and is cut to 2048.
                g_scal.size[i] = v >= 2048 ? 2048 : (v < 5 ? 5 : static_cast<int32_t>(v));
                CC_IntSetValue(GetDlgItem(dlg, kSize[i]), g_scal.size[i]);
            }
        } else if (id == kSize[i]) {
            int32_t v = 0;
            if (read_int(dlg, id, &v)) {
                // Stored as typed, even outside 5 to 2048 while the user is still entering digits;
                // DlgSScal_RunDialog clamps the final value. A size of 150 over 40 rows shows a
                // zoom of 3.75.
                g_scal.size[i] = v;
                CC_FltSetValue(GetDlgItem(dlg, kZoom[i]), static_cast<float>(v) / n, 0);
            }
        }
    }
    g_scal.updating = false;
}

static INT_PTR CALLBACK scal_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        char text[32];
        // Filling the fields may raise change notifications; the flag keeps scal_change from
        // recalculating a pair that is only half set up.
        g_scal.updating = true;
        for (int i = 0; i < 2; ++i) {
            float n = static_cast<float>(g_scal.n[i]);
            std::snprintf(text, sizeof text, "%5d", g_scal.n[i]);
            SetDlgItemTextA(dlg, i ? IDC_SSCAL_NCOLS : IDC_SSCAL_NROWS, text);
            // The upper zoom limit is the one that brings the side to 2048: 51.2 for 40 rows.
            DLG_SetFloatField(dlg, kZoom[i], static_cast<float>(g_scal.size[i]) / n, 0.1f, 2048.0f / n, "%4.1f");
            DLG_SetIntField(dlg, kSize[i], g_scal.size[i], 5, 2048, "%d");
        }
        DLG_SetIntField(dlg, IDC_SSCAL_HEIGHT, g_scal.height, 5, 2048, "%d");
        g_scal.updating = false;
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    if (HIWORD(wp) == CCN_CHANGED) {
        scal_change(dlg, id);
        return TRUE;
    }
    if (id == IDOK) {
        int32_t v = 0;
        // Only the sizes are read on OK, not the zooms, since scal_change has already turned a
        // typed zoom into a size.
        for (int i = 0; i < 2; ++i)
            if (read_int(dlg, kSize[i], &v))
                g_scal.size[i] = v;
        if (read_int(dlg, IDC_SSCAL_HEIGHT, &v))
            g_scal.height = v;
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

void DlgSScal_RunDialog(HWND owner, Plan *plan)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    g_scal = {};
    g_scal.n[0] = s->rows;
    g_scal.n[1] = s->cols;
    // The pairs cross over here: the Rows line holds side_second and the Columns line side_first.
    // The write-back below must cross them the same way.
    g_scal.size[0] = s->side_second;
    g_scal.size[1] = s->side_first;
    g_scal.height = s->height;
    if (run(owner, IDD_SSCAL, scal_proc, "Surface Scaling") != 1)
        return;
    s->side_first = DLG_ClampInt(g_scal.size[1], 5, 2048);
    s->side_second = DLG_ClampInt(g_scal.size[0], 5, 2048);
    s->height = DLG_ClampInt(g_scal.height, 5, 2048);
    // Must follow the new height, because the z scale is derived from it: height 100 with 40 rows
    // and 40 columns (quarter 20) gives 5.
    Surf_HeightChanged(s);
    s->recompute = 1;
    // Of the three dialogs, this is the one that marks the window as modified.
    DS_SetModified(plan, 1);
    Surf_RequestRedraw(plan);
}
