// BTN: the tool palette ("%s_BTN"): the nine mouse-tool buttons, docked
// vertically (child 32636, at the frame's left), docked horizontally (left
// of the tool bar), floating (a "Tools" popup) or off.
//
// The palette shows the current tool pressed, greyed tools greyed and absent
// tools blank; a click selects a tool by sending its command (57 + tool) to
// the frame, which forwards it to the active document window.
#pragma once
#include <windows.h>

enum ToolId {
    TOOL_SELECT = 0,
    TOOL_MINMAX = 1,
    TOOL_FIDDLE = 2,
    TOOL_RESIZE = 3,
    TOOL_OVERLAY = 4,
    TOOL_AXIS = 5,
    TOOL_LABEL = 6,
    TOOL_CONTOUR = 7,
    TOOL_VECTOR = 8,
    TOOL_NONE = 255,
};

enum PalettePlacement {
    PALETTE_DOCKED = 0,
    PALETTE_OFF = 1,
    PALETTE_FLOATING = 2,
};

// Start-up initialiser: the 28 bitmaps, no tool, masks 0, docked vertically,
// slot 0 of the strip table 38 high; always 1.
int BTN_Init(void);
// Registers "%s_BTN"; 1, or 0 after 65286.
int BTN_RegisterPalette(void);
// Creates the floating popup (hidden) and the docked child, and shows the
// one of the current placement; 1, or 0 after 65285.
int BTN_CreatePalette(HWND frame);
// Places the docked palette (only while docked).
void BTN_Layout(HWND frame);
// Width the palette takes from the client's left: 38 while docked
// vertically, else 0.
int BTN_DockedVerticalWidth(void);
// Width the palette takes left of the tool bar: 190 while docked
// horizontally, else 0.
int BTN_DockedHorizontalWidth(void);

// The four placements (commands 66-69); each does nothing when it would not
// change the placement.
void BTN_SetPlacementOff(void);
void BTN_SetPlacementHorizontal(void);
void BTN_SetPlacementVertical(void);
void BTN_SetPlacementFloating(void);
PalettePlacement BTN_Placement(void);
bool BTN_IsHorizontal(void);
// Checks exactly one of 66-69 and greys 67 while the tool bar is hidden.
void BTN_InitMenu(HMENU menu);

// Selects tool (0-8, or 255 none) with the greyed and absent masks; a
// greyed tool is refused with "BTN_SelectTool: [l %d] is grayed.".
void BTN_SelectTool(int tool, int greyed_mask, int absent_mask);
// The current tool as a command id (57-65), -1 for none.
int BTN_CurrentCommand(void);
int BTN_GreyedMask(void);
int BTN_AbsentMask(void);

// The palette window shown now (docked or floating), null while off.
HWND BTN_VisibleWindow(void);
// The command id (57 + tool) under a client point of the palette shown in
// the given way, -1 for none (a gap, outside, or a greyed tool). y0 is the
// buttons' y of the horizontal palette.
int BTN_HitTest(PalettePlacement placement, bool horizontal, int x, int y, int y0, int greyed_mask);
