// MeshSearch: the k-d tree and the cell grid of the mesh's searches.
#include "MeshSearch.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>

namespace mirel {
namespace mesh {

namespace {

constexpr double kBlockMargin = 0.05;   // the blocking distance is 0.02
constexpr double kCrossMargin = 0.001;  // crossings lie on both segments
constexpr int32_t kFewNewEdges = 256;   // a repeated crossing test scans at most these new edges
constexpr int64_t kLongWalk = 256;      // a crossing test that looked at this many edges is remembered
constexpr size_t kMaxCrossings = 1u << 22;  // answers remembered at most (then forgotten all at once)
constexpr double kSteadyCross = 1e3;     // twice the area, over orientEps_, past which the crossing is well conditioned
constexpr double kSteadyRatio = 1e-4;   // a segment's end this much nearer the other's line than its other end is far from its parameter's rounding
constexpr int32_t kLeafSize = 16;

// Twice the signed area of (ax, ay), (bx, by), (cx, cy).
inline double Orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
}

}  // namespace

Searches::Searches(const MeshGeometry &g) : g_(g), used_(g.n, 0), excluded_(g.n, 0)
{
    BuildGrid();
    BuildTree();
}

bool Searches::Finite(int32_t i) const { return std::isfinite(g_.X[i]) && std::isfinite(g_.Y[i]); }

// ------------------------------------------------------------------ the grid

void Searches::BuildGrid()
{
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL, big = 0;
    int32_t finite = 0;
    for (int32_t k = 0; k < g_.n; ++k) {
        if (!Finite(k)) {
            outsidePoints_.push_back(k);
            continue;
        }
        ++finite;
        x0 = std::min(x0, double(g_.X[k]));
        x1 = std::max(x1, double(g_.X[k]));
        y0 = std::min(y0, double(g_.Y[k]));
        y1 = std::max(y1, double(g_.Y[k]));
        big = std::max({big, std::fabs(double(g_.X[k])), std::fabs(double(g_.Y[k]))});
    }
    if (finite == 0)
        x0 = x1 = y0 = y1 = 0;
    // About two points a cell; a flat box still gets square cells.
    double w = x1 - x0, h = y1 - y0, span = std::max(w, h);
    double area = std::max(w * h, span * span / std::max(finite, 1));
    size_ = std::sqrt(area / std::max(finite / 2, 1));
    if (!(size_ > 0) || !std::isfinite(size_))
        size_ = 1;
    nx_ = std::max(static_cast<int32_t>(std::min(w / size_ + 1, 2048.0)), 1);
    ny_ = std::max(static_cast<int32_t>(std::min(h / size_ + 1, 2048.0)), 1);
    ox_ = x0;
    oy_ = y0;
    // Rounding of the float tests never reaches past these.
    margin_ = 1e-3 + 1e-6 * big;
    orientEps_ = 1e-9 * (span * span + big * big) + 1e-200;
    flatArea_ = 1e-12 * span * span;
    size_t cells = static_cast<size_t>(nx_) * ny_;
    cellStart_.assign(cells + 1, 0);
    edgeCells_.assign(cells, {});
    std::vector<int32_t> cellOf(g_.n, -1);
    for (int32_t k = 0; k < g_.n; ++k) {
        if (!Finite(k))
            continue;
        cellOf[k] = CellY(g_.Y[k]) * nx_ + CellX(g_.X[k]);
        ++cellStart_[cellOf[k] + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    cellPoints_.assign(static_cast<size_t>(cellStart_[cells]), 0);
    std::vector<int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int32_t k = 0; k < g_.n; ++k)
        if (cellOf[k] >= 0)
            cellPoints_[fill[cellOf[k]]++] = k;
}

int32_t Searches::CellX(double x) const
{
    double c = std::floor((x - ox_) / size_);
    return static_cast<int32_t>(std::clamp(c, 0.0, double(nx_ - 1)));
}

int32_t Searches::CellY(double y) const
{
    double c = std::floor((y - oy_) / size_);
    return static_cast<int32_t>(std::clamp(c, 0.0, double(ny_ - 1)));
}

// Calls visit(cx, cy0, cy1, top, first) for the cells cy0..cy1 of each
// column cx within `margin` (plus the rounding margin) of segment i-j,
// column by column from the end at i, so a search that stops early stops
// near it; stops when visit says so. `first` says that the column before it
// was not visited; else the cell where the corridor leaves that column's
// side (cy1 when `top`, cy0 otherwise) lies in that column's run too, as
// both take the corridor's height on their common side from the same sum.
template <typename Fn>
bool Searches::VisitCorridor(int32_t i, int32_t j, double margin, Fn visit) const
{
    double xa = g_.X[i], ya = g_.Y[i], xb = g_.X[j], yb = g_.Y[j];
    double m = margin + margin_;
    double minx = std::min(xa, xb), maxx = std::max(xa, xb);
    double miny = std::min(ya, yb), maxy = std::max(ya, yb);
    int32_t cx0 = CellX(minx - m), cx1 = CellX(maxx + m);
    double dx = xb - xa, dy = yb - ya;
    bool steep = std::fabs(dx) * 1e6 <= std::fabs(dy) || dx == 0;
    double slope = steep ? 0 : dy / dx;
    double thick = steep ? 0 : m * std::sqrt(1 + slope * slope);
    int32_t step = xa <= xb ? 1 : -1;
    if (step < 0)
        std::swap(cx0, cx1);
    bool first = true;
    for (int32_t cx = cx0;; cx += step) {
        double lo = miny - m, hi = maxy + m;
        bool top = false;
        if (!steep) {
            double cl = std::max(ox_ + cx * size_, minx), cr = std::min(ox_ + (cx + 1) * size_, maxx);
            if (cx == 0)
                cl = minx;
            if (cx == nx_ - 1)
                cr = maxx;
            cl = std::clamp(cl, minx, maxx);
            cr = std::clamp(cr, minx, maxx);
            double yl = ya + (cl - xa) * slope, yr = ya + (cr - xa) * slope;
            lo = std::max(lo, std::min(yl, yr) - thick);
            hi = std::min(hi, std::max(yl, yr) + thick);
            top = step > 0 ? yl > yr : yr > yl;
        }
        if (lo <= hi) {
            if (visit(cx, CellY(lo), CellY(hi), top, first))
                return true;
            first = false;
        } else {
            first = true;
        }
        if (cx == cx1)
            break;
    }
    return false;
}

void Searches::AddEdge(const FrontEdge &e)
{
    int32_t id = static_cast<int32_t>(edges_.size());
    edges_.push_back(e);
    ends_.push_back({g_.X[e.a], g_.Y[e.a], g_.X[e.b], g_.Y[e.b], e.a, e.b, 0});
    if (!Finite(e.a) || !Finite(e.b)) {
        outsideEdges_.push_back(id);
        return;
    }
    runs_.clear();
    VisitCorridor(e.a, e.b, kCrossMargin, [&](int32_t cx, int32_t cy0, int32_t cy1, bool, bool) {
        runs_.push_back({cx, cy0, cy1});
        return false;
    });
    if (!runs_.empty() && runs_.front().cx > runs_.back().cx)
        std::reverse(runs_.begin(), runs_.end());
    const int16_t none[2] = {INT16_MAX, INT16_MIN};  // meets no run
    for (size_t r = 0; r < runs_.size(); ++r) {
        const Run &run = runs_[r];
        const bool left = r > 0 && runs_[r - 1].cx == run.cx - 1;
        const bool right = r + 1 < runs_.size() && runs_[r + 1].cx == run.cx + 1;
        EdgeEntry en{id,
                     left ? int16_t(runs_[r - 1].cy0) : none[0], left ? int16_t(runs_[r - 1].cy1) : none[1],
                     right ? int16_t(runs_[r + 1].cy0) : none[0], right ? int16_t(runs_[r + 1].cy1) : none[1]};
        for (int32_t cy = run.cy0; cy <= run.cy1; ++cy) {
            EdgeCell &c = edgeCells_[cy * nx_ + run.cx];
            const bool inLeft = en.leftLo <= cy && cy <= en.leftHi, inRight = en.rightLo <= cy && cy <= en.rightHi;
            c.all.push_back(id);
            if (!inLeft)
                File(en.leftHi < cy ? &c.fromLeftBelow : &c.fromLeftAbove, en, true, en.leftHi < cy);
            if (!inRight)
                File(en.rightHi < cy ? &c.fromRightBelow : &c.fromRightAbove, en, false, en.rightHi < cy);
        }
        edgeCells_[run.cy0 * nx_ + run.cx].starts.push_back(en);
        edgeCells_[run.cy1 * nx_ + run.cx].ends.push_back(en);
    }
}

// Files an entry in a list kept in the order a walk passes over them: by
// the top of its run beside, falling, for the runs below the cell, by the
// bottom, rising, for those above.
void Searches::File(std::vector<EdgeEntry> *list, const EdgeEntry &en, bool left, bool below)
{
    auto key = [&](const EdgeEntry &u) -> int32_t {
        if (below)
            return -(left ? u.leftHi : u.rightHi);
        return left ? u.leftLo : u.rightLo;
    };
    const int32_t k = key(en);
    auto at = std::upper_bound(list->begin(), list->end(), k,
                               [&](int32_t v, const EdgeEntry &u) { return v < key(u); });
    list->insert(at, en);
}

bool Searches::Blocked(int32_t i, int32_t j) const
{
    if (!Finite(i) || !Finite(j)) {
        for (int32_t k = 0; k < g_.n; ++k)
            if (k != i && k != j && !Excluded(k) && g_.Blocks(k, i, j))
                return true;
        return false;
    }
    // A point farther than kBlockMargin from the line cannot block; the
    // exact test runs only on the points near it.
    double xi = g_.X[i], yi = g_.Y[i];
    double dx = g_.X[j] - xi, dy = g_.Y[j] - yi;
    double len = std::sqrt(dx * dx + dy * dy);
    double near = (kBlockMargin + margin_) * len;
    auto test = [&](int32_t k) {
        if (k == i || k == j || Excluded(k))
            return false;
        double cross = dx * (g_.Y[k] - yi) - dy * (g_.X[k] - xi);
        if (std::fabs(cross) > near)
            return false;
        return g_.Blocks(k, i, j);
    };
    for (int32_t k : outsidePoints_)
        if (test(k))
            return true;
    return VisitCorridor(i, j, kBlockMargin, [&](int32_t cx, int32_t cy0, int32_t cy1, bool, bool) {
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            const int32_t cell = cy * nx_ + cx;
            for (int32_t p = cellStart_[cell]; p < cellStart_[cell + 1]; ++p)
                if (test(cellPoints_[p]))
                    return true;
        }
        return false;
    });
}

int32_t Searches::CrossingEdge(int32_t p, int32_t q, bool fromQ)
{
    if (!Finite(p) || !Finite(q)) {
        for (size_t id = 0; id < edges_.size(); ++id)
            if (g_.SegmentsCross(p, q, edges_[id].a, edges_[id].b))
                return static_cast<int32_t>(id);
        return -1;
    }
    ++stamp_;
    int32_t found = -1;
    // An edge with both ends on one side of the line through p and q,
    // beyond the margin, cannot meet the segment: the exact test is spared,
    // but only when the nearer end is not far nearer than the other. The
    // exact test rounds the crossing's parameter along the edge to float,
    // so an end a little off the line (well beyond the margin) but much
    // nearer it than the other end has its parameter rounded onto the end
    // (to 0 or 1) and the exact test says yes.
    const float *X = g_.X, *Y = g_.Y;
    const double A = -(double(Y[q]) - Y[p]), B = double(X[q]) - X[p];
    const double C = -(A * X[p] + B * Y[p]);
    // An edge that meets the line only beyond an end of the segment, by more
    // than the margin (far above the rounding of the crossing's parameter
    // along p-q, narrowed to float), cannot cross it either; only an edge
    // well away from parallel to p-q is settled so, as the rounding of that
    // parameter grows without bound near parallel.
    const double len2 = B * B + A * A, reach = margin_ * std::sqrt(len2);
    const double px = X[p], py = Y[p], qx = X[q], qy = Y[q];
    int64_t looked = 0;  // the edges this call looked at
    // (Inline in the walk's loops, where p, q and the line stay in registers.)
    auto test = [&](int32_t id) __attribute__((always_inline)) {
        ++looked;
        EdgeEnds &c = ends_[id];
        if (c.stamp == stamp_)
            return false;
        c.stamp = stamp_;
        // SegmentsCross says no for an edge with an end at p or q.
        if (c.a == p || c.a == q || c.b == p || c.b == q)
            return false;
        double o1 = A * c.ax + B * c.ay + C, o2 = A * c.bx + B * c.by + C;
        if (((o1 > orientEps_ && o2 > orientEps_) || (o1 < -orientEps_ && o2 < -orientEps_)) &&
            std::min(std::fabs(o1), std::fabs(o2)) > kSteadyRatio * std::max(std::fabs(o1), std::fabs(o2)))
            return false;
        const double ta = B * (c.ax - px) - A * (c.ay - py), tb = B * (c.bx - px) - A * (c.by - py);
        if (((ta < -reach && tb < -reach) || (ta > len2 + reach && tb > len2 + reach)) &&
            std::fabs(o1 - o2) > kSteadyCross * orientEps_)
            return false;
        // Both p and q on one side of the edge's line, beyond the margin:
        // the crossing's parameter along p-q, o3 / (o3 - o4), lies outside
        // [0, 1] by at least the ratio of the smaller to the larger, and
        // where that ratio is far above the rounding of the exact test (its
        // division and the narrowing to float) and p-q is well away from
        // parallel to the edge, the exact test says no too.
        const double ex = c.bx - c.ax, ey = c.by - c.ay;
        const double o3 = ex * (py - c.ay) - ey * (px - c.ax), o4 = ex * (qy - c.ay) - ey * (qx - c.ax);
        if (((o3 > orientEps_ && o4 > orientEps_) || (o3 < -orientEps_ && o4 < -orientEps_)) &&
            std::min(std::fabs(o3), std::fabs(o4)) > kSteadyRatio * std::max(std::fabs(o3), std::fabs(o4)) &&
            std::fabs(o3 - o4) > kSteadyCross * orientEps_)
            return false;
        if (!g_.SegmentsCross(p, q, c.a, c.b))
            return false;
        found = id;
        return true;
    };
    // The same segment asked again: an edge found before still crosses it
    // (edges are never taken away), and after no edge found only the edges
    // added since need a look (unless they are many: the walk along the
    // segment is cheaper then). Only answers that took a long walk are
    // kept.
    const uint64_t key = (uint64_t(uint32_t(p)) << 32) | uint32_t(q);
    Crossing *known = crossings_.Find(key);
    const int32_t total = static_cast<int32_t>(edges_.size());
    if (known) {
        if (known->edge >= 0)
            return known->edge;
        if (total - known->checked <= kFewNewEdges) {
            for (int32_t id = known->checked; id < total; ++id)
                if (test(id))
                    break;
            *known = {found, total};
            return found;
        }
    }
    const bool had = known != nullptr;
    if (crossings_.Size() >= kMaxCrossings) {
        crossings_.Clear();
        known = nullptr;
    }
    auto keep = [&]() {
        if (known)
            *known = {found, total};
        else if (looked >= kLongWalk || had)
            crossings_.Put(key, {found, total});
    };
    for (int32_t id : outsideEdges_)
        if (test(id)) {
            keep();
            return found;
        }
    // A column's cells cy0..cy1: the edges in the cell where the corridor
    // enters from the column before (its pivot), then those whose run in
    // this column begins (ends, for a pivot at the top) in each further
    // cell, each but those whose run in the column before meets the
    // corridor's run there (they were met there); so each edge is read
    // about once per walk (any edge that crosses the segment is an answer,
    // wherever it was found).
    int32_t before0 = 0, before1 = -1;  // the run of the column before
    auto visit = [&](int32_t cx, int32_t cy0, int32_t cy1, bool top, bool first, bool forward) {
        if (first) {
            before0 = INT16_MAX;
            before1 = INT16_MIN;
            top = false;  // any pivot will do
        }
        auto met = [&](const EdgeEntry &en) {
            return forward ? en.leftLo <= before1 && en.leftHi >= before0
                           : en.rightLo <= before1 && en.rightHi >= before0;
        };
        auto scan = [&](const EdgeEntry *en, const EdgeEntry *end) {
            for (; en != end; ++en)
                if (!met(*en) && test(en->id))
                    return true;
            return false;
        };
        // In the pivot, as it lies in the run of the column before, an edge
        // whose run there holds the cell beside was met there, and of the
        // others, those whose run there reaches into the corridor's: in the
        // order the lists keep, the first ones.
        const EdgeCell &pc = edgeCells_[(top ? cy1 : cy0) * nx_ + cx];
        bool hit;
        if (first) {
            // All of them, the older edges first (the crossing found is then
            // more often one that hides much from p).
            hit = false;
            for (int32_t id : pc.all)
                if ((hit = test(id)))
                    break;
        } else {
            const std::vector<EdgeEntry> &below = forward ? pc.fromLeftBelow : pc.fromRightBelow;
            const std::vector<EdgeEntry> &above = forward ? pc.fromLeftAbove : pc.fromRightAbove;
            auto b = std::partition_point(below.begin(), below.end(), [&](const EdgeEntry &u) {
                return (forward ? u.leftHi : u.rightHi) >= before0;
            });
            auto a = std::partition_point(above.begin(), above.end(), [&](const EdgeEntry &u) {
                return (forward ? u.leftLo : u.rightLo) <= before1;
            });
            hit = scan(below.data() + (b - below.begin()), below.data() + below.size()) ||
                  scan(above.data() + (a - above.begin()), above.data() + above.size());
        }
        if (top) {
            for (int32_t cy = cy0; cy < cy1 && !hit; ++cy) {
                const std::vector<EdgeEntry> &list = edgeCells_[cy * nx_ + cx].ends;
                hit = scan(list.data(), list.data() + list.size());
            }
        } else {
            for (int32_t cy = cy0 + 1; cy <= cy1 && !hit; ++cy) {
                const std::vector<EdgeEntry> &list = edgeCells_[cy * nx_ + cx].starts;
                hit = scan(list.data(), list.data() + list.size());
            }
        }
        before0 = cy0;
        before1 = cy1;
        return hit;
    };
    const int32_t from = fromQ ? q : p, to = fromQ ? p : q;
    const bool forward = X[from] <= X[to];
    VisitCorridor(from, to, kCrossMargin, [&](int32_t cx, int32_t cy0, int32_t cy1, bool top, bool first) {
        return visit(cx, cy0, cy1, top, first, forward);
    });
    keep();
    return found;
}

// ------------------------------------------------------------------ the tree

void Searches::BuildTree()
{
    for (int32_t k = 0; k < g_.n; ++k)
        if (Finite(k))
            order_.push_back(k);
    leafOf_.assign(g_.n, -1);
    nodes_.reserve(2 * order_.size() / kLeafSize + 2);
    if (!order_.empty())
        BuildNode(0, static_cast<int32_t>(order_.size()), -1);
}

// Splits the points order_[begin .. end) at the median of the box's longer
// side; returns the node's position.
int32_t Searches::BuildNode(int32_t begin, int32_t end, int32_t parent)
{
    int32_t id = static_cast<int32_t>(nodes_.size());
    nodes_.push_back({});
    Node nd{};
    nd.x0 = nd.y0 = HUGE_VAL;
    nd.x1 = nd.y1 = -HUGE_VAL;
    for (int32_t p = begin; p < end; ++p) {
        int32_t k = order_[p];
        nd.x0 = std::min(nd.x0, double(g_.X[k]));
        nd.x1 = std::max(nd.x1, double(g_.X[k]));
        nd.y0 = std::min(nd.y0, double(g_.Y[k]));
        nd.y1 = std::max(nd.y1, double(g_.Y[k]));
    }
    nd.begin = begin;
    nd.end = end;
    nd.parent = parent;
    nd.counted = nd.unused = end - begin;
    nd.minUnused = INT32_MAX;
    for (int32_t p = begin; p < end; ++p)
        nd.minUnused = std::min(nd.minUnused, order_[p]);
    nd.left = nd.right = -1;
    if (end - begin > kLeafSize) {
        int32_t mid = begin + (end - begin) / 2;
        bool alongX = nd.x1 - nd.x0 >= nd.y1 - nd.y0;
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&](int32_t u, int32_t v) {
                             return alongX ? g_.X[u] < g_.X[v] : g_.Y[u] < g_.Y[v];
                         });
        nodes_[id] = nd;
        int32_t l = BuildNode(begin, mid, id);
        int32_t r = BuildNode(mid, end, id);
        nodes_[id].left = l;
        nodes_[id].right = r;
        return id;
    }
    std::sort(order_.begin() + begin, order_.begin() + end);
    for (int32_t p = begin; p < end; ++p)
        leafOf_[order_[p]] = id;
    nodes_[id] = nd;
    return id;
}

