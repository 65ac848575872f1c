#include "core/Sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Face.h"
#include "core/Pool.h"
#include "core/Solver.h"

// Depth rules, written exactly as TOTDEP evaluates them.
// Both arms are evaluated first and then selected, so the loops stay free of
// branches and vectorise; the selected value is the same.
static inline float CellDepth(int32_t map, float e, float z, float d0)
{
    float t = Face_Max(d0, e - z);
    return map == 2 ? d0 : t;
}
static inline float FaceAvgDepth(int32_t m0, int32_t m1, float dc0, float dc1, float d0)
{
    float t = Face_Max(0.5f * (dc0 + dc1), d0);
    int excluded = (m0 == 2) | (m1 == 2);
    return excluded ? d0 : t;
}
static inline float FaceMaxDepth(float e0, float e1, float z0, float z1, float d0)
{
    return Face_Max(Face_Max(e0, e1) - Face_Max(z0, z1), d0);
}

// Rows of row chunk c whose every face flag the chunk's preparation needs
// (the rows beside excluded cells, for their segments), as the span
// *lo..*hi; false when none.
static bool RowTableSpan(const SurgeState* s, const SweepPlan* p, int c, int* lo, int* hi)
{
    const int a = p->rowStart[(std::size_t)c], b = p->rowStart[(std::size_t)c + 1] - 1;
    *lo = SURGE_LJ;
    *hi = 0;
    for (int J = a; J <= b; ++J)
        if (p->rowCopies[J]) {
            *lo = std::min(*lo, J);
            *hi = std::max(*hi, J);
        }
    (void)s;
    return *lo <= *hi;
}

// The row solves read each of a dozen grids a short run at a time, 3 KB
// apart, so with ordinary pages nearly every access of a row block needs a
// page entry of its own and the processor's page cache overflows: the
// grids go on 2 MB pages where the system allows it.
template <typename T>
static void HugePages(const SurgeGrid<T>& g)
{
    Model_HugePages(g.v.data(), g.v.size() * sizeof(T));
}

// The cells along lines 3..lines+2 (those with copies) for which before or
// after holds, position * 4 + 1 (before) + 2 (after), line by line; at[L]
// is line L's first entry, at[L+1] ends them.
template <typename Before, typename After>
static void ExcludedBeside(int lines, int n, const std::vector<uint8_t>& copies, Before before, After after,
                           std::vector<uint32_t>* list, std::vector<uint32_t>* at)
{
    list->clear();
    at->assign(copies.size() + 1, 0);
    for (std::size_t L = 0; L < copies.size(); ++L) {
        (*at)[L] = (uint32_t)list->size();
        if ((int)L < 3 || (int)L > lines + 2 || !copies[L])
            continue;
        for (int k = 3; k <= n + 2; ++k) {
            uint32_t bits = (before((int)L, k) ? 1u : 0u) | (after((int)L, k) ? 2u : 0u);
            if (bits)
                list->push_back((uint32_t)k * 4 + bits);
        }
    }
    (*at)[copies.size()] = (uint32_t)list->size();
}

bool Sweep_Prepare(const SurgeState* s, SweepPlan* p, SurgePool* pool)
{
    const int NY = s->set.NY, NX = s->set.NX;
    p->usable = false;
    if (NY < 1 || NX < 1 || NY > SURGE_MAXNY || NX > SURGE_MAXNX)
        return false;
    p->ah = s->AH(3, 3);
    p->frcm = s->FRCM(3, 3);
    p->frcn = s->FRCN(3, 3);
    p->spg = s->SPG(3, 3);
    for (int I = 3; I <= NX + 2; ++I)
        for (int J = 3; J <= NY + 2; ++J)
            if (!(s->AH(J, I) == p->ah && s->FRCM(J, I) == p->frcm && s->FRCN(J, I) == p->frcn
                  && s->SPG(J, I) == p->spg))
                return false;
    p->rowCopies.assign(SURGE_LJ + 1, 0);
    p->colCopies.assign(SURGE_LI + 1, 0);
    for (int I = 3; I <= NX + 2; ++I)
        for (int J = 3; J <= NY + 2; ++J) {
            if (s->H0(J - 1, I) < -500.0f || s->H0(J + 1, I) < -500.0f)
                p->rowCopies[J] = 1;
            if (s->H0(J, I - 1) < -500.0f || s->H0(J, I + 1) < -500.0f)
                p->colCopies[I] = 1;
        }
    // The excluded cells (the copies' only targets) beside the lines with
    // copies, in order along each line: I * 4 + bit 0 the cell north of
    // face I, bit 1 the one south of it (rows); J * 4 + bit 0 the cell west,
    // bit 1 the one east (columns).
    ExcludedBeside(NY, NX, p->rowCopies, [&](int J, int I) { return s->H0(J - 1, I) < -500.0f; },
                   [&](int J, int I) { return s->H0(J + 1, I) < -500.0f; }, &p->rowExcl, &p->rowExclAt);
    ExcludedBeside(NX, NY, p->colCopies, [&](int I, int J) { return s->H0(J, I - 1) < -500.0f; },
                   [&](int I, int J) { return s->H0(J, I + 1) < -500.0f; }, &p->colExcl, &p->colExclAt);
    // End cells that copies may change (excluded ones): their end values
    // are taken in line order, the others' beforehand by the chunks.
    p->rowEndExcl.assign(SURGE_LJ + 1, 0);
    for (int J = 3; J <= NY + 2; ++J)
        p->rowEndExcl[J] = (s->H0(J, 3) < -500.0f ? 1 : 0) | (s->H0(J, NX + 2) < -500.0f ? 2 : 0);
    p->colEndExcl.assign(SURGE_LI + 1, 0);
    for (int I = 3; I <= NX + 2; ++I)
        p->colEndExcl[I] = s->H0(NY + 2, I) < -500.0f ? 1 : 0;
    p->westEnd.assign(SURGE_LJ + 1, 0.0f);
    p->eastEnd.assign(SURGE_LJ + 1, 0.0f);
    p->southEnd.assign(SURGE_LI + 1, 0.0f);
    p->rowFlags.assign(SURGE_LJ + 1, 0);
    p->colFlags.assign(SURGE_LI + 1, 0);
    const std::size_t blockCells = (std::size_t)(SURGE_LI + 1) * SWEEP_BLOCK;
    const std::size_t groupCells = SWEEP_COLUMN_LD * SWEEP_COLS;
    const std::size_t lineCells = std::max(blockCells, groupCells);
    p->pool = pool;
    p->work.resize((std::size_t)Pool_Threads(pool));
    for (SweepWork& w : p->work) {
        w.wet.assign(lineCells, 0);
        w.P.assign(lineCells, 0.0f);
        w.Q.assign(lineCells, 0.0f);
        w.mSave.assign(SURGE_LI + 1, 0.0f);
        w.nSaveA.assign(SURGE_LJ + 2, 0.0f);
        w.nSaveB.assign(SURGE_LJ + 2, 0.0f);
        for (auto* v : {&w.ca, &w.cb, &w.cc, &w.cd, &w.cfirst, &w.ckind, &w.ta, &w.tb, &w.tc, &w.td, &w.tfirst,
                        &w.tkind, &w.vbuf})
            v->assign(groupCells, 0.0f);
        w.vSouth.assign(SWEEP_COLS, 0.0f);
        w.mup.assign(4 * SWEEP_BLOCK_AREA, 0.0f);   // row above, next values, zeros, row below
        w.zeroFlags.assign(SWEEP_BLOCK, 0);
    }
    // Row chunks: whole units of 16 rows (a unit starts a cache line of
    // every grid column, so two threads never write the same line), in
    // contiguous runs whose unit counts differ by at most one. A chunk is
    // solved in blocks of up to SWEEP_BLOCK rows, one after the other, so
    // the fewer and longer the chunks the less each row costs (the per-column
    // work of a block and the edges of a chunk are shared by more rows);
    // with threads, a few chunks per thread let those that come free take
    // over the share of one the machine holds up. Where the rows allow one
    // chunk a thread of a whole block or more, no more chunks than whole
    // blocks: a chunk of 48 rows costs nearly what one of 64 does, and the
    // threads that end first take the forcing computed ahead instead.
    const int threads = Pool_Threads(pool);
    const int units = (NY + 15) / 16;
    const int blockUnits = SWEEP_BLOCK / 16;
    int chunks = threads == 1 ? 1
                              : std::max(threads, std::min(SWEEP_ROWCHUNKS_PER_THREAD * threads,
                                                           (units + blockUnits - 1) / blockUnits));
    p->rowChunks = std::max(1, std::min(chunks, units));
    p->rowStart.assign((std::size_t)p->rowChunks + 1, 0);
    for (int c = 0; c < p->rowChunks; ++c) {
        int u0, u1;
        Pool_Split(0, units - 1, c, p->rowChunks, &u0, &u1);
        p->rowStart[(std::size_t)c] = 3 + 16 * u0;
    }
    p->rowStart[(std::size_t)p->rowChunks] = NY + 3;
    std::size_t table = 1;
    for (int c = 0; c < p->rowChunks; ++c) {
        int lo, hi;
        if (RowTableSpan(s, p, c, &lo, &hi))
            table = std::max(table, (std::size_t)(hi - lo + 1) * (SURGE_LI + 1));
    }
    for (SweepWork& w : p->work)
        w.rowWet.assign(table, 0);
    // Column chunks: with threads, runs of whole groups of SWEEP_COLS
    // columns (only the grid's last group may be short), a few chunks per
    // thread. A group of a few columns costs nearly as much as a full one,
    // so chunks cut at any column (equal runs of columns) would each end
    // in a short group and the threads would do a sixth more group work
    // than one thread does.
    p->colChunks = 1;
    p->colUnits = 0;
    if (threads > 1) {
        p->colUnits = (NX + SWEEP_COLS - 1) / SWEEP_COLS;
        p->colChunks = std::max(1, std::min(SWEEP_COLCHUNKS_PER_THREAD * threads, p->colUnits));
    }
    p->colWest.assign((std::size_t)p->colChunks * (SURGE_LJ + 2), 0.0f);
    p->colEast.assign((std::size_t)p->colChunks * (SURGE_LJ + 2), 0.0f);
    p->rowAbove.assign((std::size_t)p->rowChunks * (SURGE_LI + 1), 0.0f);
    p->rowBelow.assign((std::size_t)p->rowChunks * (SURGE_LI + 1), 0.0f);
    p->badLevel.assign((std::size_t)p->rowChunks, -1);
    for (auto* v : {&p->edgeE, &p->edgeZ, &p->edgeMup, &p->edgeMdn})
        v->assign((std::size_t)p->rowChunks * (SURGE_LI + 1), 0.0f);
    for (const FGrid* g : {&s->ETAH, &s->Z0, &s->H0, &s->M, &s->N, &s->TX, &s->TY, &s->PX, &s->PY})
        HugePages(*g);
    HugePages(s->MAP);
    p->usable = true;
    return true;
}

