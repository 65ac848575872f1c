// The shallow-water step: segments, rest states, conservation, symmetry, the
// boundary guard, and the fused sweeps against the line-by-line form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "CaseBuilder.h"
#include "core/Cal.h"
#include "core/Forcing.h"
#include "core/Pool.h"
#include "core/Solver.h"
#include "core/Sweep.h"

namespace {
// Runs steps 1..n of a case with the forcing, through the fused sweeps (plan)
// or the line-by-line form (plan null).
void RunSteps(SurgeState* s, SweepPlan* plan, int n)
{
    for (int step = 1; step <= n; ++step) {
        s->NSTEP = step;
        CAL_Advance(s, plan, nullptr);
        if (step % 10 == 0)
            CAL_Extremes(s);
    }
}

// Steps without any forcing (the forcing grids stay 0).
void RunUnforced(SurgeState* s, SweepPlan* plan, int n)
{
    for (int step = 1; step <= n; ++step) {
        s->NSTEP = step;
        s->TMIN = CAL_Time(step, s->set.DT);
        s->RAMP = CAL_Ramp(s->TMIN);
        if (plan)
            Sweep_Step(s, plan);
        else
            Solver_StepLiteral(s);
    }
}

// First cell of the used extent where two grids differ in their bits.
::testing::AssertionResult SameBits(const char* what, const FGrid& a, const FGrid& b, int NY, int NX)
{
    for (int I = 1; I <= NX + 4; ++I)
        for (int J = 1; J <= NY + 4; ++J) {
            uint32_t x, y;
            std::memcpy(&x, &a(J, I), 4);
            std::memcpy(&y, &b(J, I), 4);
            if (x != y)
                return ::testing::AssertionFailure()
                       << what << "(" << J << ", " << I << "): " << a(J, I) << " vs " << b(J, I);
        }
    return ::testing::AssertionSuccess();
}

double Extreme(const FGrid& g, int NY, int NX)
{
    double m = 0;
    for (int I = 1; I <= NX + 4; ++I)
        for (int J = 1; J <= NY + 4; ++J)
            m = std::max(m, (double)std::fabs(g(J, I)));
    return m;
}

// A coast with low land that floods, a tidal flat that dries, an excluded
// island, excluded cells on the edges, a high strip of code 3, open sea to
// the south, and a deep storm crossing it.
TestCase StormCoast(int NY, int NX)
{
    TestCase t;
    t.NY = NY;
    t.NX = NX;
    t.DT = 20;
    t.DX = t.DY = 1000;
    t.TIDE = 1.2f;   // the still water stands over the lowest land
    t.Uniform('1', 10);
    const int coast = NY / 5;
    for (int r = 0; r < NY; ++r)
        for (int c = 0; c < NX; ++c) {
            if (r < coast && !(c >= NX / 3 && c < NX / 2))
                t.dep[r][c] = -(0.1f * (coast - r));   // low land, 1.1 m deep water at the coast
            else if (r < coast)
                t.dep[r][c] = 3;   // a channel
            else
                t.dep[r][c] = 2 + 1.5f * (r - coast);
            if (r >= coast + 2 && r < coast + 6 && c > 2 * NX / 3)
                t.dep[r][c] = 0.05f;   // a flat: 1.25 m of water, dries on a small set-down
            if (r >= NY / 2 - 1 && r <= NY / 2 + 1 && c >= NX / 4 && c <= NX / 4 + 2)
                t.map[r][c] = '2';
            if (r == 3 * NY / 5 && c >= NX / 2 && c < NX / 2 + 4)
                t.map[r][c] = '3';
        }
    if (NY >= 4 && NX >= 4) {
        t.map[0][NX / 2] = '2';
        t.map[NY / 2][0] = '2';
        t.map[NY - 1][NX - 1] = '2';
        t.map[NY - 2][NX - 1] = '3';
    }
    t.Point(-20000, NY * 1000.0f + 10000, 930);
    t.Point(NX * 500.0f, NY * 500.0f, 940);
    t.Point(NX * 1000.0f + 20000, -10000, 955);
    return t;
}
}  // namespace

