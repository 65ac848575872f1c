// The mesh as first built (the advancing front over a cell grid, the
// diagonal flips), kept unchanged as the reference the production mesh is
// compared with: both must give the same triangle list.
#include "mesh_reference.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace mirel {
namespace mesh_reference {

static void ShowProgress(TMeshProgress *, const char *, long, long, int32_t, int32_t) {}
static int32_t Percent(double v) { return static_cast<int32_t>(RoundEven(v)); }
namespace text {
constexpr const char *kMeshStep1 = nullptr, *kMeshStep2 = nullptr, *kMeshFitting = nullptr;
}

// ----------------------------------------------------------------- searches

namespace {

// The three searches of the build, either by a scan over everything or
// through a grid of square cells over the points' bounding box. A cell
// search visits every cell within a margin of the region, then applies the
// same exact test to what it finds, so both give the same answers; points
// and edges with coordinates that are not finite stay outside the grid and
// are always tested, as are regions the grid cannot bound.
class Searches {
public:
    Searches(const MeshGeometry &g, bool indexed) : g_(g), indexed_(indexed)
    {
        if (indexed_)
            BuildGrid();
    }

    const std::vector<FrontEdge> &Edges() const { return edges_; }

    void AddEdge(const FrontEdge &e)
    {
        int32_t id = static_cast<int32_t>(edges_.size());
        edges_.push_back(e);
        if (!indexed_)
            return;
        stamps_.push_back(0);
        if (!Finite(e.a) || !Finite(e.b)) {
            outsideEdges_.push_back(id);
            return;
        }
        VisitCorridor(e.a, e.b, kCrossMargin, [&](int32_t cell) {
            edgeCells_[cell].push_back(id);
            return false;
        });
    }

    // Whether a point other than the vertices of t, with an index above
    // `above` (and unused when `used` is given), lies in t.
    bool AnyPointInside(const Triangle &t, int32_t above, const std::vector<char> *used) const
    {
        auto test = [&](int32_t k) {
            if (k <= above || (used && (*used)[k]) || Excluded(k))
                return false;
            return g_.PointStrictlyInTriangle(k, t);
        };
        if (!indexed_ || !Finite(t.v[0]) || !Finite(t.v[1]) || !Finite(t.v[2]) ||
            std::fabs(g_.TriangleArea(t.v[0], t.v[1], t.v[2])) <= flatArea_) {
            // A flat triangle holds every point of its line, however far
            // (and a near-flat one may, by rounding): scan them all.
            for (int32_t k = above + 1; k < g_.n; ++k)
                if (test(k))
                    return true;
            return false;
        }
        for (int32_t k : outsidePoints_)
            if (test(k))
                return true;
        double x0 = std::min({g_.X[t.v[0]], g_.X[t.v[1]], g_.X[t.v[2]]});
        double x1 = std::max({g_.X[t.v[0]], g_.X[t.v[1]], g_.X[t.v[2]]});
        double y0 = std::min({g_.Y[t.v[0]], g_.Y[t.v[1]], g_.Y[t.v[2]]});
        double y1 = std::max({g_.Y[t.v[0]], g_.Y[t.v[1]], g_.Y[t.v[2]]});
        int32_t cx0 = CellX(x0 - margin_), cx1 = CellX(x1 + margin_);
        int32_t cy0 = CellY(y0 - margin_), cy1 = CellY(y1 + margin_);
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                int32_t cell = cy * nx_ + cx;
                if (used) {
                    // Only the unused points can count: search their cells.
                    for (int32_t k : unusedCells_[cell])
                        if (test(k))
                            return true;
                } else {
                    for (int32_t p = cellStart_[cell]; p < cellStart_[cell + 1]; ++p)
                        if (test(cellPoints_[p]))
                            return true;
                }
            }
        }
        return false;
    }

