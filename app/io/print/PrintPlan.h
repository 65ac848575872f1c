// PrintPlan: a window's geometry saved, scaled to another resolution and put
// back, for printing and for pictures rendered at a device's resolution.
//
// Lengths of a window are kept at 72 units per inch (screen pixels);
// PRINT_ScalePlan multiplies each by a/72 across and b/72 down in integer
// arithmetic (value * a / 72). PRINT_SavePlan copies out everything scaling
// or a device paint changes, and PRINT_RestorePlan copies it back, so the
// window is as it was after any path through a print or an export.
#pragma once
#include "core/base/Font.h"
#include "core/model/AxisSettings.h"
#include "core/model/Bit.h"
#include "core/model/Plan.h"

struct PlanPrintState {
    int image_w, image_h;
    RECT image_origin_rect, image_rect, drawn_bounds, overlay_rect, saved_bounds;
    OffscreenBitmap *surface;         // the window's surface before the device's
    OffscreenBitmap printer_surface;  // the device's surface record
    int overlays_hidden, need_new_bitmap, recompute, new_scroll_ranges, rgb_colors;
    int scaled_left, scaled_top;      // the image rectangle's corner after scaling
    float major_length[AXIS_NUM], minor_length[AXIS_NUM];
    int colorbar_w, colorbar_h;
    float line_width;
    int scroll_x, scroll_y;
    FontInfo font;
    int has_contour;                  // a contour window: its label font and distance
    FontInfo label_font;
    int has_label_font;
    int contour_distance;
    int has_surface;                  // a surface window: its plot rectangle, offsets, sizes
    RECT surf_rect;
    int surf_offset_x, surf_offset_y;
    int surf_sizes[3];
};

// Copies the window's geometry out. 1, 0 for null arguments.
int PRINT_SavePlan(const Plan *plan, PlanPrintState *state);
// Scales the window's geometry from 72 units per inch to a across and b
// down: image size (origin rectangle (0, 0, w, h)), bounds and image
// rectangle (corner scaled, far corner from the scaled size), overlay
// rectangle by corners, tick lengths, colour bar (a and b), line width,
// a contour window's drawing distance (a), a surface window's plot
// rectangle, offsets and sizes. 1, 0 for a null window or a resolution
// that is not positive.
int PRINT_ScalePlan(Plan *plan, int a, int b);
// Copies the saved geometry back (the fonts of the record included). 1,
// 0 for null arguments.
int PRINT_RestorePlan(Plan *plan, const PlanPrintState *state);
