// DlgSave: the Save As dialog of every window kind.
#pragma once
#include <windows.h>

struct Plan;

// The Save As dialog of the window (the data list for spreadsheet and
// notebook windows, the picture list for the others) and the write of the
// chosen type. -1 when cancelled (or an overwrite refused), 0 when it ran
// to its end, also after a failed write (which has shown "Save Failed").
int DlgSave_RunDialog(Plan *plan);
// The dialog's work once a file is chosen (tests call it directly): the
// chosen filter's extension added to a name without '.', the notebook text
// stored into the notes, then for any index but 3 (append) the overwrite
// question (No: -1) and the write with the old file moved aside; the
// write of list entry index. A failed write shows "Save Failed" over the
// window; 0 then too.
int DlgSave_Write(Plan *plan, const char *path, int index);
