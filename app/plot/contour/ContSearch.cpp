/*
 * Traces lines of equal value through a grid of samples and puts each at the head of the contour
 * state's list. contour_search wraps the dataset as a ContGrid for Cont_SearchGrid, which takes
 * the pending levels in batches, starting at the border and then at horizontal edges further in.
 * try_start tests one edge and hands a crossing to Cont_TraceLine, which repeats Cont_StepCell
 * until the line ends. They share one ContTrace: level and bit must be set before a start, and
 * move updates entry and the crossed edges after each cell. A failure returns as -1 and stops the
 * search.
 */
#include "plot/contour/ContSearch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContState.h"

// Works in double and narrows only the result. With value 10 at position 2, value 20 at position 3
// and level 12 it gives (2 * 8 + 3 * 2) / 10 = 2.2. The tracing code passes the low end as a, so a
// missing high end puts the point on the low corner.
static inline float cross(float pa, float va, float pb, float vb, float level)
{
    // Has to come before the finite tests: with level and vb both infinite, the test on vb would
    // return pa, the wrong end.
    if (std::isinf(level)) {
        if (level == vb)
            return pb;
        if (level == va)
            return pa;
    }
    if (!std::isfinite(vb))
        return pa;
    if (!std::isfinite(va))
        return pb;
    // Equal ends would divide by zero below.
    if (vb == va)
        return pa;
    return float((double(pa) * (double(vb) - level) + double(pb) * (double(level) - va)) / (double(vb) - va));
}

// The column arguments are ignored; they only give this function the same signature as
// Cont_CrossCol.
float Cont_CrossRow(float row_a, float, float value_a, float row_b, float, float value_b, float level)
{
    return cross(row_a, value_a, row_b, value_b, level);
}

float Cont_CrossCol(float, float col_a, float value_a, float, float col_b, float value_b, float level)
{
    return cross(col_a, value_a, col_b, value_b, level);
}

ContourLine *Cont_NewLine(ContourLine *next)
{
    auto *line = static_cast<ContourLine *>(std::calloc(1, sizeof(ContourLine)));
    float *r = static_cast<float *>(std::malloc(CONT_LINE_FIRST * sizeof(float)));
    float *c = static_cast<float *>(std::malloc(CONT_LINE_FIRST * sizeof(float)));
    // One test covers all three allocations, since free accepts null for those that failed. The
    // calloc leaves length at 0, so the first append uses slot 0.
    if (!line || !r || !c) {
        std::free(line);
        std::free(r);
        std::free(c);
        MSG_SystemError(0, IDS_NOMEMORY);
        return nullptr;
    }
    line->capacity = CONT_LINE_FIRST;
    line->rows = r;
    line->cols = c;
    line->next = next;
    return line;
}

int Cont_AppendPoint(ContourLine *line)
{
    if (line->length == line->capacity) {
        // Doubles small lines and then grows by a fixed amount: with the sizes 20 and 1000,
        // capacities run 20, 40, ... 640, 1280, 2280.
        int grow = line->capacity < CONT_LINE_GROW ? line->capacity : CONT_LINE_GROW;
        // Refusing here keeps the int sum below far from overflow.
        if (line->capacity > (1 << 28)) {
            MSG_SystemError(0, IDS_NOMEMORY);
            return -1;
        }
        int cap = line->capacity + grow;
        float *r = static_cast<float *>(std::realloc(line->rows, size_t(cap) * sizeof(float)));
        // Stored at once because a successful realloc has already released the old block. If the
        // second array then fails, rows is merely larger than capacity says and the line stays
        // valid.
        if (r)
            line->rows = r;
        float *c = r ? static_cast<float *>(std::realloc(line->cols, size_t(cap) * sizeof(float))) : nullptr;
        if (c)
            line->cols = c;
        if (!r || !c) {
            MSG_SystemError(0, IDS_NOMEMORY);
            return -1;
        }
        line->capacity = cap;
    }
    line->index = line->length;
    return line->length++;
}

