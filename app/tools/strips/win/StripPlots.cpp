// The strips of the histogram, line and surface windows. Values go in
// through the windows' own setters (the surface's angle and size routines,
// the image routines), and a change the project file keeps marks the
// dataset modified.
#include "tools/strips/win/StripPlots.h"

#include <cstdio>

#include "core/base/Num.h"
#include "core/controls/win/Wex.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/surface/SurfState.h"
#include "resource.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Strip.h"
#include "tools/strips/win/StripCommon.h"

// 180 divided by pi. The surface state keeps its angles in radians and the fields show degrees:
// 1.5708 is shown as 90.0.
static const float kDegreesPerRadian = 57.29577951f;

// Checks the one item whose id equals on and unchecks the rest, like a radio group. The ids from
// first to last must be consecutive; a value of on outside them leaves the whole group unchecked.
static void check_range(HMENU menu, int first, int last, int on)
{
    for (int id = first; id <= last; ++id)
        Strip_Check(menu, id, id == on);
}

// Works both ways: with greyed false it enables the item again, so a menu that is used repeatedly
// does not keep an old grey state.
static void grey(HMENU menu, int command, bool greyed)
{
    EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
}

// The three fields of a surface strip (row 2 of columns 0-2).
static HWND surface_field(const StripDef *def, int i) { return def->cell[i][1]; }

// ---- strip 7: surface parameters ---------------------------------------------------------

static void sparm_refresh(StripDef *def, HDC, Plan *p)
{
    SurfaceState *s = p->surf;
    if (!s)
        return;
    const float degrees[3] = {s->angle_x * kDegreesPerRadian, s->angle_y * kDegreesPerRadian,
                              s->angle_z * kDegreesPerRadian};
    // The format and range are set again on each refresh, along with the value. An angle of 0.5
    // radians gives 28.6 in a field that accepts -180 to 180.
    for (int i = 0; i < 3; ++i) {
        HWND f = surface_field(def, i);
        CC_FltSetFormat(f, "%5.1f");
        CC_FltSetRange(f, -180, 180);
        CC_FltSetValue(f, degrees[i], 0);
    }
    // This button's state is a command id, not 0 or 1. Surface types count from 1, hence the -1:
    // type 1 gives IDM_SURF_WIREFRAME itself and type 3 the id two above it.
    BTN_SetState(def->button[1], IDM_SURF_WIREFRAME - 1 + s->type);
}

// Passes the angles on in degrees, as typed, each with its own edited flag. Nothing is marked
// modified when no field was edited.
static void sparm_apply(StripDef *def, Plan *p)
{
    if (!p->surf)
        return;
    float v[3];
    int edited[3];
    for (int i = 0; i < 3; ++i) {
        int status = 0;
        // An unedited field hands a plain 0 to Surf_SetAngles, so only the edited flag tells it
        // from a typed 0.
        v[i] = 0;
        edited[i] = CC_FltGetValue(surface_field(def, i), &status, &v[i]) != 0;
    }
    if (!edited[0] && !edited[1] && !edited[2])
        return;
    DS_SetModified(p, 1);
    Surf_SetAngles(p, edited[0], v[0], edited[1], v[1], edited[2], v[2]);
}

// Uses the same id arithmetic as sparm_refresh, so the checked menu item and the button show the
// same type.
static void sparm_menu(StripDef *, HMENU menu, Plan *p)
{
    if (p->surf)
        check_range(menu, IDM_SURF_WIREFRAME, IDM_SURF_HIRESCOLOR, IDM_SURF_WIREFRAME - 1 + p->surf->type);
}

static const StripMenuItem kSparmMenu[] = {{IDM_SURFACEPARAMS, "Surface Parameters..."}};
// The order has to follow the surface type numbers, which count from 1, and the ids must be
// consecutive for check_range. The entry count is written by hand in the strip's definition below
// and must change with this table. The doubled ampersand shows as a single one, because Windows
// menus take a lone one as a shortcut mark.
static const StripMenuItem kSurfaceTypes[] = {{IDM_SURF_WIREFRAME, "Wireframe"},
                                              {IDM_SURF_BW, "Black && White"},
                                              {IDM_SURF_HIRESBW, "Hi-res Black && White"},
                                              {IDM_SURF_COLOR, "Color Surface"},
                                              {IDM_SURF_FRAMEDCOLOR, "Framed Color Surface"},
                                              {IDM_SURF_HIRESCOLOR, "Hi-res Color Surface"}};

