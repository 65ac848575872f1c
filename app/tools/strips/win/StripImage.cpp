// The strips of the image-like windows: selection (4), display range (5
// for images, 27 for contour and line plots), image and overlay geometry
// (9, 13), axes (10) and colour-table editing (19). Every value goes into
// the window's record through the routines the menus, dialogs and macros
// use, and a change the project file keeps marks the dataset modified.
#include "tools/strips/win/StripImage.h"

#include <cstdio>

#include "core/bars/win/TBar.h"
#include "core/controls/win/Wex.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "plot/contour/ContState.h"
#include "plot/create/Geom.h"
#include "resource.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Strip.h"

static const char *data_format(const Plan *p) { return p->dataset ? p->dataset->data_format : "%6.1f"; }

static void redraw(Plan *p)
{
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
    TBar_Refresh(p);
}

// ---- strip 4: selection ----------------------------------------------------------------

static void sel_refresh(StripDef *def, HDC, Plan *p) { BTN_SetState(def->button[0], p->show_selection ? 1 : 0); }
static void sel_menu(StripDef *, HMENU menu, Plan *p) { Strip_Check(menu, IDM_SHOWSELECTION, p->show_selection != 0); }

static const StripMenuItem kSelMenu[] = {{IDM_SHOWSELECTION, "Show Selection"}};

// ---- strips 5 and 27: display range ----------------------------------------------------------

static void range_refresh(StripDef *def, HDC dc, Plan *p)
{
    if (!p->selminmax_valid)
        SelectionMinMax(p);
    const char *fmt = data_format(p);
    Strip_SetReadoutValue(def, dc, 0, 0, p->sel_min, fmt);
    Strip_SetReadoutValue(def, dc, 0, 1, p->sel_max, fmt);
    const float shown[2] = {p->display_min, p->display_max};
    for (int row = 0; row < 2; ++row) {
        HWND f = def->cell[1][row];
        CC_FltSetFormat(f, fmt);
        CC_FltSetValue(f, shown[row], 0);
        EnableWindow(f, Plan_IsScaledColor(p));
    }
    BTN_SetState(def->button[0], p->show_selection ? 1 : 0);
}

// Both strips mark the dataset modified: the display range is kept in the
// project file, so an edit that left the flag alone would be lost unasked.
static void range_apply(StripDef *def, Plan *p)
{
    int status = 0;
    float lo = p->display_min, hi = p->display_max;
    int r_lo = CC_FltGetValue(def->cell[1][0], &status, &lo);
    int r_hi = CC_FltGetValue(def->cell[1][1], &status, &hi);
    if (!r_lo && !r_hi)
        return;
    if (r_lo)
        p->display_min = lo;
    if (r_hi)
        p->display_max = hi;
    DS_SetModified(p, 1);
    Plan_CheckDisplayRange(p);
    p->recompute = 1;
    redraw(p);
}

static const StripMenuItem kIscaleMenu[] = {{IDM_SHOWSELECTION, "Show Selection"},
                                            {IDM_RESETMINMAX, "Reset Data Min/Max"},
                                            {IDM_OUTLIERCOLORS, "Edit Outlier Colors..."},
                                            {IDM_UPDATEALL, "Update All Windows"}};
static const StripMenuItem kRangeMenu[] = {{IDM_SHOWSELECTION, "Show Selection"},
                                           {IDM_RESETMINMAX, "Reset Data Min/Max"},
                                           {IDM_UPDATEALL, "Update All Windows"}};

// ---- strips 9 and 13: image and overlay geometry ------------------------------------------------

// Left, top, width and height the fields show: the live rectangle while a
// drag runs, else the image's (9) or the overlay rectangle (13).
static void geometry_of(const StripDef *def, const Plan *p, int v[4])
{
    RECT r = p->drag_active ? p->drag_rect : def->slot == 13 ? p->overlay_rect : p->image_rect;
    v[0] = r.left;
    v[1] = r.top;
    v[2] = r.right - r.left;
    v[3] = r.bottom - r.top;
    if (!p->drag_active && def->slot == 9) {
        v[2] = p->image_w;
        v[3] = p->image_h;
    }
}

static HWND geometry_field(const StripDef *def, int i) { return def->cell[i / 2][i % 2]; }

