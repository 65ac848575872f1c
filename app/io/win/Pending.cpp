#include "io/win/Pending.h"

#include "core/win/App.h"
#include "core/win/MSG.h"

// Importing comes with the import engine; until then every file is refused
// in the engine's own words.
int FILE_Open(const char *)
{
    MSG_Box(App_Frame(), "Unable to import file", "Veltrix", MB_ICONEXCLAMATION | MB_OK);
    return 0;
}

void IMP_SetInstance(HINSTANCE) {}
