/*
 * Maps the dataset's grid and heights into box units and projects them to 16-bit screen offsets.
 * For rows and columns, drawn_span first picks the grid positions inside the axis range and may
 * rewrite that range; Surf_Project derives its mapping factors from the result, so the order
 * matters. The eye direction gives an octant, which Surf_OrderOf turns into loop directions for
 * painting. Progress ticks between the stages can stop the work, leaving cont at 0 and the arrays
 * partly filled.
 */
#include "plot/surface/SurfProject.h"

#include <cmath>

#include "core/base/Num.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/surface/SurfState.h"

namespace {

// One direction (rows or columns) of the drawn range.
struct Span {
    int first, last;    // drawn grid positions (flat index for rows)
    float extent;       // box units covered by the drawn range
    int desc;
    int index_mode;     // equal end scale values: mapped by index
};

// Step 2 of the projection for one direction: scale values v[0..n-1], unit
// = flat-index units per position (columns for rows, 1 for columns), grid
// step s, box side; axis is the axis range, reset or snapped here.
Span drawn_span(const float *v, int n, int unit, int s, int side, AxisSettings *axis)
{
    Span sp{};
    int stride = s * unit;
    // Last flat index reached from 0 in whole strides. With n = 100, s = 7 and unit = 50, stride
    // is 350, L is 14 * 350 = 4900 and N is 4950. n must be at least 2 and s at least 1.
    int L = ((n - 1) / s) * stride;
    int N = (n - 1) * unit;
    float span = v[n - 1] - v[0];
    float f = static_cast<float>(N) / span;
    if (!(span != 0.0f) || !std::isfinite(f)) {
        // Equal (or undefined) end values: the whole range by index.
        sp.first = 0;
        sp.last = L;
        sp.index_mode = 1;
        // Comes to (n - 1) * side / n: 5 positions on a side of 100 cover 80.
        sp.extent = (static_cast<float>(N) / unit) * (static_cast<float>(side) / n);
        return sp;
    }
    float &mn = axis->min, &mx = axis->max;
    float C, D;
    int F, G;
    sp.desc = f < 0;
    if (!sp.desc) {
        if (!(mx > mn) || v[n - 1] < mn || mx < v[0]) {
            mn = v[0];
            mx = v[n - 1];
        }
        C = (mn - v[0]) * f;
        D = (mx - v[0]) * f;
        F = 0;
        G = L;
    } else {
        // Falling scale values need min above max. A range in the wrong order or wholly outside
        // the data is replaced by the full one. The grid is then anchored at the last position N,
        // not at 0.
        if (!(mn > mx) || mn < v[n - 1] || v[0] < mx) {
            mn = v[0];
            mx = v[n - 1];
        }
        C = (mn - v[n - 1]) * f + N;
        D = (mx - v[n - 1]) * f + N;
        F = N - L;
        G = N;
    }
    if (C < F)
        C = static_cast<float>(F);
    // F and G move only by whole strides, so they stay on drawn grid positions, and F < G keeps
    // them from crossing.
    while (F < G && float_compare_tol(C, static_cast<float>(F), 0.0001f) < 0)
        F += stride;
    if (D > G)
        D = static_cast<float>(G);
    while (G > F && float_compare_tol(D, static_cast<float>(G), 0.0001f) > 0)
        G -= stride;
    float vf = v[F / unit], vg = v[G / unit];
    if (!sp.desc) {
        // mn and mx are references, so snapping an end to the outermost drawn grid value changes
        // the plan's axis itself. An end lying outside the data keeps its value.
        if (v[0] <= mn && mn < vf)
            mn = vf;
        if (mx <= v[n - 1] && vg < mx)
            mx = vg;
    } else {
        if (mn <= v[0] && vf < mn)
            mn = vf;
        if (v[n - 1] <= mx && mx < vg)
            mx = vg;
    }
    sp.first = F;
    sp.last = G;
    sp.extent = ((D - C) / unit) * (static_cast<float>(side) / n);
    return sp;
}

int16_t to16(int v) { return static_cast<int16_t>(v); }

// A band of the progress display; true when cancelled.
bool band(const SurfaceState *s, int from, int to, int total)
{
    if (s->quiet)
        return false;
    PROG_SetRange(from, to, total);
    return PROG_Tick(0) != 0;
}

}  // namespace

