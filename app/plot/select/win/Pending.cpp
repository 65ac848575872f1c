#include "plot/select/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"

// Until the surface window exists, opening one (Image menu, surface())
// says so instead of doing nothing.
static Plan *no_surface(Plan *)
{
    MSG_SystemError(0, IDS_NOTIMPL, "Surf_Create");
    return nullptr;
}

int Surf_RegisterClass(void)
{
    PlanKindOps ops = {};
    ops.open = no_surface;
    Plan_RegisterKind(PK_SURF, &ops);
    return 1;
}