TEST(Solver, SegmentsOfOneRow)
{
    std::unique_ptr<SurgeState> s(Model_Create());
    s->set.NY = 4;
    s->set.NX = 10;
    s->set.HMIN = 1.0f;
    struct Row {
        const char* wet;   // faces 3..12, 'w' wet
        std::vector<std::pair<int, int>> seg;
    };
    const Row rows[] = {
        {"..........", {}},
        {"www..w...w", {{3, 6}, {7, 9}, {11, 13}}},
        {"w.........", {{3, 4}}},
        {".w..ww....", {{3, 5}, {6, 9}}},
        {"wwwwwwwwww", {{3, 13}}},
    };
    for (const Row& r : rows) {
        for (int F = 3; F <= 12; ++F) {
            float d = r.wet[F - 3] == 'w' ? 2.0f : 0.5f;
            s->DMX(3, F) = d;
            s->DMF(3, F) = F == 3 ? d : 0.5f;   // face 3 goes by the average depth
        }
        SEGSET(s.get());
        ASSERT_EQ(s->segI.NSEG[3], (int)r.seg.size()) << r.wet;
        for (size_t k = 0; k < r.seg.size(); ++k) {
            EXPECT_EQ(s->segI.start(3, (int)k), r.seg[k].first) << r.wet;
            EXPECT_EQ(s->segI.end(3, (int)k), r.seg[k].second) << r.wet;
        }
    }
}

TEST(Solver, StillWaterStaysAtRest)
{
    // Sea with land that stands above the still water; no forcing at all.
    TestCase t;
    t.NY = 20;
    t.NX = 16;
    t.Uniform('1', 10);
    t.Ring(3, 2);
    t.dep[8][8] = -1;
    t.map[10][4] = '2';
    t.Point(8000, 10000, 950);
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    CAL_Init(s.get());
    SweepPlan plan;
    ASSERT_TRUE(Sweep_Prepare(s.get(), &plan));
    std::unique_ptr<SurgeState> start(new SurgeState(*s));
    RunUnforced(s.get(), &plan, 30);
    // Every interior level stays (the excluded cell takes the sea level
    // beside it, and the halo copies the edge), every flux stays 0.
    for (int I = 3; I <= t.NX + 2; ++I)
        for (int J = 3; J <= t.NY + 2; ++J)
            EXPECT_EQ(s->ETAH(J, I), s->MAP(J, I) == 2 ? 0.0f : start->ETAH(J, I)) << J << "," << I;
    EXPECT_EQ(start->ETAH(13, 7), 100.0f);
    EXPECT_EQ(Extreme(s->M, t.NY, t.NX), 0.0);
    EXPECT_EQ(Extreme(s->N, t.NY, t.NX), 0.0);

    // With the forcing of a typhoon without pressure drop (1013 hPa, not
    // moving) the water stays at rest to within rounding of the gradient wind.
    t.track.clear();
    t.Point(8000, 10000, 1013);
    t.Point(8000, 10000, 1013);
    auto u = Case_Build(t, &err);
    ASSERT_TRUE(u) << Status_Message(err);
    CAL_Init(u.get());
    RunSteps(u.get(), &plan, 60);
    for (int I = 3; I <= t.NX + 2; ++I)
        for (int J = 3; J <= t.NY + 2; ++J)
            EXPECT_LE(std::fabs(u->ETAH(J, I) - s->ETAH(J, I)), 1e-7f) << J << "," << I;
    EXPECT_LE(Extreme(u->M, t.NY, t.NX), 1e-7);
    EXPECT_LE(Extreme(u->N, t.NY, t.NX), 1e-7);
}

TEST(Solver, ClosedBasinKeepsItsVolume)
{
    TestCase t;
    t.NY = t.NX = 30;
    t.DX = t.DY = 2000;
    t.DT = 30;
    t.Uniform('1', 20);
    t.Ring(2, 5);
    t.Point(-10000, 70000, 950);
    t.Point(70000, -10000, 950);
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    CAL_Init(s.get());
    SweepPlan plan;
    ASSERT_TRUE(Sweep_Prepare(s.get(), &plan));
    RunSteps(s.get(), &plan, 240);
    double sum = 0, mag = 0;
    for (int I = 5; I <= t.NX; ++I)
        for (int J = 5; J <= t.NY; ++J) {
            sum += s->ETAH(J, I);
            mag += std::fabs(s->ETAH(J, I));
        }
    // The storm moved the water about ...
    EXPECT_GT(mag / (26.0 * 26.0), 0.01);
    // ... but none came in or went out: the mean level stays at 0.
    EXPECT_LE(std::fabs(sum), 1e-5 * mag) << "sum " << sum << " of " << mag;
    // The land ring stayed dry at its ground level.
    for (int I = 3; I <= t.NX + 2; ++I) {
        EXPECT_EQ(s->ETAH(3, I), s->Z0(3, I));
        EXPECT_EQ(s->ETAH(t.NY + 2, I), s->Z0(t.NY + 2, I));
    }
}

