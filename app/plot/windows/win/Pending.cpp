#include "plot/windows/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"

// ---- overlays, clipboard, printing -------------------------------------------------

int PRINT_Tiles(HDC, Plan *) { return 0; }

// ---- mouse tools ------------------------------------------------------------------------

#define VP_TOOL(name) \
    LRESULT CALLBACK name(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return Tool_ToClass(w, msg, wp, lp); }
VP_TOOL(Tool_LabelProc)
VP_TOOL(Tool_ContourProc)
VP_TOOL(Tool_HistSelectProc)
VP_TOOL(Tool_HistMinMaxProc)
VP_TOOL(Tool_LineSelectProc)
VP_TOOL(Tool_SurfResizeProc)
#undef VP_TOOL

void Hist_DrawMinMaxMarkers(Plan *) {}