void Searches::CountDown(int32_t k, bool counted, bool unused)
{
    int32_t leaf = leafOf_[k];
    Node &l = nodes_[leaf];
    l.minUnused = INT32_MAX;
    for (int32_t p = l.begin; p < l.end; ++p) {
        int32_t q = order_[p];
        if (q != k && !used_[q] && !excluded_[q])
            l.minUnused = std::min(l.minUnused, q);
    }
    for (int32_t id = leaf; id >= 0; id = nodes_[id].parent) {
        Node &nd = nodes_[id];
        nd.counted -= counted;
        nd.unused -= unused;
        if (nd.left >= 0)
            nd.minUnused = std::min(nodes_[nd.left].minUnused, nodes_[nd.right].minUnused);
    }
}

void Searches::MarkUsed(int32_t k)
{
    if (used_[k])
        return;
    used_[k] = 1;
    if (!excluded_[k] && leafOf_[k] >= 0)
        CountDown(k, false, true);
}

void Searches::Exclude(int32_t k)
{
    if (excluded_[k])
        return;
    excluded_[k] = 1;
    if (leafOf_[k] >= 0)
        CountDown(k, true, !used_[k]);
}

// Whether pointTest holds for a counted (and, with unusedOnly, unused)
// point of a node that nodeTest lets through, depth first.
template <typename NodeTest, typename PointTest>
bool Searches::AnyInTree(bool unusedOnly, NodeTest nodeTest, PointTest pointTest) const
{
    if (nodes_.empty())
        return false;
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
        const Node &nd = nodes_[stack_.back()];
        stack_.pop_back();
        if ((unusedOnly ? nd.unused : nd.counted) == 0 || !nodeTest(nd))
            continue;
        if (nd.left >= 0) {
            stack_.push_back(nd.right);
            stack_.push_back(nd.left);
            continue;
        }
        for (int32_t p = nd.begin; p < nd.end; ++p) {
            int32_t k = order_[p];
            if (excluded_[k] || (unusedOnly && used_[k]))
                continue;
            if (pointTest(k))
                return true;
        }
    }
    return false;
}

