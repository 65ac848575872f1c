/*
 * Pairs a plan's dataset with that of a partner plan and treats the two as the components of a
 * vector field. Vect_Init attaches the settings and picks the partner, and Vect_Scale can then set
 * the magnitude range from the data. Vect_FieldArrows samples the field on a pixel grid and yields
 * a position, length and angle for each arrow. Vect_GlyphGeometry turns such values into drawable
 * points, and Vect_GlyphBounds gives the rectangle around them.
 */
#include "plot/vector/Vect.h"

#include <cmath>
#include <cstdlib>

#include "core/base/Num.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/create/Geom.h"

void Prefs_ApplyVector(Plan *plan)
{
    if (!plan || !plan->vect)
        return;
    VectorSettings *v = plan->vect;
    v->arrows_across = Sym_GetInt("vector_number");
    v->style = Sym_GetInt("vector_arrowtype");
    v->min_magnitude = Sym_GetFloat("vector_min");
    v->max_magnitude = Sym_GetFloat("vector_max");
    v->scale = Sym_GetFloat("vector_scale");
    v->primary_vertical = Sym_GetBool("priv_vectorvertical") ? 1 : 0;
    // A partner already set is kept. The symbol may also yield none, which leaves the choice to
    // Vect_Init.
    if (!plan->partner) {
        const char *tandem = Sym_GetString("priv_vectortandem");
        plan->partner = tandem ? find_text_window(tandem) : nullptr;
    }
}

int Vect_Init(Plan *plan)
{
    if (!plan || !plan->dataset)
        return -1;
    auto *v = static_cast<VectorSettings *>(std::calloc(1, sizeof(VectorSettings)));
    if (!v)
        return -1;
    plan->vect = v;
    // Has to follow the assignment of plan->vect, since the function returns at once without it.
    Prefs_ApplyVector(plan);
    plan->axes[AXIS_COLORBAR].shown = 0;
    const Dataset *d = plan->dataset;
    if (!plan->partner) {
        // Takes the first text plan in list order that shows another dataset with the same columns
        // and rows.
        for (Plan *p = Plan_ListHead(); p; p = p->next) {
            if (p->kind == PK_TEXT && p->dataset && p->dataset != d && p->dataset->ncols == d->ncols &&
                p->dataset->nrows == d->nrows) {
                plan->partner = p;
                break;
            }
        }
    }
    if (!plan->partner || plan->partner->dataset == d)
        plan->partner = d->text_window;
    // Only the lower end is limited: style numbers above 5 reach the default case of
    // Vect_GlyphGeometry.
    if (v->style < 1)
        v->style = 1;
    if (v->arrows_across < 1)
        v->arrows_across = 1;
    return 0;
}

// Clearing the pointer makes a second call free null, which does nothing, and lets the functions
// that test plan->vect return early.
void Vect_Free(Plan *plan)
{
    if (!plan)
        return;
    std::free(plan->vect);
    plan->vect = nullptr;
}

// The partner's dataset when it has the own dataset's size, else the own.
static const Dataset *partner_data(const Plan *plan)
{
    const Dataset *d = plan->dataset;
    const Dataset *p = plan->partner ? plan->partner->dataset : nullptr;
    // Equal sizes let one index address the same cell in both value arrays.
    if (!p || p->ncols != d->ncols || p->nrows != d->nrows)
        return d;
    return p;
}

void Vect_Scale(Plan *plan)
{
    if (!plan || !plan->vect || !plan->dataset)
        return;
    const Dataset *d = plan->dataset, *pd = partner_data(plan);
    size_t n = size_t(d->ncols) * size_t(d->nrows);
    // 120 cells tick every 15, eight times in all. Below 8 cells the step is 1, as a zero would
    // break the modulus.
    size_t eighth = n / 8 ? n / 8 : 1;
    ProgressRecord rec;
    ProgressRecord *prev = PROG_Push(&rec, 0, "Scaling vectors");
    PROG_SetRange(0, 100, 8);
    float mn = Sym_GetFloat("pref_maxnumber"), mx = 0;
    for (size_t i = 0; i < n; ++i) {
        float u = d->values[i], v = pd->values[i];
        // A cell counts only if both components lie in their own display range; a NaN fails these
        // comparisons and is left out too.
        if (u >= d->display_min && u <= d->display_max && v >= pd->display_min && v <= pd->display_max) {
            float m = std::sqrt(u * u + v * v);
            if (m > mx) mx = m;
            if (m < mn) mn = m;
        }
        if ((i + 1) % eighth == 0)
            PROG_Tick(1);
    }
    plan->vect->min_magnitude = mn;
    // Keeps the range from being empty: a field of 3 and 4 throughout has magnitude 5 and gets 5
    // to 5.001. With no cell counted, the range starts at the preference value.
    plan->vect->max_magnitude = mx > mn ? mx : mn + 0.001f;
    PROG_Pop(prev);
}

