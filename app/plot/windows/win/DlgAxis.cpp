// The standard headers come before windows.h, whose min and max macros
// they cannot take.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot/axes/AxisLayout.h"   // (with the standard headers: it holds std::string)
#include "plot/windows/win/DlgAxis.h"

#include "core/model/AxisSettings.h"
#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/base/NameList.h"
#include "core/base/Num.h"
#include "core/controls/win/Dlg.h"
#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/controls/win/Wex.h"
#include "core/bars/win/TBar.h"
#include "plot/windows/PlotKind.h"
#include "plot/axes/AxisTicks.h"
#include "plot/hist/Hist.h"
#include "resource.h"

// Label and tick counts live in 16-bit fields: the entries are kept to
// their range. Tick sizes are kept finite.
static const int kMaxCount = 32767;
// Upper limit for tick lengths and widths, both when the fields are set up and when they are read
// back.
static const float kMaxTick = 1000.0f;

// State shared by both dialogs, since their procedures receive no context of their own. Edits go
// to the copies: Tickmarks works on ticks and hands it to work on OK, and Axis Labels hands work
// to the caller's axis on OK, so Cancel at either level drops that level's edits. There is one
// instance, so two Axis Labels dialogs cannot be open at once.
static struct {
    Plan *plan;
    AxisSettings *axis;
    int n;
    AxisSettings work;       // the Axis Labels working copy
    // Set by label_edit; tells DlgAxis_RunDialog that the interval count was settled by hand and
    // should be kept as the axis's preferred count.
    int labels_edited;
    int updating;            // fields being filled: their change notices are ours
    AxisSettings ticks;      // the Tickmarks working copy
} g_dlg;

static bool is_surface(void) { return g_dlg.plan && g_dlg.plan->kind == PK_SURF; }

static float read_float(HWND dlg, int id)
{
    int status = 0;
    // Stays 0 if the control stores nothing.
    float v = 0.0f;
    CC_FltGetValue(GetDlgItem(dlg, id), &status, &v);
    return v;
}

static int read_int(HWND dlg, int id)
{
    int status = 0;
    int32_t v = 0;
    CC_IntGetValue(GetDlgItem(dlg, id), &status, &v);
    return v;
}

static void show_float(HWND dlg, int id, float v) { CC_FltSetValue(GetDlgItem(dlg, id), v, 0); }

static void show_labels(HWND dlg)
{
    AxisSettings &a = g_dlg.work;
    // Filling a field can raise the same change notice as typing. Without the flag label_edit
    // would run in the middle and read fields that still hold old values.
    g_dlg.updating = 1;
    show_float(dlg, IDC_AXIS_FIRST, a.labelmin);
    show_float(dlg, IDC_AXIS_LAST, a.labelmax);
    show_float(dlg, IDC_AXIS_SPACING, a.labelspacing);
    CC_IntSetValue(GetDlgItem(dlg, IDC_AXIS_NINTERVALS), DLG_ClampInt(a.intervals, 1, kMaxCount));
    // The flag is no counter: it is cleared here even if the caller had set it, so a caller
    // filling more fields must set it again.
    g_dlg.updating = 0;
}

// The combo lists the known formats with the axis format selected (added
// when it is new).
static void select_format(HWND dlg)
{
    const char *fallback = Sym_GetString("text_formatscales");
    char spec[FMT_TEXT_MAX];
    // The axis keeps a printf format while the combo shows specs such as F6.1, so the format is
    // translated before it is looked up.
    FMT_PrintfToSpec(g_dlg.work.format, spec, sizeof spec, fallback ? fallback : "F6.1");
    if (NameList_IndexOf(spec, FMT_KnownFormats()) < 0)
        FMT_Remember(spec);
    HWND combo = GetDlgItem(dlg, IDC_AXIS_FORMAT);
    g_dlg.updating = 1;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const NameList *n = FMT_KnownFormats(); n; n = n->next)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n->name));
    // The list position doubles as the combo index, which holds as long as the combo keeps the
    // strings in the order they were added. A spec that is still not found selects the first
    // entry.
    int pos = NameList_IndexOf(spec, FMT_KnownFormats());
    SendMessageA(combo, CB_SETCURSEL, pos < 0 ? 0 : pos, 0);
    g_dlg.updating = 0;
}

