// The cells of a surface plot in painter's order, their polygons and
// colours, the point lists, and the render entry point.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/axes/AxisTicks.h"
#include "plot/surface/SurfCanvas.h"
#include "plot/surface/SurfProject.h"
#include "plot/surface/SurfState.h"

// Counts 8 units per byte, so "1.5" measures 24 by 16.
void SurfCanvas::TextSize(const char *text, int *w, int *h)
{
    *w = 8 * static_cast<int>(std::strlen(text));
    *h = 16;
}

bool PointList_Init(PointList *list, int capacity)
{
    list->count = 0;
    list->capacity = capacity;
    list->pts = static_cast<SurfPoint *>(std::malloc(sizeof(SurfPoint) * static_cast<size_t>(capacity)));
    if (!list->pts) {
        size_t bytes = sizeof(SurfPoint) * static_cast<size_t>(capacity);
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(bytes));
        // After a failure pts is null and capacity 0, a state that PointList_Free accepts.
        list->capacity = 0;
        return false;
    }
    return true;
}

bool PointList_Add(PointList *list, int x, int y)
{
    // Growth happens while one slot is still free: a list of 32 grows to 64 when the 32nd point
    // arrives, to 128 at the 64th, and from then on by 64 at a time.
    if (list->count + 1 >= list->capacity) {
        int grow = list->capacity < 64 ? list->capacity : 64;
        // A list of capacity 0, as PointList_Free leaves it, would otherwise grow by nothing and
        // the store below would run past the block.
        if (grow < 1)
            grow = 1;
        size_t bytes = sizeof(SurfPoint) * static_cast<size_t>(list->capacity + grow);
        // The new block is filled before the old one is freed, so a failed allocation leaves the
        // list and its points intact.
        auto *p = static_cast<SurfPoint *>(std::malloc(bytes));
        if (!p) {
            MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(bytes));
            return false;
        }
        if (list->count)
            std::memcpy(p, list->pts, sizeof(SurfPoint) * static_cast<size_t>(list->count));
        std::free(list->pts);
        list->pts = p;
        list->capacity += grow;
    }
    list->pts[list->count++] = {x, y};
    return true;
}

// Resetting the fields makes a second call harmless and lets PointList_Add start the list afresh.
void PointList_Free(PointList *list)
{
    std::free(list->pts);
    list->pts = nullptr;
    list->count = list->capacity = 0;
}

namespace {

// One loop direction of the cells: positions from .. to (flat units),
// unit step (+-columns or +-1) and grid stride.
struct Dir {
    int from, to, step, grid, stride;   // grid: one grid line step; stride: one cell
};

// Paints one cell at a time from flat positions (row times columns plus column). The list is
// scratch space reused from cell to cell; Surf_DrawCells allocates and frees it.
struct CellPainter {
    Plan *plan;
    SurfaceState *s;
    SurfCanvas *canvas;
    int ox, oy;
    PointList list;

