// The surface dialogs: Surface Parameters (grid lines, colour averaging,
// parallax, colour source), Surface Decoration (skirt, backstop) and
// Surface Scaling (box sides and height). Each changes the window only on
// OK and asks for a redraw.
#pragma once
#include <windows.h>

struct Plan;

void DlgSParm_RunDialog(HWND owner, Plan *plan);
void DlgSDeco_RunDialog(HWND owner, Plan *plan);
void DlgSScal_RunDialog(HWND owner, Plan *plan);
