#include "io/filecmds/win/MacMsg.h"

#include "core/process/win/AppState.h"
#include "core/feedback/win/MSG.h"

void MAC_ShowMessage(const char *text)
{
    MSG_Warning(text ? text : "", App_Frame());
}
