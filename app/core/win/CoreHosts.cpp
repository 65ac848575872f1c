/*
 * Connects the message, program, plan and file modules to their Win32 side, all in one call.
 */
#include "core/win/CoreHosts.h"

#include "core/Plan.h"
#include "core/win/File.h"
#include "core/win/MSG.h"
#include "core/win/PROG.h"

void CORE_InstallWin32Hosts(void)
{
    MSG_InstallWin32Host();
    PROG_InstallWin32Host();
    Plan_InstallWin32Host();   // also the invalidation of deferred windows
    FILE_InstallWin32PathConverter();
}
