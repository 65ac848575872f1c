// TriMeshMake: the mesh's geometric tests, the diagonal flips and the
// triangle fill; the advancing front itself is in MeshFront.
#include "TriMeshMake.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <unordered_map>

#include "MeshFront.h"
#include "MirelText.h"

namespace mirel {

using mesh::Percent;
using mesh_detail::Narrow;
using mesh::ShowProgress;

// ----------------------------------------------------------------- progress

void TMeshProgress::Show(const std::string *label, int32_t bar1, int32_t bar2)
{
    if (label)
        label1 = *label;
    ProgressBar1 = std::clamp(bar1, 0, 400);
    ProgressBar2 = std::clamp(bar2, 0, 100);
    if (onChange)
        onChange(*this);
}



// ----------------------------------------------------------------- geometry

float MeshGeometry::DistanceToLine(int32_t i, int32_t j, float px, float py) const
{
    double dx = double(X[j]) - X[i], dy = double(Y[j]) - Y[i];
    double ex = double(px) - X[i], ey = double(py) - Y[i];
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0)
        return Narrow(std::sqrt(ex * ex + ey * ey));
    return Narrow(std::fabs(dx * ey - dy * ex) / len);
}

bool MeshGeometry::IsHullEdge(const FrontEdge &e) const
{
    bool left = false, right = false;
    for (int32_t k = 0; k < n; ++k) {
        if (k == e.a || k == e.b)
            continue;
        float a = TriangleArea(e.a, e.b, k);
        if (a > 0)
            left = true;
        else if (a < 0)
            right = true;
        if (left && right)
            return false;
    }
    return true;
}

bool MeshGeometry::EdgeBlocked(int32_t i, int32_t j) const
{
    for (int32_t k = 0; k < n; ++k)
        if (k != i && k != j && Blocks(k, i, j))
            return true;
    return false;
}

void MeshGeometry::OrientCCW(Triangle &t) const
{
    if (TriangleArea(t.v[0], t.v[1], t.v[2]) < 0)
        std::swap(t.v[1], t.v[2]);
}

namespace {

// Two triangle slots for each edge key, in an open-addressing table that
// only grows (flips keep the number of edges).
class EdgeSlots {
public:
    explicit EdgeSlots(size_t expected)
    {
        size_t size = 16;
        shift_ = 60;
        while (size < 2 * expected) {
            size *= 2;
            --shift_;
        }
        keys_.assign(size, kEmpty);
        slots_.assign(2 * size, -1);
    }
    // The two slots of key k; null when it is absent and `add` is false.
    int32_t *Find(uint64_t k, bool add)
    {
        size_t mask = keys_.size() - 1;
        // The high bits of a multiplicative hash (Fibonacci hashing).
        for (size_t i = (k * 0x9E3779B97F4A7C15ull) >> shift_;; i = (i + 1) & mask) {
            if (keys_[i] == k)
                return &slots_[2 * i];
            if (keys_[i] == kEmpty) {
                if (!add)
                    return nullptr;
                if (2 * ++used_ > keys_.size()) {
                    Grow();
                    return Find(k, true);
                }
                keys_[i] = k;
                return &slots_[2 * i];
            }
        }
    }

