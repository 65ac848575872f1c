// MeshSearch: the spatial indexes behind the mesh's "is there any point or
// edge such that ..." tests. Two structures answer them:
// - a k-d tree over the points, each node keeping its tight bounding box
//   and how many of its points are still counted (not left out) and still
//   unused: it answers the point-in-triangle tests, the hull-edge test and
//   the search for the front's candidate points, each stopping at its first
//   hit and skipping the nodes that cannot hold one;
// - a uniform grid of square cells holding the points and the edges made so
//   far: the blocking test and the crossing test walk the cells along a
//   segment from one end.
// Every search prunes only with a margin far larger than the rounding of
// the float64 tests and then applies the same exact test as a scan over
// everything would, so the answers are those of the scan. Points with
// coordinates that are not finite stay outside both structures and are
// always tested.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "TriMeshMake.h"

namespace mirel {
namespace mesh {

class Searches {
public:
    // A convex region: the points where A x + B y + C < 0 for each of its
    // half-planes.
    struct Region {
        double A[3], B[3], C[3];
        int count;
    };

    explicit Searches(const MeshGeometry &g);

    // Adds a mesh edge to the crossing test.
    void AddEdge(const FrontEdge &e);

    // Whether a counted point other than the vertices of t (only an unused
    // one when `unusedOnly`) lies in t, by PointStrictlyInTriangle.
    bool AnyPointInside(const Triangle &t, bool unusedOnly) const { return PointInside(t, unusedOnly) >= 0; }
    // The same, answering with the point found (-1 for none).
    int32_t PointInside(const Triangle &t, bool unusedOnly) const;

    // MeshGeometry::IsHullEdge(e).
    bool IsHullEdge(const FrontEdge &e) const;

    // MeshGeometry::EdgeBlocked(i, j) over the counted points.
    bool Blocked(int32_t i, int32_t j) const;

    // Whether segment p-q crosses (SegmentsCross) any edge added so far.
    bool CrossesAnyEdge(int32_t p, int32_t q) { return CrossingEdge(p, q) >= 0; }
    // An edge that segment p-q crosses, -1 when none; the search starts at
    // p (at q when `fromQ`), so the edge found tends to lie near there.
    int32_t CrossingEdge(int32_t p, int32_t q, bool fromQ = false);

    // The first unused point d, in index order, on the outer side of front
    // edge a-b (TriangleArea(b, a, d) >= 0) with no unused point in the
    // triangle (b, a, d), for which neither CrossesAnyEdge(a, d) nor
    // CrossesAnyEdge(d, b) holds and accept(d) says yes; -1 when there is
    // none.
    int32_t FirstCandidate(int32_t a, int32_t b, const std::function<bool(int32_t)> &accept);
    // The unused points that ruled out points in the last FirstCandidate
    // (every other reason it found lasts as long as the edges do).
    const std::vector<int32_t> &Witnesses() const { return witnesses_; }

    // Point k is now a vertex of the mesh.
    void MarkUsed(int32_t k);
    // Point k no longer counts in any search (a point left out of the mesh).
    void Exclude(int32_t k);
    bool Excluded(int32_t k) const { return excluded_[k] != 0; }

private:
    struct Node {
        double x0, y0, x1, y1;   // tight box of the node's points
        int32_t begin, end;      // its points: order_[begin .. end)
        int32_t left, right;     // children, -1 for a leaf
        int32_t parent;
        int32_t counted, unused; // points not left out / also unused
        int32_t minUnused;       // the lowest index of those unused, INT32_MAX for none
    };
    bool Finite(int32_t i) const;
    void BuildGrid();
    void BuildTree();
    int32_t BuildNode(int32_t begin, int32_t end, int32_t parent);
    void CountDown(int32_t k, bool counted, bool unused);
    int32_t CellX(double x) const;
    int32_t CellY(double y) const;
    template <typename Fn>
    bool VisitCorridor(int32_t i, int32_t j, double margin, Fn visit) const;
    template <typename NodeTest, typename PointTest>
    bool AnyInTree(bool unusedOnly, NodeTest nodeTest, PointTest pointTest) const;
    bool InRegion(const Node &nd) const;
    bool LineNodeOutside(const Node &nd, const Triangle &t) const;
    void AddDominator(int32_t a, int32_t b, int32_t p);
    void AddOccluder(int32_t o, int32_t e);
    bool DominatedOnLine(const Node &nd, int32_t a, int32_t b) const;
    bool InsideAt(int32_t i, int32_t j, double dx, double dy, int32_t p) const;
    bool Pruned(const Node &nd, int32_t a, int32_t b) const;
    bool Visible(int32_t a, int32_t b, int32_t k);