    // The marker is tested before the origin is added, since the sum would no longer equal it.
    // Only proj_x carries the marker.
    bool point(int i, SurfPoint *p) const
    {
        if (s->proj_x[i] == SURF_NO_POINT)
            return false;
        p->x = ox + s->proj_x[i];
        p->y = oy + s->proj_y[i];
        return true;
    }
    int color_of(int c0, int c1, int c2, int c3) const
    {
        const Plan *partner = plan->partner ? plan->partner : plan;
        // Without averaging, the corner with the smallest flat position supplies the colour, so
        // the choice does not change with the drawing direction.
        if (s->no_average) {
            int m = c0 < c1 ? c0 : c1;
            m = m < c2 ? m : c2;
            m = m < c3 ? m : c3;
            return value_to_colour_index(partner, s->colors[m]);
        }
        // Colour indices are averaged, not data values: 10, 20, 30 and 41 sum to 101 and give 25.
        int sum = value_to_colour_index(partner, s->colors[c0]) + value_to_colour_index(partner, s->colors[c1]) +
                  value_to_colour_index(partner, s->colors[c2]) + value_to_colour_index(partner, s->colors[c3]);
        return sum / 4;
    }
    void include(const SurfPoint *p, int n)
    {
        for (int i = 0; i < n; ++i)
            Surf_IncludePoint(s, p[i].x, p[i].y);
    }
    // Adds the points from a (included) to b (excluded) by stride g.
    bool walk(int a, int b, int g)
    {
        // The end test is for equality, so b must lie a whole number of g steps from a. One
        // missing point gives up the whole polygon.
        for (int i = a; i != b; i += g) {
            SurfPoint p;
            if (!point(i, &p) || !PointList_Add(&list, p.x, p.y))
                return false;
        }
        return true;
    }
    void line(int a, int b)
    {
        SurfPoint p[2];
        if (point(a, &p[0]) && point(b, &p[1])) {
            canvas->Polyline(p, 2);
            include(p, 2);
        }
    }
    // Grid resolution: the polygon c0 c1 c2 c3 c0 through the grid points.
    void grid_cell(int c0, int ostride, int istride, int og, int ig)
    {
        // The corners go round the cell. With 10 columns, c0 = 0, ostride 20 and istride 2 they
        // are 0, 2, 22, 20; grid steps 10 and 1 then collect 0, 1, 2, 12, 22, 21, 20, 10.
        int c1 = c0 + istride, c2 = c1 + ostride, c3 = c2 - istride;
        list.count = 0;
        if (!walk(c0, c1, ig) || !walk(c1, c2, og) || !walk(c2, c3, -ig) || !walk(c3, c0, -og))
            return;
        // Polyline draws an open line, so the first point is repeated to close the outline.
        SurfPoint p0 = list.pts[0];
        if (!PointList_Add(&list, p0.x, p0.y))
            return;
        include(list.pts, list.count);
        // A wire cell is only outlined and lets farther cells show through; the other modes fill,
        // and cover what was painted before. SURF_COLOR fills without a frame, and the default
        // case adds one.
        switch (s->color_mode) {
        case SURF_WIRE: canvas->Polyline(list.pts, list.count); break;
        case SURF_BW: canvas->FillCell(list.pts, list.count, 255, true); break;
        case SURF_COLOR: canvas->FillCell(list.pts, list.count, color_of(c0, c1, c2, c3), false); break;
        default: canvas->FillCell(list.pts, list.count, color_of(c0, c1, c2, c3), true); break;
        }
    }
    // Full resolution: every data cell of the grid cell, then its share of
    // the grid cell's border.
    void fine_cell(int c0, int ostride, int istride, int os, int is)
    {
        int oend = c0 + ostride, iend_off = istride;
        // Both loops end on equality, so the strides must be whole multiples of os and is. A
        // missing corner drops just that data cell, not the whole grid cell.
        for (int o = c0; o != oend; o += os) {
            for (int io = 0; io != iend_off; io += is) {
                int d0 = o + io, d1 = d0 + is, d2 = d1 + os, d3 = d2 - is;
                SurfPoint p[5];
                if (!point(d0, &p[0]) || !point(d1, &p[1]) || !point(d2, &p[2]) || !point(d3, &p[3]))
                    continue;
                p[4] = p[0];
                include(p, 5);
                int index = s->color_mode == SURF_BW ? 255 : color_of(d0, d1, d2, d3);
                canvas->FillCell(p, 5, index, false);
                // The fill has no frame, so grid lines appear only where a data cell touches the
                // border of the grid cell. Drawing them right after the fill lets nearer cells
                // painted later cover them.
                if (o == c0)
                    line(d0, d1);
                if (io + is == iend_off)
                    line(d1, d2);
                if (o + os == oend)
                    line(d2, d3);
                if (io == 0)
                    line(d3, d0);
            }
        }
    }
};

}  // namespace

