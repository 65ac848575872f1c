/*
 * Creates, configures and releases the surface state attached to a plan. Surf_Init takes sizes and
 * scales from the dataset, lets Prefs_ApplySurface overwrite the settings, repairs unusable values
 * and then projects the mesh once. Later changes of angle or size store the new values, set the
 * state's recompute flag and ask the host for a redraw. Heights and colours are borrowed from
 * datasets, while the projected arrays belong to the state.
 */
#include "plot/surface/SurfState.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

#include "core/base/Num.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/surface/SurfProject.h"

bool Surf_CheckSize(Plan *source)
{
    const Dataset *d = source ? source->dataset : nullptr;
    if (d && d->ncols >= 2 && d->nrows >= 2)
        return true;
    MSG_Warning("Surface plots require a minimum dataset size of 2x2", source ? source->window : nullptr);
    return false;
}

// (n - 1) / (lines - 1) - 1 with at least two lines, so the division has a
// divisor.
static int line_step(int n, int lines)
{
    if (lines < 2)
        lines = 2;
    // For n = 100 and 15 lines this is 99 / 14 - 1 = 6, so each 7th position is drawn. More lines
    // than positions can give -1, which callers must raise to 0 before Surf_Project uses it.
    return (n - 1) / (lines - 1) - 1;
}

// Needs rows, cols and quarter set beforehand, since the steps and zscale are computed from them.
// Values are stored without range checks; Surf_Init does those afterwards.
void Prefs_ApplySurface(Plan *plan)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    s->offset_x = Sym_GetInt("surface_offseth");
    s->offset_y = Sym_GetInt("surface_offsetv");
    s->side_first = Sym_GetInt("surface_sizey");
    s->side_second = Sym_GetInt("surface_sizex");
    int sizez = Sym_GetInt("surface_sizez");
    s->row_step = line_step(s->rows, Sym_GetInt("surface_linemaxrow"));
    s->col_step = line_step(s->cols, Sym_GetInt("surface_linemaxcol"));
    // Height is kept as a ratio to quarter: 40 rows and 60 columns give quarter 25, so a height of
    // 100 becomes 4.
    s->zscale = static_cast<float>(sizez) / static_cast<float>(s->quarter);
    const char *cv = Sym_GetString("color_variable");
    plan->partner = cv ? find_text_window(cv) : nullptr;
    s->angle_z = Sym_GetFloat("surface_anglez") * SURF_DEG2RAD;
    s->angle_y = Sym_GetFloat("surface_angley") * SURF_DEG2RAD;
    s->angle_x = Sym_GetFloat("surface_anglex") * SURF_DEG2RAD;
    s->parallax = Sym_GetFloat("surface_parallax");
    s->row_lines = Sym_GetBool("surface_linesrow") ? 1 : 0;
    s->col_lines = Sym_GetBool("surface_linescol") ? 1 : 0;
    s->backstop_lines = Sym_GetBool("surface_backstopline") ? 1 : 0;
    s->backstop_index = Sym_GetInt("surface_backstop");
    // A negative index switches the backstop off; the skirt below follows the same rule.
    s->backstop_on = s->backstop_index >= 0;
    s->skirt_index = Sym_GetInt("surface_skirt");
    s->skirt_on = s->skirt_index >= 0;
    s->axis_type = Sym_GetInt("surface_axistype") - 1;
    s->type = Sym_GetInt("surface_type");
    // On a one-bit display types 4 to 6 fall back to 1 to 3.
    if (DisplayDepth == 1 && s->type > 3)
        s->type -= 3;
    s->no_average = Sym_GetBool("surface_averagecolors") ? 0 : 1;
    s->overlay = Sym_GetBool("surface_overlay") ? 1 : 0;
}

void Surf_UpdateScrollRange(Plan *plan) { Plan_UpdateCanvas(plan, 0); }

