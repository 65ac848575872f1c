#include "plot/windows/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"

// Every stand-in of the overlays, clipboard and printing has been built.