    // A quick look for an unused point above `above` inside t, in the cells
    // around its centroid only: true means AnyPointInside is true; false
    // decides nothing.
    bool ProbeInside(const Triangle &t, int32_t above) const
    {
        if (!indexed_ || !Finite(t.v[0]) || !Finite(t.v[1]) || !Finite(t.v[2]))
            return false;
        double cx = (double(g_.X[t.v[0]]) + g_.X[t.v[1]] + g_.X[t.v[2]]) / 3;
        double cy = (double(g_.Y[t.v[0]]) + g_.Y[t.v[1]] + g_.Y[t.v[2]]) / 3;
        int32_t ccx = CellX(cx), ccy = CellY(cy);
        for (int32_t y = std::max(ccy - 1, 0); y <= std::min(ccy + 1, ny_ - 1); ++y)
            for (int32_t x = std::max(ccx - 1, 0); x <= std::min(ccx + 1, nx_ - 1); ++x)
                for (int32_t k : unusedCells_[y * nx_ + x])
                    if (k > above && g_.PointStrictlyInTriangle(k, t))
                        return true;
        return false;
    }

    // Up to `want` unused points in the cells nearest to (x, y), at most
    // `rings` rings of cells out.
    void NearUnused(double x, double y, int32_t rings, size_t want, std::vector<int32_t> *out) const
    {
        out->clear();
        if (!indexed_ || !std::isfinite(x) || !std::isfinite(y))
            return;
        int32_t ccx = CellX(x), ccy = CellY(y);
        for (int32_t r = 0; r <= rings && out->size() < want; ++r) {
            for (int32_t cy = ccy - r; cy <= ccy + r; ++cy) {
                if (cy < 0 || cy >= ny_)
                    continue;
                bool edgeRow = cy == ccy - r || cy == ccy + r;
                for (int32_t cx = ccx - r; cx <= ccx + r; cx += (edgeRow || r == 0) ? 1 : 2 * r) {
                    if (cx < 0 || cx >= nx_)
                        continue;
                    for (int32_t k : unusedCells_[cy * nx_ + cx])
                        out->push_back(k);
                }
            }
        }
    }

    // Point k no longer counts in any search (a point left out of the mesh).
    void Exclude(int32_t k)
    {
        if (excluded_.empty())
            excluded_.assign(g_.n, 0);
        excluded_[k] = 1;
    }
    bool Excluded(int32_t k) const { return !excluded_.empty() && excluded_[k]; }

    // Point k is now a vertex of the mesh.
    void MarkUsed(int32_t k)
    {
        if (!indexed_ || cellOf_[k] < 0)
            return;
        std::vector<int32_t> &list = unusedCells_[cellOf_[k]];
        auto it = std::lower_bound(list.begin(), list.end(), k);
        if (it != list.end() && *it == k)
            list.erase(it);
    }

