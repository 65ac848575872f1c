// Model: the one record of a surge run -- settings, typhoon track and every
// grid -- and the index rule all routines share.
//
// Grid layout. Every grid has SURGE_LJ x SURGE_LI (790 x 650) elements indexed
// (J, I) from 1: J (rows, north to south) is the first index and consecutive
// in memory, I (columns, west to east) the second, so element (J, I) sits at
// (I-1)*SURGE_LD + (J-1): columns are stored SURGE_LD = 800 elements apart,
// a whole number of 64-byte cache lines, and element (3, I) starts a line,
// so threads that write different blocks of 16 rows of a column never
// write into the same cache line. The interior is J = 3..NY+2, I = 3..NX+2; two halo rows
// and columns surround it (J = 1, 2, NY+3, NY+4; I = 1, 2, NX+3, NX+4);
// elements beyond NY+4 or NX+4 are never used.
//
// Staggering. A flux along I stored at (J, I) crosses the face between cells
// (J, I-1) and (J, I); a flux along J stored at (J, I) crosses the face between
// (J-1, I) and (J, I). Face depths, friction and segment ends use the same rule.
//
// Units: metres, seconds (track times and printed times in minutes),
// hectopascal. Every grid and setting is single precision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int SURGE_LJ = 790;               // rows of storage (first index)
constexpr int SURGE_LI = 650;               // columns of storage (second index)
constexpr int SURGE_LD = 800;               // elements from one column to the next
constexpr int SURGE_MAXNY = SURGE_LJ - 4;   // 786 interior rows at most
constexpr int SURGE_MAXNX = SURGE_LI - 4;   // 646 interior columns at most
constexpr int SURGE_MAXTRK = 100;           // track points kept
// Wet segments a line can hold: runs of wet faces need a dry face between
// them, so a line of n faces has at most (n+1)/2 runs.
constexpr int SURGE_MAXSEG = (SURGE_MAXNY + 1) / 2 + 1;

// Offset of element (J, I), both 1-based.
inline std::size_t SG(int j, int i)
{
    return (std::size_t)(i - 1) * SURGE_LD + (std::size_t)(j - 1);
}

// One 790 x 650 grid of T (stored 800 x 650), zero-filled when created.
// Element (J, I) is data()[SG(J, I)]. Successive grids start at different offsets within a
// page: large allocations all begin at the same page offset, and the sweeps,
// which read one element of a dozen grids at a time, would otherwise have
// every such element compete for the same cache sets.
template <typename T>
struct SurgeGrid {
    std::vector<T> v;
    std::size_t off;   // elements before element (1, 1)
    SurgeGrid() : v((std::size_t)SURGE_LD * SURGE_LI + kStagger * 32 + 2 * kLine, T(0)), off(Offset(v.data())) {}
    T& operator()(int j, int i) { return v[off + SG(j, i)]; }
    const T& operator()(int j, int i) const { return v[off + SG(j, i)]; }
    T* data() { return v.data() + off; }
    const T* data() const { return v.data() + off; }

private:
    static constexpr std::size_t kLine = 64 / sizeof(T);         // elements of a cache line
    static constexpr std::size_t kStagger = 320 / sizeof(T);     // five cache lines
    // Element (3, 1) on a line boundary (a copy of the grid may lose that;
    // only speed depends on it), then the stagger.
    static std::size_t Offset(const T* base)
    {
        static unsigned next = 0;   // single-threaded: one counter for all grids
        std::size_t mis = (std::size_t)((uintptr_t)(base + 2) % 64) / sizeof(T);
        std::size_t align = mis ? kLine - mis : 0;
        return align + (std::size_t)(next++ % 32) * kStagger;
    }
};
using FGrid = SurgeGrid<float>;
using IGrid = SurgeGrid<int32_t>;

// Settings read from card.dat (and the few fixed by the program).
struct SurgeSettings {
    float DT = 0, DY = 0, DX = 0;   // time step (s), spacing along J and along I (m)
    int IREG = 0;                   // open-boundary input code: echoed only
    float WAVEH = 0, TPER = 0;      // boundary wave height and period: read only
    float TIDE = 0;                 // still-water level above the depth datum (m)
    int NT = 0;                     // time steps (recomputed from the track by CAL)
    int NY = 0, NX = 0;             // interior rows and columns
    int ICA = 0, ICB = 0;           // read, without effect
    int ICC = 0;                    // snapshot interval (steps)
    int ICD = 0;                    // monitor-record interval (steps)
    float DSCALE = 0, DUNIF = 0;    // depth multiplier; uniform depth when |DSCALE| <= 0.0001
    float HMIN = 0;                 // minimum depth and wet/dry threshold (1.0 m)
    float TRK0 = 0;                 // minutes between track points
    int NTRK = 0;                   // track points read (0..100)
    int ISPG = 0, JSPG = 0;         // sponge widths in cells along I and J (0)
};

