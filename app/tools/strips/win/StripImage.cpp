// The strips of the image-like windows: selection (4), display range (5
// for images, 27 for contour and line plots), image and overlay geometry
// (9, 13), axes (10) and colour-table editing (19). Every value goes into
// the window's record through the routines the menus, dialogs and macros
// use, and a change the project file keeps marks the dataset modified.
#include "tools/strips/win/StripImage.h"


#include "core/bars/win/TBar.h"
#include "core/model/win/Plan.h"
#include "plot/contour/ContState.h"
#include "resource.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Strip.h"
#include "tools/strips/win/StripCommon.h"

// ---- strip 4: selection ----------------------------------------------------------------

static void sel_refresh(StripDef *def, HDC, Plan *p) { BTN_SetState(def->button[0], p->show_selection ? 1 : 0); }
// Also the menu hook of strips 5 and 27, whose menus carry the same Show Selection item.
static void sel_menu(StripDef *, HMENU menu, Plan *p) { Strip_Check(menu, IDM_SHOWSELECTION, p->show_selection != 0); }

static const StripMenuItem kSelMenu[] = {{IDM_SHOWSELECTION, "Show Selection"}};

// ---- strips 5 and 27: display range ----------------------------------------------------------

static const StripMenuItem kIscaleMenu[] = {{IDM_SHOWSELECTION, "Show Selection"},
                                            {IDM_RESETMINMAX, "Reset Data Min/Max"},
                                            {IDM_OUTLIERCOLORS, "Edit Outlier Colors..."},
                                            {IDM_UPDATEALL, "Update All Windows"}};
// The menu of strip 5 without its outlier colours entry.
static const StripMenuItem kRangeMenu[] = {{IDM_SHOWSELECTION, "Show Selection"},
                                           {IDM_RESETMINMAX, "Reset Data Min/Max"},
                                           {IDM_UPDATEALL, "Update All Windows"}};

// ---- strips 9 and 13: image and overlay geometry ------------------------------------------------

// The overlay rectangle is saved with the window, so the dataset is marked
// modified as for the image's own geometry.
static void overlay_apply(StripDef *def, Plan *p)
{
    int v[4];
    bool edited[4];
    // Fields that were not edited come back with their shown value, so once any field has changed
    // all four entries of v can be used.
    if (!Strip_ReadGeometry(def, p, v, edited))
        return;
    // The fields give left, top, width and height, while SetRect wants right and bottom edges.
    // Entries of 10, 20, 100 and 50 become the rectangle 10, 20, 110, 70.
    SetRect(&p->overlay_rect, v[0], v[1], v[0] + v[2], v[1] + v[3]);
    DS_SetModified(p, 1);
    Strip_Redraw(p);
}

static const StripMenuItem kIsizeMenu[] = {{IDM_FITTOWINDOW, "Fit to Window"},
                                           {IDM_IMAGESIZEDLG, "Image Size..."},
                                           {IDM_FIXASPECT, "Fix Aspect Ratio"}};
static const StripMenuItem kOverlayMenu[] = {{IDM_FITTOWINDOW, "Fit to Window"}, {IDM_FITOVERLAYS, "Size to Match"}};

// ---- strip 10: axes --------------------------------------------------------------------

enum { AXES_SHOW = 0, AXES_COLORBAR = 3 };   // button indexes of the two toggles

// Decides whether the colour-bar button can be used. Hidden axes rule it out for every kind of
// window; otherwise only a contour window whose lines are not coloured by level is refused. A
// contour window that has no contour state yet counts as enabled.
static bool colorbar_enabled(const Plan *p)
{
    if (p->axes_hidden)
        return false;
    return !(p->kind == PK_CONT && p->contour && !p->contour->color_by_level);
}

static void axes_refresh(StripDef *def, HDC, Plan *p)
{
    BTN_SetState(def->button[AXES_SHOW], p->axes_hidden ? 0 : 1);
    // The pressed state follows the stored flag even when the button is disabled below, so the
    // setting stays visible while the axes are hidden.
    BTN_SetState(def->button[AXES_COLORBAR], p->axes[AXIS_COLORBAR].shown ? 1 : 0);
    EnableWindow(def->button[AXES_COLORBAR], colorbar_enabled(p));
}

