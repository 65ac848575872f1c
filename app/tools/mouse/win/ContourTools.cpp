// The contour window's Label and Contour tools: a click in the data area
// places (or removes) a level label; a drag shows the value under the
// pointer, lights up its colour on a palette display, and its release in
// the data area adds a contour level at that value.
#include <windows.h>

#include <cstdlib>

#include "core/bars/win/TBar.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/contour/ContLabels.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContState.h"
#include "plot/contour/ContDialog.h"
#include "plot/create/Geom.h"
#include "res/resource.h"
#include "tools/fiddle/ContHighlight.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

bool g_label_pressed;
bool g_contour_dragging;
ContHighlight g_highlight{};

// Adds the scroll position to the client point: x = 10 in a window scrolled by 200 becomes 210.
// The data and image rectangles are compared in these coordinates, so every hit test here goes
// through this function first.
PointI window_point(const Plan *p, LPARAM lp)
{
    PointI c = Tool_PointOf(lp);
    return PointI{c.x + p->scroll_x, c.y + p->scroll_y};
}

// Inside the data area: the first cell's position to the last cell's,
// edges included.
bool in_data(const Plan *p, PointI at)
{
    RECT r{};
    DataRectToPixels(p, &r);
    return at.x >= r.left && at.x <= r.right && at.y >= r.top && at.y <= r.bottom;
}

bool in_image(const Plan *p, PointI at)
{
    const RECT &r = p->image_rect;
    return at.x >= r.left && at.x <= r.right && at.y >= r.top && at.y <= r.bottom;
}

// ---- Label ----

void choose_label_font(HWND w, Plan *p)
{
    ContourState *cs = p->contour;
    LOGFONTA lf = cs->label_font ? cs->label_font->logfont : LOGFONTA{};
    // lf goes in as the starting font and is stored afterwards as the description of the chosen
    // one. A null result leaves the label font as it was.
    HFONT chosen = FONT_Choose(w, &lf);
    if (!chosen)
        return;
    if (!cs->label_font) {
        // Zeroed, because FONT_Delete below runs on this record before it has ever held a font.
        cs->label_font = static_cast<FontInfo *>(std::calloc(1, sizeof(FontInfo)));
        if (!cs->label_font) {
            // No record owns the chosen font yet, so it has to be deleted here or its handle would
            // be lost.
            DeleteObject(chosen);
            MSG_SystemError(0, IDS_NOMEMORY);
            return;
        }
    }
    FontInfo info{};
    info.font = chosen;
    info.logfont = lf;
    HDC dc = GetDC(w);
    // Measuring needs the new font selected in the DC; the old one goes back before the DC is
    // released.
    HGDIOBJ old = SelectObject(dc, chosen);
    FONT_Measure(dc, &info);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    // The old contents are given up only once the new font is ready, and before the copy
    // overwrites them, since their handle would be gone after it.
    FONT_Delete(cs->label_font);
    *cs->label_font = info;
    // The record's description follows the font it now holds.
    FONT_FormatSpec(&lf, cs->label_font_spec, sizeof cs->label_font_spec);
    InvalidateRect(w, nullptr, TRUE);
}

// ---- Contour ----

void contour_at(Plan *p, PointI at)
{
    ContourState *cs = p->contour;
    // Outside the image only the flag changes: pointer_value keeps its old number, so it counts
    // only while pointer_valid is set.
    if (!in_image(p, at)) {
        cs->pointer_valid = 0;
    } else {
        float v = Cont_ValueAtPixel(p, at.x, at.y);
        if (!DISP_IsTrueColor() && g_highlight.active) {
            ContHighlight_Paint(&g_highlight, p, value_to_colour_index(p, v));
            CLR_ApplyPalette(p);
        }
        cs->pointer_value = v;
        cs->pointer_valid = 1;
    }
    TBar_Refresh(p);
}

