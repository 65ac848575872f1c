/*
 * Connects the window built-ins to Win32: it supplies the two hooks, then registers the workers.
 */
#include "macro/windows/win/MacWindowsWin.h"

#include <windows.h>

#include "core/model/win/Plan.h"
#include "macro/windows/MacWindows.h"
#include "plot/select/win/Sel.h"

namespace {

void send_command(Plan *plan, int command)
{
    // SendMessageA returns after the window has handled the command, so the macro continues with
    // it done.
    if (plan->window)
        SendMessageA(plan->window, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void change_selection(Plan *plan, const SelectionRequest *request) { SEL_SelectionChange(plan, request); }

} // namespace

void MacWindows_InstallWin32(void)
{
    const MacWindowsHooks hooks = {send_command, change_selection};
    MacWindows_SetHooks(&hooks);
    MacWindows_Register();
}