// ---- Level copies and end values, in the order of the line-by-line form ----

static inline void Put(SweepPlan* p, float* E, std::size_t o, float v)
{
    p->logIdx.push_back((uint32_t)o);
    p->logOld.push_back(E[o]);
    E[o] = v;
}

// Undoes the copies in ETAH and keeps the final copied level of interior
// cells with MAP = 2 (continuity leaves those cells alone).
static void UndoCopies(SurgeState* s, SweepPlan* p)
{
    float* E = s->ETAH.data();
    const int NY = s->set.NY, NX = s->set.NX;
    p->keepIdx.clear();
    p->keepVal.clear();
    for (std::size_t n = 0; n < p->logIdx.size(); ++n) {
        uint32_t o = p->logIdx[n];
        int j = (int)(o % SURGE_LD) + 1, i = (int)(o / SURGE_LD) + 1;
        if (j >= 3 && j <= NY + 2 && i >= 3 && i <= NX + 2 && s->MAP.data()[o] == 2) {
            p->keepIdx.push_back(o);
            p->keepVal.push_back(E[o]);
        }
    }
    for (std::size_t n = p->logIdx.size(); n-- > 0;)
        E[p->logIdx[n]] = p->logOld[n];
    p->logIdx.clear();
    p->logOld.clear();
}

static void RestoreKept(SurgeState* s, SweepPlan* p)
{
    float* E = s->ETAH.data();
    for (std::size_t n = 0; n < p->keepIdx.size(); ++n)
        E[p->keepIdx[n]] = p->keepVal[n];
}

// Restores the kept levels; true when one of them lies on the interior's
// edge, where the halo copies read it.
static bool RestoreKeptEdge(SurgeState* s, SweepPlan* p)
{
    RestoreKept(s, p);
    const int NY = s->set.NY, NX = s->set.NX;
    for (uint32_t o : p->keepIdx) {
        int j = (int)(o % SURGE_LD) + 1, i = (int)(o / SURGE_LD) + 1;
        if (j == 3 || j == NY + 2 || i == 3 || i == NX + 2)
            return true;
    }
    return false;
}

// The halo copies of HaloLevels that column I takes part in: its two halo
// rows, and the halo column beside it when it is the first or the last.
// Run after column I's continuity, in any order of the columns, they give
// HaloLevels' values, unless a kept level on the edge changes afterwards.
static void HaloOfColumn(SurgeState* s, int I)
{
    const int NY = s->set.NY, NX = s->set.NX;
    s->ETAH(2, I) = s->ETAH(3, I);
    s->ETAH(NY + 3, I) = s->ETAH(NY + 2, I);
    if (I == 3)
        for (int J = 2; J <= NY + 3; ++J)
            s->ETAH(J, 2) = s->ETAH(J, 3);
    if (I == NX + 2)
        for (int J = 2; J <= NY + 3; ++J)
            s->ETAH(J, NX + 3) = s->ETAH(J, NX + 2);
}

// The halo copies of HaloLevels that rows a..b take part in (after their
// continuity): the halo columns beside them, and the halo row beside the
// first or the last row with its corners.
static void HaloOfRows(SurgeState* s, int a, int b)
{
    const int NY = s->set.NY, NX = s->set.NX;
    if (a == 3)
        for (int I = 3; I <= NX + 2; ++I)
            s->ETAH(2, I) = s->ETAH(3, I);
    if (b == NY + 2)
        for (int I = 3; I <= NX + 2; ++I)
            s->ETAH(NY + 3, I) = s->ETAH(NY + 2, I);
    const int j0 = a == 3 ? 2 : a, j1 = b == NY + 2 ? NY + 3 : b;
    for (int J = j0; J <= j1; ++J) {
        s->ETAH(J, 2) = s->ETAH(J, 3);
        s->ETAH(J, NX + 3) = s->ETAH(J, NX + 2);
    }
}