    // Removes key k when both its slots are empty (linear probing with
    // backward shift, so no tombstones pile up as flips replace edges).
    void EraseIfEmpty(uint64_t k)
    {
        size_t mask = keys_.size() - 1;
        size_t i = (k * 0x9E3779B97F4A7C15ull) >> shift_;
        while (keys_[i] != k) {
            if (keys_[i] == kEmpty)
                return;
            i = (i + 1) & mask;
        }
        if (slots_[2 * i] >= 0 || slots_[2 * i + 1] >= 0)
            return;
        --used_;
        for (size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
            if (keys_[j] == kEmpty)
                break;
            size_t home = (keys_[j] * 0x9E3779B97F4A7C15ull) >> shift_;
            // Entry j may move into the hole at i when its home is not in
            // the cyclic range (i, j].
            bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays)
                continue;
            keys_[i] = keys_[j];
            slots_[2 * i] = slots_[2 * j];
            slots_[2 * i + 1] = slots_[2 * j + 1];
            i = j;
        }
        keys_[i] = kEmpty;
        slots_[2 * i] = slots_[2 * i + 1] = -1;
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    void Grow()
    {
        std::vector<uint64_t> keys;
        std::vector<int32_t> slots;
        keys.swap(keys_);
        slots.swap(slots_);
        keys_.assign(2 * keys.size(), kEmpty);
        slots_.assign(4 * keys.size(), -1);
        --shift_;
        used_ = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == kEmpty)
                continue;
            int32_t *s = Find(keys[i], true);
            s[0] = slots[2 * i];
            s[1] = slots[2 * i + 1];
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<int32_t> slots_;
    size_t used_ = 0;
    int shift_ = 60;  // 64 - log2 of the table size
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

// ------------------------------------------------------------------- flips

namespace {

// The edges of a manifold mesh, as keys only, in an open-addressing table of
// a fixed size: a flip takes one edge away and puts one in, so the count
// stays below half the table. Up to 65,536 points a key takes 32 bits, so
// the table takes half the cache.
class EdgeSet {
public:
    EdgeSet(size_t edges, int32_t points) : narrow_(points <= 65536)
    {
        size_t size = 16;
        while (size < 2 * edges) {
            size *= 2;
            --shift_;
        }
        if (narrow_)
            keys32_.assign(size, ~uint32_t(0));
        else
            keys64_.assign(size, ~uint64_t(0));
    }
    // Adds edge u-v; true (and no change) when it is there already.
    bool Insert(int32_t u, int32_t v)
    {
        return narrow_ ? Insert(&keys32_, Key32(u, v)) : Insert(&keys64_, Key64(u, v));
    }
    // Removes edge u-v if present.
    void Erase(int32_t u, int32_t v)
    {
        if (narrow_)
            Erase(&keys32_, Key32(u, v));
        else
            Erase(&keys64_, Key64(u, v));
    }
    // Asks for the cache line where the search for edge u-v starts.
    void Prefetch(int32_t u, int32_t v) const
    {
        if (narrow_)
            __builtin_prefetch(&keys32_[Home(Key32(u, v))]);
        else
            __builtin_prefetch(&keys64_[Home(Key64(u, v))]);
    }

private:
    static uint32_t Key32(int32_t u, int32_t v)
    {
        return u < v ? (uint32_t(u) << 16) | uint32_t(v) : (uint32_t(v) << 16) | uint32_t(u);
    }
    static uint64_t Key64(int32_t u, int32_t v)
    {
        if (u > v)
            std::swap(u, v);
        return (uint64_t(uint32_t(u)) << 32) | uint32_t(v);
    }
    size_t Home(uint64_t k) const { return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> shift_); }
    template <class K>
    bool Insert(std::vector<K> *table, K k)
    {
        std::vector<K> &keys = *table;
        const size_t mask = keys.size() - 1;
        for (size_t i = Home(k);; i = (i + 1) & mask) {
            if (keys[i] == k)
                return true;
            if (keys[i] == K(~K(0))) {
                keys[i] = k;
                return false;
            }
        }
    }
    // Linear probing with backward shift, as in EdgeSlots.
    template <class K>
    void Erase(std::vector<K> *table, K k)
    {
        std::vector<K> &keys = *table;
        const K empty = ~K(0);
        const size_t mask = keys.size() - 1;
        size_t i = Home(k);
        while (keys[i] != k) {
            if (keys[i] == empty)
                return;
            i = (i + 1) & mask;
        }
        for (size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
            if (keys[j] == empty)
                break;
            size_t home = Home(keys[j]);
            bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays)
                continue;
            keys[i] = keys[j];
            i = j;
        }
        keys[i] = empty;
    }
    bool narrow_;
    std::vector<uint32_t> keys32_;  // (u << 16) | v, u < v; all ones when empty
    std::vector<uint64_t> keys64_;  // (u << 32) | v, u < v; all ones when empty
    int shift_ = 60;                // 64 - log2 of the table size
};

// A triangle and its neighbours while the mesh is manifold, in one record so
// that a visit reads one or two cache lines: across[e] is 4 * t + f when
// side f of triangle t is this triangle's side e (from corner e to the
// next), -1 on the rim.
struct Cell {
    int32_t v[3];
    int32_t across[3];
};

// For side e of a cell: its corners in the cell's order (kFirst, kSecond),
// the corner opposite it, the side after it; and, for the flip, the other
// side at the first corner (kSideA) and at the second (kSideB).
constexpr int kFirst[3] = {0, 1, 0}, kSecond[3] = {1, 2, 2}, kOpposite[3] = {2, 0, 1}, kNext[3] = {1, 2, 0};
constexpr int kSideA[3] = {2, 0, 0}, kSideB[3] = {1, 2, 1};

// Whether the diagonal pi-pj of the quadrilateral of two triangles on side
// s0-s1 replaces that side: it is strictly shorter, crosses the side and
// passes no point (neither s0 nor s1 blocks it). The tests of MeshGeometry
// (SquaredDistance, SegmentsCross, Blocks) in one, with the same arithmetic
// in the same order, each coordinate read once; they have no side effects,
// so the cheapest goes first.
[[gnu::always_inline]] inline bool FlipWanted(const MeshGeometry &g, int32_t pi, int32_t pj, int32_t s0,
                                              int32_t s1)
{
    const float xi = g.X[pi], yi = g.Y[pi], xj = g.X[pj], yj = g.Y[pj];
    const float x0 = g.X[s0], y0 = g.Y[s0], x1 = g.X[s1], y1 = g.Y[s1];
    auto squared = [](double ax, double ay, float bx, float by) {
        double dx = ax - bx, dy = ay - by;
        return Narrow(dx * dx + dy * dy);
    };
    const float l = squared(xi, yi, xj, yj);
    if (!(l < squared(x0, y0, x1, y1)))
        return false;
    // SegmentsCross(pi, pj, s0, s1)
    if ((xi == x0 && yi == y0) || (xi == x1 && yi == y1) || (x0 == xj && y0 == yj) || (x1 == xj && y1 == yj))
        return false;
    {
        const double xp = xi, yp = yi;
        const double dxq = xj - xp, dyq = yj - yp;
        const double dxs = double(x1) - x0, dys = double(y1) - y0;
        const double u = dxq * dys - dyq * dxs;
        if (u == 0 || std::isnan(u))
            return false;
        const double prx = xp - x0, pry = yp - y0;
        const double t = Narrow((dxs * pry - dys * prx) / u);
        const double w = Narrow((dxq * pry - dyq * prx) / u);
        if (!(t >= 0 && t <= 1 && w >= 0 && w <= 1))
            return false;
    }
    // Blocks(k, pi, pj) for k = s0, s1: k within the span of pi-pj and
    // closer than 0.02 pixel to it.
    auto blocks = [&](float xk, float yk) {
        if (!(squared(xi, yi, xk, yk) < l) || !(squared(xj, yj, xk, yk) < l))
            return false;
        const double a =
            Narrow(0.5 * ((xj - double(xi)) * (yk - double(yi)) - (xk - double(xi)) * (yj - double(yi))));
        return 10000.0 * a * a < l;
    };
    return !blocks(x0, y0) && !blocks(x1, y1);
}

}  // namespace

