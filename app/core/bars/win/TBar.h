// TBar: the tool-bar host along the top of the frame ("%s_TBar", child
// 32637), which shows the control strip of the active document window and
// its tool.
//
// The strips live in the 29 slots of the StripTable. Slots 1, 3, 21 and 26
// are kept: created with the host and never destroyed. The others exist
// only while they are shown: created when the bar switches to them and
// destroyed when it leaves them. Slot 0 is "no strip" (no document window);
// the slot-1 strip (rows and columns) stands beside the current strip for
// tool 0 of most kinds. The host also cycles the keyboard focus through the
// current strip's controls (UM_StripTab and its siblings).
#pragma once
#include <windows.h>

struct Plan;
struct PlanClass;

enum {
    STRIP_SLOTS = 29,
    STRIP_FOCUS_MAX = 24,   // focus list entries, the last one always null
};

// One row of the StripTable.
struct ToolStripSlot {
    HWND window;                   // the strip, null until created
    int height;                    // pixels, set by the strip's initialiser
    HWND focus[STRIP_FOCUS_MAX];   // focusable controls in Tab order, null-ended
};

// The row of a slot 0-28; null for any other number.
ToolStripSlot *TBar_Slot(int slot);
// What the strips tell the host of each slot: the strip's child id, its
// creator, and whether it is kept (made with the host, slots 1, 3, 21 and
// 26; the others when the bar first switches to them).
struct StripRow {
    int id;
    int (*create)(HWND host);
    bool kept;
};
// Installs the strips' table of STRIP_SLOTS rows (tools/strips, above the
// bars; the start-up installs it before the host is created).
void TBar_SetStripRows(const StripRow *rows);
// The child id of a slot's strip (0x7f78 for slot 1 ...); 0 for slot 0.
int TBar_StripId(int slot);
// Kept slots: 1, 3, 21, 26.
bool TBar_IsKeptSlot(int slot);

// Start-up initialiser: registers "%s_TBar"; 1, or 0 after 65286.
int TBar_RegisterClass(void);
// Creates the host (child 32637) over the top of the frame's client area
// with the kept strips of slots 1, 3, 21, 26; 1, or 0 after 65285.
int TBar_Create(HWND frame);
// Places the host at the top (right of a horizontally docked palette) and
// sends UM_Relayout to every strip that exists.
void TBar_Layout(HWND frame);
// Height in use: the bar height while shown, 0 while hidden.
int TBar_Height(void);
// The bar height: the largest slot height plus 2 border units.
int TBar_BarHeight(void);
// Shows or hides the host (nothing when unchanged); hiding it moves a
// horizontally docked palette to the vertical placement.
void TBar_Show(int show);
bool TBar_IsShown(void);
HWND TBar_Window(void);

// Switches the bar to slot for plan (slot 0: no strip, plan ignored); with
// set_menu the Plan's class menu and accelerators are installed.
void TBar_SelectStrip(int slot, Plan *plan, int set_menu);
// The menu routines TBar_SelectStrip uses (the menus sit above the bars;
// the start-up installs them): the Tools popup of a Plan's class menu and
// the installing of a window's class menu. Until installed the strips get
// no popup and no menu is installed.
struct TBarMenuHooks {
    HMENU (*tools_popup)(Plan *plan);
    void (*install_class_menu)(HWND window, PlanClass *cls);
};
void TBar_SetMenuHooks(const TBarMenuHooks *hooks);
// TBar_SelectStrip(current slot, plan, 0) when plan is the current Plan.
void TBar_Refresh(Plan *plan);
// UM_StripInitMenu(menu, window) to the current strip, when there is one.
void TBar_InitMenu(HWND window, HMENU menu);
// Calls the creator of slot (kept slots and slot 0 have none here).
void TBar_CreateStrip(int slot);
// Destroys the slot's strip unless it is kept or has no window.
void TBar_DestroyStrip(int slot);

// The strip slot shown now (0 none) and the Plan it shows (null none):
// the current window of the frame's commands.
int TBar_CurrentSlot(void);
Plan *TBar_CurrentPlan(void);
// The slot-1 strip stands beside the current strip.
bool TBar_SlotOneBeside(void);
