// ContState: the kind record of a contour window and its node lists.
//
// A contour point is a pair (row coordinate, column coordinate) in the units
// of the dataset's row and column scales. The record owns three lists, each
// newest first: the levels, the lines traced for them and the labels placed
// on the lines.
#pragma once
#include <cstdint>

#include "core/base/Font.h"

struct Plan;

enum {
    CONT_TEXT_MAX = 1000,       // bytes of the levels text (999 characters)
    CONT_FORMAT_MAX = 256,      // bytes of the label format
    CONT_LINE_FIRST = 20,       // capacity of a new line
    CONT_LINE_GROW = 1000,      // a full line grows by min(capacity, this)
};

struct ContourLevel {
    float value;
    uint8_t pending;            // still to be searched
    uint8_t remove;             // flagged while a new levels text is applied
    ContourLevel *next;
};

struct ContourLine {
    int capacity;
    int index;                  // the point being written
    int length;
    float *rows;                // row coordinates, capacity entries
    float *cols;                // column coordinates, capacity entries
    float level;
    ContourLine *next;
};

struct ContourLabel {
    float row, col;             // anchor on a line
    int box_left, box_top, box_right, box_bottom;   // pixels from the image corner, set when drawn
    float level;
    ContourLabel *next;
};

struct ContourState {
    float pointer_value;        // data value under the pointer (Contour tool)
    int pointer_valid;
    int relabel;                // remap the labels at the next paint
    int dash_length;            // pixels of a dash
    int rows, cols;             // dataset size at creation
    float dash_split;           // levels below it are dashed
    float window[4];            // row value at the top, column value at the left, row at the bottom, column at the right
    int level_count;
    int auto_levels;            // contour_autolevels; after default levels, the number made
    char label_format[CONT_FORMAT_MAX];
    int spare1;
    int smoothed;
    int spare2;
    int dashed;
    int centre_tracing;         // always 0: only saddle cells are traced by their centre
    int spare3;
    int color_by_level;
    char levels_text[CONT_TEXT_MAX];
    FontInfo *label_font;       // made by the window side, null natively
    char label_font_spec[FONT_SPEC_MAX];
    ContourLine *lines;
    ContourLevel *levels;
    ContourLabel *labels;
};
