/*
 * Runs the tool bar's host window and keeps the record of which strip slot and Plan are current.
 * The slot rows must be installed and the class registered before the host is created, because its
 * WM_CREATE builds the kept strips. After that TBar_SelectStrip switches strips, steering them
 * through UM_Strip messages, while keyboard messages sent to the host are passed on to the current
 * strip. Both paths share g_bar, whose Plan pointer is looked up in the window list before it is
 * used.
 */
#include "core/bars/win/TBar.h"
#include "core/bars/win/BarShow.h"
#include "core/feedback/win/WinClass.h"

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/BTN.h"
#include "core/model/win/PlanClass.h"
#include "resource.h"

#include <cstdio>

static const char kProduct[] = "Veltrix";
static char g_class[64];

// The strips' slot table, installed by the start-up (the strips sit above
// the bars); null until then: no ids, nothing created.
static const StripRow *g_rows;

void TBar_SetStripRows(const StripRow *rows) { g_rows = rows; }

static ToolStripSlot StripTable[STRIP_SLOTS];

static struct {
    HWND host;
    int bar_height;         // computed when the host is made
    bool shown = true;
    int slot;               // current slot, 0 none
    Plan *plan;             // current Plan, null none
    bool beside;            // the slot-1 strip stands beside the current one
    bool entering;          // an Enter from a strip is being processed
} g_bar;

static const char *class_name(void)
{
    // Built on first use and then kept, so registering and creating use the same name whichever
    // comes first.
    if (!g_class[0])
        std::snprintf(g_class, sizeof g_class, "%s_TBar", kProduct);
    return g_class;
}

// At least 1, so the line under the bar stays visible when the border height is not positive.
static int unit(void) { return App_BorderHeight() > 0 ? App_BorderHeight() : 1; }

ToolStripSlot *TBar_Slot(int slot) { return (slot >= 0 && slot < STRIP_SLOTS) ? &StripTable[slot] : nullptr; }
int TBar_StripId(int slot) { return (g_rows && slot >= 0 && slot < STRIP_SLOTS) ? g_rows[slot].id : 0; }
bool TBar_IsKeptSlot(int slot) { return g_rows && slot >= 0 && slot < STRIP_SLOTS && g_rows[slot].kept; }
HWND TBar_Window(void) { return g_bar.host; }
int TBar_Height(void) { return g_bar.shown ? g_bar.bar_height : 0; }
int TBar_BarHeight(void) { return g_bar.bar_height; }
bool TBar_IsShown(void) { return g_bar.shown; }
int TBar_CurrentSlot(void) { return g_bar.slot; }
bool TBar_SlotOneBeside(void) { return g_bar.beside; }

// The current Plan, provided it is still in the window list (a window may
// close without the bar hearing of it: its record is then gone).
Plan *TBar_CurrentPlan(void)
{
    if (!g_bar.plan)
        return nullptr;
    // The stored pointer is only compared here, not followed, because the record it names may
    // already be freed.
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p == g_bar.plan)
            return p;
    g_bar.plan = nullptr;
    return nullptr;
}

// Slot 0 gives null, so a message to "no strip" returns 0, the same answer as from a strip that
// did not handle it.
static HWND strip(int slot) { return (slot > 0 && slot < STRIP_SLOTS) ? StripTable[slot].window : nullptr; }

static LRESULT send_strip(int slot, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND w = strip(slot);
    return w ? SendMessageA(w, msg, wp, lp) : 0;
}

static HMENU class_menu(const Plan *p)
{
    return (p && p->class_record) ? p->class_record->menu : nullptr;
}

// ---- focus cycling ----------------------------------------------------------

static int focus_index(int slot, HWND w)
{
    ToolStripSlot *s = TBar_Slot(slot);
    if (!s || !w)
        return -1;
    for (int i = 0; i < STRIP_FOCUS_MAX && s->focus[i]; ++i)
        if (s->focus[i] == w)
            return i;
    return -1;
}

static int focus_count(int slot)
{
    ToolStripSlot *s = TBar_Slot(slot);
    int n = 0;
    while (s && n < STRIP_FOCUS_MAX && s->focus[n])
        ++n;
    return n;
}

static void on_tab(HWND control)
{
    if (g_bar.slot == 0)
        return;
    // A nonzero answer means the strip dealt with the key itself and the focus list is not used.
    if (send_strip(g_bar.slot, UM_StripTab, reinterpret_cast<WPARAM>(control), 0))
        return;
    int n = focus_count(g_bar.slot);
    if (n == 0)
        return;
    int i = focus_index(g_bar.slot, control);
    bool back = GetKeyState(VK_SHIFT) < 0;
    // Wraps at both ends: with 4 controls, Tab from 3 gives 4 % 4 = 0 and Shift+Tab from 0 gives 3
    // % 4 = 3. A control not in the list goes to the first.
    int next = i < 0 ? 0 : back ? (i + n - 1) % n : (i + 1) % n;
    SetFocus(StripTable[g_bar.slot].focus[next]);
}