static bool extents_decrease(const Dataset *d, bool rows)
{
    return rows ? d->y_last < d->y_first : d->x_right < d->x_left;
}

int Vect_FieldArrows(Plan *plan, std::vector<VectArrow> *arrows)
{
    if (!plan || !plan->vect || !plan->dataset || !arrows)
        return 0;
    arrows->clear();
    const VectorSettings *vs = plan->vect;
    const Dataset *d = plan->dataset, *pd = partner_data(plan);
    // The sizes arrive from macros unchecked; integer arithmetic in 64 bits.
    int64_t W = plan->image_w > 0 ? plan->image_w : 1, H = plan->image_h > 0 ? plan->image_h : 1;
    int64_t n = vs->arrows_across > 0 ? vs->arrows_across : 1;
    if (n > W)
        n = W;   // at most one arrow per pixel column
    // Spacing in hundredths of a pixel, so the fraction is not lost at each step. For W = 500 and
    // n = 30 it is 1666, and step 30 lies at 499 rather than the 480 that whole pixels would give.
    int64_t s100 = W * 100 / n;
    if (s100 < 1)
        s100 = 1;
    // Rows at about the same spacing as columns: H = 400 gives 400 * 30 / 500 = 24.
    int64_t m = H * n / W;
    if (m < 1)
        m = 1;
    // Sample positions count from 0, so the image rectangle is moved to the origin for the
    // PixelToCell calls and put back before returning.
    RECT saved = plan->image_rect;
    plan->image_rect = {0, 0, int(W), int(H)};
    // The magnitude whose shaft is one spacing long. A maximum of 10 with scale 2 gives 5, so the
    // maximum itself is drawn two spacings long.
    float unit = vs->max_magnitude / vs->scale;
    bool yflip, xflip;
    // The row direction is taken from the dataset holding the vertical component, the column
    // direction from the other.
    if (vs->primary_vertical) {
        yflip = extents_decrease(d, true);
        xflip = extents_decrease(pd, false);
    } else {
        yflip = extents_decrease(pd, true);
        xflip = extents_decrease(d, false);
    }
    ProgressRecord rec;
    ProgressRecord *prev = PROG_Push(&rec, 0, "Drawing vectors");
    PROG_SetRange(0, 100, int(n + 1));
    int spacing = int(s100 / 100);
    for (int64_t i = 0; i <= n; ++i) {
        for (int64_t j = 0; j <= m; ++j) {
            int64_t x = s100 / 200 + i * s100 / 100, y = s100 / 200 + j * s100 / 100;
            int col = int(x), row = int(y);
            PixelToCell(plan, &col, &row);
            size_t k = size_t(row) * d->ncols + col;
            float u = d->values[k], v = pd->values[k];
            // From here on u is the horizontal component and v the vertical one.
            if (vs->primary_vertical) {
                float t = u;
                u = v;
                v = t;
            }
            float mag = std::sqrt(u * u + v * v);
            // Written as a negation so that a NaN magnitude is skipped as well.
            if (!(mag >= vs->min_magnitude && mag <= vs->max_magnitude))
                continue;
            float length = float(spacing) * (mag / unit);
            if (!std::isfinite(length))
                length = 0;   // a zero scale or maximum: no shaft to draw
            float a;
            // atan covers only the right half circle, so pi is added for negative u: u = -1, v = 0
            // gives pi, pointing left. A zero vector gets pi / 2.
            if (u != 0)
                a = std::atan(v / u);
            else
                a = v >= 0 ? 1.5707964f : -1.5707964f;
            if (u < 0)
                a += 3.1415927f;
            // Mirrors left and right, 30 degrees becoming 150; the negation after it mirrors up
            // and down.
            if (xflip)
                a = 3.141592654f - a;
            if (yflip)
                a = -a;
            arrows->push_back({int(x), int(y), length, a, spacing});
        }
        PROG_Tick(1);
    }
    PROG_Pop(prev);
    plan->image_rect = saved;
    return int(arrows->size());
}

