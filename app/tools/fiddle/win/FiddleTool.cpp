/*
 * Turns a plot window's mouse, capture and menu messages into the steps of one colour-table drag.
 * A press builds the working table and captures the mouse, a move recomputes, stores and shows the
 * table, and the release, a cancel or a lost capture ends the drag. The drag and its press point
 * are static, shared by the windows that use this procedure.
 */
#include "tools/fiddle/win/FiddleTool.h"

#include <windowsx.h>

#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/frame/UM.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "plot/color/ClrEdit.h"
#include "plot/color/win/ClrPalette.h"
#include "res/resource.h"
#include "tools/fiddle/Fiddle.h"
#include "tools/mouse/win/Tool.h"

namespace {

FiddleDrag g_fiddle{};
POINT g_press{};

// Shows the window's table: a palette animation, or a re-render in true
// colour of the whole client (rect null) or of the given rectangle.
void show(Plan *p, bool rerender, const RECT *rect, BOOL erase)
{
    if (DISP_IsTrueColor()) {
        if (rerender) {
            CLR_MakeStripBitmap(p);
            p->recompute = 1;
            InvalidateRect(p->window, rect, erase);
        }
    } else {
        CLR_ApplyPalette(p);
    }
}

int index_at(HWND w, const Plan *p, POINT client)
{
    return static_cast<int>(
        SendMessageA(w, ComputeIndex, static_cast<WPARAM>(client.x + p->scroll_x), static_cast<LPARAM>(client.y + p->scroll_y)));
}

void move(HWND w, Plan *p, POINT at, WPARAM keys)
{
    FiddleDrag &d = g_fiddle;
    switch (d.mode) {
    // Stretch and rotate are handed the press colours on every move, with the pointer's position
    // or its distance from the press: 30 pixels to the right passes 30. The paint modes go through
    // Fiddle_PaintStep, which keeps state between moves.
    case FIDDLE_STRETCH: CLR_FiddleTable(p, at.x, at.y, d.start, d.working); break;
    case FIDDLE_ROTATE: CLR_RotateTable(p, at.x - g_press.x, d.start, d.working); break;
    default: {
        POINT wp{at.x + p->scroll_x, at.y + p->scroll_y};
        const RECT &r = p->image_rect;
        // Outside the image there is no colour to pick, so the table stays as the last step left
        // it.
        if (wp.x < r.left || wp.x > r.right || wp.y < r.top || wp.y > r.bottom)
            return;
        Fiddle_PaintStep(&d, p, index_at(w, p, at), (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
        break;
    }
    }
    bool away = at.x != g_press.x || at.y != g_press.y;
    Fiddle_Store(&d, p);
    show(p, away, nullptr, FALSE);
}

void press(HWND w, Plan *p, LPARAM lp)
{
    if (!Fiddle_Press(&g_fiddle, p))
        return;
    TBar_Refresh(p);
    g_press = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    SetCapture(w);
    char text[128] = "";
    if (g_fiddle.mode >= FIDDLE_WHITE && g_fiddle.mode <= FIDDLE_DRAG)
        LoadStringA(GetModuleHandleA(nullptr), IDS_TOOLHINT, text, sizeof text);
    BHBar_SetText(text);
    // FIDDLE_DRAG only picks its source colour here, and a rotation has no distance yet. The other
    // modes act at once, with no keys passed, so a Shift held during the press takes effect at the
    // first move.
    if (g_fiddle.mode == FIDDLE_DRAG)
        g_fiddle.source = index_at(w, p, g_press);
    else if (g_fiddle.mode != FIDDLE_ROTATE)
        move(w, p, g_press, 0);
}

// keep false: WM_CANCELMODE or a capture taken away, the table goes back to
// its colours at the press.
void finish(HWND w, Plan *p, bool keep)
{
    if (!g_fiddle.dragging)
        return;
    // This clears dragging before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with the
    // flag still set, that message would end the drag a second time with keep false.
    Fiddle_End(&g_fiddle, p, keep);
    if (GetCapture() == w)
        ReleaseCapture();
    // The whole client: the colour bar beside the image shows the table too.
    show(p, true, nullptr, TRUE);
    BHBar_SetText("");
}

void restore(Plan *p)
{
    if (Fiddle_Restore(p))
        show(p, true, nullptr, TRUE);
    TBar_Refresh(p);
}

} // namespace

LRESULT CALLBACK Tool_FiddleProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: press(w, p, lp); return 0;
    case WM_MOUSEMOVE:
        if (!g_fiddle.dragging)
            break;
        // The macros keep the sign: under capture the pointer can be left of or above the client
        // area.
        move(w, p, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, wp);
        return 0;
    case WM_LBUTTONUP: finish(w, p, true); return 0;
    case WM_CANCELMODE: finish(w, p, false); return 0;
    case WM_CAPTURECHANGED:
        if (g_fiddle.dragging && reinterpret_cast<HWND>(lp) != w)
            finish(w, p, false);
        break;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == IDM_RESTORECOLORTABLE) {
            restore(p);
            return 0;
        }
        if (id >= IDM_FIDDLE_STRETCH && id <= IDM_FIDDLE_ROTATE) {
            // The menu id is stored as the mode unchanged, so the ids must equal the FIDDLE_
            // values 118 to 122 that Fiddle_Press accepts. A running drag keeps the mode it copied
            // at its press.
            p->fiddle_mode = id;
            TBar_Refresh(p);
            return 0;
        }
        break;
    }
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}
