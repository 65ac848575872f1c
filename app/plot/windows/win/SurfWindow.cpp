// The surface plot class ("%s_Surf"): the dataset drawn as a 3-D surface
// into the offscreen bitmap, the image fitted to the drawing on every
// rebuild; its own commands set the type, the axis type, the colour bar,
// zoom to fit and the move or resize mode, and open the surface dialogs.
#include "plot/windows/win/PlotClasses.h"

#include <initializer_list>

#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "plot/axes/win/AxisDraw.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/create/Geom.h"
#include "plot/create/PlotSetup.h"
#include "plot/surface/SurfState.h"
#include "plot/surface/win/DlgSurf.h"
#include "plot/surface/win/SurfDraw.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotWindow.h"

static bool surf_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd);
static void surf_on_create(PlotClass *cls, Plan *p);
static PlotClass g_surf = {nullptr, {}, {}, 0, 0, nullptr, nullptr, surf_command, nullptr, surf_on_create};

// Derives the greyed mask from its previous value and from whether the type is below 4: type 3
// passes true, type 4 false. The mask sits in the class and not in the plan, so all surface
// windows share it.
void Surf_SetFiddleMask(int type) { g_surf.greyed = PlotKind_FiddleRule(g_surf.greyed, type < 4); }

static void surf_on_create(PlotClass *cls, Plan *p)
{
    RECT rc;
    GetClientRect(p->window, &rc);
    set_image_margins(p, rc.left, rc.top, 0);
    set_image_size(p, rc.right - rc.left, rc.bottom - rc.top, 0);
    // A plan without surface state counts as type 1. The mask has to be set before BTN_SelectTool,
    // which is handed cls->greyed.
    Surf_SetFiddleMask(p->surf ? p->surf->type : 1);
    BTN_SelectTool(TOOL_SELECT, static_cast<int>(cls->greyed), static_cast<int>(cls->absent));
    p->recompute = 1;
    // Before the template's own scroll range, which would raise the canvas
    // to the image.
    Surf_UpdateScrollRange(p);
}

// Fills the client area with the window colour at once (before a redraw
// that does not erase).
static void clear_client(HWND w)
{
    HDC dc = GetDC(w);
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
}

// Invalidates without erasing, so the callers clear the client area themselves first.
static void redraw_now(HWND w, Plan *p)
{
    p->recompute = 1;
    InvalidateRect(w, nullptr, FALSE);
    TBar_Refresh(p);
}

// Returns true for a command it has dealt with, false for an unknown one or when the plan has no
// surface state.
static bool surf_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd)
{
    SurfaceState *s = p->surf;
    if (!s)
        return false;
    switch (cmd) {
    case PCMD_SURF_MOVE:
        // 45 is IDM_MOVESURFACE; any other id arriving here switches move mode off.
        s->move_mode = id == 45 ? 1 : 0;
        TBar_Refresh(p);
        return true;
    case PCMD_SURF_TYPE:
        // Ids 80 to 82 are the colour types. When DisplayDepth is 1 they get only the warning, and
        // type and mask stay as they were; the toolbar refresh below runs either way.
        if (DisplayDepth == 1 && id >= 80) {
            CLR_WarnNeeds8Bit();
        } else {
            clear_client(w);
            // Menu ids 77 to 82 become types 1 to 6. IDM_SURF_COLOR, 80, gives 4, the first type
            // for which the mask rule receives false.
            Surf_SetType(p, id - 76);
            Surf_SetFiddleMask(id - 76);
            BTN_SelectTool(p->tool, static_cast<int>(cls->greyed), static_cast<int>(cls->absent));
            p->recompute = 1;
            InvalidateRect(w, nullptr, FALSE);
        }
        TBar_Refresh(p);
        return true;
    case PCMD_SURF_FIT: {
        RECT rc;
        GetClientRect(w, &rc);
        Surf_ZoomToFit(p, &rc);
        clear_client(w);
        redraw_now(w, p);
        return true;
    }
    case PCMD_SURF_AXISTYPE:
        clear_client(w);
        // Ids 92 to 96 become axis types 0 to 4. This call comes before the loop, which reads
        // axis_type: 0 hides the column, row and data axes together, a positive value shows them.
        Surf_SetAxisType(p, id - 92);
        for (int a : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA)})
            p->axes[a].shown = s->axis_type > 0;
        redraw_now(w, p);
        return true;
    case PCMD_SURF_COLORBAR:
        clear_client(w);
        p->axes[AXIS_COLORBAR].shown = !p->axes[AXIS_COLORBAR].shown;
        redraw_now(w, p);
        return true;
    case PCMD_SURF_PARAMS:
        DlgSParm_RunDialog(w, p);
        return true;
    case PCMD_SURF_DECOR:
        DlgSDeco_RunDialog(w, p);
        return true;
    case PCMD_SURF_SCALING:
        DlgSScal_RunDialog(w, p);
        return true;
    case PCMD_SURF_COPY:
        // The flags are set before the copy starts. A recompute of 1 raises need_new_bitmap again
        // in a Surf_DoPaint call, unless that call carries flag 4.
        p->need_new_bitmap = 0;
        p->recompute = 1;
        p->new_scroll_ranges = 0;
        CLIP_CopyWindow(p);
        return true;
    default:
        return false;
    }
}

static void draw_surface(Plan *p, HDC dc)
{
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    Surf_RenderDC(p, dc, 1);
}

void Surf_DoPaint(HWND w, HDC target, uint16_t flags)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->surf)
        return;
    if (p->recompute)
        p->need_new_bitmap = 1;
    // Flag 4 is tested after recompute and so wins: even with a recompute pending, the image is
    // then not refitted.
    if (flags & 4)
        p->need_new_bitmap = 0;
    if (p->need_new_bitmap)
        Surf_FitImageToDrawing(p, target);
    p->surf->quiet = 0;
    // When this fails, nothing more is drawn on the target. Otherwise the axes follow the surface,
    // overlays are added with flag 2, and flag 8 stops before the overlay tool's frames.
    if (!PlotWin_PaintSurface(p, target, flags, "Surf_DoPaint:Cannot create offscreen bitmap", draw_surface,
                              Surf_UpdateScrollRange))
        return;
    AXIS_DrawAll(p, 1, target);
    if (flags & 2)
        Overlay_DrawAll(p, target);
    if (flags & 8)
        return;
    if (p->tool == TOOL_OVERLAY)
        PlotWin_HandleFrames(p);
}

// These wrappers bind the shared window routines to g_surf; Surf_SetFont passes no class.
LRESULT CALLBACK Surf_WndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PlotWin_Proc(&g_surf, w, m, wp, lp); }
int Surf_CreateMdiChild(Plan *p) { return PlotWin_CreateMdiChild(&g_surf, p); }
void Surf_OnCommand(HWND w, int id) { PlotWin_OnCommand(&g_surf, w, id); }
void Surf_SetTool(Plan *p, int tool) { PlotWin_SetTool(&g_surf, p, tool); }
void Surf_UpdateTools(Plan *p) { PlotWin_UpdateTools(&g_surf, p); }
void Surf_SetFont(Plan *p, const FontInfo *info) { PlotWin_SetFont(p, info); }
int Surf_RegisterClass(void)
{
    Plan_SetKindInit(PK_SURF, Surf_Init);
    return PlotWin_Register(&g_surf, PK_SURF, Surf_WndProc, Surf_DoPaint, Surf_Create, Surf_CreateMdiChild);
}
