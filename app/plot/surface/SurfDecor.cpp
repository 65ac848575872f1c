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

// Draws in projected coordinates shifted by the origin. Box points 0-3 are the base corners and
// 4-7 the top corners above them; flipping bit 0 of a corner crosses to its row neighbour,
// flipping bit 1 to its column neighbour. Points 8-10 end the axis lines of axis type 1, and 11-14
// are the base corners of the skirt.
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
        // Both corners of the text box go into the drawn bounds, so labels outside the mesh are
        // covered too.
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
        // An axis running mostly sideways gets its title to the left or right of the end point,
        // centred on its height; any other gets it above or below, centred on its width. Equal
        // extents count as vertical.
        if (std::abs(dy) < std::abs(dx))
            text(dx < 0 ? b.x - w - 5 : b.x + 5, b.y - h / 2, title);
        else
            text(b.x - w / 2, dy < 0 ? b.y - h - 1 : b.y + 1, title);
    }

    // The label of value v in the axis format, leading blanks removed; a
    // label with an exponent ("1.5e+03") is split into "1.5x10" and "+03".
    struct Label {
        char main[72];
        const char *exp;   // null without an exponent
        char buf[64];
        int w, main_w;
    };
    void label_of(const AxisSettings &a, float v, Label *l)
    {
        // An axis without its own format uses "%g".
        format_float(l->buf, sizeof l->buf, a.format[0] ? a.format : "%g", v);
        const char *t = l->buf;
        while (*t == ' ')
            ++t;
        const char *e = std::strchr(t, 'e');
        l->exp = nullptr;
        if (e) {
            std::snprintf(l->main, sizeof l->main, "%.*sx10", static_cast<int>(e - t), t);
            // exp points into buf of the same Label, so a copied Label would still refer to the
            // original's text. Only a lower-case e is split off.
            l->exp = e + 1;
        } else {
            std::snprintf(l->main, sizeof l->main, "%s", t);
        }
        int h;
        c->TextSize(l->main, &l->main_w, &h);
        // w covers both parts, because alignment and the widest-label search need the full width.
        l->w = l->main_w;
        if (l->exp) {
            int ew;
            c->TextSize(l->exp, &ew, &h);
            l->w += ew;
        }
    }
    int text_height()
    {
        // Without font metrics the height of a "0" on the canvas stands in.
        if (plan->font.metrics.tmHeight > 0)
            return plan->font.metrics.tmHeight;
        int w, h;
        c->TextSize("0", &w, &h);
        return h;
    }

    // The per-unit tick direction of a data edge of axis types 2-4: towards
    // the neighbouring vertical edge on the side of the diagonally opposite
    // base corner, the mean of its base and top displacements over the mean
    // box side. *left: that corner lies left of the from point.
    void data_edge_direction(int from, float *tx, float *ty, bool *left)
    {
        // For from = 1 the opposite corner is 2 and the candidates are 0 and 3; the one reaching
        // farther towards the opposite corner's side wins, which gives ticks the longer sideways
        // run.
        int f = from & 3, opp = f ^ 3;
        SurfPoint pf = box(f), pt = box(f + 4);
        *left = box(opp).x < pf.x;
        int n = f ^ 1, alt = f ^ 2;
        int score_n = box(n).x - pf.x, score_alt = box(alt).x - pf.x;
        if (*left) {
            score_n = -score_n;
            score_alt = -score_alt;
        }
        if (score_alt > score_n)
            n = alt;
        SurfPoint nb = box(n), nt = box(n + 4);
        float side = (s->side_first + s->side_second) / 2.0f;
        // The negated test also catches a value that is not a number, so the division below has a
        // positive divisor.
        if (!(side > 0))
            side = 1;
        *tx = ((nb.x - pf.x) + (nt.x - pt.x)) / 2.0f / side;
        *ty = ((nb.y - pf.y) + (nt.y - pt.y)) / 2.0f / side;
    }

    static int clamp_offset(int v) { return v > SURF_COORD_MAX ? SURF_COORD_MAX : (v < -SURF_COORD_MAX ? -SURF_COORD_MAX : v); }

    // Ticks and labels along box edge from .. to (axis by the point
    // distance: 1 rows, 2 columns, 4 data); with axis types 2-4 also the
    // axis title beyond the labels.
    void ticks(int from, int to)
    {
        int dist = std::abs(to - from);
        int axis = dist == 1 ? AXIS_ROW : (dist == 2 ? AXIS_COLUMN : AXIS_DATA);
        const AxisSettings &a = plan->axes[axis];
        if (s->axis_type == 0 || !a.shown)
            return;
        // On a descending axis the limits swap and the spacing changes sign, so the fraction
        // computed below is still 0 at from and 1 at to: with limits 0 and 10, lo is 10 and value
        // 10 lands on from.
        bool desc = (axis == AXIS_ROW && s->row_desc) || (axis == AXIS_COLUMN && s->col_desc);
        float lo = desc ? a.max : a.min, hi = desc ? a.min : a.max;
        float first = desc ? a.labelmax : a.labelmin, last = desc ? a.labelmin : a.labelmax;
        float spacing = desc ? -a.labelspacing : a.labelspacing;
        // Stops a zero spacing or an empty range before either is divided by; the negated forms
        // also reject values that are not numbers.
        if (!(std::fabs(spacing) >= 1e-35f) || !(hi != lo))
            return;
        SurfPoint p0 = box(0), p1 = box(1), p2 = box(2), p3 = box(3);
        float tx, ty;
        bool data_edge = false, left = false;
        if (axis == AXIS_ROW) {
            // The direction is the mean shift from base edge 0-1 to edge 2-3, per unit of side
            // length. It points into the box, and since ticks run against it they stand outside.
            float side = s->side_first > 0 ? s->side_first : 1;
            tx = ((p2.x - p0.x) + (p3.x - p1.x)) / 2.0f / side;
            ty = ((p2.y - p0.y) + (p3.y - p1.y)) / 2.0f / side;
            // Seen from edge 2-3 the inside lies the other way, so the sign turns.
            if (from == 2 || from == 3) {
                tx = -tx;
                ty = -ty;
            }
        } else if (axis == AXIS_COLUMN) {
            float side = s->side_second > 0 ? s->side_second : 1;
            tx = ((p1.x - p0.x) + (p3.x - p2.x)) / 2.0f / side;
            ty = ((p1.y - p0.y) + (p3.y - p2.y)) / 2.0f / side;
            // The same turn for the column edge 1-3, whose corners both have bit 0 set.
            if (from & 1) {
                tx = -tx;
                ty = -ty;
            }
        } else if (s->axis_type == 1) {
            // Horizontal, the ends left of the axis when it lies left of
            // the view centre.
            tx = box(from).x < ox ? 1.0f : -1.0f;
            ty = 0;
        } else {
            data_edge_direction(from, &tx, &ty, &left);
            data_edge = true;
        }
        // Offsets of the major and minor ticks: the tick runs from its
        // point against them.
        int off[2][2];
        const float lengths[2] = {a.majorlength, a.minorlength};
        for (int k = 0; k < 2; ++k) {
            off[k][0] = clamp_offset(float_to_int_sat(lengths[k] * tx));
            off[k][1] = clamp_offset(float_to_int_sat(lengths[k] * ty));
            // Keeps at least one unit of sideways offset. For outward ticks the label side is
            // chosen by comparing x values, and a zero offset would put the labels on the right in
            // all cases.
            if (data_edge && std::abs(off[k][0]) < 1)
                off[k][0] = left ? -1 : 1;
        }
        const bool inward = a.tickinout == 1;
        if (inward)
            for (auto &o : off)
                o[0] = -o[0], o[1] = -o[1];
        // Ticks are stepped in minor units. With spacing 10, majorticks 2 and minorticks 5, V is
        // 1: each 5th tick is a major one and each 10th carries a label.
        int majors = a.majorticks < 1 ? 1 : a.majorticks, minors = a.minorticks < 1 ? 1 : a.minorticks;
        float V = spacing / (majors * minors);
        // Adding 0.5 before the cut rounds to the nearest count, so rounding errors do not lose
        // the last tick. The count is limited to 255, and a value that is not a number gives 1.
        float nf = std::fabs((last - first) / V) + 0.5f;
        int n = nf != nf ? 1 : (nf > 255 ? 255 : static_cast<int>(nf));
        if (n < 0)
            n = 1;
        SurfPoint A = box(from), B = box(to);
        float span = hi - lo;
        // Labels may start or end outside the axis range, so positions off the edge are skipped.
        // The small tolerance keeps end ticks that rounding pushes just past 0 or 1.
        auto at = [&](int i, float *v) {
            *v = first + i * V;
            float m = (*v - lo) / span;
            if (!(m >= -1e-4f && m <= 1.0001f))
                return false;
            return true;
        };
        // The widest label sets the column the labels beside a vertical
        // edge are right-aligned in, and the distance of its title.
        int widest = 0;
        Label lab;
        for (int i = 0; i <= n; i += majors * minors) {
            float v;
            if (!at(i, &v))
                continue;
            label_of(a, v, &lab);
            widest = lab.w > widest ? lab.w : widest;
        }
        const int h = text_height(), lead = plan->font.metrics.tmExternalLeading;
        int zero_w, zh;
        c->TextSize("0", &zero_w, &zh);
        const int dx = B.x - A.x, dy = B.y - A.y;
        // An edge counts as horizontal when it rises less than half its width: with dx 100, a dy
        // of 49 does and 50 does not.
        const bool horizontal = 2 * std::abs(dy) < std::abs(dx);
        for (int i = 0; i <= n; ++i) {
            float v;
            if (!at(i, &v))
                continue;
            float m = (v - lo) / span;
            SurfPoint p{A.x + float_to_int_sat(m * dx), A.y + float_to_int_sat(m * dy)};
            const int *o = off[i % minors == 0 ? 0 : 1];
            // Subtracting the offset sends the tick away from the box, or into it once the sign
            // was flipped for inward ticks.
            SurfPoint e{p.x - o[0], p.y - o[1]};
            line(p, e);
            if (i % (majors * minors) != 0)
                continue;
            label_of(a, v, &lab);
            // Inward ticks leave the labels outside: half the major offset
            // beyond the tick point.
            SurfPoint an = inward ? SurfPoint{p.x + off[0][0] / 2, p.y + off[0][1] / 2} : e;
            int gap = lab.exp ? zero_w : zero_w / 2;
            int x, y;
            if (horizontal) {
                x = an.x - lab.w / 2;
                // y is the top of the text, so both cases leave half a text height free: with h 16
                // the label starts 8 below the anchor or ends 8 above it.
                y = an.y >= p.y ? an.y + h / 2 : an.y - 3 * h / 2;
            } else {
                // On the left, labels end at the gap. On the right, they end at a common column:
                // with widest 40, a label 24 wide starts 16 further right than the widest one.
                x = an.x < p.x ? an.x - gap - lab.w : an.x + gap + widest - lab.w;
                y = an.y - h / 2;
            }
            text(x, y, lab.main);
            // The exponent follows the main part, raised by half a line.
            if (lab.exp)
                text(x + lab.main_w, y - (h + lead) / 2, lab.exp);
        }
        // With axis type 1 the title was already written by edge().
        if (s->axis_type < 2 || !a.title[0])
            return;
        // The title by the middle of the edge, beyond the labels on the
        // side the ticks stand out to.
        int tw, th;
        c->TextSize(a.title, &tw, &th);
        SurfPoint mid{A.x + dx / 2, A.y + dy / 2};
        // Outward is against the tick offset; for inward ticks the earlier sign flip has to be
        // taken back first.
        int out_x = -off[0][0], out_y = -off[0][1];
        if (inward)
            out_x = -out_x, out_y = -out_y;
        // Beside a horizontal edge the title's centre lies three text heights from the edge;
        // otherwise the distance grows with the widest label so the two do not collide.
        if (horizontal)
            text(mid.x - tw / 2, out_y >= 0 ? mid.y + 3 * h - h / 2 : mid.y - 3 * h - h / 2, a.title);
        else
            text(out_x < 0 ? mid.x - int(1.875f * widest) - tw : mid.x + int(1.875f * widest), mid.y - h / 2, a.title);
    }

    void backstop()
    {
        if (!s->backstop_on)
            return;
        // A row holds three base corners and then the top corners above them, so q[k + 3] is over
        // q[k]. The middle corner is where the two walls meet.
        static const int pts[4][6] = {{2, 3, 1, 6, 7, 5}, {0, 2, 3, 4, 6, 7}, {1, 0, 2, 5, 4, 6}, {3, 1, 0, 7, 5, 4}};
        const int *q = pts[(s->octant >> 1) & 3];
        // Runs along the base and back along the top, giving both walls as one closed outline.
        SurfPoint hex[7] = {box(q[0]), box(q[1]), box(q[2]), box(q[5]), box(q[4]), box(q[3]), box(q[0])};
        for (auto &p : hex)
            include(p);
        c->FillWall(hex, 7, s->backstop_index);
        // The walls were filled as one polygon, so their common upright edge needs its own line.
        line(box(q[1]), box(q[4]));
        const AxisSettings &z = plan->axes[AXIS_DATA];
        if (!s->backstop_lines || !(std::fabs(z.labelspacing) >= 1e-35f) || !(z.max != z.min))
            return;
        int majors = z.majorticks < 1 ? 1 : z.majorticks;
        float step = z.labelspacing / majors;
        for (int i = 0; i < 1024; ++i) {
            float d = z.labelmin + i * step;
            // The end test follows the sign of the step, so descending labels stop as well; the
            // loop bound limits very small steps.
            if ((step > 0 && d > z.labelmax) || (step < 0 && d < z.labelmax))
                break;
            float m = (d - z.min) / (z.max - z.min);
            if (!(m >= 0 && m <= 1))
                continue;
            SurfPoint g[3];
            for (int k = 0; k < 3; ++k) {
                SurfPoint b = box(q[k]), t = box(q[k + 3]);
                // The same fraction on all three uprights gives a line that bends at the corner:
                // for a range of 0 to 10, the value 5 sits halfway up.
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
        // The stride must lead from a to b in whole steps, otherwise the side is left out. For a =
        // 0, b = 90 and g = 30 there are 4 surface points, and the two base corners make 6.
        if (g == 0 || (b - a) % g != 0 || (b - a) / g < 0)
            return;
        for (int k = 0, steps = (b - a) / g; k <= steps; ++k) {
            int i = a + k * g;
            // A single missing surface point drops the whole side rather than leaving a gap in its
            // upper edge.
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
        // Uses the same capped steps as Surf_DrawMesh, so the skirt's upper edge follows the drawn
        // cells; at full resolution it takes all data points along the side.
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
        // Compares the turn of A-B against the upright A-P to tell whether the side faces the
        // viewer. With P straight above A, this side is drawn when B is right of A, the next one
        // when C is left of A.
        if (static_cast<long>(A.y - B.y) * (P.x - A.x) <= static_cast<long>(A.y - P.y) * (B.x - A.x))
            skirt_side(&l, pos[q.a], pos[q.b], q.g1, B, A);
        if (static_cast<long>(A.y - P.y) * (C.x - A.x) - static_cast<long>(A.y - C.y) * (P.x - A.x) <= 0)
            skirt_side(&l, pos[q.a], pos[q.c], q.g2, C, A);
        // From below the underside is in view, so the base is filled last and covers the sides.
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
    // Bits 1 and 2 of the octant pick one of four viewing quarters, which index the tables here,
    // in backstop and in skirt.
    int q = (s->octant >> 1) & 3;
    bool rd = s->row_desc != 0, cd = s->col_desc != 0;
    switch (s->axis_type) {
    case 0:
        if (phase == 2)
            d.skirt();
        return;
    case 1: {
        // Tells for each axis whether it lies behind the surface. Those go out in phase 1 and the
        // rest in phase 2, so each shown axis is drawn once: in quarter 0 with only columns
        // descending, the row axis comes before the cells and the other two after.
        bool behind[3] = {((q == 0 || q == 1) && cd) || ((q == 2 || q == 3) && !cd),
                          (q == 0 && rd) || (q == 1 && !rd) || (q == 2 && !rd) || (q == 3 && rd),
                          (q == 0 && rd && cd) || (q == 1 && !rd && cd) || (q == 2 && !rd && !cd) ||
                              (q == 3 && rd && !cd)};
        // Drawn ahead of the front axes, so their lines and labels stay on top of it.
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
    // For the remaining axis types everything but the skirt is painted before the cells, which may
    // then cover it.
    if (phase == 2) {
        d.skirt();
        return;
    }
    d.backstop();
    // One row per quarter: two base edges for an eye at or above the base, two for one below it,
    // then the two upright data edges.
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
        // Swapping the ends matches the swapped limits in ticks(), so values stay at their
        // corners.
        bool rev = (std::abs(eg[1] - eg[0]) == 1) ? rd : cd;
        d.line(d.box(eg[0]), d.box(eg[1]));
        d.ticks(rev ? eg[1] : eg[0], rev ? eg[0] : eg[1]);
    }
    int t = s->axis_type;
    float h = s->eye.z;
    // Type 2 uses the first upright from above and the second from below, type 3 the reverse, type
    // 4 both. At eye height exactly 0 neither is drawn.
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
