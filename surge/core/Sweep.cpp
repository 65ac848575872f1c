#include "core/Sweep.h"

#include <algorithm>
#include <cmath>

#include "core/Face.h"
#include "core/Solver.h"

// Depth rules, written exactly as TOTDEP evaluates them.
static inline float CellDepth(int32_t map, float e, float z, float d0)
{
    return map == 2 ? d0 : Face_Max(d0, e - z);
}
static inline float FaceAvgDepth(int32_t m0, int32_t m1, float dc0, float dc1, float d0)
{
    return (m0 == 2 || m1 == 2) ? d0 : Face_Max(0.5f * (dc0 + dc1), d0);
}
static inline float FaceMaxDepth(float e0, float e1, float z0, float z1, float d0)
{
    return Face_Max(Face_Max(e0, e1) - Face_Max(z0, z1), d0);
}

bool Sweep_Prepare(const SurgeState* s, SweepPlan* p)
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
    p->westEnd.assign(SURGE_LJ + 1, 0.0f);
    p->eastEnd.assign(SURGE_LJ + 1, 0.0f);
    p->southEnd.assign(SURGE_LI + 1, 0.0f);
    p->rowFlags.assign(SURGE_LJ + 1, 0);
    p->colFlags.assign(SURGE_LI + 1, 0);
    const std::size_t blockCells = (std::size_t)(SURGE_LI + 1) * SWEEP_BLOCK;
    const std::size_t lineCells = std::max<std::size_t>(blockCells, SURGE_LJ + 2);
    p->wet.assign(lineCells, 0);
    p->P.assign(lineCells, 0.0f);
    p->Q.assign(lineCells, 0.0f);
    p->mSave.assign(SURGE_LI + 1, 0.0f);
    p->nSaveA.assign(SURGE_LJ + 2, 0.0f);
    p->nSaveB.assign(SURGE_LJ + 2, 0.0f);
    for (auto* v : {&p->ca, &p->cb, &p->cc, &p->cd})
        v->assign(SURGE_LJ + 2, 0.0f);
    p->cfirst.assign(SURGE_LJ + 2, 0);
    p->clast.assign(SURGE_LJ + 2, 0);
    p->mup.assign(2 * SWEEP_BLOCK, 0.0f);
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
        int j = (int)(o % SURGE_LJ) + 1, i = (int)(o / SURGE_LJ) + 1;
        if (j >= 3 && j <= NY + 2 && i >= 3 && i <= NX + 2 && s->MAP.v[o] == 2) {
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

static void EndsAndCopiesRows(SurgeState* s, SweepPlan* p, float d0)
{
    const int NY = s->set.NY, NX = s->set.NX;
    float* E = s->ETAH.data();
    const float* H0 = s->H0.data();
    // Flags and segments from the levels before any copy.
    for (int J = 3; J <= NY + 2; ++J) {
        uint8_t f = 0;
        if (NX >= 2 && WetRowFace(s, J, 4, d0))
            f |= 1;
        if (WetRowFace(s, J, NX + 2, d0))
            f |= 2;
        p->rowFlags[J] = f;
        if (p->rowCopies[J])
            Solver_LineSegments(NX, [&](int F) { return WetRowFace(s, J, F, d0); }, &s->segI, J);
    }
    for (int J = 3; J <= NY + 2; ++J) {
        uint8_t f = p->rowFlags[J];
        p->westEnd[J] = (f & 1) ? -Face_Radiation(H0[SG(J, 3)], E[SG(J, 3)]) : 0.0f;
        p->eastEnd[J] = (f & 2) ? Face_Radiation(H0[SG(J, NX + 2)], E[SG(J, NX + 2)]) : 0.0f;
        if (!p->rowCopies[J])
            continue;
        for (int k = 0; k < s->segI.NSEG[J]; ++k) {
            int IS = s->segI.start(J, k), IE = s->segI.end(J, k);
            if (IS >= IE - 1)
                continue;
            for (int I = IS + 1; I <= IE - 1; ++I) {
                if (H0[SG(J - 1, I)] < -500.0f)
                    Put(p, E, SG(J - 1, I), E[SG(J, I)]);
                if (H0[SG(J + 1, I)] < -500.0f)
                    Put(p, E, SG(J + 1, I), E[SG(J, I)]);
            }
            for (int I = IS; I <= IE - 2; ++I) {
                if (H0[SG(J - 1, I)] < -500.0f)
                    Put(p, E, SG(J - 1, I), E[SG(J, I)]);
                if (H0[SG(J + 1, I)] < -500.0f)
                    Put(p, E, SG(J + 1, I), E[SG(J + 1, I + 1)]);
            }
        }
    }
}

static void EndsAndCopiesColumns(SurgeState* s, SweepPlan* p, float d0)
{
    const int NY = s->set.NY, NX = s->set.NX;
    float* E = s->ETAH.data();
    const float* H0 = s->H0.data();
    for (int I = 3; I <= NX + 2; ++I) {
        p->colFlags[I] = WetColFace(s, I, NY + 2, d0) ? 2 : 0;
        if (p->colCopies[I])
            Solver_LineSegments(NY, [&](int F) { return WetColFace(s, I, F, d0); }, &s->segJ, I);
    }
    for (int I = 3; I <= NX + 2; ++I) {
        p->southEnd[I] = (p->colFlags[I] & 2) ? Face_Radiation(H0[SG(NY + 2, I)], E[SG(NY + 2, I)]) : 0.0f;
        if (!p->colCopies[I])
            continue;
        for (int k = 0; k < s->segJ.NSEG[I]; ++k) {
            int JS = s->segJ.start(I, k), JE = s->segJ.end(I, k);
            if (JS >= JE - 1)
                continue;
            for (int J = JS; J <= JE - 1; ++J) {
                if (H0[SG(J, I - 1)] < -500.0f)
                    Put(p, E, SG(J, I - 1), E[SG(J, I)]);
                if (H0[SG(J, I + 1)] < -500.0f)
                    Put(p, E, SG(J, I + 1), E[SG(J, I)]);
            }
        }
    }
}

// ---- Column solves (flux N), one column at a time ----

static void SolveColumns(SurgeState* s, SweepPlan* p, float d0)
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
    const float DX = c.DX, DY = c.DY;

    int32_t* wet = p->wet.data();
    float* ca = p->ca.data();
    float* cb = p->cb.data();
    float* cc = p->cc.data();
    float* cd = p->cd.data();
    int32_t* cfirst = p->cfirst.data();
    int32_t* clast = p->clast.data();
    float* P = p->P.data();
    float* Q = p->Q.data();
    float* nw = p->nSaveA.data();   // N of the column to the west, as this column reads it
    float* nn = p->nSaveB.data();
    for (int J = 1; J <= NY + 4; ++J)
        nw[J] = N[SG(J, 2)];

    for (int I = 3; I <= NX + 2; ++I) {
        // Element J of this column (and of its east neighbour) at x[J].
        const std::size_t b = SG(1, I) - 1, be = b + SURGE_LJ;
        float* Ec = E + b;
        const float* Zc = Z + b;
        const int32_t* Mc = MP + b;
        const float* Mw = M + b;        // M(J, I): flux on the west face of the cell
        const float* Me = M + be;       // M(J, I+1)
        float* Nc = N + b;
        const float* Ne = N + be;
        const float* TYc = TY + b;
        const float* PYc = PY + b;

        {
            float dc = CellDepth(Mc[3], Ec[3], Zc[3], d0);
            wet[3] = FaceAvgDepth(MP[SG(2, I)], Mc[3], dc, dc, d0) > hmin;
        }
        for (int J = 4; J <= NY + 2; ++J)
            wet[J] = FaceMaxDepth(Ec[J - 1], Ec[J], Zc[J - 1], Zc[J], d0) > hmin;
        wet[NY + 3] = 0;

        const float south = p->southEnd[I];
        for (int J = 4; J <= NY + 2; ++J) {
            float dcm = CellDepth(Mc[J - 1], Ec[J - 1], Zc[J - 1], d0);
            float dcc = CellDepth(Mc[J], Ec[J], Zc[J], d0);
            float D = FaceAvgDepth(Mc[J - 1], Mc[J], dcm, dcc, d0);
            float F = Mw[J - 1] + Mw[J] + Me[J - 1] + Me[J];
            float a, bb, cq, d;
            Face_Coef(k, Nc[J], nw[J], Ne[J], F, Mw[J], D, TYc[J], PYc[J], Ec[J], Ec[J - 1], &a, &bb, &cq, &d);
            int32_t first = (J == 4) | (wet[J - 1] == 0);
            int32_t last = (J == NY + 2) | (wet[J + 1] == 0);
            float eend = (J == NY + 2) ? south : 0.0f;
            ca[J] = a;
            cb[J] = bb;
            cc[J] = cq;
            cd[J] = (last && !first) ? cq * eend + d : d;
            cfirst[J] = first;
            clast[J] = last;
        }
        // Thomas elimination down the column; the north end value is 0.
        float pp = 0.0f, qp = 0.0f;
        for (int J = 4; J <= NY + 2; ++J) {
            if (!wet[J])
                continue;
            float den = cfirst[J] ? cb[J] : cb[J] + ca[J] * pp;
            float qs = cfirst[J] ? 0.0f : qp;
            pp = -cc[J] / den;
            qp = -(cd[J] + ca[J] * qs) / den;
            P[J] = pp;
            Q[J] = qp;
        }
        // What the next column reads as its west neighbour: the old N, with
        // the zero a dry segment end puts there.
        for (int J = 1; J <= NY + 4; ++J)
            nn[J] = Nc[J];
        for (int J = 4; J <= NY + 2; ++J)
            if (wet[J - 1] && !wet[J])
                nn[J] = 0.0f;
        // Back substitution straight into N.
        float v = wet[NY + 2] ? south : 0.0f;
        Nc[NY + 3] = v;
        for (int J = NY + 2; J >= 4; --J) {
            v = !wet[J] ? 0.0f : (clast[J] ? Q[J] : P[J] * v + Q[J]);
            Nc[J] = v;
        }
        Nc[3] = 0.0f;
        // Continuity of this column.
        for (int J = 3; J <= NY + 2; ++J) {
            if (Mc[J] == 2)
                continue;
            float div = (Me[J] - Mw[J]) / DX + (Nc[J + 1] - Nc[J]) / DY;
            Ec[J] = Face_Max(Ec[J] - hdt * div, Zc[J]);
        }
        std::swap(nw, nn);
    }
}

