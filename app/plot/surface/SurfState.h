// SurfState: the record of a surface plot window (Plan::surf), its set-up
// from the surface variables and the setters the strips, tools, commands and
// dialogs use. The setters change fields and ask for a redraw through the
// window-system hook (Plan host); they draw nothing themselves.
#pragma once
#include <cstdint>

#include "core/base/W32Types.h"
#include "plot/surface/SurfGeom.h"

struct Plan;

enum { SURF_BOX_ALL = 15 };   // box points 0-7, label points 8-10, base corners 11-14

// Colour modes of the surface types.
enum SurfColorMode { SURF_WIRE = 0, SURF_BW = 1, SURF_COLOR = 2, SURF_FRAMED = 3 };

struct SurfaceState {
    const float *heights;      // the window's dataset values (not owned)
    const float *colors;       // the colour partner's values (not owned)
    int16_t *proj_x, *proj_y;  // one entry per data point, owned
    int16_t box_x[SURF_BOX_ALL], box_y[SURF_BOX_ALL];
    Quaternion rotation, inverse;
    Vec3 view;                 // (0, 0, eye distance)
    Vec3 eye;                  // in box coordinates
    float row_range[2], col_range[2];
    float clamp_range[2];      // display minimum and maximum
    float zscale;
    float parallax;
    float angle_z, angle_y, angle_x;   // radians
    float k_row, off_row, k_col, off_col, k_z, off_z;   // data units to box units
    int rows, cols;
    int quarter;               // (rows + columns) >> 2, at least 1
    int first_row, last_row, first_col, last_col;   // drawn range (rows as flat index)
    int points;
    int recompute, cont;
    int row_lines, col_lines;
    int hires;
    int color_mode;            // SurfColorMode
    int octant;
    int row_desc, col_desc;
    int row_step, col_step;    // drawn grid lines every step + 1 rows / columns
    int row_index_mode, col_index_mode;   // equal end scale values: mapped by index
    int side_first, side_second, height;  // box sides: rows (" Y"), columns (" X"), height (" Z")
    int type;                  // 1-6
    int axis_type;             // 0-4
    int no_average;
    int skirt_index, backstop_index;
    int backstop_lines;
    int skirt_on, backstop_on;
    RECT surf_rect;            // the surface within the image; left, top = drawing origin
    RECT bounds;               // drawn bounds
    int offset_x, offset_y;    // window point where the drawing origin lands
    int move_mode;             // 1 Move Surface, 0 Resize Surface
    int quiet;
    int drag;                  // a surface tool is dragging
    int overlay;               // surface_overlay
};

// Warns "Surface plots require a minimum dataset size of 2x2" over the
// source window and returns false for a dataset below 2 x 2.
bool Surf_CheckSize(Plan *source);
// Sets up plan->surf from the dataset, the image size and the surface
// variables: 0, or -1 (dataset below 2 x 2, no memory).
int Surf_Init(Plan *plan);
// Frees the record and its arrays; clears the pointer.
void Surf_Free(Plan *plan);
// Fills the record from the surface variables (the line maximums below 2
// count as 2).
void Prefs_ApplySurface(Plan *plan);

// Type 1-6 (another value acts as 1): resolution and colour mode; the
// recompute flag when high resolution is switched on.
void Surf_SetType(Plan *plan, int type);
void Surf_SetAxisType(Plan *plan, int axis_type);
// Only the flagged angles change (degrees); rotation rebuilt; redraw.
void Surf_SetAngles(Plan *plan, int fx, float x, int fy, float y, int fz, float z);
// Only the flagged sides change (first = rows, second = columns, height);
// a new height also sets the z scale; rotation rebuilt; redraw.
void Surf_SetSize(Plan *plan, int f1, int first, int f2, int second, int fh, int height);
// The redraw request of the setters: recompute-and-redraw flag, the window
// invalidated, the strip refreshed.
void Surf_RequestRedraw(Plan *plan);
// The surface's scroll ranges, only when the new-scroll-ranges flag is set:
// the canvas is image_canvash by image_canvasv, raised to the overlay
// rectangle's right and bottom edges when there are overlays (not to the
// image: the drawing sits anywhere in it); the window's scroll ranges are
// set and the flag cleared.
void Surf_UpdateScrollRange(Plan *plan);
// The z scale for a height (height / quarter size).
void Surf_HeightChanged(SurfaceState *s);
