// Gwc: the control-strip class ("%s_GWC") and what every strip uses: the
// class procedure that hands a new strip to its own procedure, the control
// factories with the subclasses that carry Tab, Enter, Esc and focus
// changes to the tool-bar host, the size probes, the value readout and the
// layout units measured once at start-up.
#pragma once
#include <windows.h>

#include "core/bars/win/Readout.h"
#include "tools/strips/StripLayout.h"

// Start-up step: measures the combo heights and the font units and
// registers "Veltrix_GWC" (class procedure gwc_classproc); 1, or 0 after
// 65286.
int gwc_register(void);
// The strip class name ("Veltrix_GWC").
const char *gwc_class_name(void);
// The class procedure of every strip: on WM_CREATE it installs the strip's
// own procedure (the creation parameter) and returns what that procedure
// answers for WM_CREATE with lParam 0; before that the default procedure.
LRESULT CALLBACK gwc_classproc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The units the layouts use, measured by gwc_register (b, C, H, L, W, the
// dialog base units and text widths in the tool-bar font).
const StripUnits *gwc_units(void);

// Factories: a child of strip at rc with style, the tool-bar font set and
// the control moved to rc again; null after 65285 with the class name.
// The numeric fields also take their child id, which names them for their
// error texts (the string of that number, else "FltID_%04x"/"IntID_%04x").
HWND gwc_create_floatedit(HWND strip, const RECT *rc, DWORD style, int id);
HWND gwc_create_intedit(HWND strip, const RECT *rc, DWORD style, int id);
HWND gwc_create_editcombo(HWND strip, const RECT *rc, DWORD style);
HWND gwc_create_combo(HWND strip, const RECT *rc, DWORD style);
HWND gwc_create_button(HWND strip, const RECT *rc, DWORD style, const char *text);
HWND gwc_create_edit(HWND strip, const RECT *rc, DWORD style);

// Subclass installers: the key procedure goes on the window that gets the
// keys (the EDIT child of a numeric field, the edit part of an edit combo,
// else the control itself) and reports to the host as the control.
void gwc_subclass_floatedit(HWND control);
void gwc_subclass_intedit(HWND control);
void gwc_subclass_editcombo(HWND control);
void gwc_subclass_combo(HWND control);
void gwc_subclass_button(HWND control);
void gwc_subclass_edit(HWND control);
// The window of a control that takes its keys (see above); the control
// itself for the plain kinds.
HWND gwc_key_window(HWND control);

// Size probes: the outer size of control, or of a throw-away control of
// the family made with style (without WS_CHILD and WS_VISIBLE) when
// control is null. The edit-combo probe measures the edit part.
void gwc_measure_combo(HWND control, const RECT *rc, DWORD style, int size[2]);
void gwc_measure_editcombo(HWND control, const RECT *rc, DWORD style, int size[2]);
void gwc_measure_button(HWND control, const RECT *rc, DWORD style, int size[2]);

// Draws value with the printf format through format_float (a format that is
// not one float conversion prints as "%6.1f"; Inf, -Inf and NaN as words).
void gwc_drawvalue(HDC hdc, const ReadoutBox *box, float value, const char *format);
