#include "io/import/win/Pending.h"

#include "core/feedback/MSG.h"

#include <cstdio>
#include <cstring>

#include "core/feedback/PROG.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

// ---- other file modules ---------------------------------------------------------
// The stand-ins a user reaches through a command say so ("Feature not
// implemented [name]."); the internal ones answer quietly but never claim
// a success a caller would lose data by.
// Nothing can be saved before the project writer exists: both report a
// failure, so a save question answered Yes keeps the window open.
void DlgCopyAs_RunDialog(HWND, Plan *, int) { MSG_NotImplemented("DlgCopyAs_RunDialog"); }