// ---- strips 8 and 17: display range ------------------------------------------------------------

static const StripMenuItem kScaleMenu[] = {{IDM_RESETMINMAX, "Reset Data Min/Max"},
                                           {IDM_OUTLIERCOLORS, "Edit Outlier Colors..."},
                                           {IDM_UPDATEALL, "Update All Windows"}};

// Adds two counts from the histogram to the shared range fields, in column 1, rows 0 and 1. The
// range fields are refreshed even when the plan has no histogram; only the counts are then left
// alone.
static void hscale_refresh(StripDef *def, HDC dc, Plan *p)
{
    Strip_RangeRefresh(def, dc, p);
    if (!p->hist)
        return;
    char text[32];
    // The cast makes the argument fit %d whatever the element type of v is. The buffer has ample
    // room for a space, a sign and ten digits.
    std::snprintf(text, sizeof text, " %d", static_cast<int>(p->hist->v[HIST_BELOW]));
    Strip_SetReadoutText(def, dc, 1, 0, text);
    std::snprintf(text, sizeof text, " %d", static_cast<int>(p->hist->v[HIST_ABOVE]));
    Strip_SetReadoutText(def, dc, 1, 1, text);
}

// ---- strip 11: surface axes ----------------------------------------------------------------

enum { SAXES_COLORBAR = 3, SAXES_BARDIALOG = 4, SAXES_TYPE = 7 };   // button indexes
// Set by saxes_refresh and read by saxes_menu, so the menu greys exactly what the last refresh
// disabled.
static int g_bar_shown, g_colour_surface;   // as last shown, for the menu

static void saxes_refresh(StripDef *def, HDC, Plan *p)
{
    if (!p->surf)
        return;
    // Types 4, 5 and 6 are the three colour entries of kSurfaceTypes; the wireframe and the two
    // black and white types have no use for a colour bar. A type added to that table must respect
    // this boundary.
    g_colour_surface = p->surf->type >= 4;
    g_bar_shown = p->axes[AXIS_COLORBAR].shown != 0;
    // The bar's dialog needs a colour surface and a visible bar, while the toggle needs only the
    // colour surface; otherwise a hidden bar could not be switched on again.
    EnableWindow(def->button[SAXES_BARDIALOG], g_bar_shown && g_colour_surface);
    EnableWindow(def->button[SAXES_COLORBAR], g_colour_surface);
    // On other surfaces the disabled button keeps its previous state.
    if (g_colour_surface)
        BTN_SetState(def->button[SAXES_COLORBAR], g_bar_shown);
    // Axis types count from 0, unlike surface types, so no 1 is subtracted: type 0 gives
    // IDM_SURFAXIS_NONE.
    BTN_SetState(def->button[SAXES_TYPE], IDM_SURFAXIS_NONE + p->surf->axis_type);
}

// The colour-bar items follow the flags of the last refresh, but the axis type is read from the
// plan. The colour-bar check is set even when its item is greyed.
static void saxes_menu(StripDef *, HMENU menu, Plan *p)
{
    grey(menu, IDM_COLORBARAXIS, !(g_bar_shown && g_colour_surface));
    grey(menu, IDM_COLORBAR, !g_colour_surface);
    Strip_Check(menu, IDM_COLORBAR, g_bar_shown != 0);
    if (p->surf)
        check_range(menu, IDM_SURFAXIS_NONE, IDM_SURFAXIS_DOUBLE, IDM_SURFAXIS_NONE + p->surf->axis_type);
}

static const StripMenuItem kSaxesMenu[] = {{IDM_ROWAXIS, "Row Axis..."},
                                           {IDM_COLUMNAXIS, "Column Axis..."},
                                           {IDM_DATAAXIS, "Data Axis..."},
                                           {IDM_COLORBAR, "Enable/Disable Color Bar"},
                                           {IDM_COLORBARAXIS, "Color Bar..."},
                                           {IDM_IMAGETITLE, "Image Title..."},
                                           {IDM_SURFACEDECOR, "Surface Decorations..."}};