void FlipDiagonals(const MeshGeometry &g, std::vector<Triangle> *triangles, TMeshProgress *progress)
{
    std::vector<Triangle> &tri = *triangles;
    const int32_t count = static_cast<int32_t>(tri.size());
    // The active triangles as bits, so a pass skips the inactive ones a
    // word at a time.
    std::vector<uint64_t> active((tri.size() + 63) / 64, 0);
    for (int32_t t = 0; t < count; ++t)
        active[t >> 6] |= uint64_t(1) << (t & 63);
    auto nextActive = [&](int32_t from) {
        if (from >= count)
            return count;
        size_t w = static_cast<size_t>(from) >> 6;
        uint64_t word = active[w] & (~uint64_t(0) << (from & 63));
        while (!word) {
            if (++w == active.size())
                return count;
            word = active[w];
        }
        return static_cast<int32_t>((w << 6) + __builtin_ctzll(word));
    };
    // The triangles at each edge, so the neighbours of a triangle are found
    // without a scan; they are tried in index order, as a scan would meet
    // them. Most edges have one or two triangles; the few with more keep the
    // rest in `more`.
    EdgeSlots at(static_cast<size_t>(count) * 2);
    std::unordered_map<uint64_t, std::vector<int32_t>> more;
    auto key = [](int32_t u, int32_t v) {
        if (u > v)
            std::swap(u, v);
        return (uint64_t(uint32_t(u)) << 32) | uint32_t(v);
    };
    // Edge k loses triangle `from` and gains `to` (either may be -1).
    auto replace = [&](uint64_t k, int32_t from, int32_t to) {
        int32_t *s = at.Find(k, true);
        if (from >= 0) {
            if (s[0] == from)
                s[0] = -1;
            else if (s[1] == from)
                s[1] = -1;
            else
                more[k].erase(std::find(more[k].begin(), more[k].end(), from));
        }
        if (to >= 0) {
            if (s[0] < 0)
                s[0] = to;
            else if (s[1] < 0)
                s[1] = to;
            else
                more[k].push_back(to);
        }
    };
    bool manifold = true;  // every edge has at most two triangles, each three corners
    auto fillTable = [&]() {
        for (int32_t t = 0; t < count; ++t) {
            const int32_t *v = tri[t].v;
            manifold = manifold && v[0] != v[1] && v[1] != v[2] && v[2] != v[0];
            for (int e = 0; e < 3; ++e)
                replace(key(v[e], v[(e + 1) % 3]), -1, t);
        }
    };
    fillTable();
    manifold = manifold && more.empty();
    // While the mesh is manifold the triangles live in `cell` with their
    // neighbours, kept through the flips, and `edges` holds the edges only
    // (to see whether a flip would make an edge that exists already).
    std::vector<Cell> cell;
    EdgeSet edges(0, 0);
    manifold = manifold && count < (1 << 29);  // 4 * t + f fits an int32_t
    if (manifold) {
        cell.resize(tri.size());
        size_t edgeCount = 0;
        for (int32_t t = 0; t < count; ++t) {
            const int32_t *v = tri[t].v;
            for (int e = 0; e < 3; ++e) {
                cell[t].v[e] = v[e];
                const int32_t u = v[e], w = v[(e + 1) % 3];
                const int32_t *s = at.Find(key(u, w), false);
                const int32_t o = s[0] == t ? s[1] : s[0];
                cell[t].across[e] = -1;
                edgeCount += o < 0 || o > t;
                if (o < 0)
                    continue;
                for (int f = 0; f < 3; ++f) {
                    const int32_t a = tri[o].v[f], b = tri[o].v[(f + 1) % 3];
                    if ((a == u && b == w) || (a == w && b == u))
                        cell[t].across[e] = 4 * o + f;
                }
            }
        }
        edges = EdgeSet(edgeCount + 1, g.n);
        for (int32_t t = 0; t < count; ++t)
            for (int e = 0; e < 3; ++e)
                edges.Insert(tri[t].v[e], tri[t].v[(e + 1) % 3]);
    }
    ShowProgress(progress, text::kMeshFitting, 0, count, progress ? progress->ProgressBar1 : 0, 0);
    std::vector<int32_t> neighbours;
    int32_t flips;
    do {
        flips = 0;
        for (int32_t i = nextActive(0); i < count; i = nextActive(i + 1)) {
            // The flip made: the neighbour j, the corners of the shared side
            // (s0, s1 in i's order), those opposite it (pi of i, pj of j),
            // as SharesEdge gives them, and (while manifold) the side's
            // number in i and in j. The neighbours that share exactly one
            // side are tried in index order.
            struct Near {
                int32_t j, s0, s1, pi, pj;
                int e, f;
            };
            Near hit;
            bool flipped = false;
            if (manifold) {
                // The sides ordered by their neighbour's index (a rim side,
                // -1, last); two sides with one neighbour share all three
                // corners with it and are passed over.
                const Cell &c = cell[i];
                uint64_t o0 = (uint64_t(uint32_t(c.across[0])) << 2) | 0;
                uint64_t o1 = (uint64_t(uint32_t(c.across[1])) << 2) | 1;
                uint64_t o2 = (uint64_t(uint32_t(c.across[2])) << 2) | 2;
                const uint64_t lo = std::min(o0, o1), hi = std::max(o0, o1);
                const uint64_t mid = std::min(hi, o2);
                o2 = std::max(hi, o2);
                o0 = std::min(lo, mid);
                o1 = std::max(lo, mid);
                for (uint64_t o : {o0, o1, o2}) {
                    const int32_t a = static_cast<int32_t>(uint32_t(o >> 2));
                    if (a < 0)
                        break;
                    const int e = static_cast<int>(o & 3), f = a & 3;
                    const int32_t j = a >> 2;
                    if (j == i)
                        continue;
                    const int32_t pi = c.v[kOpposite[e]], pj = cell[j].v[kOpposite[f]];
                    if (pi == pj)
                        continue;  // the same three corners
                    const int32_t s0 = c.v[kFirst[e]], s1 = c.v[kSecond[e]];
                    // A flip looks up both diagonals; the loads start
                    // while the geometric tests run.
                    edges.Prefetch(pi, pj);
                    edges.Prefetch(s0, s1);
                    if (FlipWanted(g, pi, pj, s0, s1)) {
                        hit = {j, s0, s1, pi, pj, e, f};
                        flipped = true;
                        break;
                    }
                }
            } else {
                neighbours.clear();
                auto candidate = [&](int32_t j) {
                    int32_t s0, s1, pi, pj;
                    if (j >= 0 && j != i && SharesEdge(tri[i], tri[j], &s0, &s1, &pi, &pj))
                        neighbours.push_back(j);
                };
                for (int e = 0; e < 3; ++e) {
                    uint64_t k = key(tri[i].v[e], tri[i].v[(e + 1) % 3]);
                    if (const int32_t *slot = at.Find(k, false)) {
                        candidate(slot[0]);
                        candidate(slot[1]);
                    }
                    if (!more.empty()) {
                        auto m = more.find(k);
                        if (m != more.end())
                            for (int32_t j : m->second)
                                candidate(j);
                    }
                }
                std::sort(neighbours.begin(), neighbours.end());
                neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
                // The first three are all that are tried.
                for (size_t x = 0; x < neighbours.size() && x < 3; ++x) {
                    Near n;
                    n.j = neighbours[x];
                    SharesEdge(tri[i], tri[n.j], &n.s0, &n.s1, &n.pi, &n.pj);
                    if (FlipWanted(g, n.pi, n.pj, n.s0, n.s1)) {
                        hit = n;
                        flipped = true;
                        break;
                    }
                }
            }
            if (flipped) {
                const int32_t j = hit.j, s0 = hit.s0, s1 = hit.s1, pi = hit.pi, pj = hit.pj;
                if (manifold) {
                    if (edges.Insert(pi, pj)) {
                        // A new side that some triangle has already would
                        // make the mesh non-manifold: the table of the
                        // triangles at each edge takes over, built from the
                        // mesh as it stands.
                        manifold = false;
                        for (int32_t t = 0; t < count; ++t)
                            tri[t] = {{cell[t].v[0], cell[t].v[1], cell[t].v[2]}};
                        std::vector<Cell>().swap(cell);
                        at = EdgeSlots(static_cast<size_t>(count) * 2);
                        more.clear();
                        fillTable();
                    } else {
                        edges.Erase(s0, s1);
                        // The sides of i and j beside the new diagonal: A
                        // (s0-pi) and B (s1-pi) of i, C (s0-pj) and D
                        // (s1-pj) of j; they become sides 2 and 1 of the
                        // new i (pi, pj, s0) and sides 2 and 1 of the new j
                        // (pi, pj, s1).
                        Cell &ci = cell[i], &cj = cell[j];
                        const int e = hit.e, f = hit.f;
                        const bool f0 = cj.v[f] == s0;
                        const int32_t A = ci.across[kSideA[e]], B = ci.across[kSideB[e]];
                        const int32_t C = cj.across[f0 ? kOpposite[f] : kNext[f]];
                        const int32_t D = cj.across[f0 ? kNext[f] : kOpposite[f]];
                        ci = {{pi, pj, s0}, {4 * j, C, A}};
                        cj = {{pi, pj, s1}, {4 * i, D, B}};
                        if (A >= 0)
                            cell[A >> 2].across[A & 3] = 4 * i + 2;
                        if (C >= 0)
                            cell[C >> 2].across[C & 3] = 4 * i + 1;
                        if (B >= 0)
                            cell[B >> 2].across[B & 3] = 4 * j + 2;
                        if (D >= 0)
                            cell[D >> 2].across[D & 3] = 4 * j + 1;
                    }
                }
                if (!manifold) {
                    // Four sides change hands: s0-s1 goes, pi-pj comes,
                    // s1-pi passes from i to j and s0-pj from j to i.
                    replace(key(s0, s1), i, -1);
                    replace(key(s0, s1), j, -1);
                    if (more.empty())
                        at.EraseIfEmpty(key(s0, s1));
                    replace(key(pi, pj), -1, i);
                    replace(key(pi, pj), -1, j);
                    replace(key(s1, pi), i, j);
                    replace(key(s0, pj), j, i);
                    tri[i] = {{pi, pj, s0}};
                    tri[j] = {{pi, pj, s1}};
                }
                active[j >> 6] |= uint64_t(1) << (j & 63);
            }
            if (flipped)
                ++flips;
            else
                active[i >> 6] &= ~(uint64_t(1) << (i & 63));
        }
        int32_t pct = count ? Percent(100.0 * (count - flips) / count) : 100;
        ShowProgress(progress, text::kMeshFitting, count - flips, count, pct + 200, pct);
    } while (flips > 0);
    if (manifold)
        for (int32_t t = 0; t < count; ++t)
            tri[t] = {{cell[t].v[0], cell[t].v[1], cell[t].v[2]}};
    ShowProgress(progress, nullptr, 0, 0, 300, progress ? progress->ProgressBar2 : 0);
    for (Triangle &t : tri)
        g.OrientCCW(t);
}

