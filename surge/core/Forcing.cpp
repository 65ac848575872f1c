#include "core/Forcing.h"

#include <algorithm>
#include <cmath>

#include "core/Convert.h"
#include "core/Pool.h"

TyphoonPoint TYWIND_Centre(const SurgeState* s, float t)
{
    const SurgeSettings& c = s->set;
    const SurgeTrack& k = s->trk;
    TyphoonPoint p;
    float q = t / c.TRK0;
    int kk = Convert_TruncToInt(q);
    p.f = q - (float)kk;
    int a = kk + 1 > 1 ? kk + 1 : 1;
    int b = kk + 2 < c.NTRK ? kk + 2 : c.NTRK;
    // Past the last point both ends are the last point (keeps the index in
    // the table whatever the time).
    if (a > c.NTRK)
        a = c.NTRK;
    if (b < 1)
        b = 1;
    p.a = a;
    p.b = b;
    float f = p.f, g = 1.0f - f;
    p.XC = k.TRX[a] * g + k.TRX[b] * f;
    p.YC = k.TRY[a] * g + k.TRY[b] * f;
    p.PC = k.TRPC[a] * g + k.TRPC[b] * f;
    p.R = k.R0[a] * g + k.R0[b] * f;
    p.DP = SURGE_PAMB - p.PC;
    p.VX = (k.TRX[b] - k.TRX[a]) / (60.0f * c.TRK0);
    p.VY = (k.TRY[b] - k.TRY[a]) / (60.0f * c.TRK0);
    float gp = (1.0f + std::pow(10.0f, 0.0231f * p.DP - 1.96f)) * SURGE_TWOTHIRDS;
    p.GP = 1.2f < gp ? 1.2f : gp;   // min(1.2, ...)
    return p;
}

static inline float Drag(float w)
{
    return (w <= 8.0f) ? 0.0011f * (1.29f - 0.024f * w) : 0.0011f * (0.581f + 0.063f * w);
}

float TYWIND_Drag(float w)
{
    return Drag(w);
}

void TYWIND_Cell(const TyphoonPoint& c, float x, float y, float diag, float* pa, float* wi,
                 float* wj, float* ws, float* tx, float* ty)
{
    float r = std::sqrt(x * x + y * y);
    r = 1.0f > r ? 1.0f : r;   // max(1.0, r)
    float e = std::exp(-c.R / r);
    *pa = c.PC + c.DP * e;
    // Gradient wind of the profile: (1/(rho r)) dp/dr with dp in pascal.
    float vg = r * (std::sqrt(SURGE_F2SQ + 100.0f * c.DP / SURGE_RHOA * c.R * e / (r * r * r)) - SURGE_F2);
    float th;
    if (std::fabs(x) <= 1e-10f && std::fabs(y) <= 1e-10f)
        th = SURGE_PI / 2.0f;
    else
        th = std::atan2(x, y);   // from the southward J-axis toward east
    float sr = 2.0f * r / c.R;
    float g = SURGE_TWOTHIRDS
              + (c.GP - SURGE_TWOTHIRDS) * std::pow(sr, 1.5f) * std::exp(0.6f * (1.0f - std::pow(sr, 2.5f)));
    float m = 0.7f * std::exp(-SURGE_PI * r / 500000.0f);
    float u = m * c.VX + g * vg * std::cos(th - SURGE_CROSS);
    float v = m * c.VY - g * vg * std::sin(th - SURGE_CROSS);
    float w = std::sqrt(u * u + v * v);
    *wi = u;
    *wj = v;
    *ws = diag < r ? w : 999.0f;
    float cd = TYWIND_Drag(w);
    *tx = SURGE_RHOA * u * w * cd;
    *ty = SURGE_RHOA * v * w * cd;
}

// TYWIND evaluates the formulas of TYWIND_Cell one column at a time in
// stages, each stage a loop over the column: the calls of one mathematical
// function for successive cells are independent and overlap, where one cell
// after the other would wait for each result in turn. Every cell gets the
// same operations on the same values, so the same bits as TYWIND_Cell.
namespace {
struct ColumnWork {
    float y[SURGE_LJ + 1], r[SURGE_LJ + 1], e[SURGE_LJ + 1], th[SURGE_LJ + 1], cs[SURGE_LJ + 1],
        sn[SURGE_LJ + 1], p15[SURGE_LJ + 1], p25[SURGE_LJ + 1], ex[SURGE_LJ + 1], mv[SURGE_LJ + 1],
        pw[SURGE_LJ + 1];
};
}  // namespace

// sin and cos of one angle. The GNU C library's sincosf is the same
// computation as its sinf and cosf (the same reduction and polynomials; every
// float of the angles used here, -3.7..2.7, gives the same bits) in one call.
static inline void SinCos(float a, float* s, float* c)
{
#if defined(__GLIBC__)
    sincosf(a, s, c);
#else
    *s = std::sin(a);
    *c = std::cos(a);
#endif
}

