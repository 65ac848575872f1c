#include "plot/windows/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"

// ---- overlays, clipboard, printing -------------------------------------------------

bool CLIP_HasGraphics(void) { return false; }
void CLIP_PasteGraphics(HWND, Plan *) { MSG_SystemError(0, IDS_NOTIMPL, "CLIP_PasteGraphics"); }
int CLIP_CopyWindow(Plan *)
{
    MSG_SystemError(0, IDS_NOTIMPL, "CLIP_CopyWindow");
    return 0;
}
