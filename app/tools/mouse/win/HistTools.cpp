// The histogram window's tools: MinMax (the two markers under the ends of
// the histogram that set the display range) and Select (the cursor column
// whose count the strip shows).
#include <windows.h>

#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "plot/hist/Hist.h"
#include "tools/mouse/HistMarker.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

HistMarkerDrag g_markers{};
bool g_hist_select;

// A marker's triangle in XOR, one row at a time so that each pixel is
// drawn once (drawing it again removes it).
void xor_marker(HWND w, PointI apex)
{
    HDC dc = GetDC(w);
    if (!dc)
        return;
    int old_rop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    for (int dy = 0; dy <= HIST_MARKER_SIZE; ++dy) {
        MoveToEx(dc, apex.x - dy, apex.y + dy, nullptr);
        LineTo(dc, apex.x + dy + 1, apex.y + dy);
    }
    SelectObject(dc, old_pen);
    SetROP2(dc, old_rop);
    ReleaseDC(w, dc);
}

void minmax_press(HWND w, Plan *p, LPARAM lp)
{
    HistMarkerDrag shown{};
    HistMarker_Place(&shown, p);
    SetCapture(w);
    if (HistMarker_Press(&g_markers, p, Tool_PointOf(lp)) == HIST_MARKER_NONE)
        return;
    xor_marker(w, shown.apex[0]);
    xor_marker(w, shown.apex[1]);
    xor_marker(w, g_markers.apex[g_markers.held - 1]);
    TBar_Refresh(p);
}

void minmax_move(HWND w, Plan *p, LPARAM lp)
{
    if (g_markers.held == HIST_MARKER_NONE)
        return;
    xor_marker(w, g_markers.apex[g_markers.held - 1]);
    HistMarker_Move(&g_markers, p, Tool_PointOf(lp));
    xor_marker(w, g_markers.apex[g_markers.held - 1]);
    TBar_Refresh(p);
}

// release false: WM_CANCELMODE or a capture taken away, the display range
// stays as the drag wrote it.
void minmax_end(HWND w, Plan *p, bool release)
{
    if (!g_markers.dragging)
        return;
    int held;
    if (release) {
        if (g_markers.held != HIST_MARKER_NONE)
            xor_marker(w, g_markers.apex[g_markers.held - 1]);
        held = HistMarker_Release(&g_markers, p);
    } else {
        held = HistMarker_Cancel(&g_markers);
    }
    if (GetCapture() == w)
        ReleaseCapture();
    BHBar_SetText("");
    if (held != HIST_MARKER_NONE) {
        p->recompute = 1;
        InvalidateRect(w, nullptr, TRUE);
        TBar_Refresh(p);
    }
}

void select_at(Plan *p, LPARAM lp)
{
    if (p->hist)
        p->hist->v[HIST_CURSOR] = static_cast<uint32_t>(Hist_PixelToBin(p, Tool_PointOf(lp).x));
    TBar_Refresh(p);
}

} // namespace

void Hist_DrawMinMaxMarkers(Plan *p)
{
    if (!p || !p->window)
        return;
    // At the ends of the histogram; a drag keeps its own positions.
    HistMarkerDrag ends{};
    HistMarker_Place(&ends, p);
    xor_marker(p->window, ends.apex[0]);
    xor_marker(p->window, ends.apex[1]);
}

LRESULT CALLBACK Tool_HistMinMaxProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: minmax_press(w, p, lp); return 0;
    case WM_MOUSEMOVE:
        if (!g_markers.dragging)
            break;
        minmax_move(w, p, lp);
        return 0;
    case WM_LBUTTONUP: minmax_end(w, p, true); return 0;
    case WM_CANCELMODE: minmax_end(w, p, false); return 0;
    case WM_CAPTURECHANGED:
        if (g_markers.dragging && reinterpret_cast<HWND>(lp) != w)
            minmax_end(w, p, false);
        break;
    case WM_KEYDOWN:
        if (g_markers.dragging)
            return 0;
        break;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}

LRESULT CALLBACK Tool_HistSelectProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN:
        g_hist_select = true;
        SetCapture(w);
        select_at(p, lp);
        return 0;
    case WM_MOUSEMOVE:
        if (!g_hist_select)
            break;
        select_at(p, lp);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (g_hist_select) {
            g_hist_select = false;
            if (GetCapture() == w)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != w)
            g_hist_select = false;
        break;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}
