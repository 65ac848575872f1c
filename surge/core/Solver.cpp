/*
 * Advances levels and fluxes by one time step in two half steps, first along columns (flux N),
 * then along rows (flux M). In each half step the depths taken from ETAH decide which faces are
 * wet, runs of wet faces become segments, each segment is solved as a tridiagonal system, and the
 * new fluxes then move the levels. New values are built in NN, MN and ETAH, and Solver_StepLiteral
 * copies them into N, M and ETA, so the routines depend on being called in its order.
 */
#include "core/Solver.h"

#include <cmath>
#include <vector>

#include "core/Face.h"

float Solver_DepthFloor(const SurgeState* s)
{
    // Lies just under HMIN, so with a positive HMIN a depth raised to this floor still fails the
    // test depth > HMIN and its face counts as dry: HMIN = 0.1 gives 0.0999.
    return 0.999f * s->set.HMIN;
}

static void CellDepths(SurgeState* s, float d0)
{
    const int NY = s->set.NY, NX = s->set.NX;
    for (int I = 2; I <= NX + 3; ++I)
        for (int J = 2; J <= NY + 3; ++J)
            s->DC(J, I) = s->MAP(J, I) == 2 ? d0 : Face_Max(d0, s->ETAH(J, I) - s->Z0(J, I));
    // The halo repeats the depth of the cell beside it, so the average at face 3 equals the depth
    // of cell 3 itself.
    for (int I = 2; I <= NX + 3; ++I) {
        s->DC(2, I) = s->DC(3, I);
        s->DC(NY + 3, I) = s->DC(NY + 2, I);
    }
    for (int J = 3; J <= NY + 2; ++J) {
        s->DC(J, 2) = s->DC(J, 3);
        s->DC(J, NX + 3) = s->DC(J, NX + 2);
    }
}

void TOTDEP_I(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float d0 = Solver_DepthFloor(s);
    CellDepths(s, d0);
    for (int I = 3; I <= NX + 3; ++I)
        for (int J = 3; J <= NY + 3; ++J) {
            // The higher level is set against the higher ground: levels 2.0 and 0.5 over grounds 0
            // and 1.0 give a depth of 1.0 (with a smaller d0), so water can pass onto a dry
            // neighbour. If the higher level lies under the higher ground, the face gets d0.
            float e = Face_Max(s->ETAH(J, I - 1), s->ETAH(J, I));
            float z = Face_Max(s->Z0(J, I - 1), s->Z0(J, I));
            s->DMX(J, I) = Face_Max(e - z, d0);
            if (s->MAP(J, I - 1) == 2 || s->MAP(J, I) == 2)
                s->DMF(J, I) = d0;
            else
                s->DMF(J, I) = Face_Max(0.5f * (s->DC(J, I - 1) + s->DC(J, I)), d0);
        }
    // Outer faces take the values of their inner neighbours.
    for (int J = 3; J <= NY + 3; ++J) {
        s->DMX(J, 2) = s->DMX(J, 3);
        s->DMF(J, 2) = s->DMF(J, 3);
        s->DMX(J, NX + 3) = s->DMX(J, NX + 2);
        s->DMF(J, NX + 3) = s->DMF(J, NX + 2);
    }
    // Runs after the copies above so that the corners take values already copied: DMX(2, 2) comes
    // from DMX(3, 2), which came from DMX(3, 3).
    for (int I = 2; I <= NX + 3; ++I) {
        s->DMX(2, I) = s->DMX(3, I);
        s->DMF(2, I) = s->DMF(3, I);
        s->DMX(NY + 3, I) = s->DMX(NY + 2, I);
        s->DMF(NY + 3, I) = s->DMF(NY + 2, I);
    }
}

void TOTDEP_J(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float d0 = Solver_DepthFloor(s);
    CellDepths(s, d0);
    for (int I = 3; I <= NX + 3; ++I)
        for (int J = 3; J <= NY + 3; ++J) {
            float e = Face_Max(s->ETAH(J - 1, I), s->ETAH(J, I));
            float z = Face_Max(s->Z0(J - 1, I), s->Z0(J, I));
            s->DNX(J, I) = Face_Max(e - z, d0);
            if (s->MAP(J - 1, I) == 2 || s->MAP(J, I) == 2)
                s->DNA(J, I) = d0;
            else
                s->DNA(J, I) = Face_Max(0.5f * (s->DC(J - 1, I) + s->DC(J, I)), d0);
        }
    for (int I = 3; I <= NX + 3; ++I) {
        s->DNX(2, I) = s->DNX(3, I);
        s->DNA(2, I) = s->DNA(3, I);
        s->DNX(NY + 3, I) = s->DNX(NY + 2, I);
        s->DNA(NY + 3, I) = s->DNA(NY + 2, I);
    }
    for (int J = 2; J <= NY + 3; ++J) {
        s->DNX(J, 2) = s->DNX(J, 3);
        s->DNA(J, 2) = s->DNA(J, 3);
        s->DNX(J, NX + 3) = s->DNX(J, NX + 2);
        s->DNA(J, NX + 3) = s->DNA(J, NX + 2);
    }
}

