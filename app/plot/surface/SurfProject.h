// SurfProject: the projection of a surface window's dataset into 16-bit
// screen offsets, the drawn range, the view octant and the painter's order
// that paints far cells before near ones.
#pragma once

struct Plan;
struct SurfaceState;

// Fills the projected arrays, box points, drawn range, octant and mapping
// factors from the row, column and data axis ranges of plan (which the
// projection may reset or snap to the drawn grid); clears the recompute
// flag. Heights that are NaN get no point (SURF_NO_POINT) and their cells
// are not drawn. A cancel at a progress tick clears the continue flag.
void Surf_Project(Plan *plan);
// Surf_Project inside the cancellable progress scope "Computing new
// surface plot" (no scope when quiet).
void Surf_ComputeMesh(Plan *plan);
// The drawing order of an octant 0-7.
struct SurfOrder {
    int outer_rows;     // outer loop over rows (else columns)
    int outer_reverse;  // outer loop last to first
    int inner_reverse;  // inner loop last to first
};
SurfOrder Surf_OrderOf(int octant);
// Octant of an eye position relative to the box centre (row, column
// coordinates).
int Surf_Octant(float eye_row, float eye_col);
// Drawn bounds: reset to (32767, 32767, -32767, -32767); grown by a point.
void Surf_ResetBounds(SurfaceState *s);
void Surf_IncludePoint(SurfaceState *s, int x, int y);