    // EdgeBlocked(i, j).
    bool Blocked(int32_t i, int32_t j) const
    {
        if (!indexed_ || !Finite(i) || !Finite(j)) {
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
        return VisitCorridor(i, j, kBlockMargin, [&](int32_t cell) {
            for (int32_t p = cellStart_[cell]; p < cellStart_[cell + 1]; ++p)
                if (test(cellPoints_[p]))
                    return true;
            return false;
        });
    }

    // Whether segment p-q crosses any edge made so far.
    bool CrossesAnyEdge(int32_t p, int32_t q)
    {
        if (!indexed_ || !Finite(p) || !Finite(q)) {
            for (const FrontEdge &e : edges_)
                if (g_.SegmentsCross(p, q, e.a, e.b))
                    return true;
            return false;
        }
        ++stamp_;
        auto test = [&](int32_t id) {
            if (stamps_[id] == stamp_)
                return false;
            stamps_[id] = stamp_;
            return g_.SegmentsCross(p, q, edges_[id].a, edges_[id].b);
        };
        for (int32_t id : outsideEdges_)
            if (test(id))
                return true;
        return VisitCorridor(p, q, kCrossMargin, [&](int32_t cell) {
            for (int32_t id : edgeCells_[cell])
                if (test(id))
                    return true;
            return false;
        });
    }

private:
    static constexpr double kBlockMargin = 0.05;   // the blocking distance is 0.02
    static constexpr double kCrossMargin = 0.001;  // crossings lie on both segments

    bool Finite(int32_t i) const { return std::isfinite(g_.X[i]) && std::isfinite(g_.Y[i]); }

    void BuildGrid()
    {
        double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL, big = 0;
        int32_t finite = 0;
        for (int32_t k = 0; k < g_.n; ++k) {
            if (!Finite(k))
                continue;
            ++finite;
            x0 = std::min(x0, double(g_.X[k]));
            x1 = std::max(x1, double(g_.X[k]));
            y0 = std::min(y0, double(g_.Y[k]));
            y1 = std::max(y1, double(g_.Y[k]));
            big = std::max({big, std::fabs(double(g_.X[k])), std::fabs(double(g_.Y[k]))});
        }
        if (finite == 0) {
            x0 = x1 = y0 = y1 = 0;
        }
        // About two points a cell; a flat box still gets square cells.
        double w = x1 - x0, h = y1 - y0, span = std::max(w, h);
        double area = std::max(w * h, span * span / std::max(finite, 1));
        size_ = std::sqrt(area / std::max(finite / 2, 1));
        if (!(size_ > 0) || !std::isfinite(size_))
            size_ = 1;
        nx_ = static_cast<int32_t>(std::min(w / size_ + 1, 2048.0));
        ny_ = static_cast<int32_t>(std::min(h / size_ + 1, 2048.0));
        nx_ = std::max(nx_, 1);
        ny_ = std::max(ny_, 1);
        ox_ = x0;
        oy_ = y0;
        // Rounding of the float tests never reaches past this.
        margin_ = 1e-3 + 1e-6 * big;
        flatArea_ = 1e-12 * span * span;
        size_t cells = static_cast<size_t>(nx_) * ny_;
        cellStart_.assign(cells + 1, 0);
        edgeCells_.assign(cells, {});
        std::vector<int32_t> &cellOf = cellOf_;
        cellOf.assign(g_.n, -1);
        unusedCells_.assign(cells, {});
        for (int32_t k = 0; k < g_.n; ++k) {
            if (!Finite(k)) {
                outsidePoints_.push_back(k);
                continue;
            }
            cellOf[k] = CellY(g_.Y[k]) * nx_ + CellX(g_.X[k]);
            ++cellStart_[cellOf[k] + 1];
            unusedCells_[cellOf[k]].push_back(k);
        }
        for (size_t c = 0; c < cells; ++c)
            cellStart_[c + 1] += cellStart_[c];
        cellPoints_.assign(static_cast<size_t>(cellStart_[cells]), 0);
        std::vector<int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (int32_t k = 0; k < g_.n; ++k)
            if (cellOf[k] >= 0)
                cellPoints_[fill[cellOf[k]]++] = k;  // ascending indices in each cell
    }

    int32_t CellX(double x) const
    {
        double c = std::floor((x - ox_) / size_);
        return static_cast<int32_t>(std::clamp(c, 0.0, double(nx_ - 1)));
    }
    int32_t CellY(double y) const
    {
        double c = std::floor((y - oy_) / size_);
        return static_cast<int32_t>(std::clamp(c, 0.0, double(ny_ - 1)));
    }

    // Calls visit(cell) for every cell within `margin` (plus the rounding
    // margin) of segment i-j, column by column; stops when visit says so.
    template <typename Fn>
    bool VisitCorridor(int32_t i, int32_t j, double margin, Fn visit) const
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
        // From the end at i, so a search that stops early stops near it.
        int32_t step = xa <= xb ? 1 : -1;
        if (step < 0)
            std::swap(cx0, cx1);
        for (int32_t cx = cx0;; cx += step) {
            double lo = miny - m, hi = maxy + m;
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
            }
            if (lo <= hi) {
                int32_t cy0 = CellY(lo), cy1 = CellY(hi);
                for (int32_t cy = cy0; cy <= cy1; ++cy)
                    if (visit(cy * nx_ + cx))
                        return true;
            }
            if (cx == cx1)
                break;
        }
        return false;
    }

    const MeshGeometry &g_;
    bool indexed_;
    std::vector<FrontEdge> edges_;
    // grid
    double ox_ = 0, oy_ = 0, size_ = 1, margin_ = 0, flatArea_ = 0;
    int32_t nx_ = 1, ny_ = 1;
    std::vector<int32_t> cellStart_, cellPoints_, outsidePoints_;
    std::vector<std::vector<int32_t>> edgeCells_;
    std::vector<std::vector<int32_t>> unusedCells_;  // ascending indices of unused points
    std::vector<int32_t> cellOf_;
    std::vector<char> excluded_;  // empty until a point is left out
    std::vector<int32_t> outsideEdges_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
};

