// Output: the result files of a run, written with fixed-field formats.
//
//   e_mon.out        TMIN (F8.1), ETAH(15, 99) + TIDE (E15.5), one record per call
//   output/eNNN.dat  snapshot: per interior cell (I west to east, J south to
//                    north) x, y, level, wind east, wind north, five E12.3
//   tempE.dat        ETAH per interior row, F9.3 each
//   tempP.dat        N per interior row, E11.3 each
//   tempQ.dat        M per interior row, E11.3 each
//   etamax.out       EMAX + TIDE per interior row, E12.3 each
//   etamin.out       EMIN + TIDE, the same
//
// Each file is formatted in parts that the threads of the pool share out
// (null: one part), each part whole lines, then written part after part in
// large writes: the bytes do not depend on the number of parts. Files go
// through RunFiles (temporary names put in place at the end of the run; with
// a writer, written while the steps go on). Lines end with LF. Every
// writer returns false with *err filled (SURGE_ERR_WRITE naming the file)
// when a file cannot be written.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/Model.h"
#include "core/RunFile.h"
#include "core/Status.h"

struct SurgePool;

// Monitor cell of e_mon.out, whatever the grid size.
constexpr int SURGE_MON_J = 15;
constexpr int SURGE_MON_I = 99;

// Folder of the snapshots, relative to the run folder.
extern const char* const SURGE_SNAP_DIR;

// Snapshots a run can name: e001 .. e999.
constexpr int SURGE_MAXSNAP = 999;

// Snapshot file name for counter n: "output/e001.dat" .. "output/e999.dat";
// from 1000 on the number does not fit and the name holds "***".
std::string Out_SnapshotName(int n);

// Text of the files, for tests and the writers below.
std::string Out_MonitorRecord(const SurgeState* s);
std::string Out_SnapshotText(const SurgeState* s, SurgePool* pool = nullptr);       // uses ES, WI, WJ
std::string Out_TempText(const SurgeState* s, char which, SurgePool* pool = nullptr);   // 'E', 'P' or 'Q'
std::string Out_ExtremeText(const SurgeState* s, bool max, SurgePool* pool = nullptr);

// The files of the run r.
bool Out_WriteSnapshot(const SurgeState* s, RunFiles* r, const std::string& name, SurgePool* pool,
                       SurgeError* err);
bool Out_WriteTemps(const SurgeState* s, RunFiles* r, SurgePool* pool, SurgeError* err);
// The three dumps of the levels E and the fluxes P (N) and Q (M), grids
// laid out as the state's (the sizes are s's).
bool Out_WriteTempGrids(const SurgeState* s, const FGrid& E, const FGrid& P, const FGrid& Q, RunFiles* r,
                        SurgePool* pool, SurgeError* err);
bool Out_WriteExtremes(const SurgeState* s, RunFiles* r, SurgePool* pool, SurgeError* err);