void Surf_HeightChanged(SurfaceState *s) { s->zscale = static_cast<float>(s->height) / static_cast<float>(s->quarter); }

// Returns 0 on success and -1 on failure. If a projection array cannot be allocated, the state
// stays attached to the plan, and Surf_Free can release it because free accepts null.
int Surf_Init(Plan *plan)
{
    Dataset *d = plan ? plan->dataset : nullptr;
    if (!d || d->nrows < 2 || d->ncols < 2)
        return -1;
    SurfaceState *s = static_cast<SurfaceState *>(std::calloc(1, sizeof(SurfaceState)));
    if (!s)
        return -1;
    plan->surf = s;
    s->rows = d->nrows;
    s->cols = d->ncols;
    s->quarter = (s->rows + s->cols) >> 2;
    s->points = s->rows * s->cols;
    s->row_range[0] = d->row_scale[0];
    s->row_range[1] = d->row_scale[s->rows - 1];
    s->col_range[0] = d->col_scale[0];
    s->col_range[1] = d->col_scale[s->cols - 1];
    std::snprintf(plan->axes[AXIS_COLUMN].title, sizeof plan->axes[0].title, "%s", d->xname);
    std::snprintf(plan->axes[AXIS_ROW].title, sizeof plan->axes[0].title, "%s", d->yname);
    std::snprintf(plan->axes[AXIS_DATA].title, sizeof plan->axes[0].title, "%s", d->name);
    s->row_step = (s->rows - 1) / 14 - 1;
    s->col_step = (s->cols - 1) / 14 - 1;
    s->side_first = plan->image_h * 4 / 7;
    s->side_second = plan->image_w * 4 / 7;
    s->row_lines = s->col_lines = 1;
    Prefs_ApplySurface(plan);
    // The fallbacks have to follow Prefs_ApplySurface, which overwrites sides and steps
    // unconditionally.
    if (s->side_first < 2)
        s->side_first = plan->image_h * 4 / 7;
    if (s->side_second < 2)
        s->side_second = plan->image_w * 4 / 7;
    if (s->row_step < 0)
        s->row_step = 0;
    if (s->col_step < 0)
        s->col_step = 0;
    // Written as a negated comparison so that NaN also takes the fallback. An image of 400 by 400
    // with 40 rows and 50 columns gives (10 + 8) / 4 = 4.5.
    if (!(s->zscale >= 0.01f))
        s->zscale = static_cast<float>(plan->image_h / s->rows + plan->image_w / s->cols) / 4.0f;
    s->height = float_to_int_sat(static_cast<float>(s->quarter) * s->zscale);
    if (!(s->parallax >= 0.1f))
        s->parallax = 5;
    s->axis_type = s->axis_type < 0 ? 0 : (s->axis_type > 4 ? 4 : s->axis_type);
    for (int a : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA)})
        plan->axes[a].shown = s->axis_type > 0;
    // Without a separate colour dataset the plan is its own partner, so the lines below can use
    // partner without a null check.
    if (!plan->partner || plan->partner->dataset == d)
        plan->partner = plan;
    s->heights = d->values;
    s->colors = plan->partner->dataset->values;
    s->clamp_range[0] = plan->display_min;
    s->clamp_range[1] = plan->display_max;
    AxisSettings &z = plan->axes[AXIS_DATA];
    z.min = z.labelmin = plan->display_min;
    z.max = z.labelmax = plan->display_max;
    AxisSettings &cb = plan->axes[AXIS_COLORBAR];
    cb.min = cb.labelmin = plan->partner->display_min;
    cb.max = cb.labelmax = plan->partner->display_max;
    for (int a : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA)})
        if (plan->axes[a].tickinout == 0 || plan->axes[a].tickinout > 3)
            plan->axes[a].tickinout = 2;
    // Has to come before the mesh is computed, because hires decides which grid positions are
    // projected.
    Surf_SetType(plan, s->type);
    Surf_RotationFromAngles(s);
    int larger = s->side_first > s->side_second ? s->side_first : s->side_second;
    s->view = {0, 0, s->parallax * static_cast<float>(larger)};
    s->eye = Quat_Rotate(s->inverse, s->view);
    s->proj_x = static_cast<int16_t *>(std::malloc(sizeof(int16_t) * static_cast<size_t>(s->points)));
    s->proj_y = static_cast<int16_t *>(std::malloc(sizeof(int16_t) * static_cast<size_t>(s->points)));
    if (!s->proj_x || !s->proj_y)
        return -1;
    s->surf_rect = plan->image_origin_rect;
    Surf_ComputeMesh(plan);
    Surf_ResetBounds(s);
    s->surf_rect.left += s->offset_x;
    s->surf_rect.right += s->offset_x;
    s->surf_rect.top += s->offset_y;
    s->surf_rect.bottom += s->offset_y;
    // Set after Surf_ComputeMesh, which clears recompute and, on a cancel, cont.
    s->recompute = 1;
    s->cont = 1;
    plan->axes_hidden = 0;
    return 0;
}

