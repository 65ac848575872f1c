// Win32 entry points of core modules that are not built yet (see
// core/Pending.h for the rule): stubs that succeed and do nothing.
#pragma once
#include <windows.h>

struct Plan;
struct PlanClass;

// The preference dialogs are in core/win/DlgPrefs.h.
#include "core/win/DlgPrefs.h"

// Built since, in their own headers (core/win/Wex.h, BHBar.h, BTN.h,
// TBar.h, Menu.h, Text.h); declared here as well until the start-up chain includes
// those headers.
int WEX_Initialize(HINSTANCE instance);
int BHBar_Init(int shown);
int BHBar_RegisterClass(void);
int BTN_Init(void);
int BTN_RegisterPalette(void);
int TBar_RegisterClass(void);
int MENU_LoadDocumentMenus(void);
int Text_RegisterClass(void);
