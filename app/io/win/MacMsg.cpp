/*
 * Puts a text in a warning box owned by the frame; null shows as empty.
 */
#include "io/win/MacMsg.h"

#include "core/win/App.h"
#include "core/win/MSG.h"

void MAC_ShowMessage(const char *text)
{
    MSG_Warning(text ? text : "", App_Frame());
}
