// Face: the momentum equation of one flux face, shared by the literal line
// solves (Solver) and the fused sweeps (Sweep) so both evaluate the very same
// single-precision expressions in the same order.
//
// Along a row (flux M on I-faces), with Mo the face's flux, Mup/Mdn the fluxes
// of the same face column one row north/south, F four times the cross flux,
// Ncr the cross flux at the face itself, D the face depth, tx/px the stress
// and pressure gradient, eHi/eLo the levels of the cells east/west of the face:
//   R = RAMP (tx/1030 - D px/1030) - 0.5 SPG Mo
//       - (F+|F|)/8 (Mo-Mup)/DY/D - (F-|F|)/8 (Mdn-Mo)/DY/D
//       - K Mo sqrt(Mo^2+Ncr^2)/D
//   a = -(Mo+|Mo|) u - h,  b = 1 + 0.5 SPG + 2|Mo| u + 2h,  c = (Mo-|Mo|) u - h
//   d = DT (9.8 D (eHi-eLo)/DX - R) - Mo,  u = 0.5 DT/DX/D,  h = AH DT/DX^2
// for a*MN(I-1) + b*MN(I) + c*MN(I+1) + d = 0: implicit first-order upwind
// advection on the previous flux, implicit viscosity, explicit surface slope.
// The column form exchanges the roles of DX and DY (the caller passes dAlong
// for the pressure and viscosity terms and dCross for the cross advection).
#pragma once

#include <cmath>

struct FaceConst {
    float ramp;     // forcing ramp factor
    float dt;       // DT
    float dAlong;   // spacing along the line (DX for rows, DY for columns)
    float dCross;   // spacing across the line (DY for rows, DX for columns)
    float spg;      // sponge coefficient of the face
    float k;        // friction factor max(0.001, FRC of the face)
    float h;        // AH DT / dAlong^2
    float u0;       // 0.5 DT / dAlong (u = u0 / D)
};

inline float Face_Abs(float x) { return std::fabs(x); }

// max and min as the formula text writes them: max(a, b) keeps a unless b is
// greater, min(a, b) keeps a unless b is smaller.
inline float Face_Max(float a, float b) { return b > a ? b : a; }
inline float Face_Min(float a, float b) { return b < a ? b : a; }

// The four coefficients of one face.
inline void Face_Coef(const FaceConst& k, float Mo, float Mup, float Mdn, float F, float Ncr, float D,
                      float tx, float px, float eHi, float eLo, float* a, float* b, float* c, float* d)
{
    float aF = Face_Abs(F);
    float R = k.ramp * (tx / 1030.0f - D * px / 1030.0f) - 0.5f * k.spg * Mo
              - (F + aF) / 8.0f * (Mo - Mup) / k.dCross / D
              - (F - aF) / 8.0f * (Mdn - Mo) / k.dCross / D
              - k.k * Mo * std::sqrt(Mo * Mo + Ncr * Ncr) / D;
    float u = k.u0 / D;
    float aM = Face_Abs(Mo);
    *a = -(Mo + aM) * u - k.h;
    *b = 1.0f + 0.5f * k.spg + 2.0f * aM * u + 2.0f * k.h;
    *c = (Mo - aM) * u - k.h;
    *d = k.dt * (9.8f * D * (eHi - eLo) / k.dAlong - R) - Mo;
}

// Outgoing radiation flux c*eta with c = sqrt(9.8 H0); a land cell above the
// datum (H0 < 0) radiates nothing rather than a NaN.
inline float Face_Radiation(float h0, float eta)
{
    float h = h0 > 0.0f ? h0 : 0.0f;
    return std::sqrt(9.8f * h) * eta;
}