    const MeshGeometry &g_;
    // shared
    double margin_ = 0;    // a distance beyond any rounding of the tests
    double orientEps_ = 0; // the same for twice a triangle's area
    double flatArea_ = 0;  // triangles this flat hold every point of their line
    std::vector<char> used_, excluded_;
    std::vector<int32_t> outsidePoints_;  // not finite: tested always
    // the tree
    std::vector<Node> nodes_;
    std::vector<int32_t> order_;
    std::vector<int32_t> leafOf_;
    mutable std::vector<int32_t> stack_;
    // FirstCandidate's queues: boxes by distance, and boxes and points by
    // the lowest unused index they hold, each with the count of regions
    // and dominators when it was let in.
    struct Near {
        double distance;
        int32_t node, version;
    };
    std::vector<Near> heap_;
    // A queue of distinct keys 0 .. n-1, each pushed no lower than the last
    // popped: a two-level bit set, with each key's item and version.
    class IndexQueue {
    public:
        struct Entry {
            int32_t item, version;
        };
        bool Empty() const { return bits_.empty(); }
        void Reset(int32_t n)
        {
            bits_.assign((static_cast<size_t>(n) + 63) / 64, 0);
            summary_.assign((bits_.size() + 63) / 64, 0);
            entries_.assign(static_cast<size_t>(n), {});
            from_ = 0;
        }
        void Push(int32_t key, int32_t item, int32_t version)
        {
            entries_[key] = {item, version};
            bits_[key >> 6] |= uint64_t(1) << (key & 63);
            summary_[key >> 12] |= uint64_t(1) << ((key >> 6) & 63);
        }
        // Takes out the lowest key; false when none is left.
        bool Pop(Entry *e)
        {
            size_t w = from_ >> 6;
            uint64_t word = w < bits_.size() ? bits_[w] & (~uint64_t(0) << (from_ & 63)) : 0;
            if (!word) {
                size_t s = (w + 1) >> 6;
                if (s >= summary_.size())
                    return Drained();
                uint64_t sw = (w + 1) & 63 ? summary_[s] & (~uint64_t(0) << ((w + 1) & 63)) : summary_[s];
                while (!sw) {
                    if (++s >= summary_.size())
                        return Drained();
                    sw = summary_[s];
                }
                w = (s << 6) + __builtin_ctzll(sw);
                word = bits_[w];
            }
            const size_t key = (w << 6) + __builtin_ctzll(word);
            bits_[w] &= ~(uint64_t(1) << (key & 63));
            if (!bits_[w])
                summary_[w >> 6] &= ~(uint64_t(1) << (w & 63));
            from_ = key;
            *e = entries_[key];
            return true;
        }
        // Takes out every key left.
        void Clear()
        {
            for (size_t s = 0; s < summary_.size(); ++s) {
                for (uint64_t sw = summary_[s]; sw; sw &= sw - 1)
                    bits_[(s << 6) + __builtin_ctzll(sw)] = 0;
                summary_[s] = 0;
            }
            from_ = 0;
        }

