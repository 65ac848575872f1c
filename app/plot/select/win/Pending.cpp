#include "plot/select/win/Pending.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"

// Until the contour and surface windows exist, opening one (Image menu,
// contour(), surface()) says so instead of doing nothing.
static Plan *no_contour(Plan *)
{
    MSG_SystemError(0, IDS_NOTIMPL, "Cont_Create");
    return nullptr;
}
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

int Cont_RegisterClass(void)
{
    PlanKindOps ops = {};
    ops.open = no_contour;
    Plan_RegisterKind(PK_CONT, &ops);
    return 1;
}