static void on_focus_out(HWND to)
{
    // on_enter moves the focus to the frame, and the focus loss this causes must not revert values
    // that were just applied.
    if (g_bar.entering || g_bar.slot == 0)
        return;
    // Climbs through the parents, so focus inside a child of a listed control still counts as
    // within the strip. A null window skips the loop and reverts.
    for (HWND w = to; w; w = GetParent(w))
        if (focus_index(g_bar.slot, w) >= 0)
            return;
    send_strip(g_bar.slot, UM_StripRevert, 1, 0);
}

static void on_enter(HWND control)
{
    g_bar.entering = true;
    // Only a zero answer to UM_StripEnter leads to the apply and hands the focus back to the
    // frame; otherwise the strip has settled both.
    if (g_bar.slot != 0 && !send_strip(g_bar.slot, UM_StripEnter, reinterpret_cast<WPARAM>(control), 0)) {
        send_strip(g_bar.slot, UM_StripApply, reinterpret_cast<WPARAM>(control), 0);
        if (App_Frame())
            SetFocus(App_Frame());
    }
    g_bar.entering = false;
}

// ---- the host window --------------------------------------------------------------

// The kept strips (slots 1, 3, 21 and 26), in slot order; the first failure
// stops.
static int create_kept_strips(HWND host)
{
    // Without installed rows the loop does not run and the result is still 1, giving a host with
    // no strips.
    for (int slot = 1; g_rows && slot < STRIP_SLOTS; ++slot)
        if (g_rows[slot].kept && g_rows[slot].create && !g_rows[slot].create(host))
            return 0;
    return 1;
}

static void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    rc.top = rc.bottom - unit();
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWTEXT));
    EndPaint(w, &ps);
}

static LRESULT CALLBACK TBar_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // Set already here, since CreateWindowA has not returned yet while the strip creators run.
        // Answering -1 makes that call fail, so TBar_Create reports the error.
        g_bar.host = w;
        return create_kept_strips(w) ? 0 : -1;
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_DESTROY:
        for (ToolStripSlot &s : StripTable)
            s.window = nullptr;   // children go with the host
        g_bar.host = nullptr;
        return 0;
    case UM_StripTab:
        on_tab(reinterpret_cast<HWND>(wp));
        return 0;
    case UM_StripEscape:
        if (g_bar.slot != 0) {
            send_strip(g_bar.slot, UM_StripRevert, 0, 0);
            if (App_Frame())
                SetFocus(App_Frame());
        }
        return 0;
    case UM_StripEnter:
        on_enter(reinterpret_cast<HWND>(wp));
        return 0;
    case UM_StripFocusIn:
        return 0;
    case UM_StripFocusOut:
        on_focus_out(reinterpret_cast<HWND>(lp));
        return 0;
    case UM_StripFocusFirst:
        if (g_bar.slot != 0 && focus_count(g_bar.slot) > 0)
            SetFocus(StripTable[g_bar.slot].focus[0]);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int TBar_RegisterClass(void)
{
    const WindowClassSpec spec = {class_name(), TBar_WndProc, CS_HREDRAW | CS_VREDRAW,
                                  0, App_Instance(), nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

int TBar_Create(HWND frame)
{
    // The slot heights must be set before this runs, as the bar height is worked out only here: a
    // highest strip of 30 with a border unit of 1 gives 32.
    int highest = 0;
    for (const ToolStripSlot &s : StripTable)
        if (s.height > highest)
            highest = s.height;
    g_bar.bar_height = highest + 2 * unit();
    RECT rc;
    GetClientRect(frame, &rc);
    int left = rc.left + BTN_DockedHorizontalWidth();
    HWND host = CreateWindowA(class_name(), nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, left, rc.top,
                              rc.right - left, g_bar.bar_height, frame,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TOOLBAR)), App_Instance(), nullptr);
    if (!host) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, class_name());
        return 0;
    }
    g_bar.host = host;
    g_bar.shown = true;
    ShowWindow(host, SW_SHOW);
    return 1;
}

void TBar_Layout(HWND frame)
{
    if (!g_bar.host)
        return;
    RECT rc;
    GetClientRect(frame, &rc);
    int left = rc.left + BTN_DockedHorizontalWidth();
    // The height is 0 while the bar is hidden, but the full height stays in bar_height for the
    // next show.
    MoveWindow(g_bar.host, left, rc.top, rc.right - left, TBar_Height(), TRUE);
    for (int slot = 0; slot < STRIP_SLOTS; ++slot)
        if (StripTable[slot].window)
            SendMessageA(StripTable[slot].window, UM_Relayout, 0, 0);
}

// Without the tool bar a horizontally docked palette has no room: it
// docks vertically.
static void palette_off_the_bar(void)
{
    if (BTN_Placement() == PALETTE_DOCKED && BTN_IsHorizontal())
        BTN_SetPlacementVertical();
}

// BAR_Show runs the palette move after clearing the flag and before the relayout, so that layout
// already finds the palette vertical.
void TBar_Show(int show) { BAR_Show(g_bar.host, &g_bar.shown, show, palette_off_the_bar); }

// ---- strips -------------------------------------------------------------------------

