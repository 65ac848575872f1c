// MacroBindWin: the macro host with the program's library and beep.
#include "macro/host/win/MacroBindWin.h"

#include "core/model/win/Plan.h"
#include "macro/library/MacLib.h"
#include "macro/host/MacroBind.h"

// A stored macro of the program's library; *found tells an absent macro
// from one whose own run ended with -105.
static int run_library_macro(const char *name, int *found)
{
    char path[MACLIB_PATH_MAX];
    return MacLib_RunFrom(name, MacLib_Path(path), found);
}

void MacroBind_InstallWin32(void)
{
    MacroBindHooks hooks = *MacroBind_Hooks();
    hooks.run_stored_macro = run_library_macro;
    hooks.beep = UTIL_Beep;
    MacroBind_Install(&hooks);
}