int Surf_Octant(float eye_row, float eye_col)
{
    // Shifts the angle to 0..2 pi and counts eighths of a turn: eye (2, 1) gives about 4.59, so
    // octant 4. An angle of exactly pi reaches 8 and is clamped to 7; NaN gives 0.
    float a = (std::atan2(eye_col, eye_row) + 3.141592654f) / 0.7853981635f;
    int o = a == a ? static_cast<int>(std::floor(a)) : 0;
    return o < 0 ? 0 : (o > 7 ? 7 : o);
}

SurfOrder Surf_OrderOf(int octant)
{
    // The outer loop follows the axis along which the eye is farther out, and each loop starts at
    // the end away from the eye. Octant 0 has the eye at negative row and column, so both loops
    // run backwards.
    static const SurfOrder orders[8] = {{1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1},
                                        {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 1, 0}};
    return orders[octant & 7];
}

void Surf_ResetBounds(SurfaceState *s) { s->bounds = {32767, 32767, -32767, -32767}; }

void Surf_IncludePoint(SurfaceState *s, int x, int y)
{
    // Left and right are tested independently because after a reset a single point has to set
    // both. SURF_NO_POINT is not filtered here and would pull left and top to -32768.
    if (x < s->bounds.left)
        s->bounds.left = x;
    if (x > s->bounds.right)
        s->bounds.right = x;
    if (y < s->bounds.top)
        s->bounds.top = y;
    if (y > s->bounds.bottom)
        s->bounds.bottom = y;
}