// Whether no point of a node that lies on one row (or one column) is
// strictly inside t, decided for the node as a whole: for such points each
// side test of PointInTriangle has a product that is exactly zero when a
// corner of that side lies on the node's line, and its answer is then the
// sign of the other product, which the node's span decides unless it
// reaches that corner. False when that does not settle it.
bool Searches::LineNodeOutside(const Node &nd, const Triangle &t) const
{
    const bool row = nd.y0 == nd.y1, column = nd.x0 == nd.x1;
    if (!row && !column)
        return false;
    const float *X = g_.X, *Y = g_.Y;
    // The side test c(u, w) over the node's points: 1 or 0 for all, -1 unknown.
    auto c = [&](int32_t u, int32_t w) -> int {
        if (row) {
            const double dU = double(Y[u]) - nd.y0, dW = double(Y[w]) - nd.y0;
            if (dU == 0 && dW == 0)
                return 0;
            if (dU == 0) {  // (X[u] - px) dW > 0
                if (nd.x1 < X[u])
                    return dW > 0;
                if (nd.x0 > X[u])
                    return dW < 0;
                return -1;
            }
            if (dW == 0) {  // (X[w] - px) dU < 0
                if (nd.x1 < X[w])
                    return dU < 0;
                if (nd.x0 > X[w])
                    return dU > 0;
                return -1;
            }
            return -1;
        }
        const double eU = double(X[u]) - nd.x0, eW = double(X[w]) - nd.x0;
        if (eU == 0 && eW == 0)
            return 0;
        if (eU == 0) {  // eW (Y[u] - py) < 0
            if (nd.y1 < Y[u])
                return eW < 0;
            if (nd.y0 > Y[u])
                return eW > 0;
            return -1;
        }
        if (eW == 0) {  // eU (Y[w] - py) > 0
            if (nd.y1 < Y[w])
                return eU > 0;
            if (nd.y0 > Y[w])
                return eU < 0;
            return -1;
        }
        return -1;
    };
    const int32_t *v = t.v;
    int side[3];
    side[0] = c(v[0], v[2]);
    if (side[0] < 0)
        return false;
    if (side[0]) {
        for (int i = 0; i < 3; ++i)
            side[i] = c(v[i], v[(i + 1) % 3]);
    } else {
        side[1] = c(v[1], v[0]);
        side[2] = c(v[2], v[1]);
    }
    if (side[0] < 0 || side[1] < 0 || side[2] < 0)
        return false;
    return !(side[0] == side[1] && side[1] == side[2]);
}

