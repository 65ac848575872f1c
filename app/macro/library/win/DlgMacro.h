// DlgMacro: the Edit Macros dialog (resource 656) with New, Edit, Rename,
// Delete, Import and Export, the same dialog as Exec Macro (choose a macro
// and run it), and the Macro Editor (resource 688).
#pragma once
#include <windows.h>

// The Edit Macros dialog, or with execute the Exec Macro dialog; a macro
// chosen there runs after the dialog closed (a nonzero status shows
// "Cannot execute macro: %s"). A dialog that cannot start shows 65289.
void DlgMacro_RunDialog(HWND owner, int execute);
// The Macro Editor on text (line ends shown as CR LF) under the label name.
// A new copy of the edited text on OK (free() it); null on Cancel or
// failure.
char *DlgMEdit_RunDialog(HWND owner, const char *name, const char *text);