namespace {
// A closed square basin 10 m deep with a land ring, holding a Gaussian hump
// of the given amplitude: shape 'I' varies along I only (a ridge running
// north-south), 'J' along J only, 'R' round. Runs 80 unforced steps.
std::unique_ptr<SurgeState> Hump(char shape, float amp)
{
    TestCase t;
    t.NY = t.NX = 31;
    t.DT = 20;
    t.Uniform('1', 10);
    t.Ring(2, 5);
    t.Point(0, 0, 1013);
    SurgeError err;
    auto s = Case_Build(t, &err);
    if (!s)
        return s;
    CAL_Init(s.get());
    const int c = (t.NY + 5) / 2;   // centre cell (J = I = 18)
    for (int I = 3; I <= t.NX + 2; ++I)
        for (int J = 3; J <= t.NY + 2; ++J)
            if (s->Z0(J, I) < 0) {
                int dj = shape == 'I' ? 0 : J - c, di = shape == 'J' ? 0 : I - c;
                s->ETAH(J, I) = s->ETA(J, I) = amp * std::exp(-(float)(dj * dj + di * di) / 16.0f);
            }
    SweepPlan plan;
    Sweep_Prepare(s.get(), &plan);
    RunUnforced(s.get(), &plan, 80);
    return s;
}

// Largest difference between the level and its mirror image (west-east,
// north-south or both), and between the flux and minus its mirror image.
struct Asym {
    double eta = 0, flux = 0, fluxMax = 0;
};
Asym Mirror(const SurgeState* s, bool we, bool ns)
{
    const int NY = s->set.NY, NX = s->set.NX;
    Asym a;
    for (int I = 3; I <= NX + 2; ++I)
        for (int J = 3; J <= NY + 2; ++J) {
            int mi = we ? NX + 5 - I : I, mj = ns ? NY + 5 - J : J;
            a.eta = std::max(a.eta, (double)std::fabs(s->ETAH(J, I) - s->ETAH(mj, mi)));
            // Face I mirrors to face NX+6-I; face J to face NY+6-J.
            if (we && !ns)
                a.flux = std::max(a.flux, (double)std::fabs(s->M(J, I) + s->M(J, NX + 6 - I)));
            if (ns && !we)
                a.flux = std::max(a.flux, (double)std::fabs(s->N(J, I) + s->N(NY + 6 - J, I)));
            a.fluxMax = std::max({a.fluxMax, (double)std::fabs(s->M(J, I)), (double)std::fabs(s->N(J, I))});
        }
    return a;
}
}  // namespace

TEST(Solver, SymmetricCasesGiveSymmetricResults)
{
    // A ridge along one axis has no flux across it, and the row (column)
    // solves treat west and east (north and south) as mirror images: the
    // result is symmetric to rounding.
    auto ri = Hump('I', 0.3f);
    ASSERT_TRUE(ri);
    Asym a = Mirror(ri.get(), true, false);
    EXPECT_LE(a.eta, 1e-6);
    EXPECT_LE(a.flux, 1e-6);
    EXPECT_GT(a.fluxMax, 0.05);   // the ridge did spread
    EXPECT_EQ(Extreme(ri->N, 31, 31), 0.0);
    auto rj = Hump('J', 0.3f);
    ASSERT_TRUE(rj);
    a = Mirror(rj.get(), false, true);
    EXPECT_LE(a.eta, 1e-6);
    EXPECT_LE(a.flux, 1e-6);
    EXPECT_EQ(Extreme(rj->M, 31, 31), 0.0);

    // A round hump: the friction takes the cross flux from one side of each
    // face, so symmetry holds up to a term quadratic in the amplitude; at
    // 1 cm that is below 1e-3 of the amplitude in every mirror.
    auto rr = Hump('R', 0.01f);
    ASSERT_TRUE(rr);
    for (int m = 1; m <= 3; ++m) {
        Asym b = Mirror(rr.get(), m & 1, m & 2);
        EXPECT_LE(b.eta, 1e-5) << "mirror " << m;
    }
}

