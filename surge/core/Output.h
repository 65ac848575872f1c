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
// Whole files are written under a temporary name and renamed over the old
// file only when complete, so a failed write never leaves half a file in
// place of a good one. Lines end with LF. Every function returns false with
// *err filled (SURGE_ERR_WRITE naming the file) when a file cannot be
// written.
#pragma once

#include <cstdio>
#include <string>

#include "core/Model.h"
#include "core/Status.h"

// Monitor cell of e_mon.out, whatever the grid size.
constexpr int SURGE_MON_J = 15;
constexpr int SURGE_MON_I = 99;

// Folder of the snapshots, relative to the run folder.
extern const char* const SURGE_SNAP_DIR;

// Snapshot file name for counter n: "output/e001.dat" .. "output/e999.dat";
// from 1000 on the number does not fit and the name holds "***".
std::string Out_SnapshotName(int n);

// Text of the files, for tests and the writers below.
std::string Out_MonitorRecord(const SurgeState* s);
std::string Out_SnapshotText(const SurgeState* s);       // uses ES, WI, WJ
std::string Out_TempText(const SurgeState* s, char which);   // 'E', 'P' or 'Q'
std::string Out_ExtremeText(const SurgeState* s, bool max);

// Writes text as the file dir/name (name as given in messages).
bool Out_WriteFile(const std::string& dir, const std::string& name, const std::string& text, SurgeError* err);

// The files, in the run folder dir ("" = working directory).
bool Out_WriteSnapshot(const SurgeState* s, const std::string& dir, const std::string& name, SurgeError* err);
bool Out_WriteTemps(const SurgeState* s, const std::string& dir, SurgeError* err);
bool Out_WriteExtremes(const SurgeState* s, const std::string& dir, SurgeError* err);