// Only the field the spacing mode names is enabled; its radio is checked.
static void enable_spacing(HWND dlg)
{
    // Nonzero autospacing means the interval count is given and the spacing follows from it; zero
    // means the reverse.
    bool intervals = g_dlg.work.autospacing != 0;
    CheckRadioButton(dlg, IDC_AXIS_INCREMENT, IDC_AXIS_INTERVALS, intervals ? IDC_AXIS_INTERVALS : IDC_AXIS_INCREMENT);
    EnableWindow(GetDlgItem(dlg, IDC_AXIS_SPACING), !intervals);
    EnableWindow(GetDlgItem(dlg, IDC_AXIS_NINTERVALS), intervals);
}

// While auto is on the labels follow the bounds held in the working copy.
static void auto_range(HWND dlg)
{
    // Runs after each handled change to the labels, format or mode. With auto off it just updates
    // the check box; with auto on it overwrites the label fields, which is why a manual edit must
    // clear autorange before coming here.
    AxisSettings &a = g_dlg.work;
    CheckDlgButton(dlg, IDC_AXIS_AUTO, a.autorange ? BST_CHECKED : BST_UNCHECKED);
    if (!a.autorange)
        return;
    a.labelmin = a.min;
    a.labelmax = a.max;
    // Starts from the preferred count in labelinterval, not from the last result in intervals, so
    // repeated calls do not drift. AXIS_TickStep gets the labels, spacing and count by address and
    // may adjust them all.
    a.intervals = static_cast<int16_t>(DLG_ClampInt(a.labelinterval, 1, kMaxCount));
    AXIS_TickStep(&a.labelmin, &a.labelmax, &a.labelspacing, &a.intervals, a.format, 1);
    // Auto mode works from a count, so the dialog is switched to intervals.
    a.autospacing = 1;
    show_labels(dlg);
    select_format(dlg);
    enable_spacing(dlg);
}

// The range shown for axis n, printed with the axis format.
static void data_range(HWND dlg)
{
    const Plan *p = g_dlg.plan;
    const Dataset *d = p->dataset;
    // Stays 0 to 0 when there is no dataset or the scale is empty; the count checks below also
    // keep ncols - 1 and nrows - 1 from becoming -1.
    float lo = 0.0f, hi = 0.0f;
    switch (g_dlg.n) {
    case 1:
        if (d && d->ncols > 0) {
            lo = d->col_scale[0];
            hi = d->col_scale[d->ncols - 1];
        }
        break;
    case 2:
        if (d && d->nrows > 0) {
            lo = d->row_scale[0];
            hi = d->row_scale[d->nrows - 1];
        }
        break;
    case 3:
    case 4:
        // These are the dataset's own display limits, whereas the bound fields show the window's.
        if (d) {
            lo = d->display_min;
            hi = d->display_max;
        }
        break;
    case 5:
        // The HIST_TALLEST entry holds a bin number, and the mask keeps it within 0..255. The
        // count in that bin becomes the upper end; the lower end stays 0.
        if (p->kind == PK_HIST && p->hist)
            hi = static_cast<float>(p->hist->v[p->hist->v[HIST_TALLEST] & 0xFF]);
        break;
    }
    char text[128];
    format_number(text, sizeof text, g_dlg.work.format, lo);
    SetDlgItemTextA(dlg, IDC_AXIS_DATAMIN, text);
    format_number(text, sizeof text, g_dlg.work.format, hi);
    SetDlgItemTextA(dlg, IDC_AXIS_DATAMAX, text);
}