// Both tables are rebuilt on each call, but the one whose depths were not just computed rests on
// older levels. Wet faces 5, 6 and 7 between dry ones give start 4 and end 8, so the solve covers
// 5 to 7 and the ends lie on dry faces.
void SEGSET(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float hmin = s->set.HMIN;
    for (int J = 3; J <= NY + 2; ++J)
        Solver_LineSegments(
            NX, [&](int F) { return F == 3 ? s->DMF(J, 3) > hmin : s->DMX(J, F) > hmin; }, &s->segI, J);
    for (int I = 3; I <= NX + 2; ++I)
        Solver_LineSegments(
            NY, [&](int F) { return F == 3 ? s->DNA(3, I) > hmin : s->DNX(F, I) > hmin; }, &s->segJ, I);
}

// Thomas elimination of one segment: coefficient k (0-based) belongs to face
// lo+k; w and e are the end values MN(IS) and MN(IE). Returns the solution in x.
static void Thomas(int nf, const float* a, const float* b, const float* c, const float* d, float w, float e,
                   float* P, float* Q, float* x)
{
    // Each face obeys a x[k-1] + b x[k] + c x[k+1] + d = 0, rewritten as x[k] = P[k] x[k+1] +
    // Q[k]; b[0] and every den must be nonzero. Two faces with a = c = -1, b = 2, d = 0, w = 0 and
    // e = 3 give P[0] = 0.5, Q[0] = 0, den = 1.5 and Q[1] = 2, hence x = 1, 2.
    P[0] = -c[0] / b[0];
    Q[0] = -(a[0] * w + d[0]) / b[0];
    for (int k = 1; k < nf; ++k) {
        float den = b[k] + a[k] * P[k - 1];
        if (k < nf - 1) {
            P[k] = -c[k] / den;
            Q[k] = -(d[k] + a[k] * Q[k - 1]) / den;
        } else {
            P[k] = -c[k] / den;
            Q[k] = -(c[k] * e + d[k] + a[k] * Q[k - 1]) / den;
        }
    }
    x[nf - 1] = Q[nf - 1];
    for (int k = nf - 2; k >= 0; --k)
        x[k] = P[k] * x[k + 1] + Q[k];
}

namespace {
// Scratch for one segment on either axis, so SURGE_LJ must cover the longest one: NX - 1 faces
// along a row, NY - 1 along a column.
struct LineWork {
    std::vector<float> a, b, c, d, P, Q, x;
    LineWork() : a(SURGE_LJ), b(SURGE_LJ), c(SURGE_LJ), d(SURGE_LJ), P(SURGE_LJ), Q(SURGE_LJ), x(SURGE_LJ) {}
    void zero()
    {
        for (auto* v : {&a, &b, &c, &d, &P, &Q, &x})
            std::fill(v->begin(), v->end(), 0.0f);
    }
};
}  // namespace

// MOMX and MOMY share this one set of arrays, so they must not run on two threads at once.
static LineWork& Work()
{
    static LineWork* w = new LineWork();   // reused by every line, never freed
    return *w;
}

// Goes by H0, while the depths and CONTI go by MAP = 2; a cell marked in only one of the two grids
// is treated as excluded in only part of the step.
static bool Excluded(const SurgeState* s, int j, int i) { return s->H0(j, i) < -500.0f; }