// --------------------------------------------------------------- the front

struct FrontEntry {
    FrontEdge e;
    bool dead;
};

class FrontBuilder {
public:
    FrontBuilder(const MeshGeometry &g, bool indexed, TMeshProgress *progress)
        : g_(g), search_(g, indexed), progress_(progress), used_(g.n, 0)
    {
    }

    std::vector<Triangle> Build()
    {
        if (!Seed())
            return {};
        Advance();
        // A point the advance could not reach lies in a pocket of the front
        // from which it sees no whole edge. The closing triangles test no
        // points, so they would cover it and lose its value; instead the
        // corners that hold no free point are closed first, which opens the
        // pocket to the point, and the advance runs again, for as long as
        // either makes progress. With every point used, this is the plain
        // close.
        auto closeAndAdvance = [this] {
            while (!unused_.empty()) {
                bool closed = Close(true);
                for (FrontEntry &fe : front_)
                    fe.dead = false;
                bool took = Advance();
                if (!closed && !took)
                    break;
            }
        };
        closeAndAdvance();
        // A point still left lies within the blocking distance of every
        // segment that could reach it: the same again with the blocking
        // test off.
        if (!unused_.empty()) {
            blocking_ = false;
            closeAndAdvance();
            blocking_ = true;
        }
        // What is left cannot join at all (it nearly coincides with another
        // point). It is left out, so it neither blocks nor holds open the
        // corners around it, which then close over it.
        for (int32_t k : unused_) {
            search_.Exclude(k);
            search_.MarkUsed(k);
        }
        unused_.clear();
        Close(false);
        FillHoles(true);
        FillHoles(false);
        return std::move(triangles_);
    }

private:
    bool Seed()
    {
        int32_t n = g_.n;
        for (int32_t i = 0; i + 2 < n; ++i) {
            for (int32_t j = i + 1; j + 1 < n; ++j) {
                if (search_.Blocked(i, j))
                    continue;
                for (int32_t k = j + 1; k < n; ++k) {
                    Triangle t{{i, j, k}};
                    g_.OrientCCW(t);
                    if (search_.AnyPointInside(t, -1, nullptr))
                        continue;
                    if (search_.Blocked(j, k) || search_.Blocked(k, i))
                        continue;
                    triangles_.push_back(t);
                    for (int v = 0; v < 3; ++v) {
                        FrontEdge e{t.v[v], t.v[(v + 1) % 3]};
                        search_.AddEdge(e);
                        if (!g_.IsHullEdge(e))
                            front_.push_back({e, false});
                        used_[t.v[v]] = 1;
                        search_.MarkUsed(t.v[v]);
                    }
                    for (int32_t p = 0; p < n; ++p)
                        if (!used_[p])
                            unused_.push_back(p);
                    usedCount_ = 3;
                    return true;
                }
            }
        }
        return false;
    }