// Paints the cells in order: outer direction o, inner i (flat positions).
static int Surf_DrawCells(Plan *plan, SurfCanvas *canvas, int ox, int oy, Dir o, Dir i)
{
    SurfaceState *s = plan->surf;
    CellPainter cp{plan, s, canvas, ox, oy, {}};
    if (!PointList_Init(&cp.list, 32))
        return -1;
    int rc = 0;
    // A stride of 0 would never reach the end position, so such a mesh paints nothing and still
    // returns 0.
    if (o.stride != 0 && i.stride != 0) {
        // One direction contributes a row offset and the other a column, so op + ip is the same
        // flat position whichever direction is outer.
        for (int op = o.from; op != o.to; op += o.stride) {
            for (int ip = i.from; ip != i.to; ip += i.stride) {
                if (s->hires)
                    cp.fine_cell(op + ip, o.stride, i.stride, o.step, i.step);
                else
                    cp.grid_cell(op + ip, o.stride, i.stride, o.grid, i.grid);
            }
            // Cancelling is polled once per outer step, after its inner run is complete. In quiet
            // mode no progress scope exists, so only the canvas is asked.
            if (canvas->Cancelled() || (!s->quiet && PROG_Tick(1))) {
                s->cont = 0;
                rc = -1;
                break;
            }
        }
    }
    PointList_Free(&cp.list);
    return rc;
}

// A loop direction: positions first..last (reversed when reverse), unit
// step, grid line step; one cell spans the whole range when not subdivided.
static Dir make_dir(int first, int last, int unit, int line_step, bool reverse, bool subdivided)
{
    // For first 0, last 90, unit 10 and line_step 3 in reverse: from 90, to 0, step -10, grid and
    // stride -30, so cells start at 90, 60 and 30. Not subdivided, the stride is -90 and there is
    // one cell.
    Dir d;
    d.from = reverse ? last : first;
    d.to = reverse ? first : last;
    d.step = reverse ? -unit : unit;
    d.grid = d.step * line_step;
    d.stride = subdivided ? d.grid : d.to - d.from;
    return d;
}

int Surf_DrawMesh(Plan *plan, SurfCanvas *canvas, int ox, int oy)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s || !s->proj_x)
        return 0;
    Surf_ResetBounds(s);
    Surf_DrawDecorations(plan, canvas, ox, oy, 1);
    ProgressRecord rec;
    ProgressRecord *prev = nullptr;
    if (!s->quiet)
        prev = PROG_Push(&rec, 1, "Drawing surface plot");
    // The step fields count the data lines skipped between grid lines, hence + 1. The cap keeps a
    // step inside the data: row_step 4 on 4 rows gives 5, cut to 3.
    int sr = s->row_step + 1, sc = s->col_step + 1;
    if (sr > s->rows - 1)
        sr = s->rows - 1;
    if (sc > s->cols - 1)
        sc = s->cols - 1;
    // The octant decides which direction is outer and which way each runs; each direction then
    // takes the reverse flag of the role it plays.
    SurfOrder ord = Surf_OrderOf(s->octant);
    bool outer_rev = ord.outer_reverse != 0, inner_rev = ord.inner_reverse != 0;
    Dir rows_dir, cols_dir;
    bool rows_outer = ord.outer_rows != 0;
    rows_dir = make_dir(s->first_row, s->last_row, s->cols, sr, rows_outer ? outer_rev : inner_rev, s->row_lines != 0);
    cols_dir = make_dir(s->first_col, s->last_col, 1, sc, rows_outer ? inner_rev : outer_rev, s->col_lines != 0);
    if (!s->quiet) {
        Dir &outer = rows_outer ? rows_dir : cols_dir;
        // The range is the number of outer steps, matching the one tick per step in
        // Surf_DrawCells; 90 by 30 gives 3.
        PROG_SetRange(0, 100, outer.stride ? std::abs((outer.to - outer.from) / outer.stride) : 1);
    }
    int rc = rows_outer ? Surf_DrawCells(plan, canvas, ox, oy, rows_dir, cols_dir)
                        : Surf_DrawCells(plan, canvas, ox, oy, cols_dir, rows_dir);
    if (!s->quiet)
        PROG_Pop(prev);
    // A cancelled mesh gets no front decorations, but its progress scope has already been popped.
    if (rc == 0)
        Surf_DrawDecorations(plan, canvas, ox, oy, 2);
    return rc;
}