namespace {

// The four corners of a cell: values, row and column coordinates.
struct Cell {
    // Clockwise from the top left, so corners 2 and 3 are stored in the reverse of their order in
    // memory. The cell needs r <= rows - 2 and c <= cols - 2, as it reads the next row and column.
    float w[4], pr[4], pc[4];
    Cell(const ContGrid &g, int r, int c)
    {
        const float *v = g.values + size_t(r) * g.cols + c;
        w[0] = v[0];
        w[1] = v[1];
        w[2] = v[g.cols + 1];
        w[3] = v[g.cols];
        pr[0] = pr[1] = g.row_scale[r];
        pr[2] = pr[3] = g.row_scale[r + 1];
        pc[0] = pc[3] = g.col_scale[c];
        pc[1] = pc[2] = g.col_scale[c + 1];
    }
};

} // namespace

static inline int put(ContourLine *line, float r, float c)
{
    int i = Cont_AppendPoint(line);
    if (i < 0)
        return -1;
    line->rows[i] = r;
    line->cols[i] = c;
    return 0;
}

// Appends the crossing between corners a and b.
static inline int put_edge(ContourLine *line, const Cell &k, int a, int b, float level)
{
    // Lets callers pass s + 1 to s + 3 without wrapping: entry edge 3 plus 2 is 5, which becomes
    // corner 1.
    a &= 3;
    b &= 3;
    return put(line, cross(k.pr[a], k.w[a], k.pr[b], k.w[b], level), cross(k.pc[a], k.w[a], k.pc[b], k.w[b], level));
}

// Moves across to the cell whose entry edge is next; 1 while inside.
static inline int move(ContTrace *t, int next, int *row, int *col)
{
    // next names the edge of the cell being entered, which is opposite the edge just left:
    // entering below through its top (0) means leaving here through the bottom. The crossed bits
    // must be set before row and col change, as they are indexed from the old cell.
    next &= 3;
    if (next == 0)   // left through the bottom edge
        t->crossed[size_t(*row + 1) * t->grid.cols + *col] |= t->bit;
    else if (next == 2)
        t->crossed[size_t(*row) * t->grid.cols + *col] |= t->bit;
    t->entry = next;
    switch (next) {
    case 0: ++*row; break;
    case 1: --*col; break;
    case 2: --*row; break;
    default: ++*col; break;
    }
    return *row >= 0 && *row <= t->grid.rows - 2 && *col >= 0 && *col <= t->grid.cols - 2;
}

// Expects corner s and s + 2 at or below the level and the other two at or above it. The mean of
// the corners decides which pair is joined. For s = 0 and corners 0, 10, 0, 10 the centre is 5:
// level 4 cuts off low corner 0 and leaves by edge 3, while level 6 cuts off high corner 1 and
// leaves by edge 1.
int Cont_StepCellByCentre(ContTrace *t, ContourLine *line, int *row, int *col)
{
    Cell k(t->grid, *row, *col);
    const int s = t->entry;
    const float L = t->level;
    float cr = (k.pr[0] + k.pr[1] + k.pr[2] + k.pr[3]) / 4;
    float cc = (k.pc[0] + k.pc[1] + k.pc[2] + k.pc[3]) / 4;
    float vc = (k.w[0] + k.w[1] + k.w[2] + k.w[3]) / 4;
    t->masks[size_t(*row) * t->grid.cols + *col] |= t->bit;
    // The crossing between corner a and the centre (or the reverse).
    auto to_c = [&](int a, bool corner_first) {
        a &= 3;
        if (corner_first)
            return put(line, cross(k.pr[a], k.w[a], cr, vc, L), cross(k.pc[a], k.w[a], cc, vc, L));
        return put(line, cross(cr, vc, k.pr[a], k.w[a], L), cross(cc, vc, k.pc[a], k.w[a], L));
    };
    float w2 = k.w[(s + 2) & 3], w3 = k.w[(s + 3) & 3];
    int next, rc = 0;
    // The centre is high, so the line goes round low corner s. If corner s + 3 only equals the
    // level, it counts as low too and the line goes on round it, then likewise round s + 2.
    if (L < vc) {
        rc |= to_c(s, true);
        if (w3 > L) {
            rc |= put_edge(line, k, s, s + 3, L);
            next = s + 1;
        } else if (w2 > L) {
            rc |= to_c(s + 3, true);
            rc |= put_edge(line, k, s + 3, s + 2, L);
            next = s;
        } else {
            rc |= to_c(s + 3, true);
            rc |= to_c(s + 2, true);
            rc |= put_edge(line, k, s + 2, s + 1, L);
            next = s + 3;
        }
    } else {
        // The centre is low, or equal to the level, so the line goes round high corner s + 1 and
        // on past s + 2 and s + 3 while they are high.
        rc |= to_c(s + 1, false);
        if (w2 <= L) {
            rc |= put_edge(line, k, s + 2, s + 1, L);
            next = s + 3;
        } else if (w3 <= L) {
            rc |= to_c(s + 2, false);
            rc |= put_edge(line, k, s + 3, s + 2, L);
            next = s;
        } else {
            rc |= to_c(s + 2, false);
            rc |= to_c(s + 3, false);
            rc |= put_edge(line, k, s, s + 3, L);
            next = s + 1;
        }
    }
    // Each append gives 0 or -1, so the combined value is nonzero if one of them failed.
    if (rc)
        return -1;
    return move(t, next, row, col);
}