// Takes both checks straight from the plan, with the same conditions that axes_refresh uses for
// the two toggle buttons.
static void axes_menu(StripDef *, HMENU menu, Plan *p)
{
    Strip_Check(menu, IDM_SHOWAXES, !p->axes_hidden);
    Strip_Check(menu, IDM_COLORBAR, p->axes[AXIS_COLORBAR].shown != 0);
}

static const StripMenuItem kAxesMenu[] = {{IDM_SHOWAXES, "Show Axes"},       {IDM_ROWAXIS, "Row Axis..."},
                                          {IDM_COLUMNAXIS, "Column Axis..."}, {IDM_COLORBAR, "Enable/Disable Color Bar"},
                                          {IDM_COLORBARAXIS, "Color Bar..."}, {IDM_IMAGETITLE, "Image Title..."}};

// ---- strip 19: colour-table editing ---------------------------------------------------------

static const StripMenuItem kFiddleModes[] = {{IDM_FIDDLE_STRETCH, "Fiddle"},
                                             {IDM_FIDDLE_ROTATE, "Rotate"},
                                             {IDM_FIDDLE_WHITE, "Change to White"},
                                             {IDM_FIDDLE_BLACK, "Change to Black"},
                                             {IDM_FIDDLE_DRAG, "Drag"}};

static const StripMenuItem kCtabMenu[] = {{IDM_RESTORECOLORTABLE, "Restore"}};

// ---- the strips ----------------------------------------------------------------------

VP_STRIP_DEF(sel, 4, 0x7f79, kSelMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(iscale, 5, 0x7f77, kIscaleMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(isize, 9, 0x7f73, kIsizeMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(axes, 10, 0x7f72, kAxesMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(overlay, 13, 0x7f6e, kOverlayMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(ctab, 19, 0x7f68, kCtabMenu, (StripPopup{"Fiddle Mode", kFiddleModes, 5, 0}))
VP_STRIP_DEF(range, 27, 0x7f60, kRangeMenu, STRIP_NO_POPUP)

static void install_hooks(void)
{
    // Each gwc_<name>_init runs this function, so it is executed once per strip. That is harmless
    // because it only assigns the same pointers again, and it lets the init functions be called in
    // any order.
    g_sel.hooks.refresh = sel_refresh;
    g_sel.hooks.init_menu = sel_menu;
    // Strips 5 and 27 share all three hooks and differ only in their menu and record. A change to
    // one of these hooks therefore affects image, contour and line windows alike.
    g_iscale.hooks.refresh = g_range.hooks.refresh = Strip_RangeRefresh;
    g_iscale.hooks.apply = g_range.hooks.apply = Strip_RangeApply;
    g_iscale.hooks.init_menu = g_range.hooks.init_menu = sel_menu;
    g_isize.hooks.refresh = g_overlay.hooks.refresh = Strip_GeometryRefresh;
    g_isize.hooks.apply = Strip_GeometryApply;
    // The overlay shares the refresh of strip 9 but needs its own apply, because its result goes
    // into overlay_rect and not through the image routines.
    g_overlay.hooks.apply = overlay_apply;
    g_axes.hooks.refresh = axes_refresh;
    g_axes.hooks.init_menu = axes_menu;
    g_ctab.hooks.refresh = Strip_FiddleRefresh;
    g_ctab.hooks.init_menu = Strip_FiddleMenu;
}

// Each name must have a VP_STRIP_DEF above, since the macro refers to g_<name>, and install_hooks
// must already be declared at this point. The create functions do not install hooks, so a strip's
// init has to run before its create.
VP_STRIP_ENTRY(sel)
VP_STRIP_ENTRY(iscale)
VP_STRIP_ENTRY(isize)
VP_STRIP_ENTRY(axes)
VP_STRIP_ENTRY(overlay)
VP_STRIP_ENTRY(ctab)
VP_STRIP_ENTRY(range)