// Typhoon track, index 1..NTRK (element 0 unused).
struct SurgeTrack {
    float TRT[SURGE_MAXTRK + 1] = {};   // time stamp as read (echo only)
    float TRX[SURGE_MAXTRK + 1] = {};   // centre, metres east of the interior's west edge
    float TRY[SURGE_MAXTRK + 1] = {};   // centre, metres south of the interior's north edge
    float TRPC[SURGE_MAXTRK + 1] = {};  // central pressure (hPa)
    float R0[SURGE_MAXTRK + 1] = {};    // radius of maximum wind (m)
    long unused = 0;                    // lines with text after the last point kept (not read)
};

// Wet-segment tables of one direction: for line L, NSEG[L] segments with
// start face S[L][k] and end face E[L][k], k = 0..NSEG[L]-1.
struct SurgeSegments {
    std::vector<int32_t> NSEG;
    std::vector<int32_t> S, E;   // [line * SURGE_MAXSEG + k]
    explicit SurgeSegments(int lines)
        : NSEG(lines + 1, 0), S((std::size_t)(lines + 1) * SURGE_MAXSEG, 0),
          E((std::size_t)(lines + 1) * SURGE_MAXSEG, 0) {}
    int32_t& start(int line, int k) { return S[(std::size_t)line * SURGE_MAXSEG + k]; }
    int32_t& end(int line, int k) { return E[(std::size_t)line * SURGE_MAXSEG + k]; }
};

struct SurgeState {
    SurgeSettings set;
    SurgeTrack trk;

    // Prepared from the input.
    IGrid MAP;     // cell code of map.dat; 2 = left out of continuity and depths
    FGrid H0;      // still-water depth TIDE - bed; < -500 marks an excluded cell
    FGrid Z0;      // ground level relative to TIDE, at most 100 (interior only)
    FGrid SPG;     // sponge coefficient (0)

    // Water level and fluxes.
    FGrid ETA, ETAH;   // level at the start of a half step / after continuity
    FGrid M, N;        // fluxes along I and along J (m^2/s)
    FGrid MN, NN;      // new fluxes of the row and column solves

    // Depths, viscosity and friction.
    FGrid DC;          // total depth at cells
    FGrid DMF, DMX;    // I-face depths: average-based, maximum-based
    FGrid DNA, DNX;    // J-face depths: average-based, maximum-based
    FGrid AH;          // eddy viscosity
    FGrid FRC, FRCM, FRCN;   // friction at cells, I-faces, J-faces

    // Forcing (TYWIND).
    FGrid PA;          // surface pressure (hPa)
    FGrid WI, WJ;      // wind along I (east) and along J (south), m/s
    FGrid WS;          // wind speed, 999 within one cell diagonal of the centre
    FGrid TX, TY;      // wind stress along I and J (N/m^2)
    FGrid PX, PY;      // pressure gradient on I-faces and J-faces (Pa/m)

    // Results.
    FGrid EMAX, EMIN;  // running extremes of the level (sampled every 10 steps)
    FGrid ES;          // level prepared for a snapshot

    SurgeSegments segI{SURGE_LJ};   // row segments: IS, IE per row J
    SurgeSegments segJ{SURGE_LI};   // column segments: JS, JE per column I

    // Time loop.
    int NSTEP = 0;
    float TMIN = 0;
    float RAMP = 0;
    int snapshots = 0;   // snapshot counter
};

// Creates a zero-filled state (about 62 MB). Returns null when the memory
// cannot be had; the caller owns the result (delete it).
SurgeState* Model_Create();

// Sets every grid and setting back to zero, as Model_Create leaves them.
void Model_Reset(SurgeState* s);

// Asks the system to back the memory of a grid with 2 MB pages where it
// can (the bytes stay as they are; nothing changes when it declines).
void Model_HugePages(const void* data, std::size_t bytes);

// Asks the system to give the whole 2 MB pages within a buffer not yet
// written (its pages are first touched later) 2 MB pages as they are
// touched, where it can: one page fault for each instead of 512.
void Model_HugePagesAhead(const void* data, std::size_t bytes);