static POINT pt(double x, double y) { return {Geom_Pixel(x), Geom_Pixel(y)}; }

// Lengths and spacings from macros are bounded, so glyph points stay pixels.
static double bounded(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::fmax(-GEOM_PIXEL_LIMIT / 4.0, std::fmin(GEOM_PIXEL_LIMIT / 4.0, v));
}

void Vect_GlyphGeometry(int style, int cx, int cy, float length, float angle, int spacing, VectGlyph *out)
{
    if (!out)
        return;
    *out = VectGlyph();
    // (dx, dy) runs along the arrow and (nx, ny) across it. At angle 0, at(8, 2) is the point cx +
    // 8, cy + 2.
    double dx = std::cos(angle), dy = std::sin(angle), nx = -dy, ny = dx;
    double L = bounded(length), S = bounded(spacing);
    auto at = [&](double along, double across) { return pt(cx + dx * along + nx * across, cy + dy * along + ny * across); };
    switch (style) {
    case 1:
    case 2:
        out->has_shaft = 1;
        // The shaft is centred on the point and the head reaches from the centre to the tip. L =
        // 12 gives a shaft from -6 to 6 and a head base 2 to each side. Styles 1 and 2 differ only
        // in head_fill.
        out->shaft[0] = at(-L / 2, 0);
        out->shaft[1] = at(L / 2, 0);
        out->head_points = 4;
        out->head_fill = style;
        out->head[0] = at(0, -L / 6);
        out->head[1] = at(0, L / 6);
        out->head[2] = at(L / 2, 0);
        out->head[3] = out->head[0];
        break;
    case 3:
        out->has_shaft = 1;
        // The head is sized by the spacing, so it stays equal for all arrows of a field; only the
        // tail shows the magnitude.
        out->shaft[0] = at(S / 3, 0);
        out->shaft[1] = at(-L / 2, 0);
        out->head_points = 4;
        out->head_fill = 1;
        out->head[0] = at(0, -S / 8);
        out->head[1] = at(0, S / 8);
        out->head[2] = at(S / 3, 0);
        out->head[3] = out->head[0];
        break;
    case 4: {
        out->has_shaft = 1;
        out->shaft[0] = at(L / 2, 0);
        out->shaft[1] = at(0, 0);
        out->has_circle = 1;
        // The radius also depends on the spacing alone, so the circle marks the point even when
        // the shaft has no length.
        int r = Geom_Pixel(S / 10);
        out->circle = {cx - r, cy - r, cx + r, cy + r};
        break;
    }
    case 5:
        out->head_points = 4;
        out->head_fill = 1;
        out->head[0] = at(-L / 2, -L / 6);
        out->head[1] = at(-L / 2, L / 6);
        out->head[2] = at(L / 2, 0);
        out->head[3] = out->head[0];
        break;
    default:
        // One continuous line that passes the tip twice: tail, tip, first barb, tip, second barb.
        out->polyline_points = 5;
        out->polyline[0] = at(-L / 2, 0);
        out->polyline[1] = at(L / 2, 0);
        out->polyline[2] = at(0, L / 4);
        out->polyline[3] = at(L / 2, 0);
        out->polyline[4] = at(0, -L / 4);
        break;
    }
}

void Vect_GlyphBounds(const VectGlyph *g, RECT *out)
{
    if (!g || !out)
        return;
    // Starts inside out, so the first point added sets all four sides. If it is still so at the
    // end, the glyph had no parts and the result is a zero rectangle.
    RECT r = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    auto add = [&](POINT p) {
        if (p.x < r.left) r.left = p.x;
        if (p.y < r.top) r.top = p.y;
        if (p.x > r.right) r.right = p.x;
        if (p.y > r.bottom) r.bottom = p.y;
    };
    if (g->has_shaft) {
        add(g->shaft[0]);
        add(g->shaft[1]);
    }
    for (int i = 0; i < g->head_points; ++i)
        add(g->head[i]);
    for (int i = 0; i < g->polyline_points; ++i)
        add(g->polyline[i]);
    if (g->has_circle) {
        // Two opposite corners are enough to cover the circle.
        add({g->circle.left, g->circle.top});
        add({g->circle.right, g->circle.bottom});
    }
    if (r.left > r.right)
        r = {0, 0, 0, 0};
    *out = r;
}
