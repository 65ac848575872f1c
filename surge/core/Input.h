// Input: the four input files and the grids prepared from them before the
// first time step -- CREAD (card.dat), MPREAD (map.dat), DPREAD (dep.dat),
// TRREAD (TyphoonTrack.dat) and SPNG (sponge layer).
//
// Each routine reads its file from the folder `dir` ("" is the working
// directory). The *_Text forms take the file's text instead, for tests and
// fuzzing. Console lines go to `con` (null: none). On failure a routine fills
// *err, naming the file and the line or value, and returns false; the grids
// may then be partly filled and the run must stop.
#pragma once

#include <cstdio>
#include <string>

#include "core/Model.h"
#include "core/Rec.h"
#include "core/Status.h"

// card.dat: sixteen lines, odd lines skipped whole, even lines read
// list-directed (DT DY DX / IREG / WAVEH TPER TIDE / NT NY NX / ICA ICB / ICC /
// ICD / DSCALE DUNIF). Prints "IREG=" and the value. Refuses NY outside
// 1..786, NX outside 1..646, DT, DY or DX not positive, ICC or ICD below 1.
bool CREAD(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err);
bool CREAD_Text(SurgeState* s, RecText* card, std::FILE* con, SurgeError* err);

// map.dat: NY records, north row first, NX one-digit codes each (blank = 0,
// short records padded); then fills the halo of MAP with the nearest
// interior code. Needs CREAD first.
bool MPREAD(SurgeState* s, const std::string& dir, SurgeError* err);
bool MPREAD_Text(SurgeState* s, RecText* map, SurgeError* err);

// dep.dat: NY records of NX ten-character fields; derives H0 (interior and
// halo strips) and Z0 (interior). Needs MPREAD first.
bool DPREAD(SurgeState* s, const std::string& dir, SurgeError* err);
bool DPREAD_Text(SurgeState* s, RecText* dep, SurgeError* err);

// TyphoonTrack.dat: line 1 skipped, line 2 TRK0, line 3 skipped, then up to
// 100 points "time lat lon pressure extra"; maps them onto the grid, sets
// NTRK and echoes one line per point. Refuses TRK0 <= 0 and a track without
// points. Needs CREAD first.
bool TRREAD(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err);
bool TRREAD_Text(SurgeState* s, RecText* trk, std::FILE* con, SurgeError* err);

// Sponge layer: the widths are 0 cells, so SPG is 0 over the interior.
void SPNG(SurgeState* s);

// The file names, as the program opens them.
extern const char* const SURGE_CARD_FILE;
extern const char* const SURGE_MAP_FILE;
extern const char* const SURGE_DEP_FILE;
extern const char* const SURGE_TRACK_FILE;

// dir joined with a file name ("" + name is the name itself).
std::string Input_Path(const std::string& dir, const char* name);
