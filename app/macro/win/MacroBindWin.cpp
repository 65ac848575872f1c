// MacroBindWin: the macro host with the Win32 hooks.
#include "macro/win/MacroBindWin.h"

#include "core/Plan.h"
#include "macro/MacroBind.h"

void MacroBind_InstallWin32(void)
{
    MacroBindHooks hooks = *MacroBind_Hooks();
    hooks.beep = UTIL_Beep;
    MacroBind_Install(&hooks);
}