// The loops of plain arithmetic stay out of line, each built also for AVX2
// and AVX-512 (the widest the processor has is chosen when the program
// starts). Division and square root are exactly rounded at every vector
// width and nothing is contracted into fused multiply-adds, so every variant
// gives the same bits; the calls of the C library stay in the scalar loops.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(SURGE_NO_CLONES)
#define FC_KERNEL static __attribute__((noinline, target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define FC_KERNEL static __attribute__((noinline))
#endif

// Distances r of nj cells of a column at x from the centre (yj the offsets
// along the column), with the arguments of the two exponentials of r and the
// ratio sr of the powers.
FC_KERNEL void ColumnArgs(int nj, float x, float R, const float* __restrict y, float* __restrict r,
                          float* __restrict ea, float* __restrict ma, float* __restrict sr)
{
    for (int j = 0; j < nj; ++j) {
        float rr = std::sqrt(x * x + y[j] * y[j]);
        float rj = 1.0f > rr ? 1.0f : rr;
        r[j] = rj;
        ea[j] = -R / rj;
        ma[j] = -SURGE_PI * rj / 500000.0f;
        sr[j] = 2.0f * rj / R;
    }
}

// The fields of nj cells of a column from the staged values (see
// TYWIND_Cell for the formulas); plain arithmetic only, so it vectorises.
// mv holds exp(-pi r / 500000), not yet scaled by 0.7.
FC_KERNEL void CellFields(int nj, const TyphoonPoint& p, float diag, const float* __restrict r,
                       const float* __restrict e, const float* __restrict cs, const float* __restrict sn,
                       const float* __restrict p15, const float* __restrict ex, const float* __restrict mv,
                       float* __restrict PA, float* __restrict WI, float* __restrict WJ, float* __restrict WS,
                       float* __restrict TX, float* __restrict TY)
{
    const float PC = p.PC, DP = p.DP, R = p.R, GP = p.GP, VX = p.VX, VY = p.VY;
    for (int j = 0; j < nj; ++j) {
        const float rj = r[j], ej = e[j];
        PA[j] = PC + DP * ej;
        float vg = rj * (std::sqrt(SURGE_F2SQ + 100.0f * DP / SURGE_RHOA * R * ej / (rj * rj * rj)) - SURGE_F2);
        float g = SURGE_TWOTHIRDS + (GP - SURGE_TWOTHIRDS) * p15[j] * ex[j];
        float m = 0.7f * mv[j];
        float u = m * VX + g * vg * cs[j];
        float v = m * VY - g * vg * sn[j];
        float wv = std::sqrt(u * u + v * v);
        WI[j] = u;
        WJ[j] = v;
        WS[j] = diag < rj ? wv : 999.0f;
        float cd = Drag(wv);
        TX[j] = SURGE_RHOA * u * wv * cd;
        TY[j] = SURGE_RHOA * v * wv * cd;
    }
}

// Face gradients in Pa/m of one column, cells J = 2..nj: PA the column's
// pressure from J = 1, PW the column's to the west.
FC_KERNEL void GradientColumn(int nj, float DX, float DY, const float* __restrict PA, const float* __restrict PW,
                              float* __restrict PX, float* __restrict PY)
{
    for (int j = 1; j < nj; ++j) {
        PX[j] = (PA[j] - PW[j]) * 100.0f / DX;
        PY[j] = (PA[j] - PA[j - 1]) * 100.0f / DY;
    }
}

// The pressure of column I alone into pa, the same operations on the same
// values as ForceColumns (so the same bits), for the gradients of the
// column east of it; y: the offsets along the column; r, e, mv and p15 of
// w serve as scratch.
static void PressureColumn(const SurgeState* s, const TyphoonPoint& p, int I, const float* y, ColumnWork* w,
                           float* pa)
{
    const SurgeSettings& c = s->set;
    const int nj = c.NY + 4;
    const float x = (float)(I - 3) * c.DX - p.XC;
    ColumnArgs(nj, x, p.R, y, w->r, w->e, w->mv, w->p15);
    for (int j = 0; j < nj; ++j)
        w->e[j] = std::exp(w->e[j]);
    const float PC = p.PC, DP = p.DP;
    for (int j = 0; j < nj; ++j)
        pa[j] = PC + DP * w->e[j];
}

