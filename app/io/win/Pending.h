// Win32 entry points of file modules that are not built yet: stubs. The
// module that builds one moves its declaration to its own header and
// deletes the stub.
#pragma once
#include <windows.h>

// Opens a data file (project file or any importable format); 1 ok, 0 after
// its own box.
int FILE_Open(const char *path);
// Remembers the module whose dialog resources the import dialogs load.
void IMP_SetInstance(HINSTANCE instance);