TEST(Solver, FloodedBoundaryLandGivesNoNaN)
{
    // Land 2 m above the datum on the west edge, flooded 1.5 m deep: its
    // radiation flux is taken as 0 instead of the square root of a negative
    // still-water depth.
    TestCase t;
    t.NY = 6;
    t.NX = 8;
    t.Uniform('1', 5);
    for (int r = 0; r < t.NY; ++r)
        t.dep[r][0] = t.dep[r][1] = -2;
    t.Point(0, 0, 1013);
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    CAL_Init(s.get());
    for (int J = 1; J <= t.NY + 4; ++J)
        for (int I = 1; I <= 4; ++I)
            s->ETAH(J, I) = s->ETA(J, I) = 3.5f;
    std::unique_ptr<SurgeState> lit(new SurgeState(*s));
    SweepPlan plan;
    ASSERT_TRUE(Sweep_Prepare(s.get(), &plan));
    RunUnforced(s.get(), &plan, 5);
    RunUnforced(lit.get(), nullptr, 5);
    for (int I = 1; I <= t.NX + 4; ++I)
        for (int J = 1; J <= t.NY + 4; ++J) {
            ASSERT_TRUE(std::isfinite(s->ETAH(J, I)) && std::isfinite(s->M(J, I)) && std::isfinite(s->N(J, I)))
                << J << "," << I;
        }
    EXPECT_TRUE(SameBits("ETAH", s->ETAH, lit->ETAH, t.NY, t.NX));
}

TEST(Solver, ExcludedCellTakesTheLevelBesideIt)
{
    TestCase t;
    t.NY = 8;
    t.NX = 8;
    t.Uniform('1', 5);
    t.map[4][4] = '2';
    t.Ring(1, 20);
    t.map[0][0] = '2';   // excluded but only dry land beside it
    t.Point(2000, 2000, 960);
    t.Point(6000, 6000, 960);
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    CAL_Init(s.get());
    EXPECT_EQ(s->ETAH(7, 7), 100.0f);
    SweepPlan plan;
    ASSERT_TRUE(Sweep_Prepare(s.get(), &plan));
    RunSteps(s.get(), &plan, 20);
    EXPECT_LT(std::fabs(s->ETAH(7, 7)), 1.0f);   // a copied sea level, not 100
    EXPECT_EQ(s->ETAH(3, 3), 100.0f);            // nothing wet beside it
}

// With threads, the row chunk after an edge reads the row before it with
// the zero the line-by-line form leaves at a dry segment end: a face that
// carried a flux and is dry now, on that row.
TEST(Solver, RowChunkEdgeSeesTheDrySegmentEnd)
{
    const int NY = 64, NX = 20;
    std::unique_ptr<SurgePool, void (*)(SurgePool*)> pool(Pool_Create(2), Pool_Destroy);
    ASSERT_TRUE(pool);
    SurgeError err;
    auto a = Case_Build(StormCoast(NY, NX), &err);
    ASSERT_TRUE(a) << Status_Message(err);
    CAL_Init(a.get());
    SweepPlan plan;
    ASSERT_TRUE(Sweep_Prepare(a.get(), &plan, pool.get()));
    ASSERT_GE(plan.rowChunks, 2);
    const int J = plan.rowStart[1] - 1;
    for (int I = 3; I <= NX + 2; ++I) {
        a->M(J, I) = 0.3f;
        for (int j = J - 1; j <= J + 2; ++j)
            a->N(j, I) = 2.0f;   // a cross flux southward, so the row after reads M above
        if (I >= 3 * NX / 4) {   // east of the island: dry ground on that row
            a->Z0(J, I) = 0.5f;
            a->ETA(J, I) = a->ETAH(J, I) = 0.5f;
        }
    }
    std::unique_ptr<SurgeState> b(new SurgeState(*a));
    for (int step = 1; step <= 2; ++step) {
        a->NSTEP = b->NSTEP = step;
        CAL_Advance(a.get(), &plan, nullptr);
        CAL_Advance(b.get(), nullptr, nullptr);
        ASSERT_TRUE(SameBits("ETAH", a->ETAH, b->ETAH, NY, NX)) << "after step " << step;
        ASSERT_TRUE(SameBits("M", a->M, b->M, NY, NX)) << "after step " << step;
        ASSERT_TRUE(SameBits("N", a->N, b->N, NY, NX)) << "after step " << step;
    }
}

