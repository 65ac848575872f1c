// Forcing: TYWIND, the air-pressure and wind field of the moving typhoon and
// the surface stress and pressure-gradient grids the solver reads.
//
// Pressure follows an exponential profile PA = PC + dP exp(-R/r); the wind is
// the gradient wind of that profile, turned by a fixed crossing angle of 30
// degrees, scaled by a wind factor that depends on r relative to the radius
// of maximum wind, plus a moving field from the typhoon's forward speed that
// decays with distance. Stress uses a wind-speed dependent drag coefficient.
#pragma once

#include "core/Model.h"

struct SurgePool;

// Constants of the wind model (single precision).
constexpr float SURGE_PAMB = 1013.0f;          // ambient pressure (hPa)
constexpr float SURGE_RHOA = 1.21f;            // air density (kg/m^3)
constexpr float SURGE_F2 = 4.169901e-05f;      // half Coriolis parameter (1/s)
constexpr float SURGE_F2SQ = 1.7388075e-09f;   // its square
constexpr float SURGE_PI = 3.14159265f;
constexpr float SURGE_CROSS = 0.5235988f;      // crossing angle pi/6
constexpr float SURGE_TWOTHIRDS = 0.6666667f;  // far value of the wind factor

// Centre and intensity of the typhoon at t minutes.
struct TyphoonPoint {
    int a = 1, b = 1;      // track points interpolated between
    float f = 0;           // weight of point b
    float XC = 0, YC = 0;  // centre (m east, m south of the interior's corner)
    float PC = 0;          // central pressure (hPa)
    float R = 0;           // radius of maximum wind (m)
    float DP = 0;          // pressure depth 1013 - PC (hPa)
    float VX = 0, VY = 0;  // forward velocity along I and J (m/s)
    float GP = 0;          // peak wind factor
};

// Centre, intensity and motion at t minutes: points are TRK0 minutes apart,
// point 1 at t = 0; beyond the last point the centre stays on it. Needs
// NTRK >= 1 and TRK0 > 0 (TRREAD refuses anything else).
TyphoonPoint TYWIND_Centre(const SurgeState* s, float t);

// Column chunks of TYWIND per thread of a pool.
constexpr int FORCING_CHUNKS_PER_THREAD = 8;

// Where a forcing goes: the data() of grids laid out as the state's.
struct ForcingOut {
    float *PA = nullptr, *WI = nullptr, *WJ = nullptr, *WS = nullptr;
    float *TX = nullptr, *TY = nullptr, *PX = nullptr, *PY = nullptr;
};

// The forcing grids of g, a state or anything else with grids of those
// names laid out as the state's.
template <typename Grids>
ForcingOut TYWIND_Out(Grids* g)
{
    ForcingOut o;
    o.PA = g->PA.data();
    o.WI = g->WI.data();
    o.WJ = g->WJ.data();
    o.WS = g->WS.data();
    o.TX = g->TX.data();
    o.TY = g->TY.data();
    o.PX = g->PX.data();
    o.PY = g->PY.data();
    return o;
}

// The forcing at one time in parts: TYWIND_Part(s, job, k) for k = 0 ..
// parts-1, run at any time, in any order and on any threads, together
// write into job.out what TYWIND writes into the state (the same bits).
// A part reads only the settings and the track of s. Without gradients,
// the parts leave PX and PY alone; TYWIND_Gradients then makes them from
// the pressure once every part is done.
struct ForcingJob {
    TyphoonPoint p;
    float diag = 0;   // one cell diagonal
    int parts = 0;
    bool gradients = true;
    ForcingOut out;
};
ForcingJob TYWIND_Job(const SurgeState* s, float t, int parts, const ForcingOut& out, bool gradients = true);
void TYWIND_Part(const SurgeState* s, const ForcingJob& job, int k);
void TYWIND_Gradients(const SurgeState* s, const ForcingOut& out, SurgePool* pool);

// Overwrites PA, WI, WJ, WS, TX, TY over J = 1..NY+4, I = 1..NX+4 and PX, PY
// over J, I >= 2 for model time t (minutes), the columns split among the
// threads of pool (null: the calling thread); every cell gets the same bits
// whatever the split. Prints nothing.
void TYWIND(SurgeState* s, float t, SurgePool* pool = nullptr);

// Drag coefficient at wind speed w (m/s): 0.0011 (1.29 - 0.024 w) up to
// 8 m/s, 0.0011 (0.581 + 0.063 w) above.
float TYWIND_Drag(float w);

// The per-cell formulas for one cell at offset (x, y) metres from the centre
// (x east, y south). Outputs pressure, wind components, flagged speed and
// stress. Exposed for tests.
void TYWIND_Cell(const TyphoonPoint& c, float x, float y, float diag, float* pa, float* wi,
                 float* wj, float* ws, float* tx, float* ty);
