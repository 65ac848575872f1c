// Dlg: setting up the numeric fields of dialogs.
//
// A field is a FloatEdit or IntegerEdit control; its value is clamped into
// its range before it is shown, and its name for error texts is the
// string-table text of its control id. The clamping is portable; the
// set-up routines are Win32 (win/Dlg.cpp).
#pragma once

#include "core/base/W32Types.h"

// value clamped into min..max (below min gives min, above max gives max).
int DLG_ClampInt(int value, int min, int max);
// A value that is not at least min (NaN included) gives min; one above max
// gives max.
float DLG_ClampFloat(float value, float min, float max);