static void on_init(HWND dlg)
{
    AxisSettings &a = g_dlg.work;
    SetWindowTextA(dlg, AXIS_Caption(g_dlg.n));
    SendDlgItemMessageA(dlg, IDC_AXIS_NAME, EM_LIMITTEXT, 255, 0);
    SetDlgItemTextA(dlg, IDC_AXIS_NAME, a.title);
    g_dlg.updating = 1;
    // Infinite limits leave the float fields unbounded, unlike the counts, which must stay within
    // 1..32767.
    const float inf = INFINITY;
    DLG_SetFloatField(dlg, IDC_AXIS_BOUNDMIN, a.min, -inf, inf, a.format);
    DLG_SetFloatField(dlg, IDC_AXIS_BOUNDMAX, a.max, -inf, inf, a.format);
    DLG_SetFloatField(dlg, IDC_AXIS_FIRST, a.labelmin, -inf, inf, a.format);
    DLG_SetFloatField(dlg, IDC_AXIS_LAST, a.labelmax, -inf, inf, a.format);
    DLG_SetFloatField(dlg, IDC_AXIS_SPACING, a.labelspacing, -inf, inf, a.format);
    DLG_SetIntField(dlg, IDC_AXIS_NINTERVALS, a.intervals, 1, kMaxCount, "%d");
    DLG_SetIntField(dlg, IDC_AXIS_MAJORS, a.majorticks, 1, kMaxCount, "%d");
    DLG_SetIntField(dlg, IDC_AXIS_MINORS, a.minorticks, 1, kMaxCount, "%d");
    g_dlg.updating = 0;
    // Bounds can be edited on the data and colour-bar axes, and on any axis of a surface. On other
    // axes the fields are shown disabled, yet on_ok still reads them back.
    bool bounds = g_dlg.n == 3 || g_dlg.n == 4 || is_surface();
    EnableWindow(GetDlgItem(dlg, IDC_AXIS_BOUNDMIN), bounds);
    EnableWindow(GetDlgItem(dlg, IDC_AXIS_BOUNDMAX), bounds);
    enable_spacing(dlg);
    // Sets the box directly instead of calling auto_range, so opening the dialog does not
    // recompute stored labels.
    CheckDlgButton(dlg, IDC_AXIS_AUTO, a.autorange ? BST_CHECKED : BST_UNCHECKED);
    select_format(dlg);
    data_range(dlg);
    // Starts in whichever of the two spacing fields is enabled.
    SetFocus(GetDlgItem(dlg, a.autospacing ? IDC_AXIS_NINTERVALS : IDC_AXIS_SPACING));
}

// trunc((last - first) / spacing) within 1..32767; a zero or unusable
// spacing leaves the count as it is.
static void intervals_from_spacing(AxisSettings &a)
{
    // Labels from 0 to 10 with spacing 3 give q = 3.33 and a count of 3. A spacing that points
    // away from the last label gives a negative q, which ends up as 1. The division may yield
    // infinity or NaN, so q is checked before use.
    double q = (static_cast<double>(a.labelmax) - a.labelmin) / a.labelspacing;
    // The limit of 1e9 comes before the cast because converting a double outside the int range is
    // undefined.
    if (a.labelspacing != 0.0f && std::isfinite(q))
        a.intervals = static_cast<int16_t>(DLG_ClampInt(static_cast<int>(std::fmax(-1e9, std::fmin(1e9, std::trunc(q)))), 1, kMaxCount));
}

static void spacing_from_intervals(AxisSettings &a)
{
    // Keeps the division below from meeting zero. Labels from 0 to 10 with 4 intervals give a
    // spacing of 2.5.
    if (a.intervals < 1)
        a.intervals = 1;
    a.labelspacing = (a.labelmax - a.labelmin) / a.intervals;
}

// Brings the working copy in line with a typed field. The field being edited wins and its partner
// is derived from it; when the first or last label changes, the spacing mode decides which of the
// two is kept. With labels 0 to 10, typing 5 intervals sets the spacing to 2.
static void label_edit(HWND dlg, int id)
{
    AxisSettings &a = g_dlg.work;
    g_dlg.labels_edited = 1;
    // Must be cleared before on_command goes on to auto_range, which would otherwise replace what
    // was typed.
    a.autorange = 0;
    a.labelmin = read_float(dlg, IDC_AXIS_FIRST);
    a.labelmax = read_float(dlg, IDC_AXIS_LAST);
    if (id == IDC_AXIS_NINTERVALS) {
        a.intervals = static_cast<int16_t>(DLG_ClampInt(read_int(dlg, IDC_AXIS_NINTERVALS), 1, kMaxCount));
        spacing_from_intervals(a);
    } else if (id == IDC_AXIS_SPACING) {
        a.labelspacing = read_float(dlg, IDC_AXIS_SPACING);
        intervals_from_spacing(a);
    } else if (a.autospacing) {
        spacing_from_intervals(a);
    } else {
        intervals_from_spacing(a);
    }
    g_dlg.updating = 1;
    // The field being typed in is not written back, since that would disturb the text under the
    // user's caret.
    if (id != IDC_AXIS_SPACING)
        show_float(dlg, IDC_AXIS_SPACING, a.labelspacing);
    if (id != IDC_AXIS_NINTERVALS)
        CC_IntSetValue(GetDlgItem(dlg, IDC_AXIS_NINTERVALS), a.intervals);
    g_dlg.updating = 0;
}

