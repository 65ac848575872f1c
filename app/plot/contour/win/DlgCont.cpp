/*
 * Runs the two modal dialogs that edit a contour window's levels. DlgCont_RunDialog puts the plan
 * into g_dlg, which the dialog procedure and the preview child share, and applies the text only
 * after OK. While the user types, the preview parses the edit box directly; OK and Update go
 * through validate, which copies the box into g_dlg.text. The Automatic Levels dialog supplies a
 * level count, from which a new text is built for the edit box. Since g_dlg is a single record,
 * two levels dialogs cannot run at once.
 */
#include "plot/contour/win/DlgCont.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/controls/Wex.h"
#include "core/controls/win/Dlg.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/frame/win/App.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/contour/ContDialog.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContState.h"
#include "res/plot_contour.h"
#include "resource.h"

// One Contour Levels dialog at a time: the edited window, the text as last
// validated and the preview's row.
static struct {
    // Set for the duration of the dialog and null otherwise; the preview reads its display range.
    Plan *plan;
    // Overwritten by each validate call, even a failing one, but applied only after an OK, which
    // has just validated it.
    char text[CONT_TEXT_MAX];
    HWND preview;
    bool recompute;               // the preview row is to be made again
    std::vector<uint8_t> row;
    // The width the row was made for; another client width causes it to be remade.
    int row_width;
} g_dlg;

// Empty until the preview class is registered, so it also serves as the flag that registration is
// still due.
static char g_preview_class[64];

// ---- Level preview ----------------------------------------------------------------------------

static void preview_paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    if (width > 0 && height > 0) {
        // The levels text is parsed only after a change of text or width; other repaints reuse the
        // stored row.
        if (g_dlg.recompute || g_dlg.row_width != width) {
            char text[CONT_TEXT_MAX] = "";
            GetDlgItemTextA(GetParent(w), IDC_CONTLEV_TEXT, text, sizeof text);
            // GDI reads DIB rows padded to 4 bytes: 100 pixels at one bit each fill 13 bytes and
            // take 16.
            g_dlg.row.assign(Cont_PreviewRowBytes(width), 0);
            const Plan *p = g_dlg.plan;
            // The text comes straight from the edit box and may be half typed; it has not passed
            // validate.
            Cont_PreviewRow(text, p->display_min, p->display_max, width, g_dlg.row.data());
            g_dlg.row_width = width;
            g_dlg.recompute = false;
        }
        // GDI expects the colour table directly behind the header, so the two entries of a one-bit
        // image are declared next to it.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colors[2];
        } bmi{};
        bmi.h.biSize = sizeof bmi.h;
        bmi.h.biWidth = width;
        // One row is enough, because StretchDIBits repeats it over the full height of the control.
        bmi.h.biHeight = 1;
        bmi.h.biPlanes = 1;
        bmi.h.biBitCount = 1;
        bmi.h.biCompression = BI_RGB;
        // A 0 bit is painted in the button face colour and a 1 bit in the button text colour. Both
        // are fetched at each paint, so a changed system scheme shows at once.
        const int sys[2] = {COLOR_BTNFACE, COLOR_BTNTEXT};
        for (int i = 0; i < 2; ++i) {
            COLORREF c = GetSysColor(sys[i]);
            // RGBQUAD stores blue first, the reverse of RGB order: red 10, green 20, blue 30
            // becomes {30, 20, 10, 0}.
            bmi.colors[i] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
        }
        StretchDIBits(dc, 0, 0, width, height, 0, 0, width, 1, g_dlg.row.data(),
                      reinterpret_cast<BITMAPINFO *>(&bmi), DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(w, &ps);
}

static LRESULT CALLBACK preview_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        preview_paint(w);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// The preview child over the client area of the static 1014; without it the
// static stands in.
static void create_preview(HWND dlg)
{
    // The window class is registered once and kept for later dialogs.
    if (!g_preview_class[0]) {
        std::snprintf(g_preview_class, sizeof g_preview_class, "%s_DlgCont", "Veltrix");
        WNDCLASSA wc{};
        wc.lpfnWndProc = preview_proc;
        wc.hInstance = App_Instance();
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = g_preview_class;
        if (!RegisterClassA(&wc)) {
            MSG_SystemError(MSG_LastError(), IDS_NOREGCLASS, g_preview_class);
            // Clearing the name makes the next dialog try the registration again.
            g_preview_class[0] = 0;
            return;
        }
    }
    HWND frame = GetDlgItem(dlg, IDC_CONTLEV_PREVIEW);
    RECT rc;
    GetClientRect(frame, &rc);
    // A child is positioned in its parent's client coordinates, so the static's client rectangle
    // is converted to the dialog's; a RECT passes as two points.
    MapWindowPoints(frame, dlg, reinterpret_cast<POINT *>(&rc), 2);
    g_dlg.preview = CreateWindowA(g_preview_class, "", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                                  rc.bottom - rc.top, dlg, reinterpret_cast<HMENU>(IDC_CONTLEV_PREVIEW),
                                  App_Instance(), nullptr);
    if (!g_dlg.preview) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, g_preview_class);
        return;
    }
    // Raises the preview above the static it overlaps, keeping its position and size.
    SetWindowPos(g_dlg.preview, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

static void set_text(HWND dlg, const char *text)
{
    SetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, text);
    // Flagged here as well as on EN_CHANGE, because a multi-line edit control sends no EN_CHANGE
    // for text set by the program.
    g_dlg.recompute = true;
    if (g_dlg.preview)
        InvalidateRect(g_dlg.preview, nullptr, FALSE);
}

