// Win32 entry points of core modules that are not built yet (see
// core/Pending.h for the rule): stubs that succeed and do nothing.
#pragma once
#include <windows.h>

struct Plan;
struct PlanClass;

// Numeric edit controls: built in core/win/Wex.h, declared here as well
// until the start-up chain includes that header.
int WEX_Initialize(HINSTANCE instance);
// Status bar.
int BHBar_Init(int flag);
int BHBar_RegisterClass(void);
int BHBar_Create(HWND frame);      // 1 ok
void BHBar_Layout(HWND frame);
int BHBar_Height(void);            // 0 while hidden
void BHBar_SetText(const char *text);
void BHBar_Progress(int value);    // 0-100 gauge, -1 clear, -2 busy step
// Tool palette.
int BTN_Init(void);
int BTN_RegisterPalette(void);
int BTN_CreatePalette(HWND frame); // 1 ok
void BTN_Layout(HWND frame);
int BTN_DockedVerticalWidth(void); // width taken from the client's left, 0 unless docked vertically
void BTN_SelectTool(int tool, int greyed_mask, int absent_mask);
// Tool-bar host.
int TBar_RegisterClass(void);
int TBar_Create(HWND frame);       // 1 ok
void TBar_Layout(HWND frame);
int TBar_Height(void);             // 0 while hidden
void TBar_SelectStrip(int slot, Plan *plan, int set_menu);
void TBar_Refresh(Plan *plan);
// Menus and the command table.
int MENU_LoadDocumentMenus(void);
void MENU_InstallClassMenu(HWND frame, PlanClass *cls);
void MENU_OnInitMenu(HWND frame, HMENU menu);
void MENU_OnMenuSelect(HWND frame, HMENU menu, UINT item, HMENU popup, UINT flags);
void CC_GreyEmptyCommands(HMENU menu);
LRESULT CC_OnCommand(HWND frame, UINT id, LPARAM lp, UINT code);
// Spreadsheet class.
int Text_RegisterClass(void);