// In the order of axis_type from 0, with consecutive ids for check_range. The strip's definition
// repeats the entry count of 5.
static const StripMenuItem kAxisTypes[] = {{IDM_SURFAXIS_NONE, "Surface Only"},
                                           {IDM_SURFAXIS_ORIGIN, "Axis in Origin"},
                                           {IDM_SURFAXIS_LEFT, "Left Data Axis"},
                                           {IDM_SURFAXIS_RIGHT, "Right Data Axis"},
                                           {IDM_SURFAXIS_DOUBLE, "Double Data Axis"}};

// ---- strip 12: surface box size ----------------------------------------------------------------

// The fields are X (columns), Y (rows) and Z (height); the size routine
// takes rows, columns, height.
static void ssize_refresh(StripDef *def, HDC, Plan *p)
{
    SurfaceState *s = p->surf;
    if (!s)
        return;
    // The second side is the column extent and goes into the X field; the first side, the rows,
    // goes into Y.
    const int sides[3] = {s->side_second, s->side_first, s->height};
    for (int i = 0; i < 3; ++i) {
        HWND f = surface_field(def, i);
        CC_IntSetFormat(f, "%4d");
        // Keeps each box side between 5 and 2048.
        CC_IntSetRange(f, 5, 2048);
        CC_IntSetValue(f, sides[i]);
    }
    BTN_SetState(def->button[2], s->move_mode ? IDM_MOVESURFACE : IDM_RESIZESURFACE);
}

static void ssize_apply(StripDef *def, Plan *p)
{
    SurfaceState *s = p->surf;
    if (!s)
        return;
    // Starts from the current sides in field order, so a field that was not edited passes its
    // present size on with a cleared flag.
    int32_t v[3] = {s->side_second, s->side_first, s->height};
    int edited[3];
    for (int i = 0; i < 3; ++i) {
        int status = 0;
        edited[i] = CC_IntGetValue(surface_field(def, i), &status, &v[i]) != 0;
    }
    if (!edited[0] && !edited[1] && !edited[2])
        return;
    DS_SetModified(p, 1);
    // Fields 0 and 1 change places here, because the routine wants rows first. With X 300, Y 200
    // and Z 100 it receives 200, 300, 100; the edited flags must be swapped in the same way as the
    // values.
    Surf_SetSize(p, edited[1], v[1], edited[0], v[0], edited[2], v[2]);
}

// Exactly one of the two modes is checked, since both tests read the same flag.
static void ssize_menu(StripDef *, HMENU menu, Plan *p)
{
    if (p->surf) {
        Strip_Check(menu, IDM_MOVESURFACE, p->surf->move_mode != 0);
        Strip_Check(menu, IDM_RESIZESURFACE, p->surf->move_mode == 0);
    }
}

static const StripMenuItem kSsizeMenu[] = {{IDM_SURFACESCALING, "Surface Scaling..."}, {IDM_FITTOWINDOW, "Fit to Window"}};
static const StripMenuItem kSurfaceModes[] = {{IDM_MOVESURFACE, "Move Surface"}, {IDM_RESIZESURFACE, "Resize Surface"}};

// ---- strip 14: line selection --------------------------------------------------------------

static void lsel_refresh(StripDef *def, HDC, Plan *p)
{
    // The selection flag belongs to the plan itself, so this button is set even when there is no
    // line state; the lock and plot mode buttons need that state.
    BTN_SetState(def->button[0], p->show_selection ? 1 : 0);
    if (!p->line)
        return;
    BTN_SetState(def->button[1], p->line->lock ? 1 : 0);
    // As with the other popup buttons, the state is the command id of the active mode, not 0 or 1.
    BTN_SetState(def->button[2], p->line->vertical ? IDM_PLOTCOLUMN : IDM_PLOTROW);
}

static void lsel_menu(StripDef *, HMENU menu, Plan *p)
{
    Strip_Check(menu, IDM_SHOWSELECTION, p->show_selection != 0);
    if (p->line) {
        Strip_Check(menu, IDM_LOCKSELECTION, p->line->lock != 0);
        Strip_Check(menu, IDM_PLOTROW, !p->line->vertical);
        Strip_Check(menu, IDM_PLOTCOLUMN, p->line->vertical != 0);
    }
}

static const StripMenuItem kLselMenu[] = {{IDM_SHOWSELECTION, "Show Selection"}, {IDM_LOCKSELECTION, "Lock Selection"}};
static const StripMenuItem kPlotModes[] = {{IDM_PLOTROW, "Horizontal"}, {IDM_PLOTCOLUMN, "Vertical"}};

