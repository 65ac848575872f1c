#include "core/frame/win/CoreHosts.h"

#include "core/model/Plan.h"
#include "core/base/win/File.h"
#include "core/feedback/win/MSG.h"
#include "core/feedback/win/PROG.h"

void CORE_InstallWin32Hosts(void)
{
    MSG_InstallWin32Host();
    PROG_InstallWin32Host();
    Plan_InstallWin32Host();   // also the invalidation of deferred windows
    FILE_InstallWin32PathConverter();
}