int32_t Searches::PointInside(const Triangle &t, bool unusedOnly) const
{
    int32_t found = -1;
    auto test = [&](int32_t k) {
        if (excluded_[k] || (unusedOnly && used_[k]) || !g_.PointStrictlyInTriangle(k, t))
            return false;
        found = k;
        return true;
    };
    for (int32_t k : outsidePoints_)
        if (test(k))
            return found;
    const int32_t *v = t.v;
    if (!Finite(v[0]) || !Finite(v[1]) || !Finite(v[2])) {
        for (int32_t k = 0; k < g_.n; ++k)
            if (test(k))
                return found;
        return -1;
    }
    const float *X = g_.X, *Y = g_.Y;
    double area = std::fabs(g_.TriangleArea(v[0], v[1], v[2]));
    if (area <= flatArea_) {
        // A flat triangle holds the points of its line, however far (and a
        // nearly flat one those rounding puts there): search a band along
        // its longest side's line, or everything when its corners coincide.
        int32_t i = 0;
        double best = -1;
        for (int s = 0; s < 3; ++s) {
            double l = g_.SquaredDistance(v[s], v[(s + 1) % 3]);
            if (l > best) {
                best = l;
                i = s;
            }
        }
        int32_t p = v[i], q = v[(i + 1) % 3];
        double len = std::sqrt(best);
        if (!(len > 0) || !std::isfinite(len)) {
            for (int32_t k = 0; k < g_.n; ++k)
                if (test(k))
                    return found;
            return -1;
        }
        double width = (margin_ + 2 * area / len + margin_) * len;
        AnyInTree(unusedOnly,
                  [&](const Node &nd) {
                      double o[4] = {Orient(X[p], Y[p], X[q], Y[q], nd.x0, nd.y0),
                                     Orient(X[p], Y[p], X[q], Y[q], nd.x1, nd.y0),
                                     Orient(X[p], Y[p], X[q], Y[q], nd.x0, nd.y1),
                                     Orient(X[p], Y[p], X[q], Y[q], nd.x1, nd.y1)};
                      double lo = std::min({o[0], o[1], o[2], o[3]});
                      double hi = std::max({o[0], o[1], o[2], o[3]});
                      return lo <= width && hi >= -width && !LineNodeOutside(nd, t);
                  },
                  test);
        return found;
    }
    double x0 = std::min({X[v[0]], X[v[1]], X[v[2]]}) - margin_;
    double x1 = std::max({X[v[0]], X[v[1]], X[v[2]]}) + margin_;
    double y0 = std::min({Y[v[0]], Y[v[1]], Y[v[2]]}) - margin_;
    double y1 = std::max({Y[v[0]], Y[v[1]], Y[v[2]]}) + margin_;
    // A box wholly beyond one side, by more than the margin, holds no
    // point of the triangle.
    double sign = Orient(X[v[0]], Y[v[0]], X[v[1]], Y[v[1]], X[v[2]], Y[v[2]]) > 0 ? 1 : -1;
    double beyond[3];
    for (int s = 0; s < 3; ++s)
        beyond[s] = -margin_ * std::sqrt(g_.SquaredDistance(v[s], v[(s + 1) % 3]));
    // Each side as sign x Orient(p, q, point) = A x + B y + C.
    double A[3], B[3], C[3];
    for (int s = 0; s < 3; ++s) {
        double px = X[v[s]], py = Y[v[s]], qx = X[v[(s + 1) % 3]], qy = Y[v[(s + 1) % 3]];
        A[s] = -(qy - py) * sign;
        B[s] = (qx - px) * sign;
        C[s] = (px * (qy - py) - py * (qx - px)) * sign;
    }
    AnyInTree(unusedOnly,
              [&](const Node &nd) {
                  if (nd.x1 < x0 || nd.x0 > x1 || nd.y1 < y0 || nd.y0 > y1 || LineNodeOutside(nd, t))
                      return false;
                  const double mx = (nd.x0 + nd.x1) / 2, my = (nd.y0 + nd.y1) / 2;
                  const double hw = (nd.x1 - nd.x0) / 2, hh = (nd.y1 - nd.y0) / 2;
                  for (int s = 0; s < 3; ++s) {
                      if (!(beyond[s] < 0))
                          continue;
                      double most = A[s] * mx + B[s] * my + C[s] + std::fabs(A[s]) * hw + std::fabs(B[s]) * hh;
                      if (most < beyond[s])
                          return false;
                  }
                  return true;
              },
              test);
    return found;
}