int Cont_StepCell(ContTrace *t, ContourLine *line, int *row, int *col)
{
    const ContGrid &g = t->grid;
    const float *v = g.values + size_t(*row) * g.cols + *col;
    const float corner[4] = {v[0], v[1], v[g.cols + 1], v[g.cols]};
    const int s = t->entry;
    const float L = t->level;
    // Renumbered from the entry edge, so one set of rules serves all four directions: w0 is its
    // low end and w1 its high end.
    const float w0 = corner[s], w1 = corner[(s + 1) & 3], w2 = corner[(s + 2) & 3], w3 = corner[(s + 3) & 3];
    if (w1 >= L && w3 >= L && w0 <= L && w2 <= L)
        return Cont_StepCellByCentre(t, line, row, col);
    t->masks[size_t(*row) * g.cols + *col] |= t->bit;
    // Comparisons with a missing corner are false. If no rule below matches, the line goes
    // straight to the opposite edge without adding a point.
    int next = s, a = -1, b = -1;
    // For s = 0, corners 1, 5, 2, 0 and level 3, this rule applies: the point lies on the right
    // edge, a third of the way up from corner 2, and the next cell is entered through edge 3.
    if (w1 >= L && L > w2) {
        a = s + 2, b = s + 1, next = s + 3;
    } else if (w2 >= L && L > w3) {
        a = s + 3, b = s + 2, next = s;
    } else if (w3 >= L && w0 <= L) {
        a = s, b = s + 3, next = s + 1;
    }
    if (a >= 0 && put_edge(line, Cell(g, *row, *col), a, b, L) < 0)
        return -1;
    return move(t, next, row, col);
}

int Cont_TraceLine(ContTrace *t, float row, float col, int cell_row, int cell_col)
{
    ContourLine *line = Cont_NewLine(t->cs->lines);
    if (!line)
        return -1;
    line->level = t->level;
    // Linked before the first point is added, so the list owns the line even when a later append
    // fails.
    t->cs->lines = line;
    if (put(line, row, col) < 0)
        return -1;
    // Guarantees an end, since a cell can be entered through only four edges; a 3 x 3 grid allows
    // 4 * 2 * 2 + 4 = 20 steps.
    t->steps_left = 4L * (t->grid.rows - 1) * (t->grid.cols - 1) + 4;
    int r = cell_row, c = cell_col;
    const int start_edge = t->entry;
    while (t->steps_left-- > 0) {
        int rc = Cont_StepCell(t, line, &r, &c);
        if (rc < 0)
            return -1;
        // Closed when it comes back through its start edge; a saddle start
        // cell entered through another edge is passed through.
        if (rc == 0 || (r == cell_row && c == cell_col && t->entry == start_edge))
            break;
    }
    return 0;
}

// Starts a trace when a <= L < b on the edge from grid point (ra, ca) to
// (rb, cb), entering cell (r, c) through edge.
static inline int try_start(ContTrace *t, int ra, int ca, int rb, int cb, int edge, int r, int c)
{
    const ContGrid &g = t->grid;
    float va = g.values[size_t(ra) * g.cols + ca], vb = g.values[size_t(rb) * g.cols + cb];
    const float L = t->level;
    // Half open, so a value equal to the level counts as low and a flat edge starts nothing. A
    // missing value fails the test.
    if (!(va <= L && L < vb))
        return 0;
    t->entry = edge;
    t->crossed[size_t(ra) * g.cols + (ca < cb ? ca : cb)] |= t->bit;
    float pr = cross(g.row_scale[ra], va, g.row_scale[rb], vb, L);
    float pc = cross(g.col_scale[ca], va, g.col_scale[cb], vb, L);
    return Cont_TraceLine(t, pr, pc, r, c);
}