// Columns a..b of the pressure, wind and stress grids and the face
// gradients of the pressure (from column 2 on; column a's west neighbour
// is computed here again when it belongs to another chunk, so the chunks
// need not wait for each other). The arithmetic between the calls (the
// divisions above all) goes in loops of its own, which vectorise; the loops
// of calls hold nothing else.
static void ForceColumns(const SurgeState* s, const TyphoonPoint& p, float diag, int a, int b,
                         const ForcingOut& out, bool gradients)
{
    const SurgeSettings& c = s->set;
    const int nj = c.NY + 4;
    ColumnWork work;
    ColumnWork* w = &work;
    float *__restrict y = w->y, *__restrict r = w->r, *__restrict e = w->e, *__restrict th = w->th,
          *__restrict cs = w->cs, *__restrict sn = w->sn, *__restrict p15 = w->p15, *__restrict p25 = w->p25,
          *__restrict ex = w->ex, *__restrict mv = w->mv;
    const float R = p.R;
    for (int j = 0; j < nj; ++j)
        y[j] = (float)(j + 1 - 3) * c.DY - p.YC;
    const float* west = nullptr;   // the pressure of column I-1
    for (int I = a; I <= b; ++I) {
        if (gradients && !west && I >= 2) {
            PressureColumn(s, p, I - 1, y, w, w->pw);
            west = w->pw;
        }
        const float x = (float)(I - 3) * c.DX - p.XC;
        const std::size_t o = SG(1, I);
        float* PA = out.PA + o;
        float* WI = out.WI + o;
        float* WJ = out.WJ + o;
        float* WS = out.WS + o;
        float* TX = out.TX + o;
        float* TY = out.TY + o;
        const bool xzero = std::fabs(x) <= 1e-10f;
        ColumnArgs(nj, x, R, y, r, e, mv, p15);   // e, mv: arguments; p15: sr
        for (int j = 0; j < nj; ++j)
            e[j] = std::exp(e[j]);
        for (int j = 0; j < nj; ++j)
            mv[j] = std::exp(mv[j]);
        if (xzero) {
            for (int j = 0; j < nj; ++j)
                th[j] = (std::fabs(y[j]) <= 1e-10f ? SURGE_PI / 2.0f : std::atan2(x, y[j])) - SURGE_CROSS;
        } else {
            for (int j = 0; j < nj; ++j)
                th[j] = std::atan2(x, y[j]) - SURGE_CROSS;
        }
        for (int j = 0; j < nj; ++j)
            SinCos(th[j], &sn[j], &cs[j]);
        for (int j = 0; j < nj; ++j)
            p25[j] = 0.6f * (1.0f - std::pow(p15[j], 2.5f));   // the argument of ex's exp
        for (int j = 0; j < nj; ++j)
            p15[j] = std::pow(p15[j], 1.5f);
        for (int j = 0; j < nj; ++j)
            ex[j] = std::exp(p25[j]);
        CellFields(nj, p, diag, r, e, cs, sn, p15, ex, mv, PA, WI, WJ, WS, TX, TY);
        if (gradients && west)
            GradientColumn(nj, c.DX, c.DY, PA, west, out.PX + o, out.PY + o);
        west = PA;
    }
}

ForcingJob TYWIND_Job(const SurgeState* s, float t, int parts, const ForcingOut& out, bool gradients)
{
    const SurgeSettings& c = s->set;
    ForcingJob job;
    job.p = TYWIND_Centre(s, t);
    job.diag = std::sqrt(c.DX * c.DX + c.DY * c.DY);
    job.parts = std::max(1, std::min(parts, c.NX + 4));
    job.gradients = gradients;
    job.out = out;
    return job;
}

void TYWIND_Part(const SurgeState* s, const ForcingJob& job, int k)
{
    int a, b;
    Pool_Split(1, s->set.NX + 4, k, job.parts, &a, &b);
    if (a <= b)
        ForceColumns(s, job.p, job.diag, a, b, job.out, job.gradients);
}

void TYWIND_Gradients(const SurgeState* s, const ForcingOut& out, SurgePool* pool)
{
    const SurgeSettings& c = s->set;
    const int nj = c.NY + 4;
    const int chunks = Pool_Chunks(pool, c.NX + 3);
    auto task = [&](int k, int) {
        int a, b;
        Pool_Split(2, c.NX + 4, k, chunks, &a, &b);
        for (int I = a; I <= b; ++I) {
            const std::size_t o = SG(1, I);
            GradientColumn(nj, c.DX, c.DY, out.PA + o, out.PA + o - SURGE_LD, out.PX + o, out.PY + o);
        }
    };
    Pool_For(pool, chunks, task);
}

void TYWIND(SurgeState* s, float t, SurgePool* pool)
{
    // The columns are independent (the gradients' west neighbours are
    // computed again by the chunk that needs them), so one pass with no
    // wait inside. A call takes milliseconds: small chunks, several per
    // thread, so the threads end together even when the machine holds one
    // up for a while.
    const int threads = Pool_Threads(pool);
    const int chunks = threads == 1 ? 1 : FORCING_CHUNKS_PER_THREAD * threads;
    const ForcingJob job = TYWIND_Job(s, t, chunks, TYWIND_Out(s));
    auto part = [&](int k, int) { TYWIND_Part(s, job, k); };
    Pool_For(pool, job.parts, part);
}