void contour_press(HWND w, Plan *p, LPARAM lp)
{
    // On a palette display the highlight must start before the drag. If it can't, neither the flag
    // nor the capture is set, so later moves go to the class handling and the release adds no
    // level.
    if (!DISP_IsTrueColor()) {
        if (!ContHighlight_Begin(&g_highlight, p))
            return;
        CLR_ApplyPalette(p);
    }
    g_contour_dragging = true;
    SetCapture(w);
    contour_at(p, window_point(p, lp));
}

// add: the release point lies in the data area (WM_CANCELMODE never adds).
void contour_end(HWND w, Plan *p, bool add)
{
    if (!g_contour_dragging)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With the flag still
    // set, that message would enter contour_end again and clear pointer_valid before it is read
    // below.
    g_contour_dragging = false;
    if (GetCapture() == w)
        ReleaseCapture();
    ContourState *cs = p->contour;
    // A value from a move outside the image is not the one under the pointer.
    bool valid = cs->pointer_valid != 0;
    cs->pointer_valid = 0;
    if (g_highlight.active) {
        ContHighlight_End(&g_highlight, p);
        CLR_ApplyPalette(p);
    }
    TBar_Refresh(p);
    // The level is the value found by the last press or move; the release point is only tested
    // against the data area. Recomputing follows only when Cont_AddLevel returns 1.
    if (add && valid && Cont_AddLevel(p, cs->pointer_value, 1, 1) == 1) {
        p->recompute = 1;
        InvalidateRect(w, nullptr, TRUE);
    }
}

// Each call flips one setting. Every id other than IDM_CONTOURDASHES counts as smoothing, so the
// caller must pass only the two toggle commands. Smoothing also asks for new labels, which the
// dashes don't.
void contour_command(HWND w, Plan *p, int id)
{
    ContourState *cs = p->contour;
    if (id == IDM_CONTOURDASHES) {
        cs->dashed = !cs->dashed;
    } else {
        cs->smoothed = !cs->smoothed;
        cs->relabel = 1;
    }
    p->recompute = 1;
    InvalidateRect(w, nullptr, TRUE);
    TBar_Refresh(p);
}

} // namespace

LRESULT CALLBACK Tool_LabelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    // The helpers use p->contour without a check, so a window without contour state must leave
    // here.
    if (!p || !p->contour)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN:
        g_label_pressed = true;
        SetCapture(w);
        return 0;
    case WM_LBUTTONUP:
        // A release counts only after a press that this tool still holds, and the label goes to
        // the release point, not to where the button went down.
        if (g_label_pressed) {
            g_label_pressed = false;
            if (GetCapture() == w)
                ReleaseCapture();
            PointI at = window_point(p, lp);
            if (in_data(p, at))
                Cont_PlaceLabel(p, at.x, at.y);
        }
        return 0;
    case WM_CANCELMODE:
        if (g_label_pressed) {
            g_label_pressed = false;
            if (GetCapture() == w)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window has the capture now, so a later button release here must not place a
        // label. The message still goes on to the class handling.
        if (reinterpret_cast<HWND>(lp) != w)
            g_label_pressed = false;
        break;
    case WM_COMMAND:
        if (LOWORD(wp) == IDM_CONTOURLABELFONT) {
            choose_label_font(w, p);
            return 0;
        }
        break;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}

LRESULT CALLBACK Tool_ContourProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->contour)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: contour_press(w, p, lp); return 0;
    case WM_MOUSEMOVE:
        if (!g_contour_dragging)
            break;
        contour_at(p, window_point(p, lp));
        return 0;
    case WM_LBUTTONUP: contour_end(w, p, in_data(p, window_point(p, lp))); return 0;
    case WM_CANCELMODE: contour_end(w, p, false); return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture ends the drag without a new level. When contour_end itself released
        // it, the flag is already clear and nothing runs twice.
        if (g_contour_dragging && reinterpret_cast<HWND>(lp) != w)
            contour_end(w, p, false);
        break;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDM_CONTOURDASHES:
        case IDM_CONTOURSMOOTH: contour_command(w, p, LOWORD(wp)); return 0;
        case IDM_CONTOURLEVELS: Cont_RunLevelsDialog(w, p); return 0;
        default: break;
        }
        break;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}
