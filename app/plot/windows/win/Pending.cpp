#include "plot/windows/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"

// ---- overlays, clipboard, printing -------------------------------------------------

int PRINT_Tiles(HDC, Plan *) { return 0; }