// ---- Row solves (flux M), blocks of rows vectorised across the rows ----

static void SolveRows(SurgeState* s, SweepPlan* p, float d0)
{
    const SurgeSettings& c = s->set;
    const int NY = c.NY, NX = c.NX;
    const float hmin = c.HMIN, hdt = 0.5f * c.DT;
    constexpr int BJ = SWEEP_BLOCK;
    constexpr std::size_t LJ = SURGE_LJ;
    float* E = s->ETAH.data();
    const float* Z = s->Z0.data();
    const int32_t* MP = s->MAP.data();
    float* M = s->M.data();
    const float* N = s->N.data();
    const float* TX = s->TX.data();
    const float* PX = s->PX.data();
    FaceConst k;
    k.ramp = s->RAMP;
    k.dt = c.DT;
    k.dAlong = c.DX;
    k.dCross = c.DY;
    k.spg = p->spg;
    k.k = Face_Max(0.001f, p->frcm);
    k.h = p->ah * c.DT / (c.DX * c.DX);
    k.u0 = 0.5f * c.DT / c.DX;
    const float DX = c.DX, DY = c.DY;

    int32_t* wet = p->wet.data();   // [I * BJ + kk]
    float* P = p->P.data();
    float* Q = p->Q.data();
    float* msave = p->mSave.data();
    float* mup = p->mup.data();
    float* nxt = p->mup.data() + BJ;
    const float* west = p->westEnd.data();
    const float* east = p->eastEnd.data();
    for (int I = 1; I <= NX + 4; ++I)
        msave[I] = M[SG(2, I)];

    for (int J0 = 3; J0 <= NY + 2; J0 += BJ) {
        const int nb = std::min(BJ, NY + 3 - J0);
        const float* wst = west + J0;
        const float* est = east + J0;
        // Wet faces of the block.
        {
            const std::size_t o3 = SG(J0, 3), o2 = SG(J0, 2);
            int32_t* w = wet + 3 * BJ;
            for (int q = 0; q < nb; ++q) {
                float dc = CellDepth(MP[o3 + q], E[o3 + q], Z[o3 + q], d0);
                w[q] = FaceAvgDepth(MP[o2 + q], MP[o3 + q], dc, dc, d0) > hmin;
            }
        }
        for (int I = 4; I <= NX + 2; ++I) {
            const std::size_t o = SG(J0, I), om = o - LJ;
            int32_t* w = wet + (std::size_t)I * BJ;
            for (int q = 0; q < nb; ++q)
                w[q] = FaceMaxDepth(E[om + q], E[o + q], Z[om + q], Z[o + q], d0) > hmin;
        }
        for (int q = 0; q < BJ; ++q)
            wet[(std::size_t)(NX + 3) * BJ + q] = 0;

        // Forward elimination along I, all rows of the block at once.
        for (int I = 4; I <= NX + 2; ++I) {
            const std::size_t o = SG(J0, I), om = o - LJ;
            const int32_t* wc = wet + (std::size_t)I * BJ;
            const int32_t* wp = wc - BJ;
            const int32_t* wn = wc + BJ;
            const float* Pp = P + (std::size_t)(I - 1) * BJ;
            const float* Qp = Q + (std::size_t)(I - 1) * BJ;
            float* Pc = P + (std::size_t)I * BJ;
            float* Qc = Q + (std::size_t)I * BJ;
            // M of the row above, with the zero that row's dry segment end leaves.
            mup[0] = msave[I];
            for (int q = 1; q < nb; ++q)
                mup[q] = (wp[q - 1] && !wc[q - 1]) ? 0.0f : M[o + q - 1];
            const bool atWest = I == 4, atEast = I == NX + 2;
            for (int q = 0; q < nb; ++q) {
                const std::size_t x = o + q, xm = om + q;
                float dcm = CellDepth(MP[xm], E[xm], Z[xm], d0);
                float dcc = CellDepth(MP[x], E[x], Z[x], d0);
                float D = FaceAvgDepth(MP[xm], MP[x], dcm, dcc, d0);
                float F = N[xm] + N[xm + 1] + N[x] + N[x + 1];
                float a, b, cq, d;
                Face_Coef(k, M[x], mup[q], M[x + 1], F, N[x], D, TX[x], PX[x], E[x], E[xm], &a, &b, &cq, &d);
                bool first = atWest || !wp[q];
                bool last = atEast || !wn[q];
                float w0 = atWest ? wst[q] : 0.0f;
                float e0 = atEast ? est[q] : 0.0f;
                float den = first ? b : b + a * Pp[q];
                float qs = first ? w0 : Qp[q];
                float de = (last && !first) ? cq * e0 + d : d;
                Pc[q] = -cq / den;
                Qc[q] = -(de + a * qs) / den;
            }
        }
        // The last row of the block as the next block reads it.
        {
            const int q = nb - 1;
            for (int I = 3; I <= NX + 3; ++I) {
                float m = M[SG(J0 + q, I)];
                if (I >= 4 && I <= NX + 2 && wet[(std::size_t)(I - 1) * BJ + q] && !wet[(std::size_t)I * BJ + q])
                    m = 0.0f;
                msave[I] = m;
            }
        }
        // Back substitution straight into M.
        {
            const std::size_t o = SG(J0, NX + 3);
            const int32_t* wl = wet + (std::size_t)(NX + 2) * BJ;
            for (int q = 0; q < nb; ++q) {
                float v = wl[q] ? est[q] : 0.0f;
                M[o + q] = v;
                nxt[q] = v;
            }
        }
        for (int I = NX + 2; I >= 4; --I) {
            const std::size_t o = SG(J0, I);
            const int32_t* wc = wet + (std::size_t)I * BJ;
            const int32_t* wn = wc + BJ;
            const float* Pc = P + (std::size_t)I * BJ;
            const float* Qc = Q + (std::size_t)I * BJ;
            const bool atEast = I == NX + 2;
            for (int q = 0; q < nb; ++q) {
                bool last = atEast || !wn[q];
                float v = !wc[q] ? 0.0f : (last ? Qc[q] : Pc[q] * nxt[q] + Qc[q]);
                M[o + q] = v;
                nxt[q] = v;
            }
        }
        {
            const std::size_t o = SG(J0, 3);
            const int32_t* w4 = wet + 4 * BJ;
            for (int q = 0; q < nb; ++q)
                M[o + q] = (NX >= 2 && w4[q]) ? wst[q] : 0.0f;
        }
        // Continuity of the block.
        for (int I = 3; I <= NX + 2; ++I) {
            const std::size_t o = SG(J0, I);
            for (int q = 0; q < nb; ++q) {
                const std::size_t x = o + q;
                float div = (M[x + LJ] - M[x]) / DX + (N[x + 1] - N[x]) / DY;
                float e = Face_Max(E[x] - hdt * div, Z[x]);
                E[x] = MP[x] == 2 ? E[x] : e;
            }
        }
    }
}

void Sweep_Step(SurgeState* s, SweepPlan* p)
{
    if (!p->usable) {
        Solver_StepLiteral(s);
        return;
    }
    const float d0 = Solver_DepthFloor(s);
    // Column half step.
    EndsAndCopiesColumns(s, p, d0);
    UndoCopies(s, p);
    SolveColumns(s, p, d0);
    RestoreKept(s, p);
    HaloLevels(s);
    // Row half step.
    EndsAndCopiesRows(s, p, d0);
    UndoCopies(s, p);
    SolveRows(s, p, d0);
    RestoreKept(s, p);
    HaloLevels(s);
}