// Label layout of one axis over lo .. hi.
static void layout_axis(AxisSettings *a, float lo, float hi)
{
    // The limits and interval count go to AXIS_TickStep by pointer; setting autospacing makes the
    // branch below derive the spacing from what they hold afterwards.
    if (a->autorange) {
        a->labelmin = lo;
        a->labelmax = hi;
        AXIS_TickStep(&a->labelmin, &a->labelmax, &a->labelspacing, &a->intervals, nullptr, 1);
        a->autospacing = 1;
    }
    if (a->intervals <= 0)
        a->intervals = 1;
    if (a->autospacing) {
        a->labelspacing = (a->labelmax - a->labelmin) / a->intervals;
    } else if (std::fabs(a->labelspacing) >= 1e-35f) {
        // The upper limit is moved to a whole number of steps: 0 to 10 by 3 needs ceil(3.33) = 4
        // intervals, so labelmax becomes 12. A count too large for int16_t, or not a number,
        // becomes 32767.
        float n = std::ceil(std::fabs((a->labelmax - a->labelmin) / a->labelspacing));
        a->intervals = n > 32767 || n != n ? 32767 : static_cast<int16_t>(n);
        a->labelmax = a->labelmin + a->intervals * a->labelspacing;
    }
}

int Surf_Render(Plan *plan, SurfCanvas *canvas, int recompute)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return 0;
    AxisSettings *ax = plan->axes;
    ax[AXIS_DATA].min = s->clamp_range[0] = plan->display_min;
    ax[AXIS_DATA].max = s->clamp_range[1] = plan->display_max;
    // Falling back to the plan itself means the colours come from the heights' own dataset unless
    // a partner with a different dataset is set.
    if (!plan->partner || plan->partner->dataset == plan->dataset || !plan->partner->dataset)
        plan->partner = plan;
    s->cont = 1;
    // The flag is only ever raised here, so a recompute already pending in the record is kept when
    // the argument is 0.
    if (recompute)
        s->recompute = 1;
    int w = plan->image_origin_rect.right - plan->image_origin_rect.left;
    int h = plan->image_origin_rect.bottom - plan->image_origin_rect.top;
    s->surf_rect.right = s->surf_rect.left + w;
    s->surf_rect.bottom = s->surf_rect.top + h;
    s->heights = plan->dataset->values;
    s->colors = plan->partner->dataset->values;
    layout_axis(&ax[AXIS_COLUMN], ax[AXIS_COLUMN].min, ax[AXIS_COLUMN].max);
    layout_axis(&ax[AXIS_ROW], ax[AXIS_ROW].min, ax[AXIS_ROW].max);
    layout_axis(&ax[AXIS_DATA], plan->display_min, plan->display_max);
    if (!s->proj_x || !s->proj_y)
        return 0;
    // Copied after the layout, so the new labels stay in the record while changes made to the axes
    // during projection and drawing are undone.
    AxisSettings kept[3] = {ax[AXIS_COLUMN], ax[AXIS_ROW], ax[AXIS_DATA]};
    int rc = 0;
    if (s->recompute) {
        Surf_ComputeMesh(plan);
        // cont was set to 1 above; finding it cleared after the projection means cancelled, and
        // nothing is drawn.
        if (!s->cont)
            rc = -1;
    }
    if (rc == 0) {
        s->cont = 0;
        rc = Surf_DrawMesh(plan, canvas, s->surf_rect.left, s->surf_rect.top);
    }
    ax[AXIS_COLUMN] = kept[0];
    ax[AXIS_ROW] = kept[1];
    ax[AXIS_DATA] = kept[2];
    return rc;
}