bool Searches::IsHullEdge(const FrontEdge &e) const
{
    const int32_t a = e.a, b = e.b;
    if (!Finite(a) || !Finite(b))
        return g_.IsHullEdge(e);
    bool left = false, right = false;
    auto point = [&](int32_t k) {
        if (k == a || k == b)
            return false;
        float s = g_.TriangleArea(a, b, k);
        if (s > 0)
            left = true;
        else if (s < 0)
            right = true;
        return left && right;
    };
    for (int32_t k : outsidePoints_)
        if (point(k))
            return false;
    if (nodes_.empty())
        return true;
    const float *X = g_.X, *Y = g_.Y;
    const double ax = X[a], ay = Y[a], bx = X[b], by = Y[b];
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
        const Node &nd = nodes_[stack_.back()];
        stack_.pop_back();
        // A node on the edge's own row or column: every point of it gives
        // an area of exactly zero.
        if ((nd.y0 == nd.y1 && ay == nd.y0 && by == nd.y0) || (nd.x0 == nd.x1 && ax == nd.x0 && bx == nd.x0))
            continue;
        double o0 = Orient(ax, ay, bx, by, nd.x0, nd.y0), o1 = Orient(ax, ay, bx, by, nd.x1, nd.y0);
        double o2 = Orient(ax, ay, bx, by, nd.x0, nd.y1), o3 = Orient(ax, ay, bx, by, nd.x1, nd.y1);
        double lo = std::min({o0, o1, o2, o3}), hi = std::max({o0, o1, o2, o3});
        // A box wholly on one side holds a point there (the ends lie on the
        // line, so it is another point).
        if (lo > orientEps_) {
            left = true;
        } else if (hi < -orientEps_) {
            right = true;
        } else if (nd.left >= 0) {
            stack_.push_back(nd.right);
            stack_.push_back(nd.left);
        } else {
            for (int32_t p = nd.begin; p < nd.end; ++p)
                if (point(order_[p]))
                    return false;
        }
        if (left && right)
            return false;
    }
    return true;
}

