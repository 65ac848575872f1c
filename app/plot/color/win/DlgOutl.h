// DlgOutl: the Outliers dialog (976): the colours of values above and below
// a window's display range. The settings are colour indexes in which 255
// means black and 0 white; "End color" is the end of the colour range.
#pragma once

struct Plan;

// Command 112 of image, interpolated, histogram and surface windows. A
// window whose values are the colour indexes (scale method 2) gets an
// information box instead. On OK the window is recomputed, invalidated and
// the tool bar refreshed. A dialog that cannot start reports 65289 with
// "Outliers".
void DlgOutl_RunDialog(Plan *plan);
