/*
 * Carries three kinds of setting between a plan and a strip's controls: the display range, the
 * image or overlay geometry and the colour-table mode. The refresh functions copy the plan into
 * the controls. The apply functions take over only edited fields, mark the plan modified, change
 * it and end in Strip_Redraw, which repaints the plan's window and refreshes the tool bar. Which
 * cells or values are used follows from the strip's spec or slot.
 */
#include "tools/strips/win/StripCommon.h"

#include "core/bars/win/TBar.h"
#include "core/controls/win/Wex.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "plot/create/Geom.h"
#include "resource.h"
#include "tools/strips/StripSpec.h"
#include "tools/strips/win/BitBtn.h"

const char *Strip_DataFormat(const Plan *p) { return p->dataset ? p->dataset->data_format : "%6.1f"; }

void Strip_Redraw(Plan *p)
{
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
    TBar_Refresh(p);
}

// ---- display range ------------------------------------------------------------------

// The column holding the two fields: the last one with a field in row 1.
static int field_column(const StripDef *def)
{
    const StripSpec *s = StripSpec_Of(def->slot);
    for (int col = s->columns - 1; col >= 0; --col)
        if (s->column[col].row[0].kind == SCK_FLOAT)
            return col;
    return 0;
}

static bool has_selection_readouts(const StripDef *def)
{
    const StripSpec *s = StripSpec_Of(def->slot);
    return s->columns > 1 && s->column[0].row[0].kind == SCK_READOUT;
}

void Strip_RangeRefresh(StripDef *def, HDC dc, Plan *p)
{
    const char *fmt = Strip_DataFormat(p);
    if (has_selection_readouts(def)) {
        if (!p->selminmax_valid)
            SelectionMinMax(p);
        Strip_SetReadoutValue(def, dc, 0, 0, p->sel_min, fmt);
        Strip_SetReadoutValue(def, dc, 0, 1, p->sel_max, fmt);
    }
    const float shown[2] = {p->display_min, p->display_max};
    int col = field_column(def);
    for (int row = 0; row < 2; ++row) {
        HWND f = def->cell[col][row];
        CC_FltSetFormat(f, fmt);
        CC_FltSetValue(f, shown[row], 0);
        EnableWindow(f, Plan_IsScaledColor(p));
    }
    const StripSpec *s = StripSpec_Of(def->slot);
    if (s->buttons > 0 && s->button[0].kind == SBK_TOGGLE && s->button[0].command[0] == IDM_SHOWSELECTION)
        BTN_SetState(def->button[0], p->show_selection ? 1 : 0);
}

void Strip_RangeApply(StripDef *def, Plan *p)
{
    int col = field_column(def);
    int status = 0;
    // Both start at the current bounds, and a bound is stored only when its getter returns
    // nonzero. With neither edited the plan is not even marked modified.
    float lo = p->display_min, hi = p->display_max;
    int r_lo = CC_FltGetValue(def->cell[col][0], &status, &lo);
    int r_hi = CC_FltGetValue(def->cell[col][1], &status, &hi);
    if (!r_lo && !r_hi)
        return;
    if (r_lo)
        p->display_min = lo;
    if (r_hi)
        p->display_max = hi;
    DS_SetModified(p, 1);
    // Runs after both bounds are stored, so the check sees the new pair and not one new bound
    // beside an old one.
    Plan_CheckDisplayRange(p);
    p->recompute = 1;
    Strip_Redraw(p);
}

// ---- image geometry -------------------------------------------------------------------

// Left, top, width and height the fields show: the live rectangle while a
// drag runs, else the overlay rectangle (the overlay strip) or the image's.
static void geometry_of(const StripDef *def, const Plan *p, int v[4])
{
    RECT r = p->drag_active ? p->drag_rect : def->slot == 13 ? p->overlay_rect : p->image_rect;
    v[0] = r.left;
    v[1] = r.top;
    v[2] = r.right - r.left;
    v[3] = r.bottom - r.top;
    // Outside a drag the image's size is image_w by image_h, not the rectangle's extent: a
    // rectangle from 10 to 110 with image_w 200 shows 200.
    if (!p->drag_active && def->slot != 13) {
        v[2] = p->image_w;
        v[3] = p->image_h;
    }
}

// Column 0 holds left above top, column 1 width above height: i = 2 gives cell[1][0].
static HWND geometry_field(const StripDef *def, int i) { return def->cell[i / 2][i % 2]; }

void Strip_GeometryRefresh(StripDef *def, HDC, Plan *p)
{
    int v[4];
    geometry_of(def, p, v);
    for (int i = 0; i < 4; ++i) {
        HWND f = geometry_field(def, i);
        CC_IntSetRange(f, i < 2 ? 0 : 2, 8191);
        CC_IntSetValue(f, v[i]);
    }
}

// Entries not edited keep the value from geometry_of: with 10, 20, 300, 200 in force and only left
// changed to 50, v becomes 50, 20, 300, 200, and Strip_GeometryApply sets the margins alone,
// passing the old top along.
bool Strip_ReadGeometry(const StripDef *def, const Plan *p, int v[4], bool edited[4])
{
    geometry_of(def, p, v);
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        int status = 0;
        int32_t value = v[i];
        edited[i] = CC_IntGetValue(geometry_field(def, i), &status, &value) != 0;
        if (edited[i]) {
            v[i] = value;
            any = true;
        }
    }
    return any;
}

void Strip_GeometryApply(StripDef *def, Plan *p)
{
    int v[4];
    bool edited[4];
    if (!Strip_ReadGeometry(def, p, v, edited))
        return;
    DS_SetModified(p, 1);
    if (edited[0] || edited[1])
        set_image_margins(p, v[0], v[1], 1);
    if (edited[2] || edited[3])
        set_image_size(p, v[2], v[3], 1);
    Strip_Redraw(p);
}

// ---- colour-table editing ----------------------------------------------------------------

static int g_fiddle_mode = IDM_FIDDLE_STRETCH;   // as last shown, for the check marks

// The first refresh of a plan gives it the stretch mode; fiddle_setup keeps later refreshes from
// resetting a mode chosen since.
void Strip_FiddleRefresh(StripDef *def, HDC, Plan *p)
{
    if (!p->fiddle_setup) {
        p->fiddle_setup = 1;
        p->fiddle_mode = IDM_FIDDLE_STRETCH;
        p->restore_table[0] = 0;
    }
    g_fiddle_mode = p->fiddle_mode;
    BTN_SetState(def->button[1], g_fiddle_mode);
}

// Needs the command ids from stretch to rotate to be consecutive. The check mark follows the mode
// of the last refresh, not the plan passed in.
void Strip_FiddleMenu(StripDef *, HMENU menu, Plan *)
{
    for (int id = IDM_FIDDLE_STRETCH; id <= IDM_FIDDLE_ROTATE; ++id)
        Strip_Check(menu, id, id == g_fiddle_mode);
}
