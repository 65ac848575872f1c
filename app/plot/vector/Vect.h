// Vect: the vector plot's record, magnitude range, arrow grid and glyphs.
//
// A vector plot pairs two same-size datasets as the horizontal (u) and
// vertical (v) components of one field: the window's own dataset and that
// of its partner window (a spreadsheet window; the own one when nothing is
// paired). Arrows are laid on a grid of "arrows across" columns over the
// image; each arrow's length is the grid spacing times its magnitude over
// the maximum / scale. Everything here is geometry in device coordinates
// (y downwards); win/VectDraw.cpp draws the glyphs.
#pragma once
#include <vector>

#include "core/base/W32Types.h"

struct Plan;

struct VectorSettings {
    int arrows_across;      // vector_number (22), at least 1
    int style;              // 1..6, vector_arrowtype (1)
    float min_magnitude;    // vector_min: smaller vectors are not drawn
    float max_magnitude;    // vector_max: larger ones are not drawn
    float scale;            // vector_scale: an arrow of max magnitude is scale x spacing long
    int primary_vertical;   // 1: the own dataset is the vertical component
    int list_version;       // version of the strip's dataset list (starts at 0)
};

// One arrow of the grid: centre, length and angle (radians, device
// coordinates), and the grid spacing in whole pixels.
struct VectArrow {
    int x, y;
    float length;
    float angle;
    int spacing;
};

// The figure of one glyph: an optional shaft (a line), an optional head
// polygon (fill: 1 line colour, 2 white then outlined; closed, the first
// point repeated), an optional circle and an optional open polyline.
struct VectGlyph {
    int has_shaft;
    POINT shaft[2];
    int head_points;        // 0 or 4
    int head_fill;          // 1 line colour, 2 white with an outline
    POINT head[4];
    int has_circle;
    RECT circle;            // ellipse bounding box
    int polyline_points;    // 0 or 5
    POINT polyline[5];
};

// vector_number, vector_arrowtype, vector_min, vector_max, vector_scale,
// priv_vectorvertical into the record; a window without partner takes the
// text window of the dataset named by priv_vectortandem (none when none).
void Prefs_ApplyVector(Plan *plan);
// Kind-record set-up: the record zeroed, Prefs_ApplyVector, the colour-bar
// axis hidden; still without partner the first text window of another
// dataset of the same size; none, or one on the own dataset: the own text
// window. Style and arrows across below 1 become 1. 0, or -1 when the
// record cannot be allocated.
int Vect_Init(Plan *plan);
// Frees the record (nothing without).
void Vect_Free(Plan *plan);
// The magnitude range over the cells whose components both lie within
// their datasets' display ranges ("Scaling vectors"): minimum starts at
// pref_maxnumber; a maximum not above the minimum becomes minimum + 0.001.
void Vect_Scale(Plan *plan);
// The arrows of the grid over an image of the window's size, in image
// coordinates (the image rectangle is set to (0, 0, W, H) while the cells
// are looked up, then restored); cells out of the magnitude range and
// missing values are left out. Returns the number of arrows.
int Vect_FieldArrows(Plan *plan, std::vector<VectArrow> *arrows);
// The figure of style (any value outside 1..5 draws 6) at centre (cx, cy)
// with length, angle and grid spacing; points truncated to whole pixels.
void Vect_GlyphGeometry(int style, int cx, int cy, float length, float angle, int spacing, VectGlyph *out);
// The bounding box of a glyph's points.
void Vect_GlyphBounds(const VectGlyph *glyph, RECT *out);
