// Win32 entry points of file modules that are not built yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

// Built since, in their own headers; included here until their callers
// include those headers.
#include "io/import/win/DlgOpen.h"
#include "io/import/win/FileOpen.h"
#include "io/import/win/ImportDlg.h"
#include "io/clip/win/DlgCopyAs.h"

struct Plan;
