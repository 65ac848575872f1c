#include "core/Forcing.h"

#include <cmath>

#include "core/Convert.h"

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

float TYWIND_Drag(float w)
{
    return (w <= 8.0f) ? 0.0011f * (1.29f - 0.024f * w) : 0.0011f * (0.581f + 0.063f * w);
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

void TYWIND(SurgeState* s, float t)
{
    const SurgeSettings& c = s->set;
    const int NY = c.NY, NX = c.NX;
    TyphoonPoint p = TYWIND_Centre(s, t);
    float diag = std::sqrt(c.DX * c.DX + c.DY * c.DY);
    float* PA = s->PA.data();
    float* WI = s->WI.data();
    float* WJ = s->WJ.data();
    float* WS = s->WS.data();
    float* TX = s->TX.data();
    float* TY = s->TY.data();
    for (int I = 1; I <= NX + 4; ++I) {
        float x = (float)(I - 3) * c.DX - p.XC;
        for (int J = 1; J <= NY + 4; ++J) {
            float y = (float)(J - 3) * c.DY - p.YC;
            std::size_t o = SG(J, I);
            TYWIND_Cell(p, x, y, diag, &PA[o], &WI[o], &WJ[o], &WS[o], &TX[o], &TY[o]);
        }
    }
    // Face gradients in Pa/m.
    float* PX = s->PX.data();
    float* PY = s->PY.data();
    for (int I = 2; I <= NX + 4; ++I)
        for (int J = 2; J <= NY + 4; ++J) {
            std::size_t o = SG(J, I);
            PX[o] = (PA[o] - PA[SG(J, I - 1)]) * 100.0f / c.DX;
            PY[o] = (PA[o] - PA[SG(J - 1, I)]) * 100.0f / c.DY;
        }
}
