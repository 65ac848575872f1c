// The decorations of a surface plot: axes with ticks and labels, the
// backstop walls behind the surface and the skirt below its near edges.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/base/Num.h"
#include "core/model/Plan.h"
#include "plot/surface/SurfCanvas.h"
#include "plot/surface/SurfProject.h"
#include "plot/surface/SurfState.h"

namespace {

struct Deco {
    Plan *plan;
    SurfaceState *s;
    SurfCanvas *c;
    int ox, oy;

    SurfPoint box(int i) const { return {ox + s->box_x[i], oy + s->box_y[i]}; }
    SurfPoint at(int flat) const { return {ox + s->proj_x[flat], oy + s->proj_y[flat]}; }
    void include(SurfPoint p) { Surf_IncludePoint(s, p.x, p.y); }
    void line(SurfPoint a, SurfPoint b)
    {
        SurfPoint p[2] = {a, b};
        c->Polyline(p, 2);
        include(a);
        include(b);
    }
    void text(int x, int y, const char *t)
    {
        int w, h;
        c->TextSize(t, &w, &h);
        c->Text(x, y, t);
        include({x, y});
        include({x + w, y + h});
    }

    // The axis line and its title beyond the to point.
    void edge(int from, int to, const char *title)
    {
        SurfPoint a = box(from), b = box(to);
        line(a, b);
        if (!title || !*title)
            return;
        int w, h;
        c->TextSize(title, &w, &h);
        int dx = b.x - a.x, dy = b.y - a.y;
        if (std::abs(dy) < std::abs(dx))
            text(dx < 0 ? b.x - w - 5 : b.x + 5, b.y - h / 2, title);
        else
            text(b.x - w / 2, dy < 0 ? b.y - h - 1 : b.y + 1, title);
    }

    // Ticks and labels along box edge from .. to (axis by the point
    // distance: 1 rows, 2 columns, 4 data).
    void ticks(int from, int to)
    {
        int dist = std::abs(to - from);
        int axis = dist == 1 ? AXIS_ROW : (dist == 2 ? AXIS_COLUMN : AXIS_DATA);
        const AxisSettings &a = plan->axes[axis];
        if (s->axis_type == 0 || !a.shown)
            return;
        bool desc = (axis == AXIS_ROW && s->row_desc) || (axis == AXIS_COLUMN && s->col_desc);
        float lo = desc ? a.max : a.min, hi = desc ? a.min : a.max;
        float first = desc ? a.labelmax : a.labelmin, last = desc ? a.labelmin : a.labelmax;
        float spacing = desc ? -a.labelspacing : a.labelspacing;
        if (!(std::fabs(spacing) >= 1e-35f) || !(hi != lo))
            return;
        SurfPoint p0 = box(0), p1 = box(1), p2 = box(2), p3 = box(3);
        float tx, ty;
        if (axis == AXIS_ROW) {
            float side = s->side_first > 0 ? s->side_first : 1;
            tx = ((p2.x - p0.x) + (p3.x - p1.x)) / 2.0f / side;
            ty = ((p2.y - p0.y) + (p3.y - p1.y)) / 2.0f / side;
            if (from == 2 || from == 3) {
                tx = -tx;
                ty = -ty;
            }
        } else if (axis == AXIS_COLUMN) {
            float side = s->side_second > 0 ? s->side_second : 1;
            tx = ((p1.x - p0.x) + (p3.x - p2.x)) / 2.0f / side;
            ty = ((p1.y - p0.y) + (p3.y - p2.y)) / 2.0f / side;
            if (from & 1) {
                tx = -tx;
                ty = -ty;
            }
        } else {
            tx = box(from).x < ox ? -1.0f : 1.0f;
            ty = 0;
        }
        float major = a.majorlength, minor = a.minorlength;
        if (a.tickinout == 1) {
            major = -major;
            minor = -minor;
        }
        int majors = a.majorticks < 1 ? 1 : a.majorticks, minors = a.minorticks < 1 ? 1 : a.minorticks;
        float V = spacing / (majors * minors);
        float nf = std::fabs((last - first) / V) + 0.5f;
        int n = nf != nf ? 1 : (nf > 255 ? 255 : static_cast<int>(nf));
        if (n < 0)
            n = 1;
        SurfPoint A = box(from), B = box(to);
        float span = hi - lo;
        for (int i = 0; i <= n; ++i) {
            float v = first + i * V;
            float m = (v - lo) / span;
            if (!(m >= -1e-4f && m <= 1.0001f))
                continue;
            SurfPoint p{A.x + float_to_int_sat(m * (B.x - A.x)), A.y + float_to_int_sat(m * (B.y - A.y))};
            bool is_major = i % minors == 0;
            float len = is_major ? major : minor;
            int ex = float_to_int_sat(len * tx), ey = float_to_int_sat(len * ty);
            ex = ex > SURF_COORD_MAX ? SURF_COORD_MAX : (ex < -SURF_COORD_MAX ? -SURF_COORD_MAX : ex);
            ey = ey > SURF_COORD_MAX ? SURF_COORD_MAX : (ey < -SURF_COORD_MAX ? -SURF_COORD_MAX : ey);
            SurfPoint e{p.x - ex, p.y - ey};
            line(p, e);
            if (i % (majors * minors) != 0)
                continue;
            char buf[64];
            std::snprintf(buf, sizeof buf, a.format[0] ? a.format : "%g", static_cast<double>(v));
            const char *t = buf;
            while (*t == ' ')
                ++t;
            int w, h;
            c->TextSize(t, &w, &h);
            int dx = B.x - A.x, dy = B.y - A.y;
            if (2 * std::abs(dy) < std::abs(dx))
                text(e.x - w / 2, e.y >= p.y ? e.y + h / 2 : e.y - 3 * h / 2, t);
            else
                text(e.x < p.x ? e.x - w - 4 : e.x + 4, e.y - h / 2, t);
        }
    }