void TBar_CreateStrip(int slot)
{
    if (slot <= 0 || slot >= STRIP_SLOTS || !g_rows || g_rows[slot].kept || !g_rows[slot].create || !g_bar.host)
        return;
    if (!StripTable[slot].window)
        g_rows[slot].create(g_bar.host);
}

void TBar_DestroyStrip(int slot)
{
    if (slot <= 0 || slot >= STRIP_SLOTS || TBar_IsKeptSlot(slot) || !StripTable[slot].window)
        return;
    HWND w = StripTable[slot].window;
    // Cleared before the window is destroyed, so messages sent meanwhile find no strip in this
    // slot. A null first entry empties the whole focus list.
    StripTable[slot].window = nullptr;
    StripTable[slot].focus[0] = nullptr;
    DestroyWindow(w);
}

static TBarMenuHooks g_menus;

// The structure is copied, so the caller's own need not outlive the call; null removes both hooks.
void TBar_SetMenuHooks(const TBarMenuHooks *hooks) { g_menus = hooks ? *hooks : TBarMenuHooks{}; }

static HMENU tools_popup(Plan *plan) { return g_menus.tools_popup ? g_menus.tools_popup(plan) : nullptr; }

static void install_class_menu(Plan *plan)
{
    if (g_menus.install_class_menu)
        g_menus.install_class_menu(plan->window, plan->class_record);
}

// A full switch follows a fixed order. Going from slot 5 to 7, neither of them kept, creates 7,
// hides 5, records 7, settles the slot-1 strip, installs the menu if asked, shows 7 and finally
// destroys 5. Keeping the same slot with another class menu hides and shows the strip without
// recreating it.
void TBar_SelectStrip(int slot, Plan *plan, int set_menu)
{
    if (slot <= 0 || slot >= STRIP_SLOTS) {
        slot = 0;
        plan = nullptr;
    }
    // Fetched before g_bar changes, because the hide message below needs the old Plan; it is null
    // when that window has closed.
    Plan *current = TBar_CurrentPlan();
    const int no_beside_kinds = PK_NOTE | PK_SURF | PK_HIST;   // 0x1210
    bool beside = plan && plan->tool == TOOL_SELECT && !(plan->kind & no_beside_kinds);
    WPARAM popup = reinterpret_cast<WPARAM>(tools_popup(plan));
    LPARAM lp = reinterpret_cast<LPARAM>(plan);
    HWND frame = App_Frame();

    // Same slot, same class menu: the shown strips are refreshed.
    if (slot == g_bar.slot && current && plan && class_menu(plan) == class_menu(current)) {
        if (g_bar.slot == 0)
            return;
        g_bar.plan = plan;
        if (beside)
            send_strip(1, UM_StripUpdate, popup, lp);
        if (set_menu)
            install_class_menu(plan);
        send_strip(g_bar.slot, UM_StripUpdate, popup, lp);
        return;
    }

    int old = g_bar.slot;
    if (slot != 0 && slot != g_bar.slot)
        TBar_CreateStrip(slot);
    if (g_bar.slot != 0) {
        // Must come before g_bar.slot is overwritten, and carries the popup of the old Plan rather
        // than the new one.
        send_strip(g_bar.slot, UM_StripHide, reinterpret_cast<WPARAM>(tools_popup(current)),
                   reinterpret_cast<LPARAM>(current));
        if (frame)
            DrawMenuBar(frame);
    }
    // Recorded before any strip is shown, so a strip that asks for the current slot or Plan while
    // handling UM_StripShow gets the new one.
    g_bar.slot = slot;
    g_bar.plan = plan;
    // A slot-1 strip already standing there is updated or hidden; it gets UM_StripShow only when
    // it was not beside before.
    if (g_bar.beside) {
        send_strip(1, beside ? UM_StripUpdate : UM_StripHide, popup, lp);
    } else if (beside) {
        send_strip(1, UM_StripShow, popup, lp);
        if (strip(1))
            UpdateWindow(strip(1));
    }
    g_bar.beside = beside;
    if (set_menu && plan)
        install_class_menu(plan);
    if (slot != 0) {
        if (strip(slot)) {
            send_strip(slot, UM_StripShow, popup, lp);
            UpdateWindow(strip(slot));
        }
        // Windows does not redraw a menu bar by itself after its menu has changed.
        if (frame)
            DrawMenuBar(frame);
    }
    // Left to the end so the old strip outlives the switch; for a kept slot the call does nothing.
    if (old != 0 && old != slot)
        TBar_DestroyStrip(old);
}

void TBar_Refresh(Plan *plan)
{
    // Slot and Plan are both unchanged, so this takes the short update path and recreates nothing.
    // A null plan is refused even when no Plan is current.
    if (plan && plan == TBar_CurrentPlan())
        TBar_SelectStrip(g_bar.slot, plan, 0);
}

void TBar_InitMenu(HWND window, HMENU menu)
{
    if (g_bar.slot != 0)
        send_strip(g_bar.slot, UM_StripInitMenu, reinterpret_cast<WPARAM>(menu), reinterpret_cast<LPARAM>(window));
}