// Halo copies that close CONTI.
static void HaloLevels(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    for (int I = 3; I <= NX + 2; ++I) {
        s->ETAH(2, I) = s->ETAH(3, I);
        s->ETAH(NY + 3, I) = s->ETAH(NY + 2, I);
    }
    for (int J = 2; J <= NY + 3; ++J) {
        s->ETAH(J, 2) = s->ETAH(J, 3);
        s->ETAH(J, NX + 3) = s->ETAH(J, NX + 2);
    }
}

static bool WetRowFace(const SurgeState* s, int J, int F, float d0)
{
    if (F == 3) {
        float dc = CellDepth(s->MAP(J, 3), s->ETAH(J, 3), s->Z0(J, 3), d0);
        return FaceAvgDepth(s->MAP(J, 2), s->MAP(J, 3), dc, dc, d0) > s->set.HMIN;
    }
    return FaceMaxDepth(s->ETAH(J, F - 1), s->ETAH(J, F), s->Z0(J, F - 1), s->Z0(J, F), d0) > s->set.HMIN;
}

static bool WetColFace(const SurgeState* s, int I, int F, float d0)
{
    if (F == 3) {
        float dc = CellDepth(s->MAP(3, I), s->ETAH(3, I), s->Z0(3, I), d0);
        return FaceAvgDepth(s->MAP(2, I), s->MAP(3, I), dc, dc, d0) > s->set.HMIN;
    }
    return FaceMaxDepth(s->ETAH(F - 1, I), s->ETAH(F, I), s->Z0(F - 1, I), s->Z0(F, I), d0) > s->set.HMIN;
}

// Wet flags of faces 3..NX+2 of rows lo..hi: T[F * (hi-lo+1) + J-lo], the
// rows of one face side by side so that the loops run along the columns'
// storage.
static void RowWetTable(const SurgeState* s, float d0, int lo, int hi, uint8_t* T)
{
    const int NX = s->set.NX, n = hi - lo + 1;
    const float hmin = s->set.HMIN;
    const float* E = s->ETAH.data();
    const float* Z = s->Z0.data();
    const int32_t* MP = s->MAP.data();
    {
        const std::size_t o3 = SG(lo, 3), o2 = SG(lo, 2);
        uint8_t* t = T + (std::size_t)3 * n;
        for (int q = 0; q < n; ++q) {
            float dc = CellDepth(MP[o3 + q], E[o3 + q], Z[o3 + q], d0);
            t[q] = FaceAvgDepth(MP[o2 + q], MP[o3 + q], dc, dc, d0) > hmin;
        }
    }
    for (int F = 4; F <= NX + 2; ++F) {
        const std::size_t o = SG(lo, F), om = SG(lo, F - 1);
        uint8_t* t = T + (std::size_t)F * n;
        for (int q = 0; q < n; ++q)
            t[q] = FaceMaxDepth(E[om + q], E[o + q], Z[om + q], Z[o + q], d0) > hmin;
    }
}

// Wet flags of faces 4 and NX+2 of rows a..b, and the segments of those
// beside excluded cells, from the levels before any copy; T: the flag
// table of rows lo..hi (RowWetTable), which holds every such row.
static void RowFlags(SurgeState* s, SweepPlan* p, float d0, int a, int b, const uint8_t* T, int lo, int hi)
{
    const int NX = s->set.NX, n = hi - lo + 1;
    for (int J = a; J <= b; ++J) {
        uint8_t f = 0;
        if (NX >= 2 && WetRowFace(s, J, 4, d0))
            f |= 1;
        if (WetRowFace(s, J, NX + 2, d0))
            f |= 2;
        p->rowFlags[J] = f;
        if (p->rowCopies[J]) {
            const uint8_t* t = T + (J - lo);
            Solver_LineSegments(NX, [&](int F) { return t[(std::size_t)F * n] != 0; }, &s->segI, J);
        }
    }
}

// End values of rows a..b whose end cells no copy changes (after
// RowFlags); the others are left to EndsAndCopiesRows.
static void RowEnds(SurgeState* s, SweepPlan* p, int a, int b)
{
    const int NX = s->set.NX;
    const float* E = s->ETAH.data();
    const float* H0 = s->H0.data();
    for (int J = a; J <= b; ++J) {
        uint8_t f = p->rowFlags[J], x = p->rowEndExcl[J];
        if (!(x & 1))
            p->westEnd[J] = (f & 1) ? -Face_Radiation(H0[SG(J, 3)], E[SG(J, 3)]) : 0.0f;
        if (!(x & 2))
            p->eastEnd[J] = (f & 2) ? Face_Radiation(H0[SG(J, NX + 2)], E[SG(J, NX + 2)]) : 0.0f;
    }
}

// The remaining end values and the level copies of every row, in row
// order (after RowFlags and RowEnds). A copy goes only into an excluded
// cell, so only the end cells that are excluded can see one.
static void EndsAndCopiesRows(SurgeState* s, SweepPlan* p)
{
    const int NY = s->set.NY, NX = s->set.NX;
    float* E = s->ETAH.data();
    const float* H0 = s->H0.data();
    for (int J = 3; J <= NY + 2; ++J) {
        uint8_t f = p->rowFlags[J], x = p->rowEndExcl[J];
        if (x & 1)
            p->westEnd[J] = (f & 1) ? -Face_Radiation(H0[SG(J, 3)], E[SG(J, 3)]) : 0.0f;
        if (x & 2)
            p->eastEnd[J] = (f & 2) ? Face_Radiation(H0[SG(J, NX + 2)], E[SG(J, NX + 2)]) : 0.0f;
        if (!p->rowCopies[J])
            continue;
        // The excluded cells beside the row, in column order.
        const uint32_t* x0 = p->rowExcl.data() + p->rowExclAt[(std::size_t)J];
        const uint32_t* x1 = p->rowExcl.data() + p->rowExclAt[(std::size_t)J + 1];
        for (int k = 0; k < s->segI.NSEG[J]; ++k) {
            int IS = s->segI.start(J, k), IE = s->segI.end(J, k);
            if (IS >= IE - 1)
                continue;
            const uint32_t* c = std::lower_bound(x0, x1, (uint32_t)(IS + 1) * 4);
            for (; c < x1 && (int)(*c >> 2) <= IE - 1; ++c) {
                const int I = (int)(*c >> 2);
                if (*c & 1)
                    Put(p, E, SG(J - 1, I), E[SG(J, I)]);
                if (*c & 2)
                    Put(p, E, SG(J + 1, I), E[SG(J, I)]);
            }
            c = std::lower_bound(x0, x1, (uint32_t)IS * 4);
            for (; c < x1 && (int)(*c >> 2) <= IE - 2; ++c) {
                const int I = (int)(*c >> 2);
                if (*c & 1)
                    Put(p, E, SG(J - 1, I), E[SG(J, I)]);
                if (*c & 2)
                    Put(p, E, SG(J + 1, I), E[SG(J + 1, I + 1)]);
            }
        }
    }
}

