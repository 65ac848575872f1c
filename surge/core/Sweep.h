// Sweep: the time step of Solver_StepLiteral in fused form, giving the same
// bits while streaming each grid about once per half step.
//
// How it differs from the line-by-line form:
// - Face depths, wet flags and segment ends are computed where they are used
//   instead of being stored in DC/DMF/DMX/DNA/DNX and the segment tables. A
//   solved face is a wet face 4..n+2; it starts a segment when the face before
//   it is not solved and ends one when the face after it is not.
// - The end values and level copies of every line, which depend on the order
//   in which the lines are solved, are done first in that order (a cheap
//   pass: copies only happen beside excluded cells). The copies are then
//   undone in ETAH and kept aside, because the solves and the continuity step
//   read the levels from before the copies; cells with MAP = 2 take the kept
//   level after continuity, as they keep their ETAH there.
// - One level grid (ETAH) stands for ETA too: they are equal at the start of
//   every half step, and continuity reads each cell's old level only to
//   replace it.
// - Column solves (along J, consecutive in memory) run in groups of 16
//   columns: coefficients are computed column by column, vectorised along J,
//   then transposed so that the elimination and back substitution, which
//   recur along J, run as vector operations across the group's columns; the
//   continuity of each column follows. Row solves run on blocks of rows: the
//   elimination walks along I and is vectorised across the block's rows, and
//   the back substitution walking back does each cell's continuity as soon as
//   its two fluxes are known. The new fluxes go straight into M and N; the
//   old values the next line still reads (with the zero the line-by-line form
//   writes at a dry segment end) are kept in a line buffer.
// - Columns, and rows, are solved in fixed chunks that the threads share
//   out (a few per thread, as equal as the lines allow; column chunks hold
//   whole groups of 16 columns, row chunks whole units of 16 rows solved in
//   blocks of up to SWEEP_BLOCK rows). A line's solve reads the old fluxes
//   of the lines beside it, so the fluxes beside each chunk (with the zeros
//   of their dry segment ends) are kept before any chunk is solved (for the
//   row chunks from the fluxes and levels of the rows beside them that the
//   column solves take from each column they have at hand); every line then
//   gets the very same operations on the same values whichever thread
//   solves it and however the lines are cut into chunks. The end values of
//   lines whose end cells no level copy can reach, and the halo copies, are
//   made by the chunks too.
// - The kernels are built for SSE2, AVX2 and AVX-512 and the widest the
//   processor has is chosen at start; all give the same bits.
// ETA, MN, NN, DC, DMF, DMX, DNA and DNX are left as they were; the segment
// tables are filled only for lines that have excluded neighbours.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Model.h"

struct SurgePool;

// Rows per block of the row solves; columns per group of the column solves.
constexpr int SWEEP_BLOCK = 64;
constexpr int SWEEP_COLS = 16;
// Row chunks per thread of a pool.
constexpr int SWEEP_ROWCHUNKS_PER_THREAD = 2;
// Column chunks per thread of a pool.
constexpr int SWEEP_COLCHUNKS_PER_THREAD = 4;
// Length of each of a block's per-row line buffers (a block and more).
constexpr int SWEEP_BLOCK_AREA = SWEEP_BLOCK + 16;

// Work areas of one thread.
struct SweepWork {
    std::vector<int32_t> wet;                // block wet flags [I][k] / column wet flags [J]
    std::vector<float> P, Q;                 // block elimination [I][k] / column [J]
    std::vector<float> mSave;                // M of the row above the block, per I
    std::vector<float> nSaveA, nSaveB;       // N of the column to the west, per J
    std::vector<float> ca, cb, cc, cd;       // column coefficients, per column of a group
    std::vector<float> cfirst, ckind;        // segment start, face kind, per column
    std::vector<float> ta, tb, tc, td, tfirst, tkind;   // the same transposed: face J of column c at J*16+c
    std::vector<float> vbuf, vSouth;         // new fluxes of a group (transposed), south end values
    std::vector<float> mup;                  // block: M of the row above, next values, zeros, M of the row below
    std::vector<int32_t> zeroFlags;          // block: all 0
    std::vector<uint8_t> rowWet;             // row preparation: face flags of some rows [F][J]
};

