// ContSetup: the contour window's kind record: set-up from the contour
// preferences, default levels and the first search; freeing.
#pragma once

struct Plan;
struct ContourState;

// Smoothed (contour_smoothline), dashed (contour_dashlines), colour by level
// (contour_color; 0 on a black-and-white display), automatic level count
// (contour_autolevels), dash split (contour_dashsplit), dash length
// (line_dashlength), label format (contour_textformat as a printf format,
// else the dataset's data format), the levels text (contour_list, cut to
// 999 characters) and the label font spec (contour_textw32font, else
// text_w32font, else "Courier New,NoBold,10").
void Prefs_ApplyContour(Plan *plan);
// The record zeroed with the data format as label format and dash length 3;
// Prefs_ApplyContour; size and data window from the dataset; the window
// flagged for a new offscreen bitmap; default levels when the text is
// "auto" or invalid; the search. 0, or -1 after 65295.
int Cont_Init(Plan *plan);
// Deletes the label font, frees levels, lines, labels and the record;
// nothing without a record.
void Cont_Free(Plan *plan);
// The window side's label font: made at set-up, deleted by Cont_Free.
void Cont_SetFontHooks(void (*make)(Plan *plan), void (*drop)(ContourState *cs));
// Registers Cont_Init as the contour kind's set-up routine.
void Cont_RegisterSetup(void);