// End values and level copies of every column, in column order (after
// ColumnFlags).
static void EndsAndCopiesColumns(SurgeState* s, SweepPlan* p)
{
    const int NY = s->set.NY, NX = s->set.NX;
    float* E = s->ETAH.data();
    const float* H0 = s->H0.data();
    for (int I = 3; I <= NX + 2; ++I) {
        if (p->colEndExcl[I])
            p->southEnd[I] = (p->colFlags[I] & 2) ? Face_Radiation(H0[SG(NY + 2, I)], E[SG(NY + 2, I)]) : 0.0f;
        if (!p->colCopies[I])
            continue;
        // The excluded cells beside the column, in row order.
        const uint32_t* x0 = p->colExcl.data() + p->colExclAt[(std::size_t)I];
        const uint32_t* x1 = p->colExcl.data() + p->colExclAt[(std::size_t)I + 1];
        for (int k = 0; k < s->segJ.NSEG[I]; ++k) {
            int JS = s->segJ.start(I, k), JE = s->segJ.end(I, k);
            if (JS >= JE - 1)
                continue;
            const uint32_t* c = std::lower_bound(x0, x1, (uint32_t)JS * 4);
            for (; c < x1 && (int)(*c >> 2) <= JE - 1; ++c) {
                const int J = (int)(*c >> 2);
                if (*c & 1)
                    Put(p, E, SG(J, I - 1), E[SG(J, I)]);
                if (*c & 2)
                    Put(p, E, SG(J, I + 1), E[SG(J, I)]);
            }
        }
    }
}

// ---- Column solves (flux N) ----
//
// Columns go in groups of SWEEP_COLS. For each column of a group the wet
// flags and coefficients are computed along J (vectorised); then the
// elimination and the back substitution, which recur along J, run on the
// transposed coefficients as vector operations across the group's columns;
// last comes the continuity of each column. A column's solve reads only its own levels,
// the fluxes M and the old N of its neighbours, so the group order gives the
// same values as one column after the other.

#define SW_R __restrict
// Kernels stay out of line: each is one loop the compiler vectorises alone.
// On x86-64 each is also built for AVX2 and AVX-512 and the widest the
// processor has is chosen when the program starts. Division and square root
// are exactly rounded at every vector width and nothing is contracted into
// fused multiply-adds, so every variant gives the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(SURGE_NO_CLONES)
#define SW_KERNEL static __attribute__((noinline, target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define SW_KERNEL static __attribute__((noinline))
#endif

// Wet flags of column faces 3..NY+2 (face 3 by the average-based depth).
SW_KERNEL void ColumnWet(int NY, float d0, float hmin, int32_t map2, const float* SW_R Ec, const float* SW_R Zc,
                      const int32_t* SW_R Mc, int32_t* SW_R wet)
{
    float dc = CellDepth(Mc[3], Ec[3], Zc[3], d0);
    wet[3] = FaceAvgDepth(map2, Mc[3], dc, dc, d0) > hmin;
    for (int J = 4; J <= NY + 2; ++J)
        wet[J] = FaceMaxDepth(Ec[J - 1], Ec[J], Zc[J - 1], Zc[J], d0) > hmin;
    wet[NY + 3] = 0;
}

// Wet flag of face NY+2 of columns a..b, and the segments of those beside
// excluded cells, from the levels before any copy.
static void ColumnFlags(SurgeState* s, SweepPlan* p, float d0, int a, int b, int32_t* wet)
{
    const int NY = s->set.NY;
    for (int I = a; I <= b; ++I) {
        p->colFlags[I] = WetColFace(s, I, NY + 2, d0) ? 2 : 0;
        // The end value, unless a copy may change the end cell (then
        // EndsAndCopiesColumns takes it in column order).
        if (!p->colEndExcl[I])
            p->southEnd[I] = (p->colFlags[I] & 2) ? Face_Radiation(s->H0(NY + 2, I), s->ETAH(NY + 2, I)) : 0.0f;
        if (p->colCopies[I]) {
            const std::size_t o = SG(1, I) - 1;
            ColumnWet(NY, d0, s->set.HMIN, s->MAP(2, I), s->ETAH.data() + o, s->Z0.data() + o, s->MAP.data() + o,
                      wet);
            Solver_LineSegments(NY, [&](int F) { return wet[F] != 0; }, &s->segJ, I);
        }
    }
}

// Coefficients of the faces J = 4..NY+2 of one column: a, b, c, the
// right-hand side with the south end value folded in, whether the face
// starts a segment (1 or 0) and its kind (0 solved, 1 last of a segment,
// 2 not solved).
SW_KERNEL void ColumnCoefficients(int NY, const FaceConst k, float d0, float south, const float* SW_R Ec,
                               const float* SW_R Zc, const int32_t* SW_R Mc, const float* SW_R Mw,
                               const float* SW_R Me, const float* SW_R Nc, const float* SW_R Ne,
                               const float* SW_R Nw, const float* SW_R TYc, const float* SW_R PYc,
                               const int32_t* SW_R wet, float* SW_R ca, float* SW_R cb, float* SW_R cc,
                               float* SW_R cd, float* SW_R cfirst, float* SW_R ckind)
{
    for (int J = 4; J <= NY + 2; ++J) {
        float dcm = CellDepth(Mc[J - 1], Ec[J - 1], Zc[J - 1], d0);
        float dcc = CellDepth(Mc[J], Ec[J], Zc[J], d0);
        float D = FaceAvgDepth(Mc[J - 1], Mc[J], dcm, dcc, d0);
        float F = Mw[J - 1] + Mw[J] + Me[J - 1] + Me[J];
        float a, b, c, d;
        Face_Coef(k, Nc[J], Nw[J], Ne[J], F, Mw[J], D, TYc[J], PYc[J], Ec[J], Ec[J - 1], &a, &b, &c, &d);
        int32_t first = (J == 4) | (wet[J - 1] == 0);
        int32_t last = (J == NY + 2) | (wet[J + 1] == 0);
        float eend = (J == NY + 2) ? south : 0.0f;
        float dl = c * eend + d;
        ca[J] = a;
        cb[J] = b;
        cc[J] = c;
        cd[J] = (last & (first ^ 1)) ? dl : d;
        cfirst[J] = first ? 1.0f : 0.0f;
        float kind = last ? 1.0f : 0.0f;
        ckind[J] = wet[J] ? kind : 2.0f;
    }
}

// The elimination and back substitution run across the group's columns:
// the coefficients, computed column by column, are transposed so that face J
// of column c sits at J * SWEEP_COLS + c, and each step along J is one
// vector operation over all columns of the group.
typedef float SwVec __attribute__((vector_size(4 * SWEEP_COLS)));
typedef int32_t SwMask __attribute__((vector_size(4 * SWEEP_COLS)));
static_assert(SWEEP_COLS == 16, "the transpose below is written for 16 columns");

// Interleave the first (last) halves of two vectors: a0 b0 a1 b1 ...
#define SW_LO(a, b) __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23)
#define SW_HI(a, b) __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31)

// dst[J * 16 + c] = src[c * ld + J] for J < 16 * blocks: four rounds of
// pairwise interleaving transpose each 16 x 16 block. With back set, the
// other way: dst[c * ld + J] = src[J * 16 + c].
SW_KERNEL void Transpose16(int blocks, const float* SW_R src, std::size_t ld, float* SW_R dst, bool back = false)
{
    const std::size_t inStride = back ? 16 : ld, inBlock = back ? 256 : 16;
    const std::size_t outStride = back ? ld : 16, outBlock = back ? 16 : 256;
    for (int k = 0; k < blocks; ++k) {
        SwVec r[16], t[16];
        for (int c = 0; c < 16; ++c)
            std::memcpy(&r[c], src + c * inStride + inBlock * k, sizeof(SwVec));
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 8; ++i) {
                t[2 * i] = SW_LO(r[i], r[i + 8]);
                t[2 * i + 1] = SW_HI(r[i], r[i + 8]);
            }
            for (int i = 0; i < 16; ++i)
                r[i] = t[i];
        }
        for (int j = 0; j < 16; ++j)
            std::memcpy(dst + j * outStride + outBlock * k, &r[j], sizeof(SwVec));
    }
}