int Cont_SearchGrid(ContourState *cs, const ContGrid *grid)
{
    if (!cs || !grid || grid->rows < 2 || grid->cols < 2 || !grid->values)
        return -1;
    std::vector<float> levels;
    for (ContourLevel *l = cs->levels; l; l = l->next)
        if (l->pending)
            levels.push_back(l->value);
    if (levels.empty())
        return -1;
    const int R = grid->rows, C = grid->cols;
    size_t n = size_t(R) * size_t(C);
    // One block holds both tables; crossed is its second half, so only masks is freed.
    auto *masks = static_cast<uint16_t *>(std::malloc(2 * n * sizeof(uint16_t)));
    if (!masks) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return -1;
    }
    ContTrace t{};
    t.grid = *grid;
    t.cs = cs;
    t.masks = masks;
    t.crossed = masks + n;
    int rc = 0;
    for (size_t first = 0; first < levels.size() && rc == 0; first += 16) {
        size_t count = levels.size() - first < 16 ? levels.size() - first : 16;
        // Bits are reused by each batch: with 20 levels, the 17th takes bit 0 again.
        std::memset(masks, 0, 2 * n * sizeof(uint16_t));
        for (size_t m = 0; m < count && rc == 0; ++m) {
            t.level = levels[first + m];
            t.bit = uint16_t(1u << m);
            // Each border edge is given in its cell's clockwise order. An open line passes the
            // test only at the end where it enters, because at its other end the high corner comes
            // first.
            for (int c = 0; c <= C - 2 && rc == 0; ++c) {
                rc |= try_start(&t, 0, c, 0, c + 1, 0, 0, c);
                if (rc == 0)
                    rc |= try_start(&t, R - 1, c + 1, R - 1, c, 2, R - 2, c);
            }
            for (int r = 0; r <= R - 2 && rc == 0; ++r) {
                rc |= try_start(&t, r + 1, 0, r, 0, 3, r, 0);
                if (rc == 0)
                    rc |= try_start(&t, r, C - 1, r + 1, C - 1, 1, r, C - 2);
            }
        }
        // What remains are closed lines. No step turns back through its entry edge, so a closed
        // line must cross a horizontal edge inside the grid, and vertical edges need no scan.
        for (int r = 0; r <= R - 3 && rc == 0; ++r) {
            const float *top = grid->values + size_t(r) * C, *bot = top + C;
            for (int c = 0; c <= C - 2 && rc == 0; ++c) {
                // fmin and fmax skip missing values, so a cell with some data still gets a range;
                // levels outside it cannot cross the cell's edges.
                float lo = std::fmin(std::fmin(top[c], top[c + 1]), std::fmin(bot[c], bot[c + 1]));
                float hi = std::fmax(std::fmax(top[c], top[c + 1]), std::fmax(bot[c], bot[c + 1]));
                for (size_t m = 0; m < count && rc == 0; ++m) {
                    float L = levels[first + m];
                    if (!(lo <= L && L <= hi))
                        continue;
                    uint16_t bit = uint16_t(1u << m);
                    t.level = L;
                    t.bit = bit;
                    if (!(t.crossed[size_t(r) * C + c] & bit))
                        rc |= try_start(&t, r, c, r, c + 1, 0, r, c);
                    // The same edge line read from right to left, for lines that go up into this
                    // cell.
                    if (rc == 0 && !(t.crossed[size_t(r + 1) * C + c] & bit))
                        rc |= try_start(&t, r + 1, c + 1, r + 1, c, 2, r, c);
                }
            }
        }
    }
    std::free(masks);
    // The pending flags stay set after a failure.
    if (rc != 0)
        return -1;
    Cont_ClearPending(cs);
    return 0;
}

int contour_search(Plan *plan)
{
    if (!plan || !plan->contour || !plan->dataset)
        return -1;
    const Dataset *d = plan->dataset;
    // Borrows the dataset's arrays without copying them, so they must stay in place during the
    // search.
    ContGrid g{d->values, d->row_scale, d->col_scale, d->nrows, d->ncols};
    ProgressRecord rec{};
    ProgressRecord *prev = PROG_Push(&rec, 0, "Searching for contours");
    int rc = Cont_SearchGrid(plan->contour, &g);
    PROG_Pop(prev);
    return rc;
}
