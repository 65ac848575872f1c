// The rotate tool of a surface window (tool 0): a left-button drag turns the
// box by trackball, showing the box outline while the button is down; on
// release the surface is drawn anew at its new angles. A drag that never
// moves changes nothing. Other messages go to the class procedure.
#include <windows.h>

#include "core/bars/win/TBar.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"
#include "plot/surface/SurfState.h"
#include "plot/surface/win/SurfDraw.h"
#include "plot/surface/win/SurfTools.h"

static POINT g_last;
static bool g_moved;

static LRESULT to_class(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (p && p->class_record && p->class_record->proc)
        return CallWindowProcA(p->class_record->proc, w, msg, wp, lp);
    return DefMDIChildProcA(w, msg, wp, lp);
}

// The window rectangle whose left and top are the drawing origin.
static RECT origin_rect(const Plan *p)
{
    int x = p->image_rect.left - p->scroll_x + p->surf->surf_rect.left;
    int y = p->image_rect.top - p->scroll_y + p->surf->surf_rect.top;
    return {x, y, x + 1, y + 1};
}

static void end_drag(HWND w, Plan *p, bool redraw)
{
    if (!p->drag_active)
        return;
    p->drag_active = 0;
    if (GetCapture() == w)
        ReleaseCapture();
    if (g_moved && redraw) {
        p->surf->recompute = 1;
        p->recompute = 1;
        InvalidateRect(w, nullptr, TRUE);
        TBar_Refresh(p);
    }
    g_moved = false;
}

LRESULT CALLBACK Tool_SurfRotateProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->surf)
        return to_class(w, msg, wp, lp);
    POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetCapture(w);
        p->drag_active = 1;
        g_last = pt;
        g_moved = false;
        return 0;
    case WM_MOUSEMOVE:
        if (!p->drag_active || (pt.x == g_last.x && pt.y == g_last.y))
            return 0;
        Surf_Rotate(p, g_last, pt);
        g_last = pt;
        {
            RECT r = origin_rect(p);
            Surf_DrawBoxOutline(p, &r, g_moved ? 1 : 0);
        }
        g_moved = true;
        TBar_Refresh(p);
        return 0;
    case WM_LBUTTONUP:
        end_drag(w, p, true);
        return 0;
    case WM_CANCELMODE:
        end_drag(w, p, true);
        return to_class(w, msg, wp, lp);
    default:
        return to_class(w, msg, wp, lp);
    }
}