// Elimination down all columns of the group at once; the north end value
// is 0 (a wall). Faces that are not solved get values that nothing reads.
SW_KERNEL void ColumnEliminate(int NY, const float* SW_R ca, const float* SW_R cb, const float* SW_R cc,
                               const float* SW_R cd, const float* SW_R cfirst, float* SW_R P, float* SW_R Q)
{
    const SwVec zero = {};
    SwVec pp = zero, qp = zero;
    for (int J = 4; J <= NY + 2; ++J) {
        const std::size_t o = (std::size_t)J * SWEEP_COLS;
        SwVec a, b, c, d, f;
        std::memcpy(&a, ca + o, sizeof a);
        std::memcpy(&b, cb + o, sizeof b);
        std::memcpy(&c, cc + o, sizeof c);
        std::memcpy(&d, cd + o, sizeof d);
        std::memcpy(&f, cfirst + o, sizeof f);
        SwMask first = f != zero;
        SwVec den1 = b + a * pp;
        SwVec den = first ? b : den1;
        SwVec qs = first ? zero : qp;
        pp = -c / den;
        qp = -(d + a * qs) / den;
        std::memcpy(P + o, &pp, sizeof pp);
        std::memcpy(Q + o, &qp, sizeof qp);
    }
}

// Back substitution up all columns of the group at once; v0 holds the south
// end values. The fluxes of face J land in out[J * 16 + c].
SW_KERNEL void ColumnBack(int NY, const float* SW_R v0, const float* SW_R ckind, const float* SW_R P,
                          const float* SW_R Q, float* SW_R out)
{
    const SwVec zero = {}, one = zero + 1.0f, two = zero + 2.0f;
    SwVec v;
    std::memcpy(&v, v0, sizeof v);
    for (int J = NY + 2; J >= 4; --J) {
        const std::size_t o = (std::size_t)J * SWEEP_COLS;
        SwVec p, q, kind;
        std::memcpy(&p, P + o, sizeof p);
        std::memcpy(&q, Q + o, sizeof q);
        std::memcpy(&kind, ckind + o, sizeof kind);
        SwVec sub = p * v + q;
        SwVec val = kind == one ? q : sub;
        v = kind == two ? zero : val;
        std::memcpy(out + o, &v, sizeof v);
    }
}

// Continuity of one column (cells J = 3..NY+2), MAP = 2 cells left alone.
SW_KERNEL void ColumnContinuity(int NY, float hdt, float DX, float DY, float* SW_R Ec, const float* SW_R Zc,
                             const int32_t* SW_R Mc, const float* SW_R Mw, const float* SW_R Me,
                             const float* SW_R Nc)
{
    for (int J = 3; J <= NY + 2; ++J) {
        float div = (Me[J] - Mw[J]) / DX + (Nc[J + 1] - Nc[J]) / DY;
        float e = Face_Max(Ec[J] - hdt * div, Zc[J]);
        Ec[J] = Mc[J] == 2 ? Ec[J] : e;
    }
}

// N of a column as the column east of it reads it: the old values, with the
// zero the column's dry segment ends put there.
SW_KERNEL void ColumnAsNeighbour(int NY, const float* SW_R Nc, const int32_t* SW_R wet, float* SW_R out)
{
    for (int J = 1; J <= NY + 4; ++J)
        out[J] = Nc[J];
    for (int J = 4; J <= NY + 2; ++J) {
        int z = (wet[J - 1] != 0) & (wet[J] == 0);
        out[J] = z ? 0.0f : out[J];
    }
}

// What the row chunks' edges read of column I once its column solve is
// done: the level, ground and M of the row before each chunk and M of its
// first row (the column is at hand here, where across the rows each value
// would be a cache line of its own).
static void RowEdgesOfColumn(const SurgeState* s, SweepPlan* p, int I)
{
    const std::size_t ld = SURGE_LI + 1;
    for (int c = 1; c < p->rowChunks; ++c) {
        const int r = p->rowStart[(std::size_t)c] - 1;
        const std::size_t o = SG(r, I), k = (std::size_t)c * ld + (std::size_t)I;
        p->edgeE[k] = s->ETAH.data()[o];
        p->edgeZ[k] = s->Z0.data()[o];
        p->edgeMup[k] = s->M.data()[o];
        p->edgeMdn[k] = s->M.data()[o + 1];
    }
}

// The kept levels restored after the column solves, on the rows before the
// row chunks.
static void RowEdgesKept(const SurgeState* s, SweepPlan* p)
{
    if (p->rowChunks < 2)
        return;
    for (uint32_t o : p->keepIdx) {
        const int j = (int)(o % SURGE_LD) + 1, i = (int)(o / SURGE_LD) + 1;
        for (int c = 1; c < p->rowChunks; ++c)
            if (p->rowStart[(std::size_t)c] - 1 == j)
                p->edgeE[(std::size_t)c * (SURGE_LI + 1) + (std::size_t)i] = s->ETAH.data()[o];
    }
}

