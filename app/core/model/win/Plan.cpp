// Plan (Win32 half): the window long that holds a Plan, closing a window,
// titles, scroll ranges and the beep.
#include "core/model/win/Plan.h"

#include "core/feedback/Inv.h"
#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"

// A window's long 0 counts as a Plan only when the record it points to carries PLAN_MAGIC, so
// callers can pass a handle of another kind's window or null and test the result.
Plan *WND_GetPlan(HWND window)
{
    if (!window)
        return nullptr;
    Plan *plan = reinterpret_cast<Plan *>(GetWindowLongPtrA(window, 0));
    return (plan && plan->magic == PLAN_MAGIC) ? plan : nullptr;
}

void UTIL_Beep(int kind)
{
    if (kind == 1)
        Beep(440, 100);
    else if (kind == 3)
        Beep(880, 100);
}

// Works synchronously: SendMessageA returns after the window has handled UM_CloseWindow, and only
// then is the handle cleared. The Plan record must therefore still be allocated when the send
// returns.
void PC_PlanCloseWindow(Plan *plan)
{
    if (!plan || !plan->window)
        return;
    if (plan->kind & PK_MASK_WINDOWS)
        SendMessageA(plan->window, UM_CloseWindow, 0, 0);
    else
        MSG_SystemError(0, IDS_NOTIMPL_ID, "PC_PlanCloseWindow", plan->kind);
    plan->window = nullptr;
}

static int get_title(HWND window, char *out, int size)
{
    // GetWindowTextA returns 0 both for an empty title and for a failure. Clearing the last error
    // first lets the test below tell them apart: 0 for empty, -1 for failed.
    SetLastError(0);
    int n = GetWindowTextA(window, out, size);
    if (n == 0 && GetLastError() != 0)
        return -1;
    return n;
}

static int set_title(HWND window, const char *title) { return SetWindowTextA(window, title) ? 1 : 0; }

static void invalidate(HWND window) { InvalidateRect(window, nullptr, TRUE); }

static void set_scroll_ranges(HWND window, int horizontal, int vertical)
{
    // The range starts at 0, so a maximum of 0 makes both ends equal, which hides that standard
    // scroll bar.
    SetScrollRange(window, SB_HORZ, 0, horizontal, TRUE);
    SetScrollRange(window, SB_VERT, 0, vertical, TRUE);
}

// A maximized active child hands the activation on before it closes, so the
// next child comes up maximized in its place.
static void activate_next(Plan *plan)
{
    HWND client = App_MdiClient();
    if (!client || !plan->window)
        return;
    BOOL maximized = FALSE;
    HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    if (active != plan->window || !maximized)
        return;
    // Runs while the closing child still exists, since WM_MDINEXT takes it as the starting point.
    // The active child is then asked for again, because with a single child nothing else can take
    // over, and a minimized successor has to be restored to become visible.
    SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(active), 0);
    HWND now = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    if (now && now != active && IsIconic(now))
        SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(now), 0);
}

static void show_client(int show)
{
    HWND client = App_MdiClient();
    if (client)
        ShowWindow(client, show ? SW_SHOW : SW_HIDE);
}

void Plan_InstallWin32Host(void)
{
    PlanHost host = {};
    host.close_window = PC_PlanCloseWindow;
    host.get_title = get_title;
    host.set_title = set_title;
    host.invalidate = invalidate;
    host.set_scroll_ranges = set_scroll_ranges;
    host.activate_next = activate_next;
    host.show_client = show_client;
    Plan_SetHost(&host);
    // The invalidation code gets the same function as the host, so both repaint the full client
    // area with its background erased.
    INV_SetInvalidator(invalidate);
}
