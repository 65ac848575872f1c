#include "io/win/Pending.h"

#include "core/win/App.h"
#include "core/win/MSG.h"

// Importing comes with the import engine; until then every file is refused
// in the engine's own words.
int FILE_Open(const char *)
{
    MSG_Box(App_Frame(), "Unable to import file", "Veltrix", MB_ICONEXCLAMATION | MB_OK);
    return 0;
}

void IMP_SetInstance(HINSTANCE) {}

void DlgOpen_RunDialog(HWND) {}
// Nothing can be saved before the project writer exists: both report a
// failure, so a save question answered Yes keeps the window open.
int HDF_SaveProject(Plan *, const char *) { return -1; }
int DlgSave_RunDialog(Plan *) { return -1; }
void DlgPage_RunDialog(HWND) {}
int DlgPrnt_RunDialog(HWND, int) { return 0; }
void DlgCopyAs_RunDialog(HWND, Plan *, int) {}
HDC PRINT_GetPrinterDC(HWND) { return nullptr; }
void PRINT_Window(Plan *, int (*)(HDC, Plan *)) {}
void PRINT_SetPageTotal(int) {}
int PRINT_StartPage(Plan *, int, int, int, int, int) { return 1; }
int PRINT_EndPage(void) { return 1; }
int VW_CopyFloat(Plan *, int) { return 0; }
void CLIP_PasteText(Plan *) {}
bool CLIP_HasText(void) { return false; }
void MAC_CreateMacro(Plan *) {}