void MOMX(SurgeState* s, int J, int IS, int IE)
{
    const SurgeSettings& c = s->set;
    const int NX = c.NX;
    LineWork& w = Work();
    w.zero();
    // Ends: radiation at the west and east edges, walls elsewhere.
    if (IS <= 3)
        s->MN(J, IS) = -Face_Radiation(s->H0(J, IS), s->ETAH(J, IS));
    else
        s->MN(J, IS) = 0.0f;
    if (IE == NX + 3)
        s->MN(J, IE) = Face_Radiation(s->H0(J, IE - 1), s->ETAH(J, IE - 1));
    else {
        s->MN(J, IE) = 0.0f;
        // The old flux is cleared as well because row J + 1, solved next, reads it as its
        // neighbour; row J - 1 has already used the earlier value. The order of the rows therefore
        // affects the result.
        s->M(J, IE) = 0.0f;
    }
    // Holds when face 3 is the only wet face of its run (IS = 3, IE = 4): nothing lies between the
    // ends, and the radiation value just set at face 3 is put back to zero.
    if (IS >= IE - 1) {
        s->MN(J, IE - 1) = 0.0f;
        return;
    }
    // Excluded neighbours take the level of the line.
    for (int I = IS + 1; I <= IE - 1; ++I) {
        // The copies go into ETAH while the coefficients below read ETA, so they do not alter this
        // row's solve. They last where CONTI skips the cell, and reach ETA with the step's next
        // copy.
        if (Excluded(s, J - 1, I))
            s->ETAH(J - 1, I) = s->ETAH(J, I);
        if (Excluded(s, J + 1, I))
            s->ETAH(J + 1, I) = s->ETAH(J, I);
    }
    for (int I = IS; I <= IE - 2; ++I) {
        if (Excluded(s, J - 1, I))
            s->ETAH(J - 1, I) = s->ETAH(J, I);
        if (Excluded(s, J + 1, I))
            s->ETAH(J + 1, I) = s->ETAH(J + 1, I + 1);
    }
    FaceConst k;
    k.ramp = s->RAMP;
    k.dt = c.DT;
    k.dAlong = c.DX;
    k.dCross = c.DY;
    k.u0 = 0.5f * c.DT / c.DX;
    const int nf = IE - IS - 1;
    for (int q = 0; q < nf; ++q) {
        int I = IS + 1 + q;
        k.spg = s->SPG(J, I);
        k.k = Face_Max(0.001f, s->FRCM(J, I));
        k.h = s->AH(J, I) * c.DT / (c.DX * c.DX);
        float Mo = s->M(J, I);
        // The N faces of the two cells that meet at face I, passed as a plain sum and not a mean.
        float F = s->N(J, I - 1) + s->N(J + 1, I - 1) + s->N(J, I) + s->N(J + 1, I);
        Face_Coef(k, Mo, s->M(J - 1, I), s->M(J + 1, I), F, s->N(J, I), s->DMF(J, I), s->TX(J, I),
                  s->PX(J, I), s->ETA(J, I), s->ETA(J, I - 1), &w.a[q], &w.b[q], &w.c[q], &w.d[q]);
    }
    Thomas(nf, w.a.data(), w.b.data(), w.c.data(), w.d.data(), s->MN(J, IS), s->MN(J, IE), w.P.data(),
           w.Q.data(), w.x.data());
    for (int q = 0; q < nf; ++q)
        s->MN(J, IS + 1 + q) = w.x[q];
}

// Follows MOMX with the axes exchanged, except that the north edge has no radiation and the level
// copies take a single pass from JS to JE - 1. Clearing N at a dry end is seen by column I + 1, so
// columns must be solved in rising order.
void MOMY(SurgeState* s, int I, int JS, int JE)
{
    const SurgeSettings& c = s->set;
    const int NY = c.NY;
    LineWork& w = Work();
    w.zero();
    // North end: a wall (JS = 3 keeps the zero NN holds there).
    if (JS > 3)
        s->NN(JS, I) = 0.0f;
    if (JE == NY + 3)
        s->NN(JE, I) = Face_Radiation(s->H0(JE - 1, I), s->ETAH(JE - 1, I));
    else {
        s->NN(JE, I) = 0.0f;
        s->N(JE, I) = 0.0f;
    }
    if (JS >= JE - 1) {
        s->NN(JE - 1, I) = 0.0f;
        return;
    }
    for (int J = JS; J <= JE - 1; ++J) {
        if (Excluded(s, J, I - 1))
            s->ETAH(J, I - 1) = s->ETAH(J, I);
        if (Excluded(s, J, I + 1))
            s->ETAH(J, I + 1) = s->ETAH(J, I);
    }
    FaceConst k;
    k.ramp = s->RAMP;
    k.dt = c.DT;
    k.dAlong = c.DY;
    k.dCross = c.DX;
    k.u0 = 0.5f * c.DT / c.DY;
    const int nf = JE - JS - 1;
    for (int q = 0; q < nf; ++q) {
        int J = JS + 1 + q;
        k.spg = s->SPG(J, I);
        k.k = Face_Max(0.001f, s->FRCN(J, I));
        k.h = s->AH(J, I) * c.DT / (c.DY * c.DY);
        float No = s->N(J, I);
        float F = s->M(J - 1, I) + s->M(J, I) + s->M(J - 1, I + 1) + s->M(J, I + 1);
        Face_Coef(k, No, s->N(J, I - 1), s->N(J, I + 1), F, s->M(J, I), s->DNA(J, I), s->TY(J, I),
                  s->PY(J, I), s->ETA(J, I), s->ETA(J - 1, I), &w.a[q], &w.b[q], &w.c[q], &w.d[q]);
    }
    Thomas(nf, w.a.data(), w.b.data(), w.c.data(), w.d.data(), s->NN(JS, I), s->NN(JE, I), w.P.data(),
           w.Q.data(), w.x.data());
    for (int q = 0; q < nf; ++q)
        s->NN(JS + 1 + q, I) = w.x[q];
}

