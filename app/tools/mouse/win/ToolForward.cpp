/*
 * Swaps window procedures and routes the messages a tool leaves unused to the procedure in the
 * Plan's class record.
 */
#include "tools/mouse/win/Tool.h"

#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"

WNDPROC Tool_SetWindowProc(HWND window, WNDPROC proc)
{
    // A null proc leaves the window's procedure untouched.
    if (!proc)
        return nullptr;
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

LRESULT Tool_ToClass(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (p && p->class_record && p->class_record->proc)
        return p->class_record->proc(w, msg, wp, lp);
    return DefMDIChildProcA(w, msg, wp, lp);
}