// Collects the fields that are not tracked while typing. Labels, spacing and count are left out
// because label_edit and auto_range already keep them current in the working copy.
static void on_ok(HWND dlg)
{
    AxisSettings &a = g_dlg.work;
    a.min = read_float(dlg, IDC_AXIS_BOUNDMIN);
    a.max = read_float(dlg, IDC_AXIS_BOUNDMAX);
    a.majorticks = static_cast<int16_t>(DLG_ClampInt(read_int(dlg, IDC_AXIS_MAJORS), 1, kMaxCount));
    a.minorticks = static_cast<int16_t>(DLG_ClampInt(read_int(dlg, IDC_AXIS_MINORS), 1, kMaxCount));
    GetDlgItemTextA(dlg, IDC_AXIS_NAME, a.title, sizeof a.title);
    char spec[64] = "", fmt[FMT_TEXT_MAX];
    GetDlgItemTextA(dlg, IDC_AXIS_FORMAT, spec, sizeof spec);
    // Converted into a separate buffer because a.format is itself passed in as the fallback.
    FMT_SpecToPrintf(spec, fmt, sizeof fmt, a.format);
    std::snprintf(a.format, sizeof a.format, "%s", fmt);
    if (spec[0])
        FMT_Remember(spec);
}

// Cases that break changed something the labels depend on and finish in auto_range; the others
// return directly. True means the command was handled, though DlgAxis_Proc does not use the
// result.
static bool on_command(HWND dlg, int id, int code)
{
    AxisSettings &a = g_dlg.work;
    switch (id) {
    case IDOK:
        on_ok(dlg);
        EndDialog(dlg, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return true;
    case IDC_AXIS_TICKMARKS:
        // Tick edits land in the working copy and reach the plot when this dialog is closed with
        // OK.
        DlgTick_RunDialog(dlg);
        return true;
    case IDC_AXIS_FIRST:
    case IDC_AXIS_LAST:
    case IDC_AXIS_SPACING:
    case IDC_AXIS_NINTERVALS:
        // Skips other notification codes and the notices raised while the code itself fills the
        // fields.
        if (code != CCN_CHANGED || g_dlg.updating)
            return false;
        label_edit(dlg, id);
        break;
    case IDC_AXIS_FORMAT:
        if (g_dlg.updating || (code != CBN_SELCHANGE && code != CBN_EDITCHANGE))
            return false;
        a.autorange = 0;
        break;
    case IDC_AXIS_INCREMENT:
        // Auto mode forces spacing by intervals, so choosing a fixed increment has to leave it, or
        // auto_range would switch the mode straight back. Choosing intervals below can leave auto
        // on.
        a.autorange = 0;
        a.autospacing = IsDlgButtonChecked(dlg, IDC_AXIS_INTERVALS) == BST_CHECKED;
        enable_spacing(dlg);
        break;
    case IDC_AXIS_INTERVALS:
        a.autospacing = 1;
        enable_spacing(dlg);
        break;
    case IDC_AXIS_AUTO:
        // Turning auto on makes auto_range below replace the labels at once; turning it off keeps
        // the current values for editing.
        a.autorange = IsDlgButtonChecked(dlg, IDC_AXIS_AUTO) == BST_CHECKED;
        break;
    default:
        return false;
    }
    auto_range(dlg);
    return true;
}

INT_PTR CALLBACK DlgAxis_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        on_init(dlg);
        return FALSE;   // the focus was set
    case WM_COMMAND:
        on_command(dlg, LOWORD(wp), HIWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// Runs the dialog modally on a copy of *axis and writes it back on OK. Returns 0 after OK, and -1
// for a null argument, Cancel or a dialog that could not be opened.
int DlgAxis_RunDialog(HWND owner, Plan *p, AxisSettings *axis, int n)
{
    if (!p || !axis)
        return -1;
    // The axis that carries the display range shows the window's range.
    int range_axis = PlotKind_RangeAxis(p->kind);
    // Must come before *axis is copied, so that a caller passing the plan's own range axis sees
    // the current window range in the bound fields. Axis numbers start at 1, hence the - 1. This
    // update stays even after Cancel.
    p->axes[range_axis - 1].min = p->display_min;
    p->axes[range_axis - 1].max = p->display_max;
    g_dlg.plan = p;
    g_dlg.axis = axis;
    g_dlg.n = n;
    g_dlg.work = *axis;
    g_dlg.labels_edited = 0;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_AXIS), owner, DlgAxis_Proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Axis Labels");
        return -1;
    }
    if (r != IDOK)
        return -1;
    *axis = g_dlg.work;
    // Makes the edited count the one auto_range starts from the next time auto is switched on.
    if (g_dlg.labels_edited)
        axis->labelinterval = axis->intervals;
    // The reverse of the copy made before the dialog: new bounds on this axis become the window's
    // display range, which calls for a recompute.
    if (n == range_axis) {
        p->display_min = axis->min;
        p->display_max = axis->max;
        p->recompute = 1;
    }
    // A surface is recomputed after a change to any of its axes, not just the one carrying the
    // range.
    if (p->kind == PK_SURF)
        p->recompute = 1;
    if (owner)
        InvalidateRect(owner, nullptr, TRUE);
    TBar_Refresh(p);
    return 0;
}

