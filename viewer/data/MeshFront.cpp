// MeshFront: the advancing-front triangulation. Every search goes through
// the indexes of MeshSearch; the close step and the advance keep the order
// in which a pass over the front would meet its edges, so the triangles are
// those of the plain passes.
#include "MeshFront.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "MeshSearch.h"
#include "MirelText.h"

namespace mirel {
namespace mesh {

void ShowProgress(TMeshProgress *p, const char *format, long a, long b, int32_t bar1, int32_t bar2)
{
    if (!p)
        return;
    if (format) {
        char buf[96];
        std::snprintf(buf, sizeof buf, format, static_cast<int>(a), static_cast<int>(b));
        std::string label(buf);
        p->Show(&label, bar1, bar2);
    } else {
        p->Show(nullptr, bar1, bar2);
    }
}

int32_t Percent(double v) { return static_cast<int32_t>(RoundEven(v)); }

namespace {

struct FrontEntry {
    FrontEdge e;
    bool dead;
};

// A pair of front positions waiting in the close step, with the versions of
// their entries when it was queued.
struct CornerPair {
    int32_t m, d;
    uint32_t vm, vd;
};

// Two front edges as one key (the smaller first), for corners known to fail.
struct PairKey {
    uint64_t lo, hi;
    bool operator==(const PairKey &o) const { return lo == o.lo && hi == o.hi; }
};
struct PairKeyHash {
    size_t operator()(const PairKey &k) const { return std::hash<uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi); }
};

uint64_t EdgeKey(const FrontEdge &e) { return (uint64_t(uint32_t(e.a)) << 32) | uint32_t(e.b); }

PairKey MakePairKey(const FrontEdge &u, const FrontEdge &v)
{
    uint64_t a = EdgeKey(u), b = EdgeKey(v);
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// A front edge's search that found no point, and the unused points that
// ruled its candidates out.
struct FailedSearch {
    bool blocking;
    std::vector<int32_t> witnesses;
};

class FrontBuilder {
public:
    FrontBuilder(const MeshGeometry &g, TMeshProgress *progress)
        : g_(g), search_(g), progress_(progress), used_(g.n, 0)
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
            while (unusedCount_ > 0) {
                bool closed = Close(true);
                ReviveAll();
                bool took = Advance();
                if (!closed && !took)
                    break;
            }
        };
        closeAndAdvance();
        // A point still left lies within the blocking distance of every
        // segment that could reach it: the same again with the blocking
        // test off.
        if (unusedCount_ > 0) {
            blocking_ = false;
            closeAndAdvance();
            blocking_ = true;
        }
        // What is left cannot join at all (it nearly coincides with another
        // point). It is left out, so it neither blocks nor holds open the
        // corners around it, which then close over it.
        for (int32_t k = 0; k < g_.n; ++k) {
            if (!used_[k]) {
                search_.Exclude(k);
                search_.MarkUsed(k);
            }
        }
        unusedCount_ = 0;
        Close(false);
        FillHoles(true);
        FillHoles(false);
        return std::move(triangles_);
    }

private:
    // ------------------------------------------------------------ the front

    int32_t Size() const { return static_cast<int32_t>(front_.size()); }

    void SetLive(int32_t i, bool live)
    {
        uint64_t bit = uint64_t(1) << (i & 63);
        if (live)
            liveBits_[i >> 6] |= bit;
        else
            liveBits_[i >> 6] &= ~bit;
    }

    // The last position at or below `from` that is not dead; -1 when none.
    int32_t LastLive(int32_t from) const
    {
        if (from < 0)
            return -1;
        int32_t w = from >> 6;
        uint64_t word = liveBits_[w] & (~uint64_t(0) >> (63 - (from & 63)));
        while (true) {
            if (word)
                return (w << 6) + 63 - __builtin_clzll(word);
            if (--w < 0)
                return -1;
            word = liveBits_[w];
        }
    }

    void Track(int32_t i, bool add)
    {
        if (!tracking_)
            return;
        const FrontEdge &e = front_[i].e;
        if (add) {
            startsAt_[e.a].push_back(i);
            endsAt_[e.b].push_back(i);
        } else {
            auto drop = [i](std::vector<int32_t> &list) {
                list.erase(std::find(list.begin(), list.end(), i));
            };
            drop(startsAt_[e.a]);
            drop(endsAt_[e.b]);
        }
        version_[i] = ++clock_;
    }