// Columns a..b of the column solve, on one thread's work areas. edgeWest
// holds N of column a-1 as column a reads it, edgeEast the old N of column
// b+1 (unless b is the last column, whose east neighbour is the halo).
static void SolveColumnRange(SurgeState* s, SweepPlan* p, SweepWork* wk, float d0, int a, int bEnd,
                             const float* edgeWest, const float* edgeEast)
{
    const SurgeSettings& c = s->set;
    const int NY = c.NY, NX = c.NX;
    const float hmin = c.HMIN, hdt = 0.5f * c.DT;
    float* E = s->ETAH.data();
    const float* Z = s->Z0.data();
    const int32_t* MP = s->MAP.data();
    const float* M = s->M.data();
    float* N = s->N.data();
    const float* TY = s->TY.data();
    const float* PY = s->PY.data();
    FaceConst k;
    k.ramp = s->RAMP;
    k.dt = c.DT;
    k.dAlong = c.DY;
    k.dCross = c.DX;
    k.spg = p->spg;
    k.k = Face_Max(0.001f, p->frcn);
    k.h = p->ah * c.DT / (c.DY * c.DY);
    k.u0 = 0.5f * c.DT / c.DY;

    constexpr int G = SWEEP_COLS;
    const std::size_t ld = SWEEP_COLUMN_LD;   // stride of one column's work arrays
    const int blocks = (NY + 3 + 15) / 16;    // 16-row blocks covering J = 0..NY+2
    float* const col[6] = {wk->ca.data(), wk->cb.data(), wk->cc.data(), wk->cd.data(), wk->cfirst.data(),
                           wk->ckind.data()};
    float* const tr[6] = {wk->ta.data(), wk->tb.data(), wk->tc.data(), wk->td.data(), wk->tfirst.data(),
                          wk->tkind.data()};
    int32_t* wet = wk->wet.data();
    float* nw = wk->nSaveA.data();      // west neighbour of the group's first column
    float* nbuf = wk->nSaveB.data();    // west neighbour of the other columns
    float* v0 = wk->vSouth.data();
    const float* eastEdge = bEnd < NX + 2 ? edgeEast : nullptr;
    for (int J = 1; J <= NY + 4; ++J)
        nw[J] = edgeWest[J];

    for (int I0 = a; I0 <= bEnd; I0 += G) {
        const int g = std::min(G, bEnd + 1 - I0);
        for (int q = 0; q < G; ++q)
            v0[q] = 0.0f;
        for (int q = 0; q < g; ++q) {
            const int I = I0 + q;
            const std::size_t b = SG(1, I) - 1, be = b + SURGE_LD;
            int32_t* w = wet + q * ld;
            ColumnWet(NY, d0, hmin, MP[SG(2, I)], E + b, Z + b, MP + b, w);
            const float* west = nw;
            if (q > 0) {
                ColumnAsNeighbour(NY, N + b - SURGE_LD, w - ld, nbuf);
                west = nbuf;
            }
            const float* east = (I == bEnd && eastEdge) ? eastEdge : N + be;
            ColumnCoefficients(NY, k, d0, p->southEnd[I], E + b, Z + b, MP + b, M + b, M + be, N + b, east,
                               west, TY + b, PY + b, w, col[0] + q * ld, col[1] + q * ld, col[2] + q * ld,
                               col[3] + q * ld, col[4] + q * ld, col[5] + q * ld);
            v0[q] = w[NY + 2] ? p->southEnd[I] : 0.0f;
        }
        // The group's last column as the next group's first column reads it.
        ColumnAsNeighbour(NY, N + SG(1, I0 + g - 1) - 1, wet + (g - 1) * ld, nw);
        for (int a = 0; a < 6; ++a)
            Transpose16(blocks, col[a], ld, tr[a]);
        ColumnEliminate(NY, tr[0], tr[1], tr[2], tr[3], tr[4], wk->P.data(), wk->Q.data());
        ColumnBack(NY, v0, tr[5], wk->P.data(), wk->Q.data(), wk->vbuf.data());
        // The new fluxes back in column order (the coefficient arrays are
        // free by now), then into N.
        float* vcol = col[0];
        Transpose16(blocks, wk->vbuf.data(), ld, vcol, true);
        for (int q = 0; q < g; ++q) {
            float* Nc = N + SG(1, I0 + q) - 1;
            Nc[NY + 3] = v0[q];
            std::memcpy(Nc + 4, vcol + q * ld + 4, sizeof(float) * (std::size_t)(NY - 1));
            Nc[3] = 0.0f;
        }
        for (int q = 0; q < g; ++q) {
            const std::size_t b = SG(1, I0 + q) - 1;
            ColumnContinuity(NY, hdt, c.DX, c.DY, E + b, Z + b, MP + b, M + b, M + b + SURGE_LD, N + b);
            HaloOfColumn(s, I0 + q);
            RowEdgesOfColumn(s, p, I0 + q);
        }
    }
}

// Columns a..b of column chunk c.
static void ColumnChunk(const SurgeState* s, const SweepPlan* p, int c, int* a, int* b)
{
    if (!p->colUnits) {
        Pool_Split(3, s->set.NX + 2, c, p->colChunks, a, b);
        return;
    }
    int u0, u1;
    Pool_Split(0, p->colUnits - 1, c, p->colChunks, &u0, &u1);
    *a = 3 + SWEEP_COLS * u0;
    *b = std::min(s->set.NX + 2, 2 + SWEEP_COLS * (u1 + 1));
}

// The fluxes beside column chunk c as its first and last columns read them
// (thread t's flag area is used for the moment).
static void ColumnEdges(const SurgeState* s, SweepPlan* p, float d0, int c, int t)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float* N = s->N.data();
    const std::size_t ld = SURGE_LJ + 2;
    int a, b;
    ColumnChunk(s, p, c, &a, &b);
    float* west = p->colWest.data() + (std::size_t)c * ld;
    if (a == 3) {
        for (int J = 1; J <= NY + 4; ++J)
            west[J] = N[SG(J, 2)];
    } else {
        // Column a-1 as its east neighbour reads it.
        int32_t* wet = p->work[(std::size_t)t].wet.data();
        const std::size_t o = SG(1, a - 1) - 1;
        ColumnWet(NY, d0, s->set.HMIN, s->MAP(2, a - 1), s->ETAH.data() + o, s->Z0.data() + o, s->MAP.data() + o,
                  wet);
        ColumnAsNeighbour(NY, N + o, wet, west);
    }
    if (b < NX + 2)
        std::memcpy(p->colEast.data() + (std::size_t)c * ld + 1, N + SG(1, b + 1),
                    sizeof(float) * (std::size_t)(NY + 4));
}

static void SolveColumnChunk(SurgeState* s, SweepPlan* p, float d0, int c, int t)
{
    const std::size_t ld = SURGE_LJ + 2;
    int a, b;
    ColumnChunk(s, p, c, &a, &b);
    SolveColumnRange(s, p, &p->work[(std::size_t)t], d0, a, b, p->colWest.data() + (std::size_t)c * ld,
                     p->colEast.data() + (std::size_t)c * ld);
}

// ---- Row solves (flux M), blocks of rows vectorised across the rows ----
//
// One kernel call per block of rows: wet flags of every face, the forward
// elimination walking along I (each step vectorised across the block's
// rows), then the back substitution walking back, which also does the
// continuity of each cell as soon as both its fluxes are known.

struct RowBlockArgs {
    int nb, NX;
    FaceConst k;
    float d0, hmin, hdt, DX, DY;
};