    void backstop()
    {
        if (!s->backstop_on)
            return;
        static const int pts[4][6] = {{2, 3, 1, 6, 7, 5}, {0, 2, 3, 4, 6, 7}, {1, 0, 2, 5, 4, 6}, {3, 1, 0, 7, 5, 4}};
        const int *q = pts[(s->octant >> 1) & 3];
        SurfPoint hex[7] = {box(q[0]), box(q[1]), box(q[2]), box(q[5]), box(q[4]), box(q[3]), box(q[0])};
        for (auto &p : hex)
            include(p);
        c->FillWall(hex, 7, s->backstop_index);
        line(box(q[1]), box(q[4]));
        const AxisSettings &z = plan->axes[AXIS_DATA];
        if (!s->backstop_lines || !(std::fabs(z.labelspacing) >= 1e-35f) || !(z.max != z.min))
            return;
        int majors = z.majorticks < 1 ? 1 : z.majorticks;
        float step = z.labelspacing / majors;
        for (int i = 0; i < 1024; ++i) {
            float d = z.labelmin + i * step;
            if ((step > 0 && d > z.labelmax) || (step < 0 && d < z.labelmax))
                break;
            float m = (d - z.min) / (z.max - z.min);
            if (!(m >= 0 && m <= 1))
                continue;
            SurfPoint g[3];
            for (int k = 0; k < 3; ++k) {
                SurfPoint b = box(q[k]), t = box(q[k + 3]);
                g[k] = {b.x + float_to_int_sat(m * (t.x - b.x)), b.y + float_to_int_sat(m * (t.y - b.y))};
            }
            c->Polyline(g, 3);
        }
    }

    // One side of the skirt: the surface points from corner a to corner b
    // (flat positions) by grid stride g, then the base corners B and A.
    void skirt_side(PointList *l, int a, int b, int g, SurfPoint base_b, SurfPoint base_a)
    {
        l->count = 0;
        if (g == 0 || (b - a) % g != 0 || (b - a) / g < 0)
            return;
        for (int k = 0, steps = (b - a) / g; k <= steps; ++k) {
            int i = a + k * g;
            if (i < 0 || i >= s->points || s->proj_x[i] == SURF_NO_POINT)
                return;
            SurfPoint p = at(i);
            if (!PointList_Add(l, p.x, p.y))
                return;
        }
        if (!PointList_Add(l, base_b.x, base_b.y) || !PointList_Add(l, base_a.x, base_a.y))
            return;
        for (int i = 0; i < l->count; ++i)
            include(l->pts[i]);
        c->FillWall(l->pts, l->count, s->skirt_index);
    }