    void Push(const FrontEdge &e)
    {
        front_.push_back({e, false});
        if (liveBits_.size() * 64 < front_.size())
            liveBits_.push_back(0);
        SetLive(Size() - 1, true);
        if (tracking_) {
            version_.resize(front_.size());
            Track(Size() - 1, true);
        }
    }

    // Puts e, not dead, at position i.
    void SetEntry(int32_t i, const FrontEdge &e)
    {
        Track(i, false);
        front_[i] = {e, false};
        SetLive(i, true);
        Track(i, true);
    }

    void SetDead(int32_t i)
    {
        front_[i].dead = true;
        SetLive(i, false);
    }

    void ReviveAll()
    {
        for (int32_t i = 0; i < Size(); ++i) {
            front_[i].dead = false;
            SetLive(i, true);
        }
    }

    // Removes front entry i: the last entry moves into its place.
    void RemoveEntry(int32_t i)
    {
        int32_t last = Size() - 1;
        Track(i, false);
        if (i != last) {
            Track(last, false);
            front_[i] = front_[last];
            SetLive(i, !front_[i].dead);
            Track(i, true);
        }
        SetLive(last, false);
        front_.pop_back();
    }

    // Appends edge e to the mesh's edges (to the crossing test's, and to
    // edges_ in the same order, as CrossingEdge numbers them).
    void AddEdge(const FrontEdge &e)
    {
        search_.AddEdge(e);
        edges_.push_back(e);
    }

    // Appends edge e to the mesh's edges and, unless it is a hull edge, to
    // the front.
    void AddFrontEdge(const FrontEdge &e)
    {
        AddEdge(e);
        if (!search_.IsHullEdge(e))
            Push(e);
    }

