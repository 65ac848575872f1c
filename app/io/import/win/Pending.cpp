#include "io/import/win/Pending.h"

#include "core/feedback/MSG.h"

#include <cstdio>
#include <cstring>

#include "core/feedback/PROG.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

// ---- other file modules ---------------------------------------------------------
// Every stand-in of this family has been built in its own module; this file
// stays for the header's callers.
