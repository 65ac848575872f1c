// PrefsApply: the preferences copied into a new plot window (the common
// plot set-up calls Prefs_ApplyImage for every plot kind). The notebook's
// and the spreadsheet's routines are beside their windows (Note.h, Text.h).
#pragma once

struct Plan;

// Image rectangle 0, 0, image_h, image_v at the origin and image size
// image_h x image_v, each one larger when it equals the dataset's column
// (or row) count; the rectangle placed at image_marginleft, image_margintop;
// initial size pref_windowh x pref_windowv; canvas image_canvash x
// image_canvasv with new scroll ranges; image_frame; image_axes false hides
// the axes; the font text_w32font; image_title when not empty; line_width,
// _line_color; color_min, color_max, color_lowoutlier, color_highoutlier;
// axis_colorbarh x axis_colorbarv; data_autominmax; then the colour scaling
// (Plan_InitColorScaling with user_interactive). Sizes are clamped to
// 2..8191 pixels.
void Prefs_ApplyImage(Plan *plan);