void Surf_Free(Plan *plan)
{
    if (!plan || !plan->surf)
        return;
    // heights and colors are not freed, as they point into datasets. Clearing plan->surf makes a
    // second call harmless.
    std::free(plan->surf->proj_x);
    std::free(plan->surf->proj_y);
    std::free(plan->surf);
    plan->surf = nullptr;
}

void Surf_SetType(Plan *plan, int type)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    // Each row holds the hires flag and the colour mode of a type. Types outside 1 to 6 are drawn
    // as type 1, though s->type keeps the number given.
    static const int modes[7][2] = {{0, SURF_WIRE}, {0, SURF_WIRE}, {0, SURF_BW}, {1, SURF_BW},
                                    {0, SURF_COLOR}, {0, SURF_FRAMED}, {1, SURF_FRAMED}};
    int t = type >= 1 && type <= 6 ? type : 1;
    s->type = type;
    // Going to hires needs positions that the coarse projection skipped. The way back does not,
    // since the line crossings are already among the projected points.
    if (modes[t][0] && !s->hires)
        s->recompute = 1;
    s->hires = modes[t][0];
    s->color_mode = modes[t][1];
}

void Surf_SetAxisType(Plan *plan, int axis_type)
{
    if (plan && plan->surf)
        plan->surf->axis_type = axis_type < 0 ? 0 : (axis_type > 4 ? 4 : axis_type);
}

void Surf_RequestRedraw(Plan *plan)
{
    // plan must not be null. This flag belongs to the plan and is separate from the one in the
    // surface state, which callers set themselves.
    plan->recompute = 1;
    const PlanHost *h = Plan_Host();
    if (plan->window && h && h->invalidate)
        h->invalidate(plan->window);
    if (h && h->tbar_refresh)
        h->tbar_refresh(plan);
}

void Surf_SetAngles(Plan *plan, int fx, float x, int fy, float y, int fz, float z)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    // Angles arrive in degrees, and one whose flag is 0 keeps its value. The eye is not updated
    // here; Surf_Project derives it from inverse.
    if (fx)
        s->angle_x = x * SURF_DEG2RAD;
    if (fy)
        s->angle_y = y * SURF_DEG2RAD;
    if (fz)
        s->angle_z = z * SURF_DEG2RAD;
    s->recompute = 1;
    Surf_RotationFromAngles(s);
    Surf_RequestRedraw(plan);
}

void Surf_SetSize(Plan *plan, int f1, int first, int f2, int second, int fh, int height)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    if (f1)
        s->side_first = first;
    if (f2)
        s->side_second = second;
    // zscale must follow a new height, or the ratio to quarter would no longer match it.
    if (fh) {
        s->height = height;
        Surf_HeightChanged(s);
    }
    s->recompute = 1;
    Surf_RotationFromAngles(s);
    Surf_RequestRedraw(plan);
}
