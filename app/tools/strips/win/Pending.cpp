/*
 * Greys and checks nine menu items with consecutive ids: bit t of the mask and tool number t both
 * stand for item t, and a tool outside 0 to 8 leaves all nine unchecked.
 */
#include "tools/strips/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/TBar.h"
#include "resource.h"


void Tool_UpdateMenu(HMENU menu, int tool, int greyed_mask)
{
    if (!menu)
        return;
    for (int t = 0; t < 9; ++t) {
        UINT id = static_cast<UINT>(IDM_TOOL_SELECT + t);
        bool greyed = (static_cast<unsigned>(greyed_mask) >> t) & 1u;
        EnableMenuItem(menu, id, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
        CheckMenuItem(menu, id, MF_BYCOMMAND | (t == tool ? MF_CHECKED : MF_UNCHECKED));
    }
}