// Adds to r the half-plane where sign x Orient(p, q, point) < 0.
static void AddHalfPlane(double px, double py, double qx, double qy, double sign, Searches::Region *r)
{
    int i = r->count++;
    r->A[i] = -(qy - py) * sign;
    r->B[i] = (qx - px) * sign;
    r->C[i] = (px * (qy - py) - py * (qx - px)) * sign;
}

// Whether the node's box lies in one of the regions, beyond the margin; the
// region that holds it moves to the front, as the next boxes are often in
// it too.
bool Searches::InRegion(const Node &nd) const
{
    const double mx = (nd.x0 + nd.x1) / 2, my = (nd.y0 + nd.y1) / 2;
    const double hw = (nd.x1 - nd.x0) / 2, hh = (nd.y1 - nd.y0) / 2;
    for (size_t i = 0; i < regions_.size(); ++i) {
        const Region &r = regions_[i];
        bool all = true;
        for (int h = 0; h < r.count && all; ++h)
            all = r.A[h] * mx + r.B[h] * my + r.C[h] + std::fabs(r.A[h]) * hw + std::fabs(r.B[h]) * hh <
                  -orientEps_;
        if (all) {
            if (i > 0)
                std::swap(regions_[0], regions_[i]);
            return true;
        }
    }
    return false;
}

// The region where an unused point p lies inside the triangle (b, a, d) of
// every point d: beyond p as seen from a and from b.
void Searches::AddDominator(int32_t a, int32_t b, int32_t p)
{
    const float *X = g_.X, *Y = g_.Y;
    dominators_.push_back(p);
    Region r;
    r.count = 0;
    AddHalfPlane(X[a], Y[a], X[p], Y[p], 1, &r);
    AddHalfPlane(X[b], Y[b], X[p], Y[p], -1, &r);
    regions_.push_back(r);
}