    // ------------------------------------------------------------- the seed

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
                    if (search_.AnyPointInside(t, false))
                        continue;
                    if (search_.Blocked(j, k) || search_.Blocked(k, i))
                        continue;
                    triangles_.push_back(t);
                    for (int v = 0; v < 3; ++v) {
                        AddFrontEdge({t.v[v], t.v[(v + 1) % 3]});
                        used_[t.v[v]] = 1;
                        search_.MarkUsed(t.v[v]);
                    }
                    usedCount_ = 3;
                    unusedCount_ = n - 3;
                    return true;
                }
            }
        }
        return false;
    }

    // ---------------------------------------------------------- the advance

    // The first unused point, in index order, that closes a triangle on the
    // outer side of front edge a-b holding no other unused point, whose new
    // sides cross no edge and pass no point; -1 when there is none.
    int32_t Candidate(int32_t a, int32_t b)
    {
        // A search that found nothing stays without result as long as the
        // unused points that ruled candidates out stay unused: every other
        // reason (a side, a crossing, a blocking point) lasts, and points
        // only ever leave the unused set.
        const uint64_t key = EdgeKey({a, b});
        auto memo = failed_edges_.find(key);
        if (memo != failed_edges_.end() && memo->second.blocking == blocking_) {
            bool holds = true;
            for (int32_t w : memo->second.witnesses)
                holds = holds && !used_[w];
            if (holds)
                return -1;
        }
        // (FirstCandidate makes the side, crossing and empty-triangle tests.)
        int32_t d = search_.FirstCandidate(a, b, [&](int32_t k) {
            return !(blocking_ && (search_.Blocked(a, k) || search_.Blocked(k, b)));
        });
        if (d >= 0) {
            if (memo != failed_edges_.end())
                failed_edges_.erase(memo);
            return d;
        }
        FailedSearch &f = failed_edges_[key];
        f.blocking = blocking_;
        f.witnesses = search_.Witnesses();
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
            for (int32_t m = LastLive(Size() - 1); m >= 0; m = LastLive(m - 1)) {
                int32_t a = front_[m].e.a, b = front_[m].e.b;
                int32_t d = Candidate(a, b);
                if (d < 0) {
                    SetDead(m);
                    continue;
                }
                triangles_.push_back({{b, a, d}});
                used_[d] = 1;
                search_.MarkUsed(d);
                --unusedCount_;
                ++usedCount_;
                AddFrontEdge({d, b});
                FrontEdge e2{a, d};
                AddEdge(e2);
                if (search_.IsHullEdge(e2)) {
                    RemoveEntry(m);
                    if (m < Size()) {
                        front_[m].dead = false;
                        SetLive(m, true);
                    }
                } else {
                    SetEntry(m, e2);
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
            if (unusedCount_ == 0 || !anyDead || !tookSinceRevival)
                break;
            ReviveAll();
            tookSinceRevival = false;
        }
        ShowProgress(progress_, nullptr, 0, 0, 100, 0);
        return tookAny;
    }

    // ------------------------------------------------------------ the close

    // Closes the inward corners of the front; with `spareFree`, a corner
    // whose triangle would hold an unused point stays open. Returns whether
    // it closed anything.
    //
    // A pass visits the pairs of front positions m < d whose edges join, m
    // from the second last down and d from the last down, and takes the
    // first corner that closes. Whether a corner closes depends only on its
    // two edges and on the edges made so far, and a corner that fails keeps
    // failing (edges are only ever added); so instead of passes, the pairs
    // wait in a queue ordered as a pass meets them, a pair that failed is
    // remembered by its edges, and a take queues only the pairs of the
    // positions it changed.
    bool Close(bool spareFree)
    {
        const int32_t f = Size();
        refused_.clear();
        if (f <= 1) {
            ShowProgress(progress_, nullptr, 0, 0, 200, 0);
            return false;
        }
        if (startsAt_.empty()) {
            startsAt_.resize(g_.n);
            endsAt_.resize(g_.n);
        }
        tracking_ = true;
        version_.assign(front_.size(), 0);
        for (int32_t i = 0; i < Size(); ++i)
            Track(i, true);
        failed_.clear();
        queue_.clear();
        for (int32_t i = 0; i < Size(); ++i)
            QueuePairs(i, true);
        bool closedAny = false;
        auto later = [](const CornerPair &u, const CornerPair &v) {
            return u.m < v.m || (u.m == v.m && u.d < v.d);
        };
        while (!queue_.empty()) {
            std::pop_heap(queue_.begin(), queue_.end(), later);
            CornerPair c = queue_.back();
            queue_.pop_back();
            if (c.d >= Size() || version_[c.m] != c.vm || version_[c.d] != c.vd)
                continue;  // an entry changed since it was queued
            PairKey key = MakePairKey(front_[c.m].e, front_[c.d].e);
            if (failed_.count(key))
                continue;
            if (!TryCorner(c.m, c.d, spareFree)) {
                failed_.insert(key);
                continue;
            }
            closedAny = true;
            for (int32_t x : {c.m, c.d})
                if (x < Size())
                    QueuePairs(x, false);
            int32_t now = Size();
            int32_t pct = Percent(100.0 * (f - now) / f);
            ShowProgress(progress_, text::kMeshStep2, f - now, f, pct + 100, pct);
        }
        int32_t now = Size();
        int32_t pct = Percent(100.0 * (f - now) / f);
        ShowProgress(progress_, text::kMeshStep2, f - now, f, pct + 100, pct);
        for (int32_t i = 0; i < Size(); ++i) {
            startsAt_[front_[i].e.a].clear();
            endsAt_[front_[i].e.b].clear();
        }
        tracking_ = false;
        ShowProgress(progress_, nullptr, 0, 0, 200, progress_ ? progress_->ProgressBar2 : 0);
        return closedAny;
    }

    // Queues the pairs of position x with the entries that join its edge
    // (only those above x when `aboveOnly`), unless known to fail.
    void QueuePairs(int32_t x, bool aboveOnly)
    {
        const FrontEdge e = front_[x].e;
        auto later = [](const CornerPair &u, const CornerPair &v) {
            return u.m < v.m || (u.m == v.m && u.d < v.d);
        };
        for (const std::vector<int32_t> *list : {&endsAt_[e.a], &startsAt_[e.b]}) {
            for (int32_t y : *list) {
                if (y == x || (aboveOnly && y < x))
                    continue;
                if (failed_.count(MakePairKey(e, front_[y].e)))
                    continue;
                int32_t m = std::min(x, y), d = std::max(x, y);
                queue_.push_back({m, d, version_[m], version_[d]});
                std::push_heap(queue_.begin(), queue_.end(), later);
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
        // Within one close the blocking test does not change and a diagonal
        // that crosses an edge keeps crossing it.
        uint64_t key = (uint64_t(uint32_t(p)) << 32) | uint32_t(r);
        if (refused_.count(key))
            return false;
        if (search_.CrossesAnyEdge(p, r) || (blocking_ && search_.Blocked(p, r))) {
            refused_.insert(key);
            return false;
        }
        if (spareFree && search_.AnyPointInside(Triangle{{p, r, q}}, true))
            return false;
        triangles_.push_back({{p, r, q}});
        FrontEdge pr{p, r};
        AddEdge(pr);
        RemoveEntry(d);
        if (search_.IsHullEdge(pr))
            RemoveEntry(m);
        else
            SetEntry(m, pr);
        return true;
    }

    // ------------------------------------------------------------ the holes

    // What the corners leave open is a hole of the mesh inside the hull
    // whose closing ears lie at a gap of the hull (corners are found only
    // between front edges, and the hull edge across the gap is none). Every
    // edge of such a hole belongs to some empty triangle inside it whose
    // apex is a corner of the hole, so each front edge in turn takes the
    // first front vertex, in index order, that closes an empty triangle on
    // its outer side without crossing or passing anything; the new sides
    // meet the hole's other edges or join the front. A mesh without holes
    // has nothing to fill here. A last pass with `strict` false lets a new
    // side pass within the blocking distance of a point, so the holes
    // between nearly collinear vertices (which the long thin triangles of
    // the advance make) close too; only slivers thinner than that distance
    // stay open.
    //
    // Whether an edge closes with a corner depends only on the two and on
    // the edges made so far, and a refusal lasts (edges are only ever
    // added, the front's vertices only ever leave it); so each front edge
    // remembers the lowest corner not yet refused, and the passes test
    // only from there.
    void FillHoles(bool strict)
    {
        std::unordered_map<uint64_t, HoleEdge> from;  // by EdgeKey
        // The front's vertices (the corners), with how many front edges each
        // still has: new front edges join corners only, so the list is made
        // once and a corner whose count falls to zero is passed over.
        std::vector<int32_t> degree(g_.n, 0);
        corners_.clear();
        for (const FrontEntry &fe : front_) {
            corners_.push_back(fe.e.a);
            corners_.push_back(fe.e.b);
            ++degree[fe.e.a];
            ++degree[fe.e.b];
        }
        std::sort(corners_.begin(), corners_.end());
        corners_.erase(std::unique(corners_.begin(), corners_.end()), corners_.end());
        auto remove = [&](int32_t i) {
            --degree[front_[i].e.a];
            --degree[front_[i].e.b];
            RemoveEntry(i);
        };
        bool progress = true;
        while (progress) {
            progress = false;
            for (int32_t m = Size() - 1; m >= 0 && !progress; --m) {
                int32_t a = front_[m].e.a, b = front_[m].e.b;
                HoleEdge &memo = from.emplace(EdgeKey(front_[m].e), HoleEdge{}).first->second;
                int32_t &first = memo.first;
                auto ci = std::lower_bound(corners_.begin(), corners_.end(), first);
                for (; ci != corners_.end() && !progress; ++ci) {
                    int32_t c = *ci;
                    first = c;
                    if (degree[c] == 0 || !CloseHole(a, b, c, strict, &memo))
                        continue;
                    Triangle t{{b, a, c}};
                    triangles_.push_back(t);
                    remove(m);
                    for (FrontEdge e : {FrontEdge{c, b}, FrontEdge{a, c}}) {
                        bool met = false;
                        for (int32_t i = 0; i < Size(); ++i) {
                            if (front_[i].e.a == e.b && front_[i].e.b == e.a) {
                                remove(i);
                                met = true;
                                break;
                            }
                        }
                        if (met)
                            continue;
                        int32_t before = Size();
                        AddFrontEdge(e);
                        if (Size() > before) {
                            ++degree[e.a];
                            ++degree[e.b];
                        }
                    }
                    progress = true;
                }
                if (!progress)
                    first = INT32_MAX;
            }
        }
    }

    // A front edge's state in FillHoles: the lowest corner not yet refused,
    // the last points found inside its triangles with other corners, and
    // the last edges found crossing their new sides.
    struct HoleEdge {
        int32_t first = 0;
        int32_t witness[4] = {-1, -1, -1, -1};
        int32_t found = 0;  // how many were found (the next goes to found % 4)
        FrontEdge crossed[2] = {{-1, -1}, {-1, -1}};
        int32_t crossings = 0;
    };

    // Whether front edge a-b closes with corner c: an empty triangle on its
    // outer side whose new sides cross nothing and pass no point (with
    // `strict` false: a triangle no thinner than the blocking distance).
    // The triangles of one edge with the corners in turn overlap, so a
    // point found inside one, or an edge found crossing one's side, often
    // rules out the next: those that `memo` keeps are tried before the
    // searches.
    bool CloseHole(int32_t a, int32_t b, int32_t c, bool strict, HoleEdge *memo)
    {
        if (c == a || c == b || search_.Excluded(c) || !(g_.TriangleArea(b, a, c) > 0))
            return false;
        // What `memo` keeps first: the points found inside, and the edges
        // found crossing a new side, of this edge's other triangles.
        const Triangle t{{b, a, c}};
        for (int32_t w : memo->witness)
            if (w >= 0 && !search_.Excluded(w) && g_.PointStrictlyInTriangle(w, t))
                return false;
        for (const FrontEdge &x : memo->crossed)
            if (x.a >= 0 && (g_.SegmentsCross(a, c, x.a, x.b) || g_.SegmentsCross(c, b, x.a, x.b)))
                return false;
        // Then the crossing tests (CrossesAnyEdge(a, c), CrossesAnyEdge(c,
        // b)): they mostly answer near a, where the point search would
        // cover the whole triangle.
        for (int side = 0; side < 2; ++side) {
            int32_t id = side == 0 ? search_.CrossingEdge(a, c) : search_.CrossingEdge(c, b);
            if (id >= 0) {
                if (static_cast<size_t>(id) < edges_.size())
                    memo->crossed[memo->crossings++ % 2] = edges_[static_cast<size_t>(id)];
                return false;
            }
        }
        if (int32_t w = search_.PointInside(t, false); w >= 0) {
            memo->witness[memo->found++ % 4] = w;
            return false;
        }
        if (strict && (search_.Blocked(a, c) || search_.Blocked(c, b)))
            return false;
        // Never a triangle thinner than the blocking distance.
        if (!strict && (g_.Blocks(c, a, b) || g_.Blocks(a, b, c) || g_.Blocks(b, c, a)))
            return false;
        return true;
    }

    const MeshGeometry &g_;
    Searches search_;
    TMeshProgress *progress_;
    std::vector<char> used_;
    int32_t unusedCount_ = 0;
    int32_t usedCount_ = 0;
    bool blocking_ = true;  // segments passing within 0.02 pixel of a point are refused
    std::vector<FrontEntry> front_;
    std::vector<uint64_t> liveBits_;  // the positions of the front that are not dead
    std::unordered_map<uint64_t, FailedSearch> failed_edges_;  // by EdgeKey
    std::vector<Triangle> triangles_;
    // the close
    bool tracking_ = false;  // startsAt_, endsAt_ and version_ follow the front
    std::vector<std::vector<int32_t>> startsAt_, endsAt_;  // positions by their edge's ends
    std::vector<uint32_t> version_;
    uint32_t clock_ = 0;
    std::vector<CornerPair> queue_;
    std::unordered_set<PairKey, PairKeyHash> failed_;
    std::unordered_set<uint64_t> refused_;  // diagonals the running close refused
    std::vector<int32_t> corners_;          // the front's vertices, for FillHoles
    std::vector<FrontEdge> edges_;          // the mesh's edges, in the order added
};

}  // namespace

std::vector<Triangle> BuildFrontMesh(const MeshGeometry &g, TMeshProgress *progress)
{
    FrontBuilder builder(g, progress);
    return builder.Build();
}

}  // namespace mesh
}  // namespace mirel