// ---- Contour Levels -----------------------------------------------------------------------------

// Reads the edit text into the dialog's text; an invalid item is shown in
// a warning and selected in the edit box, and false returned.
static bool validate(HWND dlg)
{
    GetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, g_dlg.text, sizeof g_dlg.text);
    size_t at = 0, len = 0;
    // On failure, at and len give the offending part as an offset and a length within g_dlg.text.
    if (Cont_ValidateLevelText(g_dlg.text, &at, &len))
        return true;
    std::string msg = "Invalid contour level specification:\n\"" + std::string(g_dlg.text + at, len) + "\"";
    MSG_Warning(msg.c_str(), dlg);
    HWND edit = GetDlgItem(dlg, IDC_CONTLEV_TEXT);
    SetFocus(edit);
    // The end of a selection is exclusive: at 4 and len 3 select characters 4 to 6. The focus is
    // set first, as an edit control normally hides its selection without it.
    SendMessageA(edit, EM_SETSEL, at, at + len);
    return false;
}

// Shows the ends of the display range, the same range over which the preview row is laid out.
static void show_range(HWND dlg)
{
    char text[64];
    Cont_RangeText(g_dlg.plan, g_dlg.plan->display_min, text, sizeof text);
    SetDlgItemTextA(dlg, IDC_CONTLEV_MIN, text);
    Cont_RangeText(g_dlg.plan, g_dlg.plan->display_max, text, sizeof text);
    SetDlgItemTextA(dlg, IDC_CONTLEV_MAX, text);
}

static INT_PTR CALLBACK levels_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        // One less than the buffer size, leaving room for the terminating zero.
        SendDlgItemMessageA(dlg, IDC_CONTLEV_TEXT, EM_LIMITTEXT, CONT_TEXT_MAX - 1, 0);
        SetDlgItemTextA(dlg, IDC_CONTLEV_TEXT, g_dlg.plan->contour->levels_text);
        g_dlg.recompute = true;
        create_preview(dlg);
        show_range(dlg);
        SetFocus(GetDlgItem(dlg, IDOK));
        // FALSE tells Windows that the focus has been set here and must not be moved to the first
        // control.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    if (LOWORD(wp) == IDC_CONTLEV_TEXT) {
        // Every new text shows in the preview as it is typed.
        if (HIWORD(wp) == EN_CHANGE && g_dlg.preview) {
            g_dlg.recompute = true;
            InvalidateRect(g_dlg.preview, nullptr, FALSE);
        }
        return FALSE;
    }
    // Enter and Esc arrive as IDOK and IDCANCEL with notification code 0, which equals BN_CLICKED,
    // so they pass this test.
    if (HIWORD(wp) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wp)) {
    case IDOK:
        // An invalid text keeps the dialog open with the bad item selected.
        if (validate(dlg))
            EndDialog(dlg, IDOK);
        return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case IDC_CONTLEV_AUTO: {
        int n = DlgAutoLev_RunDialog(dlg);
        // The generated text only replaces the edit box and reaches the plot after OK. The count
        // is already stored in contour_autolevels by then and stays there even if this dialog is
        // cancelled.
        if (n != -1) {
            char spec[CONT_TEXT_MAX] = "";
            Cont_DefaultLevelSpec(g_dlg.plan->display_min, g_dlg.plan->display_max, n, spec, sizeof spec);
            set_text(dlg, spec);
        }
        return TRUE;
    }
    // Validates and refreshes the preview without touching the plot.
    case IDC_CONTLEV_UPDATE:
        if (validate(dlg))
            set_text(dlg, g_dlg.text);
        return TRUE;
    default: return FALSE;
    }
}

void DlgCont_RunDialog(HWND owner, Plan *plan)
{
    if (!plan || !plan->contour)
        return;
    g_dlg.plan = plan;
    g_dlg.text[0] = 0;
    // Cleared before the dialog starts, because filling the edit box can send EN_CHANGE before the
    // preview exists.
    g_dlg.preview = nullptr;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_CONTLEV), owner, levels_proc, 0);
    if (r == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Contour Levels");
    else if (r == IDOK && Cont_ApplyLevelText(plan, g_dlg.text) && plan->window)
        InvalidateRect(plan->window, nullptr, TRUE);
    g_dlg.row.clear();
    g_dlg.row.shrink_to_fit();
    g_dlg.row_width = 0;
    g_dlg.preview = nullptr;
    g_dlg.plan = nullptr;
}

// ---- Automatic Levels ---------------------------------------------------------------------------

static INT_PTR CALLBACK auto_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        DLG_SetIntField(dlg, IDC_AUTOLEV_COUNT, Sym_GetInt("contour_autolevels"), 1, 100, "%d");
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    if (LOWORD(wp) == IDOK) {
        int status = 0;
        int32_t v = 0;
        // A negative result leaves the dialog open and the preference unchanged.
        if (CC_IntGetValue(GetDlgItem(dlg, IDC_AUTOLEV_COUNT), &status, &v) < 0)
            return TRUE;   // the field has reported its bad value and keeps the focus
        Sym_SetInt("contour_autolevels", v);
        // The count itself is the dialog's result; the field's range of 1 to 100 keeps it apart
        // from the 0 used for Cancel.
        EndDialog(dlg, v);
        return TRUE;
    }
    if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

int DlgAutoLev_RunDialog(HWND owner)
{
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_AUTOLEV), owner, auto_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Automatic Levels");
        return -1;
    }
    // Cancel ends with 0, which becomes -1 here so that callers have a single value for no count.
    return r >= 1 ? int(r) : -1;
}
