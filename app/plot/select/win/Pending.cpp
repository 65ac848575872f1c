#include "plot/select/win/Pending.h"

#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "plot/color/ClrDisplay.h"

// The display mode from the screen's capabilities; the palettes of palette
// mode and the black-and-white warning come with the colour module's own.
int CLR_DetectDisplay(void)
{
    HDC screen = GetDC(nullptr);
    DisplayCaps caps = {GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES),
                        (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0, GetDeviceCaps(screen, SIZEPALETTE)};
    ReleaseDC(nullptr, screen);
    DisplayChoice choice = CLR_ChooseDisplayMode(&caps);
    DisplayDepth = choice.depth;
    UsableColorCount = choice.usable_colors;
    return 1;
}
void CLR_ApplyPalette(Plan *) {}
LRESULT CLR_RealizeFramePalette(HWND) { return 0; }
int Surf_RegisterClass(void) { return 1; }
int Cont_RegisterClass(void) { return 1; }
int CLR_WarnNeeds8Bit(void) { return 1; }
void CLR_SelectWindowPalette(HWND) {}
void DlgCTab_RunDialog(HWND, Plan *, int) {}
void CLR_ApplyCustomTable(Plan *) {}
void CLR_PreviewMenuTable(int, UINT) {}
int CLR_InitWindowPalette(Plan *plan)
{
    Plan_BuildColorMap(plan);
    return 1;
}
