// Solver: the alternating-direction shallow-water step in its line-by-line
// form -- TOTDEP (total depths at cells and faces), SEGSET (wet segments of
// every row and column), MOMY and MOMX (one tridiagonal solve per wet
// segment, Thomas algorithm), CONTI (continuity half step) and FRCINI.
//
// This is the plain statement of the method: every routine sweeps the grids
// as the method describes, one line and one segment at a time. The program
// runs the fused sweeps of Sweep, which give bit-identical results; this form
// is kept as their reference and is used when a fused sweep cannot apply.
//
// Wet/dry: a face is wet when its depth exceeds HMIN (face 3 of a line by the
// average-based depth, the others by the maximum-based depth). A segment of
// faces IS..IE solves the faces strictly between its ends; an end at the
// west, east or south edge of the grid carries an outgoing radiation flux,
// the north edge and every dry end are walls. An excluded cell (H0 < -500)
// beside a solved line takes the level of its wet neighbour.
#pragma once

#include "core/Model.h"

// Depth floor d0 = 0.999 HMIN.
float Solver_DepthFloor(const SurgeState* s);

// Cell depths DC and the I-face depths DMF, DMX from ETAH and Z0.
void TOTDEP_I(SurgeState* s);
// Cell depths DC and the J-face depths DNA, DNX.
void TOTDEP_J(SurgeState* s);

// Segments of one line from its wet faces 3..n+2 (n interior cells): each
// maximal run of wet faces F..G gives start 3 (F = 3) or F-1 and end G+1, or
// n+3 when the run reaches face n+2. wet(F) says whether face F is wet.
template <typename WetFn>
inline void Solver_LineSegments(int n, WetFn wet, SurgeSegments* seg, int line)
{
    int k = 0;
    int F = 3;
    while (F <= n + 2) {
        if (!wet(F)) {
            ++F;
            continue;
        }
        int first = F;
        while (F <= n + 2 && wet(F))
            ++F;
        int last = F - 1;
        seg->start(line, k) = first == 3 ? 3 : first - 1;
        seg->end(line, k) = last == n + 2 ? n + 3 : last + 1;
        ++k;
    }
    seg->NSEG[line] = k;
}

// Rebuilds the row table (segI: IS, IE per row) from DMF/DMX and the column
// table (segJ: JS, JE per column) from DNA/DNX. Each table is valid only
// after the TOTDEP form of its direction.
void SEGSET(SurgeState* s);

// Solves MN on row J for the faces IS+1..IE-1 and sets the end values.
void MOMX(SurgeState* s, int J, int IS, int IE);
// Solves NN on column I for the faces JS+1..JE-1 and sets the end values.
void MOMY(SurgeState* s, int I, int JS, int JE);

// Continuity half step ETA, M, N -> ETAH (cells with MAP = 2 keep theirs),
// then the halo copies of ETAH.
void CONTI(SurgeState* s);

// Friction 0.01 at every cell and face.
void FRCINI(SurgeState* s);

// One whole time step in this form: TOTDEP_J, SEGSET, MOMY on every column
// segment, N = NN, CONTI, ETA = ETAH, NN = 0; then the same along rows.
// Touches only the interior and halo (NY+4 x NX+4).
void Solver_StepLiteral(SurgeState* s);