    // The first unused point, in index order, that closes a triangle on the
    // outer side of front edge a-b holding no other unused point, whose new
    // sides cross no edge and pass no point; -1 when there is none.
    int32_t Candidate(int32_t a, int32_t b)
    {
        // The tests have no side effects, so they run cheapest-to-fail first:
        // a far point usually has points inside its triangle or crosses the
        // mesh, while a blocked segment is rare.
        // Unused points near the edge lie in the triangle of most far
        // candidates and rule them out at once.
        double mx = (double(g_.X[a]) + g_.X[b]) / 2, my = (double(g_.Y[a]) + g_.Y[b]) / 2;
        search_.NearUnused(mx, my, 1, 8, &probes_);
        for (int32_t d : unused_) {
            if (g_.TriangleArea(b, a, d) < 0)
                continue;
            Triangle t{{b, a, d}};
            bool covered = false;
            for (int32_t p : probes_) {
                if (g_.PointStrictlyInTriangle(p, t)) {
                    covered = true;
                    break;
                }
            }
            if (covered || search_.ProbeInside(t, -1))
                continue;
            if (search_.CrossesAnyEdge(a, d) || search_.CrossesAnyEdge(d, b))
                continue;
            // No unused point at all may lie in the new triangle: one with a
            // lower index than d, left inside, could never join the mesh and
            // its value would be lost.
            if (search_.AnyPointInside(t, -1, &used_))
                continue;
            if (blocking_ && (search_.Blocked(a, d) || search_.Blocked(d, b)))
                continue;
            return d;
        }
        return -1;
    }

    // Returns whether it took a point.
    bool Advance()
    {
        int32_t n = g_.n;
        bool tookAny = false;
        // A front edge dies when no point can be added on it at that moment;
        // points that later become free would otherwise stay out of the
        // mesh (and the closing triangles, which test no points, would cover
        // them). So while points are left, the dead edges get another try as
        // long as a try adds a point.
        bool tookSinceRevival = false;
        while (true) {
            bool took = false;
            for (int32_t m = static_cast<int32_t>(front_.size()) - 1; m >= 0; --m) {
                if (front_[m].dead)
                    continue;
                int32_t a = front_[m].e.a, b = front_[m].e.b;
                int32_t d = Candidate(a, b);
                if (d < 0) {
                    front_[m].dead = true;
                    continue;
                }
                triangles_.push_back({{b, a, d}});
                used_[d] = 1;
                search_.MarkUsed(d);
                unused_.erase(std::lower_bound(unused_.begin(), unused_.end(), d));
                ++usedCount_;
                FrontEdge e1{d, b};
                search_.AddEdge(e1);
                if (!g_.IsHullEdge(e1))
                    front_.push_back({e1, false});
                FrontEdge e2{a, d};
                search_.AddEdge(e2);
                if (g_.IsHullEdge(e2)) {
                    front_[m] = front_.back();
                    front_[m].dead = false;
                    front_.pop_back();
                } else {
                    front_[m] = {e2, false};
                }
                took = true;
                break;
            }
            int32_t pct = Percent(100.0 * usedCount_ / n);
            ShowProgress(progress_, text::kMeshStep1, usedCount_, n, pct, pct);
            if (took) {
                tookSinceRevival = true;
                tookAny = true;
                continue;
            }
            bool anyDead = false;
            for (const FrontEntry &fe : front_)
                anyDead = anyDead || fe.dead;
            if (unused_.empty() || !anyDead || !tookSinceRevival)
                break;
            for (FrontEntry &fe : front_)
                fe.dead = false;
            tookSinceRevival = false;
        }
        ShowProgress(progress_, nullptr, 0, 0, 100, 0);
        return tookAny;
    }

    // Removes front entry i: the last entry moves into its place.
    void RemoveEntry(size_t i)
    {
        front_[i] = front_.back();
        front_.pop_back();
    }

