// Dlg (Win32 half): numeric fields of dialogs.
#pragma once
#include <windows.h>
#include "core/controls/Dlg.h"

// Sets the IntegerEdit control id of dialog: format, range and the clamped
// value, in that order, then its name (DLG_SetIntFieldName).
void DLG_SetIntField(HWND dialog, int id, int value, int min, int max, const char *format);
// The same for a FloatEdit control.
void DLG_SetFloatField(HWND dialog, int id, float value, float min, float max, const char *format);
// The field name of control: the string-table text of id (up to 64
// characters), else "IntID_%04x" / "FltID_%04x" of the id.
void DLG_SetIntFieldName(HWND control, int id);
void DLG_SetFloatFieldName(HWND control, int id);
