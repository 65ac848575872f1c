#include "core/win/Pending.h"
#include "core/win/Frame.h"
#include "core/win/Splash.h"
#include "core/win/App.h"
#include "core/win/PlanClass.h"

int BHBar_Init(int) { return 1; }
int BHBar_RegisterClass(void) { return 1; }
int BHBar_Create(HWND) { return 1; }
void BHBar_Layout(HWND) {}
int BHBar_Height(void) { return 0; }
void BHBar_SetText(const char *) {}
void BHBar_Progress(int) {}
int BTN_Init(void) { return 1; }
int BTN_RegisterPalette(void) { return 1; }
int BTN_CreatePalette(HWND) { return 1; }
void BTN_Layout(HWND) {}
int BTN_DockedVerticalWidth(void) { return 0; }
void BTN_SelectTool(int, int, int) {}
int TBar_RegisterClass(void) { return 1; }
int TBar_Create(HWND) { return 1; }
void TBar_Layout(HWND) {}
int TBar_Height(void) { return 0; }
void TBar_SelectStrip(int, Plan *, int) {}
void TBar_Refresh(Plan *) {}
int MENU_LoadDocumentMenus(void) { return 1; }
void MENU_InstallClassMenu(HWND frame, PlanClass *cls)
{
    if (!cls)
        return;
    if (GetMenu(frame) != cls->menu)
        SetMenu(frame, cls->menu);
    App_SetAccelerators(cls->accelerators);
}
void MENU_OnInitMenu(HWND, HMENU) {}
void MENU_OnMenuSelect(HWND, HMENU, UINT, HMENU, UINT) {}
void CC_GreyEmptyCommands(HMENU) {}
LRESULT CC_OnCommand(HWND frame, UINT id, LPARAM lp, UINT code)
{
    if (id == 9) {   // Exit
        SendMessageA(frame, WM_CLOSE, 0, 0);
        return 0;
    }
    return Frame_DefProc(frame, WM_COMMAND, MAKEWPARAM(id, code), lp);
}
int Text_RegisterClass(void) { return 1; }

void Splash_Create(void) {}
void Splash_Destroy(void) {}
HWND Splash_Window(void) { return nullptr; }