    // Closes the inward corners of the front; with `spareFree`, a corner
    // whose triangle would hold an unused point stays open. Returns whether
    // it closed anything.
    bool Close(bool spareFree)
    {
        const int32_t f = static_cast<int32_t>(front_.size());
        bool closedAny = false;
        refused_.clear();
        if (f <= 1) {
            ShowProgress(progress_, nullptr, 0, 0, 200, 0);
            return false;
        }
        std::vector<std::vector<int32_t>> endsAt(g_.n), startsAt(g_.n);
        std::vector<int32_t> joins, touched;
        while (true) {
            // Positions of the edges ending / starting at each point, so the
            // pass visits, for each m from the second last down, only the
            // entries d > m that join it, from the last down.
            for (int32_t p : touched) {
                endsAt[p].clear();
                startsAt[p].clear();
            }
            touched.clear();
            for (int32_t i = 0; i < static_cast<int32_t>(front_.size()); ++i) {
                touched.push_back(front_[i].e.a);
                touched.push_back(front_[i].e.b);
                endsAt[front_[i].e.b].push_back(i);
                startsAt[front_[i].e.a].push_back(i);
            }
            bool took = false;
            for (int32_t m = static_cast<int32_t>(front_.size()) - 2; m >= 0 && !took; --m) {
                FrontEdge em = front_[m].e;
                joins.clear();
                for (int32_t d : endsAt[em.a])
                    if (d > m)
                        joins.push_back(d);
                for (int32_t d : startsAt[em.b])
                    if (d > m)
                        joins.push_back(d);
                std::sort(joins.begin(), joins.end());
                joins.erase(std::unique(joins.begin(), joins.end()), joins.end());
                for (size_t q = joins.size(); q-- > 0 && !took;)
                    took = TryCorner(m, joins[q], spareFree);
            }
            int32_t now = static_cast<int32_t>(front_.size());
            int32_t pct = Percent(100.0 * (f - now) / f);
            ShowProgress(progress_, text::kMeshStep2, f - now, f, pct + 100, pct);
            if (!took)
                break;
            closedAny = true;
        }
        ShowProgress(progress_, nullptr, 0, 0, 200, progress_ ? progress_->ProgressBar2 : 0);
        return closedAny;
    }

    // What the corners leave open is a hole of the mesh inside the hull
    // whose closing ears lie at a gap of the hull (corners are found only
    // between front edges, and the hull edge across the gap is none). Every
    // edge of such a hole belongs to some empty triangle inside it whose
    // apex is a corner of the hole, so each front edge in turn takes the
    // first front vertex, in index order, that closes an empty triangle on
    // its outer side without crossing or passing anything; the new sides
    // meet the hole's other edges or join the front. A mesh without holes has nothing to fill here. A last pass with
    // `strict` false lets a new side pass within the blocking distance of a
    // point, so the holes between nearly collinear vertices (which the long
    // thin triangles of the advance make) close too; only slivers thinner
    // than that distance stay open.
    void FillHoles(bool strict)
    {
        bool progress = true;
        while (progress) {
            progress = false;
            corners_.clear();
            for (const FrontEntry &fe : front_) {
                corners_.push_back(fe.e.a);
                corners_.push_back(fe.e.b);
            }
            std::sort(corners_.begin(), corners_.end());
            corners_.erase(std::unique(corners_.begin(), corners_.end()), corners_.end());
            for (int32_t m = static_cast<int32_t>(front_.size()) - 1; m >= 0 && !progress; --m) {
                int32_t a = front_[m].e.a, b = front_[m].e.b;
                for (size_t ci = 0; ci < corners_.size() && !progress; ++ci) {
                    int32_t c = corners_[ci];
                    if (c == a || c == b || search_.Excluded(c) || !(g_.TriangleArea(b, a, c) > 0))
                        continue;
                    Triangle t{{b, a, c}};
                    if (search_.AnyPointInside(t, -1, nullptr))
                        continue;
                    if (search_.CrossesAnyEdge(a, c) || search_.CrossesAnyEdge(c, b))
                        continue;
                    if (strict && (search_.Blocked(a, c) || search_.Blocked(c, b)))
                        continue;
                    // Never a triangle thinner than the blocking distance.
                    if (!strict && (g_.Blocks(c, a, b) || g_.Blocks(a, b, c) || g_.Blocks(b, c, a)))
                        continue;
                    triangles_.push_back(t);
                    RemoveEntry(m);
                    for (FrontEdge e : {FrontEdge{c, b}, FrontEdge{a, c}}) {
                        bool met = false;
                        for (size_t i = 0; i < front_.size(); ++i) {
                            if (front_[i].e.a == e.b && front_[i].e.b == e.a) {
                                RemoveEntry(i);
                                met = true;
                                break;
                            }
                        }
                        if (met)
                            continue;
                        search_.AddEdge(e);
                        if (!g_.IsHullEdge(e))
                            front_.push_back({e, false});
                    }
                    progress = true;
                }
            }
        }
    }