void Surf_Project(Plan *plan)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    Dataset *d = plan ? plan->dataset : nullptr;
    if (!s || !d || !s->proj_x || !s->proj_y)
        return;
    const int rows = s->rows, cols = s->cols;
    if (band(s, 0, 10, 1)) {
        s->cont = 0;
        return;
    }
    // row_step counts the rows skipped between drawn lines. Capping the step at rows - 1 leaves at
    // least the first and last line, and the step must not be 0 because drawn_span divides by it.
    int sr = s->row_step + 1, sc = s->col_step + 1;
    if (sr > rows - 1)
        sr = rows - 1;
    if (sc > cols - 1)
        sc = cols - 1;
    Span r = drawn_span(d->row_scale, rows, cols, sr, s->side_first, &plan->axes[AXIS_ROW]);
    Span c = drawn_span(d->col_scale, cols, 1, sc, s->side_second, &plan->axes[AXIS_COLUMN]);
    s->row_desc = r.desc;
    s->col_desc = c.desc;
    s->row_index_mode = r.index_mode;
    s->col_index_mode = c.index_mode;
    if (band(s, 10, 20, 1)) {
        s->cont = 0;
        return;
    }
    int larger = s->side_first > s->side_second ? s->side_first : s->side_second;
    s->view = {0, 0, s->parallax * static_cast<float>(larger)};
    s->eye = Quat_Rotate(s->inverse, s->view);
    // The octant needs the eye relative to the box centre, so it is taken before half the extents
    // are added below.
    s->octant = Surf_Octant(s->eye.x, s->eye.y);
    s->first_row = r.first;
    s->last_row = r.last;
    s->first_col = c.first;
    s->last_col = c.last;
    // In hires mode every grid position of the range is projected, otherwise just the line
    // crossings; the other array elements keep their old contents.
    int row_stride = s->hires ? cols : sr * cols;
    int col_stride = s->hires ? 1 : sc;
    if (band(s, 20, 30, 1)) {
        s->cont = 0;
        return;
    }
    // Factors: data units to box units (by index in index mode).
    const AxisSettings &ar = plan->axes[AXIS_ROW], &ac = plan->axes[AXIS_COLUMN], &az = plan->axes[AXIS_DATA];
    if (r.index_mode) {
        s->k_row = rows > 1 ? r.extent / static_cast<float>(rows - 1) : 0;
        s->off_row = 0;
    } else {
        // Sends the axis minimum to 0 and the maximum to the extent: for 10 to 20 over 80 units, k
        // is 8, the offset -80, and 15 lands on 40.
        s->k_row = r.extent / (ar.max - ar.min);
        s->off_row = -s->k_row * ar.min;
    }
    if (c.index_mode) {
        s->k_col = cols > 1 ? c.extent / static_cast<float>(cols - 1) : 0;
        s->off_col = 0;
    } else {
        s->k_col = c.extent / (ac.max - ac.min);
        s->off_col = -s->k_col * ac.min;
    }
    if (!std::isfinite(s->k_row))
        s->k_row = 0;
    if (!std::isfinite(s->k_col))
        s->k_col = 0;
    float zspan = az.max - az.min;
    // A flat data range would divide by zero, so it gets a factor of 1.
    s->k_z = std::fabs(zspan) >= 1e-35f ? static_cast<float>(s->height) / zspan : 1.0f;
    s->off_z = -s->k_z * az.min;
    s->eye.x += r.extent / 2;
    s->eye.y += c.extent / 2;
    s->eye.z += static_cast<float>(s->height) / 2;
    s->recompute = 0;

    int nrows_drawn = (r.last - r.first) / row_stride + 1;
    if (band(s, 30, 90, nrows_drawn)) {
        s->cont = 0;
        return;
    }
    const float lo1 = s->clamp_range[0], lo2 = az.min, hi1 = s->clamp_range[1], hi2 = az.max;
    for (int rp = r.first; rp <= r.last; rp += row_stride) {
        int row = rp / cols;
        float pr = r.index_mode ? s->k_row * row : s->k_row * d->row_scale[row] + s->off_row;
        for (int cp = c.first; cp <= c.last; cp += col_stride) {
            float pc = c.index_mode ? s->k_col * cp : s->k_col * d->col_scale[cp] + s->off_col;
            float z = s->heights[rp + cp];
            int x, y;
            if (z != z) {
                x = y = SURF_NO_POINT;
            } else {
                // Lower limits come before upper ones, so an upper limit wins if the ranges do not
                // overlap.
                if (z < lo1)
                    z = lo1;
                if (z < lo2)
                    z = lo2;
                if (z > hi1)
                    z = hi1;
                if (z > hi2)
                    z = hi2;
                Surf_ProjectPoint(s, {pr, pc, s->k_z * z + s->off_z}, &x, &y);
            }
            s->proj_x[rp + cp] = to16(x);
            s->proj_y[rp + cp] = to16(y);
        }
        if (!s->quiet && PROG_Tick(1)) {
            s->cont = 0;
            return;
        }
    }
    if (band(s, 90, 100, 1)) {
        s->cont = 0;
        return;
    }
    // Base corners 11-14 and box points 0-10.
    const int rr[2] = {r.first / cols, r.last / cols}, cc[2] = {c.first, c.last};
    // Bit 0 of i picks the row end and bit 1 the column end, so 12 is the last row at the first
    // column. The mapping is that of the mesh, which keeps the base under its edges.
    for (int i = 0; i < 4; ++i) {
        int row = rr[i & 1], col = cc[i >> 1];
        float pr = r.index_mode ? s->k_row * row : s->k_row * d->row_scale[row] + s->off_row;
        float pc = c.index_mode ? s->k_col * col : s->k_col * d->col_scale[col] + s->off_col;
        int x, y;
        Surf_ProjectPoint(s, {pr, pc, 0}, &x, &y);
        s->box_x[11 + i] = to16(x);
        s->box_y[11 + i] = to16(y);
    }
    float H = static_cast<float>(s->height);
    for (int i = 0; i < 11; ++i) {
        Vec3 p;
        // The bits of i select row extent, column extent and height: 5 is (r.extent, 0, H).
        if (i < 8)
            p = {(i & 1) ? r.extent : 0, (i & 2) ? c.extent : 0, (i & 4) ? H : 0};
        else if (i == 8)
            p = {1.1f * r.extent, 0, 0};
        else if (i == 9)
            p = {0, 1.1f * c.extent, 0};
        else
            p = {0, 0, 1.2f * H};
        int x, y;
        Surf_ProjectPoint(s, p, &x, &y);
        s->box_x[i] = to16(x);
        s->box_y[i] = to16(y);
    }
}

void Surf_ComputeMesh(Plan *plan)
{
    if (!plan || !plan->surf)
        return;
    if (plan->surf->quiet) {
        Surf_Project(plan);
        return;
    }
    // rec lives on this stack frame, so it has to be popped before returning; a cancelled
    // Surf_Project also comes back here.
    ProgressRecord rec;
    ProgressRecord *prev = PROG_Push(&rec, 1, "Computing new surface plot");
    Surf_Project(plan);
    PROG_Pop(prev);
}