    private:
        bool Drained()
        {
            from_ = 0;
            return false;
        }
        std::vector<uint64_t> bits_, summary_;
        std::vector<Entry> entries_;
        size_t from_ = 0;
    };
    IndexQueue ordered_;
    std::vector<int32_t> dominators_, found_, witnesses_;
    std::vector<uint32_t> seen_;  // the search that tested each point last
    std::vector<char> visible_;   // its answer
    uint32_t search_ = 0;
    std::vector<int32_t> hiddenFromA_, hiddenFromB_;  // edges that hide boxes from a, from b
    mutable std::vector<Region> regions_;  // where the dominators and those edges rule points out
    // the grid
    std::vector<FrontEdge> edges_;
    double ox_ = 0, oy_ = 0, size_ = 1;
    int32_t nx_ = 1, ny_ = 1;
    std::vector<int32_t> cellStart_, cellPoints_;
    // An edge filed in a cell, with its runs of cells in the columns to
    // the left and to the right (an empty run, lo > hi, where it has none).
    struct EdgeEntry {
        int32_t id;
        int16_t leftLo, leftHi, rightLo, rightHi;
    };
    // Per cell, the edges whose run of cells in its column holds it: all of
    // them in the order they came, and those whose run on the left does not
    // hold the cell beside it, by whether that run lies below or above the
    // cell (no run counts as below), and the same for the right; and the
    // edges whose run begins there, and those whose run ends there.
    struct EdgeCell {
        std::vector<int32_t> all;
        std::vector<EdgeEntry> fromLeftBelow, fromLeftAbove, fromRightBelow, fromRightAbove;
        std::vector<EdgeEntry> starts, ends;
    };
    void File(std::vector<EdgeEntry> *list, const EdgeEntry &en, bool left, bool below);
    std::vector<EdgeCell> edgeCells_;
    struct Run {
        int32_t cx, cy0, cy1;
    };
    std::vector<Run> runs_;  // AddEdge's work space
    std::vector<int32_t> outsideEdges_;
    // Per edge, its ends' coordinates and indexes side by side, as the
    // crossing test reads them, and the search that looked at it last.
    struct EdgeEnds {
        float ax, ay, bx, by;
        int32_t a, b;
        uint32_t stamp;
    };
    std::vector<EdgeEnds> ends_;
    // The answers of CrossingEdge per segment (p << 32 | q): the edge found,
    // or -1 with the count of edges that were looked at.
    struct Crossing {
        int32_t edge, checked;
    };
    // Those answers by segment: open addressing over a power of two of
    // slots (a key is never all ones: indexes are below 2^31).
    class CrossingMemo {
    public:
        Crossing *Find(uint64_t key)
        {
            if (slots_.empty())
                return nullptr;
            for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
                if (slots_[i].key == key)
                    return &slots_[i].value;
                if (slots_[i].key == kEmpty)
                    return nullptr;
            }
        }
        // Adds an answer not yet there.
        void Put(uint64_t key, Crossing value)
        {
            if (2 * (size_ + 1) > slots_.size())
                Grow();
            size_t i = Home(key);
            while (slots_[i].key != kEmpty)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = {key, value};
            ++size_;
        }
        size_t Size() const { return size_; }
        void Clear()
        {
            std::fill(slots_.begin(), slots_.end(), Slot{kEmpty, {}});
            size_ = 0;
        }

    private:
        static constexpr uint64_t kEmpty = ~uint64_t(0);
        struct Slot {
            uint64_t key;
            Crossing value;
        };
        size_t Home(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }
        void Grow()
        {
            std::vector<Slot> old;
            old.swap(slots_);
            const size_t cap = old.empty() ? 1024 : 2 * old.size();
            slots_.assign(cap, Slot{kEmpty, {}});
            shift_ = 64 - __builtin_ctzll(cap);
            size_ = 0;
            for (const Slot &s : old)
                if (s.key != kEmpty)
                    Put(s.key, s.value);
        }
        std::vector<Slot> slots_;
        size_t size_ = 0;
        int shift_ = 64;
    };
    CrossingMemo crossings_;
    uint32_t stamp_ = 0;
};

}  // namespace mesh
}  // namespace mirel