    // The corner of front entries m and d (d > m), when they join: closed by
    // a triangle when it turns inwards and its new edge is free.
    bool TryCorner(int32_t m, int32_t d, bool spareFree)
    {
        FrontEdge em = front_[m].e, ed = front_[d].e;
        if (em.a == ed.b && em.b == ed.a) {
            // The same edge from both sides: it is inner, and both entries
            // leave the front (no zero-area triangle is made for it).
            RemoveEntry(d);
            RemoveEntry(m);
            return true;
        }
        int32_t p, q, r;
        if (ed.b == em.a) {
            p = ed.a;
            q = em.a;
            r = em.b;
        } else if (em.b == ed.a) {
            p = em.a;
            q = em.b;
            r = ed.b;
        } else {
            return false;
        }
        if (g_.TriangleArea(p, q, r) > 0)
            return false;
        // Edges are only ever added, so a diagonal that crosses one keeps
        // crossing; and within one close the blocking test does not change.
        // Refused diagonals are remembered, as later passes meet them again.
        uint64_t key = (uint64_t(uint32_t(p)) << 32) | uint32_t(r);
        if (refused_.count(key))
            return false;
        if (search_.CrossesAnyEdge(p, r) || (blocking_ && search_.Blocked(p, r))) {
            refused_.insert(key);
            return false;
        }
        if (spareFree && search_.AnyPointInside(Triangle{{p, r, q}}, -1, &used_))
            return false;
        triangles_.push_back({{p, r, q}});
        FrontEdge pr{p, r};
        search_.AddEdge(pr);
        RemoveEntry(d);
        if (g_.IsHullEdge(pr))
            RemoveEntry(m);
        else
            front_[m] = {pr, false};
        return true;
    }

    const MeshGeometry &g_;
    Searches search_;
    TMeshProgress *progress_;
    std::vector<char> used_;
    std::vector<int32_t> unused_;  // ascending
    std::vector<int32_t> probes_;
    bool blocking_ = true;  // segments passing within 0.02 pixel of a point are refused
    std::unordered_set<uint64_t> refused_;  // diagonals the running close refused
    std::vector<int32_t> corners_;          // the front's vertices, for FillHoles
    int32_t usedCount_ = 0;
    std::vector<FrontEntry> front_;
    std::vector<Triangle> triangles_;
};