struct SweepPlan {
    bool usable = false;           // false: run Solver_StepLiteral instead
    float ah = 0, frcm = 0, frcn = 0, spg = 0;   // the uniform coefficients
    std::vector<uint8_t> rowCopies;   // [J]: row J has an excluded cell beside it
    std::vector<uint8_t> colCopies;   // [I]: column I has an excluded cell beside it
    std::vector<uint32_t> rowExcl;    // excluded cells beside the rows with copies (I * 4 + north 1, south 2)
    std::vector<uint32_t> rowExclAt;  // [J]: row J's first entry of rowExcl; [J+1] ends them
    std::vector<uint32_t> colExcl;    // the same beside the columns (J * 4 + west 1, east 2)
    std::vector<uint32_t> colExclAt;
    std::vector<uint8_t> rowEndExcl;  // [J]: bit 0 cell (J, 3), bit 1 cell (J, NX+2) excluded
    std::vector<uint8_t> colEndExcl;  // [I]: cell (NY+2, I) excluded
    std::vector<float> westEnd, eastEnd;     // per row: radiation end values
    std::vector<float> southEnd;             // per column
    std::vector<uint8_t> rowFlags, colFlags; // per line: bit 0 face 4 solved, bit 1 last face wet
    std::vector<uint32_t> logIdx;            // level copies: cell and value replaced
    std::vector<float> logOld;
    std::vector<uint32_t> keepIdx;           // copied levels kept for MAP = 2 cells
    std::vector<float> keepVal;
    SurgePool* pool = nullptr;               // threads of the solves (null: the calling thread)
    std::vector<SweepWork> work;             // one per thread
    // Chunks: the lines are solved in fixed chunks of columns (Pool_Split of
    // the columns into colChunks) and of rows starting at rowStart; the old
    // fluxes beside each chunk, as its first and last lines read them, are
    // kept before any chunk is solved.
    int colChunks = 0, rowChunks = 0;
    int colUnits = 0;                        // 0: one chunk of every column; else whole groups (this many)
    std::vector<int> rowStart;               // first row of each row chunk; then NY+3
    std::vector<float> colWest, colEast;     // [chunk * (SURGE_LJ + 2) + J]
    std::vector<float> rowAbove, rowBelow;   // [chunk * (SURGE_LI + 1) + I]
    std::vector<long> badLevel;              // per row chunk: its first bad level (see Sweep_BadLevel)
    // Per row chunk c >= 1, taken by the column solves: the level, ground
    // and M of row rowStart[c]-1 and M of row rowStart[c],
    // [c * (SURGE_LI + 1) + I].
    std::vector<float> edgeE, edgeZ, edgeMup, edgeMdn;
};

// Length of one column's work arrays: at least NY+3 and a multiple of 16.
constexpr std::size_t SWEEP_COLUMN_LD = (SURGE_LJ + 15) / 16 * 16 + 16;

// Checks that the fused form applies (eddy viscosity, friction and sponge
// uniform over the interior, as the program sets them) and sizes the work
// areas for the threads of pool (null: one thread; the pool is not owned and
// must outlive the plan's use). Call after the state is initialised; again
// if H0, AH, FRC* or SPG change. Returns plan->usable.
bool Sweep_Prepare(const SurgeState* s, SweepPlan* plan, SurgePool* pool = nullptr);

// Work of the caller's own for the threads of the solves: run(ctx, k, t)
// (t the thread, as Pool_Run numbers them) for k = first[0] .. first[0] +
// count[0] - 1 with the column solves and the count[1] from first[1] with
// the row solves. Those parts are taken once the solve's own chunks are
// all taken, so threads that come free early do them instead of waiting for
// the last chunk; they must touch nothing the step reads or writes.
struct SweepExtra {
    void (*run)(void* ctx, int k, int thread) = nullptr;
    void* ctx = nullptr;
    int first[2] = {0, 0};
    int count[2] = {0, 0};
};

// One time step; same result as Solver_StepLiteral, bit for bit, whatever
// the number of threads. Runs Solver_StepLiteral itself when the plan is
// not usable (extra is then left undone), else extra's parts with the
// solves (none when null).
void Sweep_Step(SurgeState* s, SweepPlan* plan, const SweepExtra* extra = nullptr);

// Largest level the model takes, in metres from the still-water level.
constexpr float SWEEP_MAXLEVEL = 1000.0f;

// After a Sweep_Step of a usable plan: the first interior cell (columns
// west to east, each north to south; cells with MAP = 2 aside) whose new
// level is NaN or beyond +-SWEEP_MAXLEVEL. True with its J and I; false
// when every level is in range. The same cell whatever the threads.
bool Sweep_BadLevel(const SweepPlan* plan, int* J, int* I);