// --------------------------------------------------------------- the mesh

namespace detail {
std::vector<Triangle> BuildTriangleMesh(const float *x, const float *y, int32_t n, TMeshProgress *progress)
{
    MeshGeometry g(x, y, n);
    std::vector<Triangle> triangles = mesh::BuildFrontMesh(g, progress);
    FlipDiagonals(g, &triangles, progress);
    return triangles;
}
}  // namespace detail

void MakeTriangleMesh(PlotData &data, TMeshProgress *progress)
{
    ShowProgress(progress, nullptr, 0, 0, 0, 0);
    int64_t n = std::min<int64_t>({data.pointCount, static_cast<int64_t>(data.meshX.size()),
                                   static_cast<int64_t>(data.meshY.size())});
    std::vector<Triangle>().swap(data.triangles);
    data.meshBuilt = false;
    if (n < 3)
        throw Exception(text::kFewPoints);
    data.triangles = detail::BuildTriangleMesh(data.meshX.data(), data.meshY.data(),
                                               static_cast<int32_t>(n), progress);
    data.meshBuilt = true;
}

// --------------------------------------------------------------- the fill

void FillTriangles(PlotData &data, TMeshProgress *progress)
{
    TEzDIB &grid = data.levelGrid;
    int32_t n = static_cast<int32_t>(std::min({data.meshX.size(), data.meshY.size(), data.meshZ.size()}));
    MeshGeometry g(data.meshX.data(), data.meshY.data(), n);
    const int32_t width = grid.width(), height = grid.height();
    const int32_t count = data.triangleCount();
    for (int32_t index = 0; index < count; ++index) {
        const Triangle &t = data.triangles[index];
        bool valid = true;
        for (int v = 0; v < 3; ++v)
            if (t.v[v] < 0 || t.v[v] >= n)
                valid = false;
        float h[3] = {0, 0, 0};
        if (valid) {
            for (int v = 0; v < 3; ++v) {
                h[v] = g.PointLineDistance(t.v[v], t.v[(v + 1) % 3], t.v[(v + 2) % 3]);
                if (!(h[v] > 0) || !std::isfinite(h[v]))
                    valid = false;  // a degenerate triangle is left out
            }
        }
        if (valid && grid.HasCells()) {
            bool missing = false;
            for (int v = 0; v < 3; ++v)
                if (data.meshZ[t.v[v]] == 65534.0f)
                    missing = true;
            const float *X = data.meshX.data(), *Y = data.meshY.data();
            int64_t r0 = RoundEven(std::min({X[t.v[0]], X[t.v[1]], X[t.v[2]]}));
            int64_t r1 = RoundEven(std::max({X[t.v[0]], X[t.v[1]], X[t.v[2]]}));
            int64_t j0 = RoundEven(std::min({Y[t.v[0]], Y[t.v[1]], Y[t.v[2]]}));
            int64_t j1 = RoundEven(std::max({Y[t.v[0]], Y[t.v[1]], Y[t.v[2]]}));
            r0 = std::max<int64_t>(r0, 0);
            r1 = std::min<int64_t>(r1, width - 1);
            j0 = std::max<int64_t>(j0, 0);
            j1 = std::min<int64_t>(j1, height - 1);
            for (int64_t j = j0; j <= j1; ++j) {
                for (int64_t k = r0; k <= r1; ++k) {
                    float px = static_cast<float>(k), py = static_cast<float>(j);
                    if (!g.PointInTriangle(t, px, py))
                        continue;
                    uint16_t level = kLevelMissing;
                    if (!missing) {
                        double sum = 0;
                        for (int v = 0; v < 3; ++v) {
                            float e = g.DistanceToLine(t.v[(v + 1) % 3], t.v[(v + 2) % 3], px, py);
                            sum += double(e) / h[v] * data.meshZ[t.v[v]];
                        }
                        int64_t l = std::isnan(sum) ? kLevelMissing : RoundEven(sum);
                        level = static_cast<uint16_t>(std::clamp<int64_t>(l, 0, kLevelTop));
                        if (std::isnan(sum))
                            level = kLevelMissing;
                    }
                    grid.SetLevel(static_cast<int32_t>(k), static_cast<int32_t>(height - 1 - j), level);
                }
            }
        }
        int32_t pct = Percent((100.0 * index - 100) / count);
        ShowProgress(progress, text::kMeshDrawing, index, count - 1, pct + 300, pct);
    }
}

}  // namespace mirel