static void geometry_refresh(StripDef *def, HDC, Plan *p)
{
    int v[4];
    geometry_of(def, p, v);
    for (int i = 0; i < 4; ++i) {
        HWND f = geometry_field(def, i);
        CC_IntSetRange(f, i < 2 ? 0 : 2, 8191);
        CC_IntSetValue(f, v[i]);
    }
}

static int read_geometry(const StripDef *def, const Plan *p, int v[4], bool edited[4])
{
    geometry_of(def, p, v);
    int any = 0;
    for (int i = 0; i < 4; ++i) {
        int status = 0;
        int32_t value = v[i];
        edited[i] = CC_IntGetValue(geometry_field(def, i), &status, &value) != 0;
        if (edited[i]) {
            v[i] = value;
            any = 1;
        }
    }
    return any;
}

static void isize_apply(StripDef *def, Plan *p)
{
    int v[4];
    bool edited[4];
    if (!read_geometry(def, p, v, edited))
        return;
    DS_SetModified(p, 1);
    if (edited[0] || edited[1])
        set_image_margins(p, v[0], v[1], 1);
    if (edited[2] || edited[3])
        set_image_size(p, v[2], v[3], 1);
    redraw(p);
}

// The overlay rectangle is saved with the window, so the dataset is marked
// modified as for the image's own geometry.
static void overlay_apply(StripDef *def, Plan *p)
{
    int v[4];
    bool edited[4];
    if (!read_geometry(def, p, v, edited))
        return;
    SetRect(&p->overlay_rect, v[0], v[1], v[0] + v[2], v[1] + v[3]);
    DS_SetModified(p, 1);
    redraw(p);
}

static const StripMenuItem kIsizeMenu[] = {{IDM_FITTOWINDOW, "Fit to Window"},
                                           {IDM_IMAGESIZEDLG, "Image Size..."},
                                           {IDM_FIXASPECT, "Fix Aspect Ratio"}};
static const StripMenuItem kOverlayMenu[] = {{IDM_FITTOWINDOW, "Fit to Window"}, {IDM_FITOVERLAYS, "Size to Match"}};

// ---- strip 10: axes --------------------------------------------------------------------

enum { AXES_SHOW = 0, AXES_COLORBAR = 3 };   // button indexes of the two toggles

static bool colorbar_enabled(const Plan *p)
{
    if (p->axes_hidden)
        return false;
    return !(p->kind == PK_CONT && p->contour && !p->contour->color_by_level);
}

static void axes_refresh(StripDef *def, HDC, Plan *p)
{
    BTN_SetState(def->button[AXES_SHOW], p->axes_hidden ? 0 : 1);
    BTN_SetState(def->button[AXES_COLORBAR], p->axes[AXIS_COLORBAR].shown ? 1 : 0);
    EnableWindow(def->button[AXES_COLORBAR], colorbar_enabled(p));
}

static void axes_menu(StripDef *, HMENU menu, Plan *p)
{
    Strip_Check(menu, IDM_SHOWAXES, !p->axes_hidden);
    Strip_Check(menu, IDM_COLORBAR, p->axes[AXIS_COLORBAR].shown != 0);
}

static const StripMenuItem kAxesMenu[] = {{IDM_SHOWAXES, "Show Axes"},       {IDM_ROWAXIS, "Row Axis..."},
                                          {IDM_COLUMNAXIS, "Column Axis..."}, {IDM_COLORBAR, "Enable/Disable Color Bar"},
                                          {IDM_COLORBARAXIS, "Color Bar..."}, {IDM_IMAGETITLE, "Image Title..."}};

// ---- strip 19: colour-table editing ---------------------------------------------------------

static HMENU g_fiddle_popup;
static int g_fiddle_mode = IDM_FIDDLE_STRETCH;

static int ctab_created(StripDef *)
{
    g_fiddle_popup = CreatePopupMenu();
    if (!g_fiddle_popup)
        return 0;
    static const StripMenuItem modes[] = {{IDM_FIDDLE_STRETCH, "Fiddle"},
                                          {IDM_FIDDLE_ROTATE, "Rotate"},
                                          {IDM_FIDDLE_WHITE, "Change to White"},
                                          {IDM_FIDDLE_BLACK, "Change to Black"},
                                          {IDM_FIDDLE_DRAG, "Drag"}};
    for (const StripMenuItem &m : modes)
        AppendMenuA(g_fiddle_popup, MF_STRING, static_cast<UINT_PTR>(m.command), m.text);
    return 1;
}

