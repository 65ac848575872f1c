// FileOpen: opening data files inside velplot3 (File > Open, the command
// line at start-up and the open built-in all end in FILE_Open), and the
// window side of the import engine: the ImportHost that shows the "File
// Import" boxes over the frame, names the frame as the owner of every box
// and dialog, animates the "Working..." busy state and runs the import
// dialogs, and the "Edited File" question of project files.
#pragma once
#include <windows.h>

// Opens any data file: a project file of the program's own runs its
// startup record, anything else is imported (identified, read into
// datasets whose spreadsheet windows, and notebooks when the file gave
// notes, are opened). Boxes over the frame report failures ("The filename
// specified is invalid", "Unable to import file"); currentfile is set
// unless both the project loader and the import failed. Returns 0 opened,
// -1 failed, -2 cancelled by the user, 1 a column import cancelled at its
// column choice (or the project record's failing status).
int FILE_Open(const char *path);

// Start-up entry of the file subsystem (the last step of the instance
// set-up): remembers the module whose dialog resources the import dialogs
// load, and installs the window side (FILE_InstallWin32).
void IMP_SetInstance(HINSTANCE instance);
// The module given to IMP_SetInstance (the program's own before that).
HINSTANCE IMP_Instance(void);

// Installs the import host and the "Edited File" question of the project
// loader (the file built-ins are registered by MacFile_Register); the program entry
// calls it before anything can run a macro. Safe to call again.
void FILE_InstallWin32(void);