// ---- Tickmarks -------------------------------------------------------------------------------

static void tick_init(HWND dlg)
{
    const AxisSettings &t = g_dlg.ticks;
    // Bit 1 of tickinout means ticks inwards and bit 2 outwards, so 3 checks both boxes.
    CheckDlgButton(dlg, IDC_TICK_IN, (t.tickinout & 1) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_TICK_OUT, (t.tickinout & 2) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_TICK_GRID, t.gridlines ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_TICK_MIRROR, t.mirror ? BST_CHECKED : BST_UNCHECKED);
    DLG_SetFloatField(dlg, IDC_TICK_MAJORLEN, t.majorlength, 0.0f, kMaxTick, "%3.1f");
    DLG_SetFloatField(dlg, IDC_TICK_MINORLEN, t.minorlength, 0.0f, kMaxTick, "%3.1f");
    DLG_SetFloatField(dlg, IDC_TICK_MAJORWIDTH, t.majorwidth, 0.0f, kMaxTick, "%3.1f");
    DLG_SetFloatField(dlg, IDC_TICK_MINORWIDTH, t.minorwidth, 0.0f, kMaxTick, "%3.1f");
    bool surface = is_surface();
    EnableWindow(GetDlgItem(dlg, IDC_TICK_IN), !surface);
    EnableWindow(GetDlgItem(dlg, IDC_TICK_OUT), !surface);
    EnableWindow(GetDlgItem(dlg, IDC_TICK_GRID), !surface);
    // Mirroring also needs a nonzero placement, besides not being a surface.
    EnableWindow(GetDlgItem(dlg, IDC_TICK_MIRROR), !surface && t.placement != 0);
}

static void tick_ok(HWND dlg)
{
    AxisSettings &t = g_dlg.ticks;
    bool in = IsDlgButtonChecked(dlg, IDC_TICK_IN) == BST_CHECKED;
    bool out = IsDlgButtonChecked(dlg, IDC_TICK_OUT) == BST_CHECKED;
    // Packs the boxes back into the bits tick_init reads: both give 3, in alone 1, out alone 2,
    // neither 0.
    t.tickinout = static_cast<uint8_t>(in && out ? 3 : in ? 1 : out ? 2 : 0);
    t.gridlines = IsDlgButtonChecked(dlg, IDC_TICK_GRID) == BST_CHECKED;
    t.mirror = IsDlgButtonChecked(dlg, IDC_TICK_MIRROR) == BST_CHECKED;
    // The limits given to the fields are applied again here, so a value outside 0..1000 is not
    // stored.
    t.majorlength = DLG_ClampFloat(read_float(dlg, IDC_TICK_MAJORLEN), 0.0f, kMaxTick);
    t.minorlength = DLG_ClampFloat(read_float(dlg, IDC_TICK_MINORLEN), 0.0f, kMaxTick);
    t.majorwidth = DLG_ClampFloat(read_float(dlg, IDC_TICK_MAJORWIDTH), 0.0f, kMaxTick);
    t.minorwidth = DLG_ClampFloat(read_float(dlg, IDC_TICK_MINORWIDTH), 0.0f, kMaxTick);
}

INT_PTR CALLBACK DlgTick_Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tick_init(dlg);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            tick_ok(dlg);
            // Comes after tick_ok because the caller copies ticks as soon as the dialog returns
            // IDOK.
            EndDialog(dlg, IDOK);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    }
    return FALSE;
}

int DlgTick_RunDialog(HWND owner)
{
    // Copies the whole record, including label edits made so far. Axis Labels is disabled as owner
    // while this modal dialog runs, so its user cannot change work meanwhile and copying
    // everything back on OK loses nothing.
    g_dlg.ticks = g_dlg.work;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_TICK), owner, DlgTick_Proc, 0);
    if (r == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Tickmarks");
    if (r != IDOK)
        return -1;
    g_dlg.work = g_dlg.ticks;
    return 0;
}
