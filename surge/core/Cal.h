// Cal: CAL, the time loop of surge -- initial state, step count from the
// track, forcing ramp, the two half steps of every step, running extremes and
// the result files -- and SURGE, the main program's order of phases.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/Forcing.h"
#include "core/Model.h"
#include "core/RunFile.h"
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

struct SurgePool;

// Steps 1-11 of step s->NSTEP (time, ramp, forcing every 10 steps with its
// console line, both half steps). plan null: the line-by-line solver on the
// calling thread; else the fused sweeps and the forcing on the plan's
// threads.
void CAL_Advance(SurgeState* s, SweepPlan* plan, std::FILE* con);

// The level of a snapshot into ES: -999 where the water is at most HMIN deep
// or MAP = 2, 999 within one cell diagonal of the typhoon centre, else ETAH.
void CAL_SnapshotLevels(SurgeState* s, SurgePool* pool = nullptr);

// EMAX = ETAH where higher and above the bed; EMIN = min(EMIN, ETAH).
void CAL_Extremes(SurgeState* s, SurgePool* pool = nullptr);

// Largest level the model takes, in metres from the still-water level.
constexpr float SURGE_MAXLEVEL = SWEEP_MAXLEVEL;

// The first interior cell (columns west to east, each north to south; cells
// with MAP = 2 aside) whose ETAH is NaN or beyond +-SURGE_MAXLEVEL: true
// with its J and I, false when every level is in range. The same cell
// whatever the pool, and the one Sweep_BadLevel names after a fused step.
bool CAL_FindBadLevel(const SurgeState* s, SurgePool* pool, int* J, int* I);

// The levels and fluxes of a dump (tempE, tempP, tempQ) kept for the end.
struct CalDump {
    FGrid E, P, Q;
};

// The forcing of a later forcing step, computed in parts by the threads of
// the solves of the steps before it, when they would otherwise wait for
// the last chunk of a solve; at its step it takes the place of the state's
// forcing grids (which then hold the parts of the one after).
struct CalAhead {
    FGrid PA, WI, WJ, WS, TX, TY, PX, PY;
    ForcingJob job;
    int step = 0;     // the step it is for; 0: none under way
    int from = 0;     // the step whose solves take its first parts
    int handed = 0;   // parts handed to solves so far (done once their step has run)
};

// A run in progress: its threads, the fused sweeps, the files it has
// written (under temporary names), the open monitor file, the dump kept
// and, with threads, the forcing computed ahead.
// Of the dumps every 50 steps only the last reaches the files: the first is
// written at once (a name that cannot be written stops the run there), each
// later one is kept and the last kept is written when the run ends, but
// the last of a run (fewer than 50 steps before NT) is written at once.
struct CalRun {
    SurgePool* pool = nullptr;   // not owned; null: the calling thread
    SweepPlan plan;
    RunFiles files;
    std::FILE* mon = nullptr;    // e_mon.out (temporary name)
    bool dumped = false;         // the first dump has been written
    std::unique_ptr<CalDump> held;   // the last dump since, if any
    std::unique_ptr<CalAhead> ahead;   // null: each forcing at its step
};

// Starts a run in folder dir ("" = working directory): CAL_Init, then
// refuses a run whose snapshots have no folder dir/output or would need
// more than 999 names, and opens e_mon.out. Returns false with *err filled
// (nothing is then left written).
bool CAL_Begin(SurgeState* s, const std::string& dir, SurgePool* pool, CalRun* run, SurgeError* err);

// Step s->NSTEP + 1 with its output: advance, the level check, snapshot,
// monitor record, extremes, dumps (the first and the run's last written,
// those between kept for CAL_Finish). Returns false with *err filled when a
// level leaves the model's range (naming the step, the cell and the likely
// cause) or a file cannot be written; the run must then be abandoned.
bool CAL_Step(SurgeState* s, CalRun* run, std::FILE* con, SurgeError* err);

// Ends a run after its last step: the last dump kept, etamax and etamin,
// then every file of the
// run put in place. On failure *err is filled and nothing of the run stays.
bool CAL_Finish(SurgeState* s, CalRun* run, SurgeError* err);

// Stops a run: removes every file it wrote; what stood at the names stays.
void CAL_Abandon(CalRun* run);

// The whole loop with its files in folder dir ("" = working directory), on
// the number of threads SURGE_THREADS asks for, else on the processors the
// process may run on, at most one thread for every 16 columns and for every
// 16 rows of the grid.
// Stops before writing anything when the thread count is unusable, or when
// snapshots are due and dir/output is not a folder or more than 999 would
// be written. Returns false with *err filled when the run fails; a failed
// run leaves no file of its own and every earlier file as it was.
bool CAL(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err);

// The main program: HMIN, the four readers, sponge, CAL, with the phase
// lines on con and warnings on warn. Returns false with *err filled when a
// phase fails; nothing is written to dir before every input was read and
// checked.
bool SURGE(const std::string& dir, std::FILE* con, SurgeError* err, std::FILE* warn = nullptr);
