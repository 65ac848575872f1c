// AxisPrefs: an axis record filled from the axis macro variables.
#pragma once

struct Plan;
struct AxisSettings;

// Fills axis from axis_title, axis_tickinout, axis_gridlines, axis_mirror,
// axis_auto, axis_autospacing, axis_labelinterval (also the current
// interval count), axis_labelspacing, axis_min, axis_max, axis_labelmin,
// axis_labelmax, axis_majorticks, axis_minorticks, axis_majorlength,
// axis_minorlength, axis_majorwidth, axis_minorwidth; shown := 1; the
// format from text_formatscales (the dataset's data format, else "%g", when
// it is unusable or missing). With autospacing the spacing follows from the
// label range and the interval count. The placement is left alone. Counts
// are clamped to the 16-bit fields.
void Prefs_ApplyAxis(Plan *plan, AxisSettings *axis);