void CONTI(SurgeState* s)
{
    const SurgeSettings& c = s->set;
    const int NY = c.NY, NX = c.NX;
    const float hdt = 0.5f * c.DT;
    for (int I = 3; I <= NX + 2; ++I)
        for (int J = 3; J <= NY + 2; ++J) {
            // Leaves in ETAH the level that MOMX or MOMY may have copied into this cell.
            if (s->MAP(J, I) == 2)
                continue;
            float div = (s->M(J, I + 1) - s->M(J, I)) / c.DX + (s->N(J + 1, I) - s->N(J, I)) / c.DY;
            // Starts from ETA, not from ETAH, and never leaves the level under the ground. With DT
            // = 2, DX = 100, M rising from 1 to 3 across the cell and equal N, div is 0.02 and the
            // level falls by 0.02.
            s->ETAH(J, I) = Face_Max(s->ETA(J, I) - hdt * div, s->Z0(J, I));
        }
    for (int I = 3; I <= NX + 2; ++I) {
        s->ETAH(2, I) = s->ETAH(3, I);
        s->ETAH(NY + 3, I) = s->ETAH(NY + 2, I);
    }
    for (int J = 2; J <= NY + 3; ++J) {
        s->ETAH(J, 2) = s->ETAH(J, 3);
        s->ETAH(J, NX + 3) = s->ETAH(J, NX + 2);
    }
}

void FRCINI(SurgeState* s)
{
    std::fill(s->FRC.v.begin(), s->FRC.v.end(), 0.01f);
    // Each face takes the mean of its two cells.
    const int NY = s->set.NY, NX = s->set.NX;
    for (int I = 1; I <= NX + 4; ++I)
        for (int J = 1; J <= NY + 4; ++J) {
            int im = I > 1 ? I - 1 : I, jm = J > 1 ? J - 1 : J;
            s->FRCM(J, I) = 0.5f * (s->FRC(J, im) + s->FRC(J, I));
            s->FRCN(J, I) = 0.5f * (s->FRC(jm, I) + s->FRC(J, I));
        }
}

// Zeroes a grid over the used extent (NY+4 x NX+4).
static void ZeroUsed(FGrid* g, int NY, int NX)
{
    for (int I = 1; I <= NX + 4; ++I) {
        float* d = g->data() + SG(1, I);
        for (int j = 0; j < NY + 4; ++j)
            d[j] = 0.0f;
    }
}

static void CopyUsed(FGrid* dst, const FGrid* src, int NY, int NX)
{
    for (int I = 1; I <= NX + 4; ++I) {
        float* d = dst->data() + SG(1, I);
        const float* q = src->data() + SG(1, I);
        for (int j = 0; j < NY + 4; ++j)
            d[j] = q[j];
    }
}

void Solver_StepLiteral(SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    TOTDEP_J(s);
    // Of the two tables rebuilt here only segJ is read before the next SEGSET.
    SEGSET(s);
    for (int I = 3; I <= NX + 2; ++I)
        for (int k = 0; k < s->segJ.NSEG[I]; ++k)
            MOMY(s, I, s->segJ.start(I, k), s->segJ.end(I, k));
    // The whole extent is copied, so a face outside every segment takes the zero NN holds and a
    // face that has dried loses its old flux. CONTI needs the new N in place.
    CopyUsed(&s->N, &s->NN, NY, NX);
    CONTI(s);
    CopyUsed(&s->ETA, &s->ETAH, NY, NX);
    // Restores the zeros that the next step's copy, and the north wall in MOMY, rely on.
    ZeroUsed(&s->NN, NY, NX);

    // Depths are taken afresh because the column half step has moved the levels; MOMX then works
    // with the new N.
    TOTDEP_I(s);
    SEGSET(s);
    for (int J = 3; J <= NY + 2; ++J)
        for (int k = 0; k < s->segI.NSEG[J]; ++k)
            MOMX(s, J, s->segI.start(J, k), s->segI.end(J, k));
    CopyUsed(&s->M, &s->MN, NY, NX);
    CONTI(s);
    CopyUsed(&s->ETA, &s->ETAH, NY, NX);
    ZeroUsed(&s->MN, NY, NX);
}