// ---- strip 15: line axes ----------------------------------------------------------------------

static void laxes_refresh(StripDef *def, HDC, Plan *p)
{
    BTN_SetState(def->button[0], p->axes_hidden ? 0 : 1);
    // A plan without line state counts as horizontal. A vertical plot runs along the rows, so just
    // the row axis entry is usable; a horizontal one leaves just the column axis entry.
    bool vertical = p->line && p->line->vertical;
    EnableWindow(def->button[2], vertical);    // Row Axis...
    EnableWindow(def->button[3], !vertical);   // Column Axis...
}

// Applies the same rule as laxes_refresh, so a menu item is grey exactly when its button is
// disabled.
static void laxes_menu(StripDef *, HMENU menu, Plan *p)
{
    bool vertical = p->line && p->line->vertical;
    Strip_Check(menu, IDM_SHOWAXES, !p->axes_hidden);
    grey(menu, IDM_ROWAXIS, !vertical);
    grey(menu, IDM_COLUMNAXIS, vertical);
}

static const StripMenuItem kLaxesMenu[] = {{IDM_SHOWAXES, "Show Axes"},
                                           {IDM_DATAAXIS, "Data Axis..."},
                                           {IDM_ROWAXIS, "Row Axis..."},
                                           {IDM_COLUMNAXIS, "Column Axis..."},
                                           {IDM_IMAGETITLE, "Image Title..."}};

// ---- strip 16: histogram values ---------------------------------------------------------------

// The value goes through the readouts' one float conversion like every
// other number: the dataset's format comes from its file.
static void hist_refresh(StripDef *def, HDC dc, Plan *p)
{
    if (!p->hist)
        return;
    // The flag is stored the other way round: the button is down for a colour histogram, which is
    // when HIST_BLACK is zero. hist_menu inverts it in the same way.
    BTN_SetState(def->button[0], p->hist->v[HIST_BLACK] ? 0 : 1);
    int cursor = static_cast<int>(p->hist->v[HIST_CURSOR]);
    // The cursor is used as a bin index and as a colour index below, so anything outside 0 to
    // HIST_BINS - 1 falls back to bin 0. The array v also holds named entries such as HIST_CURSOR
    // itself, and those must not be shown as counts.
    if (cursor < 0 || cursor >= HIST_BINS)
        cursor = 0;
    // Row 0 shows the data value that belongs to the bin under the cursor, row 1 the count in that
    // bin.
    Strip_SetReadoutValue(def, dc, 0, 0, colour_index_to_value(p, cursor), Strip_DataFormat(p));
    char text[32];
    std::snprintf(text, sizeof text, " %u", static_cast<unsigned>(p->hist->v[cursor]));
    Strip_SetReadoutText(def, dc, 0, 1, text);
}

static void hist_menu(StripDef *, HMENU menu, Plan *p)
{
    if (p->hist)
        Strip_Check(menu, IDM_COLORHISTOGRAM, p->hist->v[HIST_BLACK] == 0);
}

static const StripMenuItem kHistMenu[] = {{IDM_COLORHISTOGRAM, "Draw Color Histogram"}};

// ---- strip 18: histogram axes -------------------------------------------------------------------

static void haxes_refresh(StripDef *def, HDC, Plan *p) { BTN_SetState(def->button[0], p->axes_hidden ? 0 : 1); }
static void haxes_menu(StripDef *, HMENU menu, Plan *p) { Strip_Check(menu, IDM_SHOWAXES, !p->axes_hidden); }

static const StripMenuItem kHaxesMenu[] = {{IDM_SHOWAXES, "Show Axes"},
                                           {IDM_COUNTAXIS, "Count Axes..."},
                                           {IDM_DATAAXIS, "Data Axis..."},
                                           {IDM_IMAGETITLE, "Image Title..."}};

// ---- strip 20: surface colour table; strip 28: plot geometry ---------------------------------------

static const StripMenuItem kSctabMenu[] = {{IDM_RESTORECOLORTABLE, "Restore"}};
// Surfaces offer only two of the five modes of strip 19. The count of 2 is repeated in the sctab
// definition below.
static const StripMenuItem kSurfaceFiddle[] = {{IDM_FIDDLE_STRETCH, "Fiddle"}, {IDM_FIDDLE_ROTATE, "Rotate"}};
static const StripMenuItem kPsizeMenu[] = {{IDM_FITTOWINDOW, "Fit to Window"}};