static void ctab_destroyed(StripDef *)
{
    DestroyMenu(g_fiddle_popup);
    g_fiddle_popup = nullptr;
}

// The first showing for a window sets up its fiddling: Fiddle mode and no
// table to restore.
static void ctab_refresh(StripDef *def, HDC, Plan *p)
{
    if (!p->fiddle_setup) {
        p->fiddle_setup = 1;
        p->fiddle_mode = IDM_FIDDLE_STRETCH;
        p->restore_table[0] = 0;
    }
    g_fiddle_mode = p->fiddle_mode;
    BTN_SetState(def->button[1], g_fiddle_mode);
}

static void ctab_menu(StripDef *, HMENU menu, Plan *)
{
    for (int id = IDM_FIDDLE_STRETCH; id <= IDM_FIDDLE_ROTATE; ++id)
        Strip_Check(menu, id, id == g_fiddle_mode);
}

static void ctab_menu_show(StripDef *, HMENU menu)
{
    if (g_fiddle_popup)
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(g_fiddle_popup), "Fiddle Mode");
}

// The popup is removed from the menu, not destroyed: the strip owns it.
static void ctab_menu_hide(StripDef *, HMENU menu)
{
    int n = GetMenuItemCount(menu);
    if (n >= 2 && GetSubMenu(menu, n - 1))
        RemoveMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
}

static const StripMenuItem kCtabMenu[] = {{IDM_RESTORECOLORTABLE, "Restore"}};

// ---- the strips ----------------------------------------------------------------------

#define VP_DEF(name, slot, id, menu) \
    static LRESULT CALLBACK name##_proc(HWND, UINT, WPARAM, LPARAM); \
    static StripDef g_##name = {slot, id, menu, sizeof menu / sizeof menu[0], {}, name##_proc, {}, nullptr, {}, {}, {}};
VP_DEF(sel, 4, 0x7f79, kSelMenu)
VP_DEF(iscale, 5, 0x7f77, kIscaleMenu)
VP_DEF(isize, 9, 0x7f73, kIsizeMenu)
VP_DEF(axes, 10, 0x7f72, kAxesMenu)
VP_DEF(overlay, 13, 0x7f6e, kOverlayMenu)
VP_DEF(ctab, 19, 0x7f68, kCtabMenu)
VP_DEF(range, 27, 0x7f60, kRangeMenu)
#undef VP_DEF

#define VP_PROC(name) \
    static LRESULT CALLBACK name##_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return Strip_Proc(&g_##name, w, m, wp, lp); }
VP_PROC(sel)
VP_PROC(iscale)
VP_PROC(isize)
VP_PROC(axes)
VP_PROC(overlay)
VP_PROC(ctab)
VP_PROC(range)
#undef VP_PROC

static void install_hooks(void)
{
    g_sel.hooks.refresh = sel_refresh;
    g_sel.hooks.init_menu = sel_menu;
    g_iscale.hooks.refresh = g_range.hooks.refresh = range_refresh;
    g_iscale.hooks.apply = g_range.hooks.apply = range_apply;
    g_iscale.hooks.init_menu = g_range.hooks.init_menu = sel_menu;
    g_isize.hooks.refresh = g_overlay.hooks.refresh = geometry_refresh;
    g_isize.hooks.apply = isize_apply;
    g_overlay.hooks.apply = overlay_apply;
    g_axes.hooks.refresh = axes_refresh;
    g_axes.hooks.init_menu = axes_menu;
    g_ctab.hooks.created = ctab_created;
    g_ctab.hooks.destroyed = ctab_destroyed;
    g_ctab.hooks.refresh = ctab_refresh;
    g_ctab.hooks.init_menu = ctab_menu;
    g_ctab.hooks.menu_show = ctab_menu_show;
    g_ctab.hooks.menu_hide = ctab_menu_hide;
}

#define VP_ENTRY(name) \
    int gwc_##name##_init(void) \
    { \
        install_hooks(); \
        return Strip_Init(&g_##name); \
    } \
    int gwc_##name##_create(HWND host) { return Strip_Create(&g_##name, host); }
VP_ENTRY(sel)
VP_ENTRY(iscale)
VP_ENTRY(isize)
VP_ENTRY(axes)
VP_ENTRY(overlay)
VP_ENTRY(ctab)
VP_ENTRY(range)
#undef VP_ENTRY