    void skirt()
    {
        if (!s->skirt_on)
            return;
        int sr = s->row_step + 1 < s->rows - 1 ? s->row_step + 1 : s->rows - 1;
        int sc = s->col_step + 1 < s->cols - 1 ? s->col_step + 1 : s->cols - 1;
        int cs = s->hires ? 1 : sc, rs = (s->hires ? 1 : sr) * s->cols;
        int fr = s->first_row, lr = s->last_row, fc = s->first_col, lc = s->last_col;
        // Flat positions and base corners of the four corners c00 c10 c01 c11.
        int pos[4] = {fr + fc, lr + fc, fr + lc, lr + lc};
        SurfPoint base[4] = {box(11), box(12), box(13), box(14)};
        struct Q {
            int a, b, c, d, p, g1, g2;
        };
        // A, B (side 1), C (side 2), D, P; strides along sides 1 and 2.
        const Q qs[4] = {{0, 1, 2, 3, 4, rs, cs}, {1, 3, 0, 2, 5, cs, -rs}, {3, 2, 1, 0, 7, -rs, -cs},
                         {2, 0, 3, 1, 6, -cs, rs}};
        const Q &q = qs[(s->octant >> 1) & 3];
        PointList l;
        if (!PointList_Init(&l, 32))
            return;
        SurfPoint A = base[q.a], B = base[q.b], C = base[q.c], D = base[q.d], P = box(q.p);
        if (static_cast<long>(A.y - B.y) * (P.x - A.x) <= static_cast<long>(A.y - P.y) * (B.x - A.x))
            skirt_side(&l, pos[q.a], pos[q.b], q.g1, B, A);
        if (static_cast<long>(A.y - P.y) * (C.x - A.x) - static_cast<long>(A.y - C.y) * (P.x - A.x) <= 0)
            skirt_side(&l, pos[q.a], pos[q.c], q.g2, C, A);
        if (s->eye.z < 0) {
            SurfPoint quad[5] = {A, B, D, C, A};
            c->FillWall(quad, 5, s->skirt_index);
        }
        PointList_Free(&l);
    }
};

}  // namespace

void Surf_DrawDecorations(Plan *plan, SurfCanvas *canvas, int ox, int oy, int phase)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    Deco d{plan, s, canvas, ox, oy};
    const AxisSettings *ax = plan->axes;
    int q = (s->octant >> 1) & 3;
    bool rd = s->row_desc != 0, cd = s->col_desc != 0;
    switch (s->axis_type) {
    case 0:
        if (phase == 2)
            d.skirt();
        return;
    case 1: {
        bool behind[3] = {((q == 0 || q == 1) && cd) || ((q == 2 || q == 3) && !cd),
                          (q == 0 && rd) || (q == 1 && !rd) || (q == 2 && !rd) || (q == 3 && rd),
                          (q == 0 && rd && cd) || (q == 1 && !rd && cd) || (q == 2 && !rd && !cd) ||
                              (q == 3 && rd && !cd)};
        if (phase == 2)
            d.skirt();
        const int label[3] = {8, 9, 10}, tfrom[3] = {rd ? 1 : 0, cd ? 2 : 0, 0}, tto[3] = {rd ? 0 : 1, cd ? 0 : 2, 4};
        const int axis[3] = {AXIS_ROW, AXIS_COLUMN, AXIS_DATA};
        for (int i = 0; i < 3; ++i) {
            if (behind[i] != (phase == 1) || !ax[axis[i]].shown)
                continue;
            d.edge(0, label[i], ax[axis[i]].title);
            d.ticks(tfrom[i], tto[i]);
        }
        return;
    }
    default:
        break;
    }
    if (phase == 2) {
        d.skirt();
        return;
    }
    d.backstop();
    static const int edges[4][6][2] = {
        {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {2, 6}, {1, 5}},
        {{0, 1}, {1, 3}, {2, 3}, {0, 2}, {0, 4}, {3, 7}},
        {{2, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 5}, {2, 6}},
        {{2, 3}, {0, 2}, {1, 3}, {0, 1}, {3, 7}, {0, 4}},
    };
    const auto &e = edges[q];
    bool above = s->eye.z >= 0;
    const int *e1 = above ? e[0] : e[2], *e2 = above ? e[1] : e[3];
    for (const int *eg : {e1, e2}) {
        bool rev = (std::abs(eg[1] - eg[0]) == 1) ? rd : cd;
        d.line(d.box(eg[0]), d.box(eg[1]));
        d.ticks(rev ? eg[1] : eg[0], rev ? eg[0] : eg[1]);
    }
    int t = s->axis_type;
    float h = s->eye.z;
    bool draw_a = ((t == 2 || t == 4) && h > 0) || ((t == 3 || t == 4) && h < 0);
    bool draw_b = ((t == 2 || t == 4) && h < 0) || ((t == 3 || t == 4) && h > 0);
    if (draw_a) {
        d.line(d.box(e[4][0]), d.box(e[4][1]));
        d.ticks(e[4][0], e[4][1]);
    }
    if (draw_b) {
        d.line(d.box(e[5][0]), d.box(e[5][1]));
        d.ticks(e[5][0], e[5][1]);
    }
}