// Grid pointers address element (J0, 1) of their grid, so column I of the
// block starts at (I-1) * SURGE_LD. west/east: end values of the block's
// rows; msave: per I, M of the row above the block as this block reads it,
// replaced by the block's last row as the next block reads it. Work arrays:
// below: null, or per I the old M of the row after the block when another
// thread may already have changed that row. Work arrays: wet, P, Q
// ((NX+4) x SWEEP_BLOCK), mup, nxt, mdn, zf (zeros), zi (zero flags).
SW_KERNEL int RowBlock(const RowBlockArgs& A, float* SW_R E, const float* SW_R Z, const int32_t* SW_R MP,
                        float* SW_R M, const float* SW_R N, const float* SW_R TX, const float* SW_R PX,
                        const float* SW_R west, const float* SW_R east, float* SW_R msave,
                        const float* SW_R below, int32_t* SW_R wet, float* SW_R P, float* SW_R Q,
                        float* SW_R mup, float* SW_R nxt, float* SW_R mdn, const float* SW_R zf,
                        const int32_t* SW_R zi)
{
    constexpr int BJ = SWEEP_BLOCK;
    constexpr std::size_t LJ = SURGE_LD;
    const int nb = A.nb, NX = A.NX;
    const float d0 = A.d0, hmin = A.hmin;
    const FaceConst k = A.k;
    auto col = [](int I) { return (std::size_t)(I - 1) * LJ; };
    // The block's rows of one grid column are a short run (a few cache
    // lines) and the next column is 3 KB away, a pattern the hardware
    // prefetchers follow poorly: fetch the columns a few steps ahead.
    // Only the lines the block's rows lie on: a line beyond them may be
    // one that another thread is writing.
    constexpr int PF = 4;
    auto prefetch = [&](const void* p) {
        const uintptr_t a = (uintptr_t)p / 64 * 64, b = ((uintptr_t)p + 4 * (uintptr_t)nb - 1) / 64 * 64;
        for (uintptr_t l = a; l <= b; l += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(l));
    };

    // Wet faces; face 3 goes by the average-based depth.
    {
        const std::size_t o3 = col(3), o2 = col(2);
        int32_t* w = wet + 3 * BJ;
        for (int q = 0; q < nb; ++q) {
            float dc = CellDepth(MP[o3 + q], E[o3 + q], Z[o3 + q], d0);
            w[q] = FaceAvgDepth(MP[o2 + q], MP[o3 + q], dc, dc, d0) > hmin;
        }
    }
    for (int I = 4; I <= NX + 2; ++I) {
        const std::size_t o = col(I), om = o - LJ;
        if (I + PF <= NX + 3) {
            prefetch(E + col(I + PF));
            prefetch(Z + col(I + PF));
        }
        int32_t* w = wet + (std::size_t)I * BJ;
        for (int q = 0; q < nb; ++q)
            w[q] = FaceMaxDepth(E[om + q], E[o + q], Z[om + q], Z[o + q], d0) > hmin;
    }
    for (int q = 0; q < BJ; ++q)
        wet[(std::size_t)(NX + 3) * BJ + q] = 0;

    // Forward elimination along I.
    for (int I = 4; I <= NX + 2; ++I) {
        const std::size_t o = col(I), om = o - LJ;
        const int32_t* wc = wet + (std::size_t)I * BJ;
        const int32_t* wp = wc - BJ;
        const int32_t* wn = wc + BJ;
        // Solved flags of face I-1 (none before face 4) and the end values
        // that face I sees.
        const int32_t* sp = I == 4 ? zi : wp;
        const float* w0v = I == 4 ? west : zf;
        const float* e0v = I == NX + 2 ? east : zf;
        const float* Pp = P + (std::size_t)(I - 1) * BJ;
        const float* Qp = Q + (std::size_t)(I - 1) * BJ;
        float* Pc = P + (std::size_t)I * BJ;
        float* Qc = Q + (std::size_t)I * BJ;
        if (I + PF <= NX + 3) {
            const std::size_t f = col(I + PF);
            prefetch(MP + f);
            prefetch(N + f);
            prefetch(M + f);
            prefetch(TX + f);
            prefetch(PX + f);
            prefetch(E + f);
            prefetch(Z + f);
        }
        // M of the row above, with the zero that row's dry segment end
        // leaves (mup[q] for row q; the loops run over whole rows of the
        // block so that they vectorise without a remainder).
        for (int r = 0; r < nb; ++r) {
            int z = (wp[r] != 0) & (wc[r] == 0);
            float m = M[o + r];
            mup[r + 1] = z ? 0.0f : m;
        }
        mup[0] = msave[I];
        // M of the row below.
        const float* Mdn = M + o + 1;
        if (below) {
            for (int r = 0; r < nb; ++r)
                mdn[r] = M[o + r];
            mdn[nb] = below[I];
            Mdn = mdn + 1;
        }
        for (int q = 0; q < nb; ++q) {
            const std::size_t x = o + q, xm = om + q;
            float dcm = CellDepth(MP[xm], E[xm], Z[xm], d0);
            float dcc = CellDepth(MP[x], E[x], Z[x], d0);
            float D = FaceAvgDepth(MP[xm], MP[x], dcm, dcc, d0);
            float F = N[xm] + N[xm + 1] + N[x] + N[x + 1];
            float a, b, c, d;
            Face_Coef(k, M[x], mup[q], Mdn[q], F, N[x], D, TX[x], PX[x], E[x], E[xm], &a, &b, &c, &d);
            int32_t first = sp[q] == 0;
            int32_t last = wn[q] == 0;
            float den1 = b + a * Pp[q];
            float qpv = Qp[q];
            float den = first ? b : den1;
            float qs = first ? w0v[q] : qpv;
            float dl = c * e0v[q] + d;
            float de = (last & (first ^ 1)) ? dl : d;
            Pc[q] = -c / den;
            Qc[q] = -(de + a * qs) / den;
        }
    }
    // The block's last row as the next block reads it (before M changes).
    {
        const int q = nb - 1;
        for (int I = 3; I <= NX + 3; ++I) {
            float m = M[col(I) + q];
            if (I >= 4 && I <= NX + 2 && wet[(std::size_t)(I - 1) * BJ + q] && !wet[(std::size_t)I * BJ + q])
                m = 0.0f;
            msave[I] = m;
        }
    }
    // Back substitution straight into M, with the continuity of cell I once
    // M(I) and M(I+1) are known. Cells with MAP = 2 keep their level.
    const float hdt = A.hdt, DX = A.DX, DY = A.DY;
    {
        const std::size_t o = col(NX + 3);
        const int32_t* wl = wet + (std::size_t)(NX + 2) * BJ;
        for (int q = 0; q < nb; ++q) {
            float v = wl[q] ? east[q] : 0.0f;
            M[o + q] = v;
            nxt[q] = v;
        }
    }
    int bad = 0;   // a new level is NaN or out of range
    for (int I = NX + 2; I >= 3; --I) {
        const std::size_t o = col(I);
        const int32_t* wc = wet + (std::size_t)I * BJ;
        const int32_t* wn = wc + BJ;
        const float* Pc = P + (std::size_t)I * BJ;
        const float* Qc = Q + (std::size_t)I * BJ;
        const int32_t* w4 = wet + 4 * BJ;
        const int westFace = I == 3, useWest = NX >= 2;
        if (I - PF >= 3) {
            const std::size_t f = col(I - PF);
            prefetch(MP + f);
            prefetch(N + f);
            prefetch(E + f);
            prefetch(Z + f);
            prefetch(M + f);
        }
        for (int q = 0; q < nb; ++q) {
            const std::size_t x = o + q;
            float mnext = nxt[q];
            float sub = Pc[q] * mnext + Qc[q];
            float val = (wn[q] == 0) ? Qc[q] : sub;
            float v = wc[q] ? val : 0.0f;
            float vw = (useWest & (w4[q] != 0)) ? west[q] : 0.0f;   // face 3: the west end value
            v = westFace ? vw : v;
            M[x] = v;
            nxt[q] = v;
            float div = (mnext - v) / DX + (N[x + 1] - N[x]) / DY;
            float e = Face_Max(E[x] - hdt * div, Z[x]);
            int keep = MP[x] == 2;
            E[x] = keep ? E[x] : e;
            bad |= (keep ^ 1) & !(Face_Abs(e) <= SWEEP_MAXLEVEL);
        }
    }
    return bad;
}

// Rows a..b of row chunk c.
static void RowChunk(const SurgeState*, const SweepPlan* p, int c, int* a, int* b)
{
    *a = p->rowStart[(std::size_t)c];
    *b = p->rowStart[(std::size_t)c + 1] - 1;
}

