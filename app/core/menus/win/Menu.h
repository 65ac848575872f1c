// Menu: the menu bar of the frame: which class menu and accelerator table
// are installed for the active window, check marks and greying, the
// colour-table items and the status-bar hints of highlighted items.
//
// Popups are found by their first item's command, never by position (a
// maximized MDI child puts its system menu in front of the others).
#pragma once
#include <windows.h>

struct Plan;
struct PlanClass;

enum { MENU_BUILTIN_TABLES = 21 };   // built-in colour tables: items 32560-32580

// The frame's class record, whose menu is the frame's own (Frame sets it
// when it registers its class), and the command table's greying of the
// commands without a handler (CC_GreyEmptyCommands, installed at start-up:
// the frame and its command table sit above the menus).
void MENU_SetFrameClass(PlanClass *frame_class);
void MENU_SetCommandGreyer(void (*grey_empty)(HMENU menu));
// The colour module's preview of a highlighted colour-table item
// (CLR_PreviewMenuTable, above the menus; installed at start-up).
void MENU_SetTablePreview(void (*preview)(int flag, UINT command));
// Greys the empty commands of menu through the installed greyer (nothing
// before one is installed).
void MENU_GreyEmptyCommands(HMENU menu);

// Start-up initialiser: loads the document menus 32593 and 32595 (a failure
// reports 65282 and returns 0), appends the built-in colour tables to
// "&ColorTables" unless the display is black-and-white, greys the empty
// commands of both and registers an exit handler that destroys them.
int MENU_LoadDocumentMenus(void);
// The document menus: 32593 for text, line and vector windows, 32595 for the
// other plot windows (null before MENU_LoadDocumentMenus).
HMENU MENU_DocumentMenu(void);
HMENU MENU_PlotMenu(void);
// Appends items 32560 + i (i = 0..20) named after the built-in colour tables.
void MENU_AddBuiltinTables(HMENU popup);
// Installs cls's menu with WM_MDISETMENU when it is not the installed one
// (the popup whose first item is 40 becomes the window list, else the first
// popup; a failure reports 65283 and the old menu stays) and redraws the
// menu bar. In every case cls's accelerators become the message loop's and
// window the menu owner.
void MENU_InstallClassMenu(HWND window, PlanClass *cls);
// The menu now in the frame's menu bar and the window that owns it.
HMENU MENU_InstalledMenu(void);
HWND MENU_MenuOwner(void);
// WM_INITMENU of the frame: the frame's own menu gets its bar checks and
// Macros items; a document window's menu goes on to that window.
void MENU_OnInitMenu(HWND frame, HMENU menu);
// Checks 53 and 27 for the shown bars, then the palette items 66-69.
void MENU_CheckBars(HWND window, HMENU menu);
// MENU_CheckBars, then 18 checked while Synchronize is on.
void MENU_InitDocumentChecks(HWND window, HMENU menu);
// On a black-and-white display greys 51 and 115.
void MENU_GreyColorItems(HWND window, HMENU menu);
// Checks the built-in table item of name; a user table's name becomes the
// last custom name shown (checked) on item 115; otherwise 115 is unchecked
// and shows the last custom name, or is greyed with "(None)".
void MENU_CheckColorTable(HMENU menu, const char *table_name);
// The last custom colour-table name shown on item 115 ("" at start).
const char *MENU_LastCustomTable(void);

// The Macros popup of the window's class menu (the frame menu for null):
// the popup whose first or second item is 39; null when none.
HMENU MENU_FindMacrosPopup(Plan *plan);
// The popup of the Plan's class menu whose first item is 57 (Tools); null
// when none or for null.
HMENU MENU_FindToolsPopup(Plan *plan);
// Position of the popup of menu whose first item is 40, 0 when none.
int MENU_FindWindowsPopup(HMENU menu);
// The popup whose first item is 51, null when none.
HMENU MENU_FindColorTablesPopup(HMENU menu);

// WM_MENUSELECT of the frame (item 0 and popup set for a popup; flags -1
// when the menu closes): chooses the hint id (MENU_HintId), previews a
// highlighted colour table, shows the hint text in the status bar and
// passes the message on to DefFrameProc.
void MENU_OnMenuSelect(HWND frame, HMENU menu, UINT item, HMENU popup, UINT flags);
// The string id of the hint of a highlighted item: 255 (no text) when the
// menu closed, for system-menu items and popups; 32769 for the window list,
// 32560 for the colour tables (and for 115 unless it is greyed), 32544 for
// the macros, the item itself otherwise. item_115_greyed tells 115's state.
int MENU_HintId(HMENU menu, UINT item, UINT flags, bool item_115_greyed);
// The colour-preview flag, set by the display set-up.
void MENU_SetColorPreview(bool on);

// WS_MAXIMIZE when the active MDI child is maximized, else 0.
DWORD WND_MaximizedStyle(void);
// With an active MDI child: WM_MDINEXT (previous when prev is set); a newly
// active child that is minimized is restored.
void MDI_ActivateNext(int prev);