// The fused sweeps against the line-by-line form, bit for bit, on grids
// whose rows fill several blocks, part of one, and degenerate lines; with
// threads, on grids whose row chunks hold several blocks and whose column
// chunks are whole groups or equal runs of columns ending in a short group.
struct SweepGrid {
    int NY, NX, threads;
};
class SweepMatches : public ::testing::TestWithParam<SweepGrid> {};

TEST_P(SweepMatches, LineByLineForm)
{
    const int NY = GetParam().NY, NX = GetParam().NX;
    std::unique_ptr<SurgePool, void (*)(SurgePool*)> pool(
        GetParam().threads > 1 ? Pool_Create(GetParam().threads) : nullptr, Pool_Destroy);
    TestCase t = StormCoast(NY, NX);
    if (NY > 200)
        t.DT = 10;   // the tall grid's deep sea needs a shorter step
    SurgeError err;
    auto a = Case_Build(t, &err);
    ASSERT_TRUE(a) << Status_Message(err);
    CAL_Init(a.get());
    std::unique_ptr<SurgeState> b(new SurgeState(*a));
    SweepPlan plan;
    ASSERT_TRUE(Sweep_Prepare(a.get(), &plan, pool.get()));
    const int steps = std::min(a->set.NT, 200);
    // Cells that were wet (deeper than HMIN) at some check and dry at another.
    std::vector<uint8_t> seen((std::size_t)(NY + 4) * (NX + 4), 0);
    auto look = [&]() {
        for (int I = 3; I <= NX + 2; ++I)
            for (int J = 3; J <= NY + 2; ++J)
                if (a->MAP(J, I) == 1)
                    seen[(std::size_t)(I - 1) * (NY + 4) + (J - 1)] |=
                        a->ETAH(J, I) - a->Z0(J, I) > a->set.HMIN ? 1 : 2;
    };
    look();
    for (int step = 1; step <= steps; step += 20) {
        int n = std::min(20, steps - step + 1);
        for (int k = 0; k < n; ++k) {
            a->NSTEP = b->NSTEP = step + k;
            CAL_Advance(a.get(), &plan, nullptr);
            CAL_Advance(b.get(), nullptr, nullptr);
        }
        ASSERT_TRUE(SameBits("ETAH", a->ETAH, b->ETAH, NY, NX)) << "after step " << step + n - 1;
        ASSERT_TRUE(SameBits("M", a->M, b->M, NY, NX)) << "after step " << step + n - 1;
        ASSERT_TRUE(SameBits("N", a->N, b->N, NY, NX)) << "after step " << step + n - 1;
        look();
    }
    // On the larger grids the storm did move water, flood low land and lay
    // part of the flat dry, so the wet/dry paths were taken.
    if (NY >= 5 && NX >= 5) {
        EXPECT_GT(Extreme(a->M, NY, NX), 0.01);
        int changed = 0;
        for (uint8_t v : seen)
            changed += v == 3;
        if (NY >= 60) {
            EXPECT_GT(changed, 10);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, SweepMatches,
                         ::testing::Values(SweepGrid{70, 40, 1}, SweepGrid{130, 17, 1}, SweepGrid{64, 9, 1},
                                           SweepGrid{5, 6, 1}, SweepGrid{1, 1, 1}, SweepGrid{1, 9, 1},
                                           SweepGrid{9, 1, 1}, SweepGrid{2, 2, 1}, SweepGrid{300, 37, 2},
                                           SweepGrid{203, 140, 2}, SweepGrid{203, 70, 3}));