// The fluxes beside row chunk c as its first and last rows read them, from
// what the column solves took of the rows beside it (the halo columns from
// the grid).
static void RowEdges(const SurgeState* s, SweepPlan* p, float d0, int c)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const std::size_t ld = SURGE_LI + 1;
    int a, b;
    RowChunk(s, p, c, &a, &b);
    auto halo = [&](int I) { return I < 3 || I > NX + 2; };
    // M of row a-1 as row a reads it: with the zero a dry segment end of
    // that row leaves (faces 4..NX+2).
    float* ms = p->rowAbove.data() + (std::size_t)c * ld;
    if (a == 3) {
        for (int I = 1; I <= NX + 4; ++I)
            ms[I] = s->M(a - 1, I);
    } else {
        const float* up = p->edgeMup.data() + (std::size_t)c * ld;
        const float* E = p->edgeE.data() + (std::size_t)c * ld;
        const float* Z = p->edgeZ.data() + (std::size_t)c * ld;
        for (int I = 1; I <= NX + 4; ++I)
            ms[I] = halo(I) ? s->M(a - 1, I) : up[I];
        // The wet faces of row a-1, as RowWetTable finds them.
        uint8_t wet[SURGE_LI + 1];
        const float hmin = s->set.HMIN;
        float dc = CellDepth(s->MAP(a - 1, 3), E[3], Z[3], d0);
        wet[3] = FaceAvgDepth(s->MAP(a - 1, 2), s->MAP(a - 1, 3), dc, dc, d0) > hmin;
        for (int F = 4; F <= NX + 2; ++F)
            wet[F] = FaceMaxDepth(E[F - 1], E[F], Z[F - 1], Z[F], d0) > hmin;
        for (int I = 4; I <= NX + 2; ++I)
            if (wet[I - 1] && !wet[I])
                ms[I] = 0.0f;
    }
    if (b < NY + 2) {
        float* below = p->rowBelow.data() + (std::size_t)c * ld;
        const float* dn = p->edgeMdn.data() + (std::size_t)(c + 1) * ld;
        for (int I = 1; I <= NX + 4; ++I)
            below[I] = halo(I) ? s->M(b + 1, I) : dn[I];
    }
}

// Row chunk c on thread t's work areas (blocks of rows), then the check
// of its new levels: p->badLevel[c] is the offset of its first cell (in
// column order, MAP = 2 cells aside) whose level is NaN or beyond
// SWEEP_MAXLEVEL, or -1.
static void SolveRowChunk(SurgeState* s, SweepPlan* p, float d0, int c, int t)
{
    const SurgeSettings& cs = s->set;
    const int NY = cs.NY, NX = cs.NX;
    RowBlockArgs A;
    A.NX = NX;
    A.d0 = d0;
    A.hmin = cs.HMIN;
    A.hdt = 0.5f * cs.DT;
    A.DX = cs.DX;
    A.DY = cs.DY;
    A.k.ramp = s->RAMP;
    A.k.dt = cs.DT;
    A.k.dAlong = cs.DX;
    A.k.dCross = cs.DY;
    A.k.spg = p->spg;
    A.k.k = Face_Max(0.001f, p->frcm);
    A.k.h = p->ah * cs.DT / (cs.DX * cs.DX);
    A.k.u0 = 0.5f * cs.DT / cs.DX;
    const std::size_t ld = SURGE_LI + 1;
    int a, b;
    RowChunk(s, p, c, &a, &b);
    SweepWork& w = p->work[(std::size_t)t];
    std::memcpy(w.mSave.data(), p->rowAbove.data() + (std::size_t)c * ld, sizeof(float) * ld);
    float* mup = w.mup.data();
    // The blocks one after the other: msave carries each block's last row
    // to the next, and a block reads the row after it straight from M until
    // the chunk's last block, which reads the kept row.
    int bad = 0;
    for (int j0 = a; j0 <= b; j0 += SWEEP_BLOCK) {
        const int j1 = std::min(b, j0 + SWEEP_BLOCK - 1);
        A.nb = j1 - j0 + 1;
        const float* below = j1 == b && b < NY + 2 ? p->rowBelow.data() + (std::size_t)c * ld : nullptr;
        const std::size_t o = SG(j0, 1);
        bad |= RowBlock(A, s->ETAH.data() + o, s->Z0.data() + o, s->MAP.data() + o, s->M.data() + o,
                        s->N.data() + o, s->TX.data() + o, s->PX.data() + o, p->westEnd.data() + j0,
                        p->eastEnd.data() + j0, w.mSave.data(), below, w.wet.data(), w.P.data(), w.Q.data(),
                        mup, mup + SWEEP_BLOCK_AREA, mup + 3 * SWEEP_BLOCK_AREA, mup + 2 * SWEEP_BLOCK_AREA,
                        w.zeroFlags.data());
    }
    HaloOfRows(s, a, b);
    p->badLevel[(std::size_t)c] = -1;
    if (!bad)
        return;
    const int nr = b - a + 1;
    for (int I = 3; I <= NX + 2; ++I) {
        const float* E = s->ETAH.data() + SG(a, I);
        const int32_t* MP = s->MAP.data() + SG(a, I);
        int any = 0;
        for (int q = 0; q < nr; ++q)
            any |= (MP[q] != 2) & !(std::fabs(E[q]) <= SWEEP_MAXLEVEL);
        if (!any)
            continue;
        for (int q = 0; q < nr; ++q)
            if (MP[q] != 2 && !(std::fabs(E[q]) <= SWEEP_MAXLEVEL)) {
                p->badLevel[(std::size_t)c] = (long)SG(a + q, I);
                return;
            }
    }
}

void Sweep_Step(SurgeState* s, SweepPlan* p, const SweepExtra* extra)
{
    if (!p->usable) {
        Solver_StepLiteral(s);
        return;
    }
    const float d0 = Solver_DepthFloor(s);
    // Column half step: the flags, segments and edge fluxes of every chunk
    // (all read the state as it stands), the end values and copies in
    // column order, then the solves.
    auto columnPrep = [&](int c, int t) {
        int a, b;
        ColumnChunk(s, p, c, &a, &b);
        ColumnFlags(s, p, d0, a, b, p->work[(std::size_t)t].wet.data());
        ColumnEdges(s, p, d0, c, t);
    };
    Pool_For(p->pool, p->colChunks, columnPrep);
    EndsAndCopiesColumns(s, p);
    UndoCopies(s, p);
    const SweepExtra none;
    const SweepExtra& x = extra ? *extra : none;
    auto columnSolve = [&](int c, int t) {
        if (c < p->colChunks)
            SolveColumnChunk(s, p, d0, c, t);
        else
            x.run(x.ctx, x.first[0] + c - p->colChunks, t);
    };
    Pool_For(p->pool, p->colChunks + x.count[0], columnSolve);
    if (RestoreKeptEdge(s, p))
        HaloLevels(s);
    RowEdgesKept(s, p);
    // Row half step, the same way, with the check of the new levels.
    auto rowPrep = [&](int c, int t) {
        int a, b, lo, hi;
        RowChunk(s, p, c, &a, &b);
        uint8_t* T = p->work[(std::size_t)t].rowWet.data();
        if (RowTableSpan(s, p, c, &lo, &hi))
            RowWetTable(s, d0, lo, hi, T);
        RowFlags(s, p, d0, a, b, T, lo, hi);
        RowEnds(s, p, a, b);
        RowEdges(s, p, d0, c);
    };
    Pool_For(p->pool, p->rowChunks, rowPrep);
    EndsAndCopiesRows(s, p);
    UndoCopies(s, p);
    auto rowSolve = [&](int c, int t) {
        if (c < p->rowChunks)
            SolveRowChunk(s, p, d0, c, t);
        else
            x.run(x.ctx, x.first[1] + c - p->rowChunks, t);
    };
    Pool_For(p->pool, p->rowChunks + x.count[1], rowSolve);
    if (RestoreKeptEdge(s, p))
        HaloLevels(s);
}

bool Sweep_BadLevel(const SweepPlan* p, int* J, int* I)
{
    long first = -1;
    for (long o : p->badLevel)
        if (o >= 0 && (first < 0 || o < first))
            first = o;
    if (first < 0)
        return false;
    *J = (int)(first % SURGE_LD) + 1;
    *I = (int)(first / SURGE_LD) + 1;
    return true;
}