// ---- the strips ----------------------------------------------------------------------------

VP_STRIP_DEF(sparm, 7, 0x7f75, kSparmMenu, (StripPopup{"Surface Type", kSurfaceTypes, 6, 1}))
VP_STRIP_DEF(sscale, 8, 0x7f74, kScaleMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(saxes, 11, 0x7f71, kSaxesMenu, (StripPopup{"Axis Type", kAxisTypes, 5, 0}))
VP_STRIP_DEF(ssize, 12, 0x7f70, kSsizeMenu, (StripPopup{"Mode", kSurfaceModes, 2, 1}))
VP_STRIP_DEF(lsel, 14, 0x7f6d, kLselMenu, (StripPopup{"Plot Mode", kPlotModes, 2, 0}))
VP_STRIP_DEF(laxes, 15, 0x7f6c, kLaxesMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(hist, 16, 0x7f6a, kHistMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(hscale, 17, 0x7f6b, kScaleMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(haxes, 18, 0x7f69, kHaxesMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(sctab, 20, 0x7f67, kSctabMenu, (StripPopup{"Fiddle Mode", kSurfaceFiddle, 2, 0}))
VP_STRIP_DEF(psize, 28, 0x7f5f, kPsizeMenu, STRIP_NO_POPUP)

static void install_hooks(void)
{
    // The members are filled by position: refresh is second, apply third and the menu hook fourth.
    // A hook put in the wrong place may still compile if the signatures match, so keep the order
    // of StripHooks. Each assignment replaces the whole set, which makes it harmless that the init
    // function of every strip runs this again.
    g_sparm.hooks = StripHooks{nullptr, sparm_refresh, sparm_apply, sparm_menu, nullptr, nullptr, nullptr};
    // No menu hook is needed for this strip or for strip 17: their shared menu holds only commands
    // and nothing to check.
    g_sscale.hooks = StripHooks{nullptr, Strip_RangeRefresh, Strip_RangeApply, nullptr, nullptr, nullptr, nullptr};
    g_saxes.hooks = StripHooks{nullptr, saxes_refresh, nullptr, saxes_menu, nullptr, nullptr, nullptr};
    g_ssize.hooks = StripHooks{nullptr, ssize_refresh, ssize_apply, ssize_menu, nullptr, nullptr, nullptr};
    g_lsel.hooks = StripHooks{nullptr, lsel_refresh, nullptr, lsel_menu, nullptr, nullptr, nullptr};
    g_laxes.hooks = StripHooks{nullptr, laxes_refresh, nullptr, laxes_menu, nullptr, nullptr, nullptr};
    g_hist.hooks = StripHooks{nullptr, hist_refresh, nullptr, hist_menu, nullptr, nullptr, nullptr};
    // Only the refresh is special here, for the two extra counts; edits to the range go through
    // the same apply as in strip 8.
    g_hscale.hooks = StripHooks{nullptr, hscale_refresh, Strip_RangeApply, nullptr, nullptr, nullptr, nullptr};
    g_haxes.hooks = StripHooks{nullptr, haxes_refresh, nullptr, haxes_menu, nullptr, nullptr, nullptr};
    // The same colour-table hooks as strip 19 for images, so a change to them reaches both strips.
    g_sctab.hooks = StripHooks{nullptr, Strip_FiddleRefresh, nullptr, Strip_FiddleMenu, nullptr, nullptr, nullptr};
    g_psize.hooks = StripHooks{nullptr, Strip_GeometryRefresh, Strip_GeometryApply, nullptr, nullptr, nullptr, nullptr};
}

// These lines must follow install_hooks and the VP_STRIP_DEF lines, because each pair of functions
// uses both. A strip's init has to run before its create, as only the init installs the hooks.
VP_STRIP_ENTRY(sparm)
VP_STRIP_ENTRY(sscale)
VP_STRIP_ENTRY(saxes)
VP_STRIP_ENTRY(ssize)
VP_STRIP_ENTRY(lsel)
VP_STRIP_ENTRY(laxes)
VP_STRIP_ENTRY(hist)
VP_STRIP_ENTRY(hscale)
VP_STRIP_ENTRY(haxes)
VP_STRIP_ENTRY(sctab)
VP_STRIP_ENTRY(psize)
