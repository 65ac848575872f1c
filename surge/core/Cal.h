// Cal: CAL, the time loop of surge -- initial state, step count from the
// track, forcing ramp, the two half steps of every step, running extremes and
// the result files -- and SURGE, the main program's order of phases.
#pragma once

#include <cstdio>
#include <string>

#include "core/Model.h"
#include "core/Status.h"
#include "core/Sweep.h"

// NT = trunc((NTRK - 1) TRK0 / DT 60) + 1 in single precision, evaluated in
// that order (saturating).
int CAL_StepCount(const SurgeSettings& c);

// TMIN of step nstep: (nstep - 1) DT / 60 minutes.
float CAL_Time(int nstep, float dt);

// RAMP at tmin: 0.5 (1 - cos(pi tmin / 10)) up to 10 minutes, then 1.
float CAL_Ramp(float tmin);

// Initial state: ETA = ETAH = max(0, Z0) over the whole used grid, fluxes,
// forcing and extremes 0, AH = 0.01, FRCINI, NT from the track, counters 0.
void CAL_Init(SurgeState* s);

// Steps 1-11 of step s->NSTEP (time, ramp, forcing every 10 steps with its
// console line, both half steps). plan null: the line-by-line solver.
void CAL_Advance(SurgeState* s, SweepPlan* plan, std::FILE* con);

// The level of a snapshot into ES: -999 where the water is at most HMIN deep
// or MAP = 2, 999 within one cell diagonal of the typhoon centre, else ETAH.
void CAL_SnapshotLevels(SurgeState* s);

// EMAX = ETAH where higher and above the bed; EMIN = min(EMIN, ETAH).
void CAL_Extremes(SurgeState* s);

// The whole loop with its files in folder dir ("" = working directory).
// Stops before writing anything when snapshots are due and dir/output is
// not a folder. Returns false with *err filled when a file cannot be written.
bool CAL(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err);

// The main program: HMIN, the four readers, sponge, CAL, with the phase
// lines on con. Returns false with *err filled when a phase fails; nothing
// is written to dir before every input was read and checked.
bool SURGE(const std::string& dir, std::FILE* con, SurgeError* err);
