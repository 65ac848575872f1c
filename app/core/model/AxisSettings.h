// AxisSettings: one axis of a plot window.
//
// A plain record, copied whole between windows and into the dialogs'
// working copies; every Plan holds five (column, row, data, colour bar,
// histogram count, in that order). The axis module fills and draws it.
#pragma once
#include <cstdint>

struct AxisSettings {
    char title[256];        // axis name, drawn as the title when not empty (axis_title)
    char format[20];        // printf format of the tick labels, e.g. "%6.1f"
    uint8_t shown;          // the axis is drawn
    uint8_t placement;      // 0 colour-bar strip, 1 top, 2 right, 3 bottom, 4 left
    uint8_t mirror;         // also drawn on the opposite side (axis_mirror)
    uint8_t tickinout;      // 1 ticks into the image, 2 out of it, 3 both (axis_tickinout)
    uint8_t gridlines;      // major ticks start at the far side (axis_gridlines)
    uint8_t autorange;      // bounds from the data at each paint (axis_auto)
    uint8_t spare;          // not used
    uint8_t autospacing;    // spacing follows the interval count (axis_autospacing)
    int16_t labelinterval;  // requested label intervals (axis_labelinterval)
    int16_t intervals;      // current label intervals (>= 1 when drawn)
    int16_t majorticks;     // major ticks per label interval (axis_majorticks)
    int16_t minorticks;     // minor intervals per major interval (axis_minorticks)
    float min, max;         // data values at the two ends of the edge (axis_min, axis_max)
    float labelmin, labelmax;  // first and last label (axis_labelmin, axis_labelmax)
    float labelspacing;     // value step between labels (axis_labelspacing)
    float majorlength;      // pixels (axis_majorlength)
    float majorwidth;       // pen width (axis_majorwidth)
    float minorlength;      // pixels (axis_minorlength)
    float minorwidth;       // pen width (axis_minorwidth)
};

enum AxisIndex {
    AXIS_COLUMN = 0,     // x
    AXIS_ROW = 1,        // y
    AXIS_DATA = 2,       // z
    AXIS_COLORBAR = 3,
    AXIS_COUNT = 4,      // histogram count
    AXIS_NUM = 5,
};