// The region where the segment between o and a point crosses edge e: beyond
// the edge's line, inside the angle it spans from o.
void Searches::AddOccluder(int32_t o, int32_t e)
{
    const float *X = g_.X, *Y = g_.Y;
    const double ox = X[o], oy = Y[o];
    const double rx = X[edges_[e].a], ry = Y[edges_[e].a], sx = X[edges_[e].b], sy = Y[edges_[e].b];
    double side = Orient(rx, ry, sx, sy, ox, oy), turn = Orient(ox, oy, rx, ry, sx, sy);
    if (std::fabs(side) <= orientEps_ || std::fabs(turn) <= orientEps_)
        return;
    Region r;
    r.count = 0;
    AddHalfPlane(rx, ry, sx, sy, side > 0 ? 1 : -1, &r);
    AddHalfPlane(ox, oy, rx, ry, turn > 0 ? -1 : 1, &r);
    AddHalfPlane(ox, oy, sx, sy, turn > 0 ? 1 : -1, &r);
    regions_.push_back(r);
}

// Points of a degenerate box on a row or column through a dominator p, all
// on one side of it (such as the rest of a row beyond p): every product in
// the point-in-triangle test then has a factor that is exactly zero or a
// sign that does not depend on where along the row the point lies, so one
// of them answers for all.
bool Searches::DominatedOnLine(const Node &nd, int32_t a, int32_t b) const
{
    if (nd.x0 != nd.x1 && nd.y0 != nd.y1)
        return false;
    const float *X = g_.X, *Y = g_.Y;
    for (int32_t p : dominators_) {
        const double px = X[p], py = Y[p];
        bool row = nd.y0 == nd.y1 && nd.y0 == py && (nd.x0 > px || nd.x1 < px);
        bool column = nd.x0 == nd.x1 && nd.x0 == px && (nd.y0 > py || nd.y1 < py);
        if ((row || column) && InsideAt(b, a, nd.x0, nd.y0, p))
            return true;
    }
    return false;
}

// PointStrictlyInTriangle(p, (i, j, D)) for a corner D given by its
// coordinates (not a point of the mesh), by the same arithmetic.
bool Searches::InsideAt(int32_t i, int32_t j, double dx, double dy, int32_t p) const
{
    const float *X = g_.X, *Y = g_.Y;
    const double px = X[p], py = Y[p];
    const double vx[3] = {double(X[i]), double(X[j]), dx}, vy[3] = {double(Y[i]), double(Y[j]), dy};
    auto c = [&](int u, int v) {
        double ux = vx[u] - px, uy = vy[u] - py;
        double wx = vx[v] - px, wy = vy[v] - py;
        return ux * wy - wx * uy > 0;
    };
    bool s[3];
    s[0] = c(0, 2);
    if (s[0]) {
        for (int k = 0; k < 3; ++k)
            s[k] = c(k, (k + 1) % 3);
    } else {
        s[1] = c(1, 0);
        s[2] = c(2, 1);
    }
    return s[0] == s[1] && s[1] == s[2];
}

// Whether the tree node lies wholly on the inner side of edge a-b, or every
// point in it is ruled out by a dominator or hidden by an occluder.
bool Searches::Pruned(const Node &nd, int32_t a, int32_t b) const
{
    const float *X = g_.X, *Y = g_.Y;
    const double ax = X[a], ay = Y[a], bx = X[b], by = Y[b];
    // The outer side is where TriangleArea(b, a, d) >= 0.
    double o0 = Orient(bx, by, ax, ay, nd.x0, nd.y0), o1 = Orient(bx, by, ax, ay, nd.x1, nd.y0);
    double o2 = Orient(bx, by, ax, ay, nd.x0, nd.y1), o3 = Orient(bx, by, ax, ay, nd.x1, nd.y1);
    if (std::max({o0, o1, o2, o3}) < -orientEps_)
        return true;
    // The dominators' regions lie on the outer side, and the occluders'
    // mostly: a box across the edge's line is seldom in one, so it is not
    // asked (most of the boxes a search opens lie along that line).
    if (std::min({o0, o1, o2, o3}) < -orientEps_)
        return DominatedOnLine(nd, a, b);
    return InRegion(nd) || DominatedOnLine(nd, a, b);
}

// The side, dominator, crossing and empty-triangle tests of point k for
// edge a-b (in that order: the crossing tests stop at the first edge found
// near a or b, while the far points' long thin triangles cross many boxes),
// remembered for the running search; an unused point strictly outside
// joins the dominators, and an edge that hides k joins the occluders, as it
// hides the boxes behind k too.
bool Searches::Visible(int32_t a, int32_t b, int32_t k)
{
    if (seen_[k] == search_) {
        if (!visible_[k])
            return false;
        // Dominators found since may rule it out now.
        Triangle t{{b, a, k}};
        for (int32_t q : dominators_)
            if (q != k && g_.PointStrictlyInTriangle(q, t))
                return false;
        return true;
    }
    seen_[k] = search_;
    visible_[k] = 0;
    const size_t kDominators = 16, kOccluders = 6;
    if (!(g_.TriangleArea(b, a, k) >= 0))
        return false;
    if (InRegion(Node{g_.X[k], g_.Y[k], g_.X[k], g_.Y[k], 0, 0, -1, -1, -1, 0, 0, 0}))
        return false;
    Triangle t{{b, a, k}};
    for (int32_t q : dominators_)
        if (q != k && g_.PointStrictlyInTriangle(q, t))
            return false;
    const float *X = g_.X, *Y = g_.Y;
    auto dominator = [&](int32_t q) {
        if (Finite(a) && Finite(b) && Finite(q) &&
            Orient(X[b], Y[b], X[a], Y[a], X[q], Y[q]) > orientEps_ && dominators_.size() < kDominators &&
            std::find(dominators_.begin(), dominators_.end(), q) == dominators_.end()) {
            AddDominator(a, b, q);
            witnesses_.push_back(q);
        }
    };
    dominator(k);
    for (int side = 0; side < 2; ++side) {
        int32_t e = side == 0 ? CrossingEdge(a, k) : CrossingEdge(k, b, true);
        if (e < 0)
            continue;
        std::vector<int32_t> &list = side == 0 ? hiddenFromA_ : hiddenFromB_;
        if (Finite(a) && Finite(b) && list.size() < kOccluders &&
            std::find(list.begin(), list.end(), e) == list.end()) {
            list.push_back(e);
            AddOccluder(side == 0 ? a : b, e);
        }
        return false;
    }
    // No unused point may lie in the triangle (b, a, k); the one found there
    // rules out the points behind it too.
    int32_t inside = PointInside(t, true);
    if (inside >= 0) {
        witnesses_.push_back(inside);
        dominator(inside);
        return false;
    }
    visible_[k] = 1;
    return true;
}

