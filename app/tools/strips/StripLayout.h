// StripLayout: the one layout rule of the control strips, in pixels from
// measured units. Portable: the window side measures the units once at
// start-up (border height, combo heights, the tool-bar font's line height,
// average character width and text widths, the dialog base units) and
// places every control where this module says.
//
// The rule: controls run left to right from x = 16b. A column holds one or
// two rows, each a label and its control; the two labels are right-aligned
// to the wider one and both controls start 4b after it.
// Fields and combo boxes are 50 du wide and C tall; a readout box is 12W
// wide inside a frame of b, C tall, its text (C - L)/2 below its inner top.
// Row 1 spans b..b + C, row 2 C + 2b..2C + 2b; labels stand at their row's
// top + (C - L)/2 (b lower for strips whose labels line up with readout
// text). Groups are 16b apart, buttons (18 + 2b square, matrices
// n * 18 + (n + 1) * b wide) 4b apart inside a group. Height: the larger of
// 3b + 2C (with any field or readout) and 2b + 18 (with any button), rounded
// up to even.
#pragma once

#include "tools/strips/StripSpec.h"

struct StripUnits {
    int b;          // border unit (SM_CYBORDER)
    int C;          // drop-down-list combo height in the tool-bar font
    int H;          // height of an edit-combo's edit part
    int L;          // font line height (height + external leading)
    int W;          // average character width
    int base_x;     // horizontal dialog base unit (du = base_x / 4)
    int base_y;     // vertical dialog base unit (dv = base_y / 8)
    // Pixel width of a label in the tool-bar font.
    int (*text_width)(const char *text, void *context);
    void *context;
};

struct StripRect {
    int left, top, right, bottom;
};

// A readout box: outer rectangle with its frame, inner rectangle that clips
// and backs the text, frame thickness and the text offsets in the inner one.
struct StripBox {
    StripRect outer, inner;
    int frame, text_dx, text_dy;
};

struct StripCellGeom {
    int label_x, label_y;   // where the label text starts
    StripRect control;      // field, combo (its closed size; dropped height in drop_bottom) or readout outer
    StripBox box;           // readouts only
    int drop_bottom;        // edit combos: bottom of the dropped list
};

struct StripGeom {
    int height;                                          // strip height in pixels
    StripCellGeom cell[STRIP_COLUMNS_MAX][STRIP_ROWS];   // as the spec's columns and rows
    int button_x[STRIP_BUTTONS_MAX];                     // left of each button
    int button_w[STRIP_BUTTONS_MAX];                     // width of each button
    int right;                                           // right edge of the last control
    int row_label_x, row_label_y;                        // the field-row strips' row label
};

// Lays out spec with the units into geom; returns the height (also in
// geom->height). Every cell of an empty row is zero.
int StripLayout_Compute(const StripSpec *spec, const StripUnits *units, StripGeom *geom);

// Width and height of a bitmap button (push or toggle: one picture) or a
// matrix of count buttons.
int StripLayout_ButtonWidth(int kind, int count, int b);
int StripLayout_ButtonHeight(int b);

// Top of a strip of the given height in a bar of client height bar_h: centred,
// one pixel higher for a raised slot.
int StripLayout_Top(int bar_h, int strip_h, int slot);
// The tool bar's height: the greatest of the slot heights plus 2b.
int StripLayout_BarHeight(const int *heights, int count, int b);
