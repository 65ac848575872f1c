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

#ifdef _WIN32
// Sets the IntegerEdit control id of dialog: format, range and the clamped
// value, in that order, then its name (DLG_SetIntFieldName).
void DLG_SetIntField(HWND dialog, int id, int value, int min, int max, const char *format);
// The same for a FloatEdit control.
void DLG_SetFloatField(HWND dialog, int id, float value, float min, float max, const char *format);
// The field name of control: the string-table text of id (up to 64
// characters), else "IntID_%04x" / "FltID_%04x" of the id.
void DLG_SetIntFieldName(HWND control, int id);
void DLG_SetFloatFieldName(HWND control, int id);
#endif