int32_t Searches::FirstCandidate(int32_t a, int32_t b, const std::function<bool(int32_t)> &accept)
{
    dominators_.clear();
    witnesses_.clear();
    hiddenFromA_.clear();
    hiddenFromB_.clear();
    regions_.clear();
    if (seen_.empty()) {
        seen_.assign(g_.n, 0);
        visible_.assign(g_.n, 0);
    }
    if (++search_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        search_ = 1;
    }
    if (!Finite(a) || !Finite(b) || nodes_.empty()) {
        for (int32_t k = 0; k < g_.n; ++k)
            if (!used_[k] && !excluded_[k] && Visible(a, b, k) && accept(k))
                return k;
        return -1;
    }
    // First the boxes nearest to the edge's middle, which yield the unused
    // points and edges that rule out most of the rest. When that search
    // ends within its budget, its visible points are all there are.
    const float *X = g_.X, *Y = g_.Y;
    const double mx = (double(X[a]) + X[b]) / 2, my = (double(Y[a]) + Y[b]) / 2;
    auto distance = [&](const Node &nd) {
        double dx = std::max({nd.x0 - mx, 0.0, mx - nd.x1});
        double dy = std::max({nd.y0 - my, 0.0, my - nd.y1});
        return dx * dx + dy * dy;
    };
    // A box is tested again when taken out only if the regions or the
    // dominators grew since it was let in (they only ever grow).
    auto version = [&]() { return static_cast<int32_t>(regions_.size() + dominators_.size()); };
    auto nearer = [](const Near &u, const Near &v) { return u.distance > v.distance; };
    heap_.clear();
    heap_.push_back({0.0, 0, -1});
    found_.clear();
    bool outsideOk = true;
    for (int32_t k : outsidePoints_)
        if (!used_[k] && !excluded_[k])
            outsideOk = false;  // such points come only through the index order
    int32_t budget = 24;
    while (!heap_.empty() && budget-- > 0) {
        std::pop_heap(heap_.begin(), heap_.end(), nearer);
        const Node &nd = nodes_[heap_.back().node];
        const bool same = heap_.back().version == version();
        heap_.pop_back();
        if (nd.unused == 0 || (!same && Pruned(nd, a, b)))
            continue;
        if (nd.left >= 0) {
            for (int32_t c : {nd.left, nd.right}) {
                if (nodes_[c].unused == 0 || Pruned(nodes_[c], a, b))
                    continue;
                heap_.push_back({distance(nodes_[c]), c, version()});
                std::push_heap(heap_.begin(), heap_.end(), nearer);
            }
            continue;
        }
        for (int32_t p = nd.begin; p < nd.end; ++p) {
            int32_t k = order_[p];
            if (!used_[k] && !excluded_[k] && Visible(a, b, k))
                found_.push_back(k);
        }
    }
    if (heap_.empty() && outsideOk) {
        std::sort(found_.begin(), found_.end());
        for (int32_t k : found_)
            if (Visible(a, b, k) && accept(k))
                return k;
        return -1;
    }
    // Else boxes and points in the order of the lowest unused index they
    // hold, so the points come out in index order and the first that passes
    // is the answer. A point is queued as -1 - its index. The keys waiting
    // are distinct (the boxes waiting are disjoint, and a point waits only
    // once its leaf was opened) and never below the last one taken out (a
    // box's children and points hold no lower index than it), so a set of
    // indexes serves as the queue.
    if (ordered_.Empty() && g_.n > 0)
        ordered_.Reset(g_.n);
    auto push = [&](int32_t key, int32_t item) { ordered_.Push(key, item, version()); };
    for (int32_t k : outsidePoints_)
        if (!used_[k] && !excluded_[k])
            push(k, -1 - k);
    if (nodes_[0].unused > 0)
        ordered_.Push(nodes_[0].minUnused, 0, -1);
    IndexQueue::Entry top;
    while (ordered_.Pop(&top)) {
        if (top.item < 0) {
            int32_t k = -1 - top.item;
            if (Visible(a, b, k) && accept(k)) {
                ordered_.Clear();
                return k;
            }
            continue;
        }
        const Node &nd = nodes_[top.item];
        if (nd.unused == 0 || (top.version != version() && Pruned(nd, a, b)))
            continue;
        if (nd.left >= 0) {
            for (int32_t c : {nd.left, nd.right})
                if (nodes_[c].unused > 0 && !Pruned(nodes_[c], a, b))
                    push(nodes_[c].minUnused, c);
            continue;
        }
        for (int32_t p = nd.begin; p < nd.end; ++p) {
            int32_t k = order_[p];
            if (used_[k] || excluded_[k])
                continue;
            // The cheap tests now, so only the points that may pass wait.
            if (!(g_.TriangleArea(b, a, k) >= 0) ||
                InRegion(Node{X[k], Y[k], X[k], Y[k], 0, 0, -1, -1, -1, 0, 0, 0}))
                continue;
            push(k, -1 - k);
        }
    }
    return -1;
}

}  // namespace mesh
}  // namespace mirel