// SharesEdge(i, j): exactly two common vertices s0, s1 (in i's order), with
// the vertex of j that is not one of them.
bool SharesEdge(const Triangle &ti, const Triangle &tj, int32_t *s0, int32_t *s1, int32_t *pi,
                int32_t *pj)
{
    int32_t shared[3], count = 0, opposite = -1;
    for (int v = 0; v < 3; ++v) {
        int32_t x = ti.v[v];
        if (x == tj.v[0] || x == tj.v[1] || x == tj.v[2])
            shared[count++] = x;
        else
            opposite = x;
        if (v == 1 && count == 0)
            return false;
    }
    if (count != 2)
        return false;
    *s0 = shared[0];
    *s1 = shared[1];
    *pi = opposite;
    for (int v = 0; v < 3; ++v)
        if (tj.v[v] != shared[0] && tj.v[v] != shared[1])
            *pj = tj.v[v];
    return true;
}

}  // namespace
static void ReferenceFlips(const MeshGeometry &g, std::vector<Triangle> *triangles, TMeshProgress *progress)
{
    std::vector<Triangle> &tri = *triangles;
    const int32_t count = static_cast<int32_t>(tri.size());
    std::vector<char> active(tri.size(), 1);
    // Triangles at each point, so the neighbours of a triangle are found
    // without a scan; they are tried in index order, as a scan would meet them.
    std::vector<std::vector<int32_t>> at(g.n);
    for (int32_t t = 0; t < count; ++t)
        for (int v = 0; v < 3; ++v)
            at[tri[t].v[v]].push_back(t);
    auto detach = [&](int32_t point, int32_t t) {
        std::vector<int32_t> &list = at[point];
        list.erase(std::find(list.begin(), list.end(), t));
    };
    ShowProgress(progress, text::kMeshFitting, 0, count, progress ? progress->ProgressBar1 : 0, 0);
    std::vector<int32_t> neighbours;
    int32_t flips;
    do {
        flips = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (!active[i])
                continue;
            neighbours.clear();
            for (int v = 0; v < 3; ++v) {
                for (int32_t j : at[tri[i].v[v]]) {
                    int32_t s0, s1, pi, pj;
                    if (j != i && SharesEdge(tri[i], tri[j], &s0, &s1, &pi, &pj))
                        neighbours.push_back(j);
                }
            }
            std::sort(neighbours.begin(), neighbours.end());
            neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
            bool flipped = false;
            int tried = 0;
            for (int32_t j : neighbours) {
                int32_t s0, s1, pi, pj;
                SharesEdge(tri[i], tri[j], &s0, &s1, &pi, &pj);
                float l = g.SquaredDistance(pi, pj);
                if (g.SegmentsCross(pi, pj, s0, s1) && l < g.SquaredDistance(s0, s1) &&
                    !g.Blocks(s0, pi, pj) && !g.Blocks(s1, pi, pj)) {
                    detach(s1, i);
                    at[pj].push_back(i);
                    detach(s0, j);
                    at[pi].push_back(j);
                    tri[i] = {{pi, pj, s0}};
                    tri[j] = {{pi, pj, s1}};
                    active[j] = 1;
                    flipped = true;
                    break;
                }
                if (++tried == 3)
                    break;
            }
            if (flipped)
                ++flips;
            else
                active[i] = 0;
        }
        int32_t pct = count ? Percent(100.0 * (count - flips) / count) : 100;
        ShowProgress(progress, text::kMeshFitting, count - flips, count, pct + 200, pct);
    } while (flips > 0);
    ShowProgress(progress, nullptr, 0, 0, 300, progress ? progress->ProgressBar2 : 0);
    for (Triangle &t : tri)
        g.OrientCCW(t);
}

void FlipDiagonals(const MeshGeometry &g, std::vector<Triangle> *triangles)
{
    ReferenceFlips(g, triangles, nullptr);
}

std::vector<Triangle> BuildTriangleMesh(const float *x, const float *y, int32_t n, bool indexed)
{
    MeshGeometry g(x, y, n);
    FrontBuilder builder(g, indexed, nullptr);
    std::vector<Triangle> triangles = builder.Build();
    ReferenceFlips(g, &triangles, nullptr);
    return triangles;
}

}  // namespace mesh_reference
}  // namespace mirel
