// BHBar: the status bar along the bottom of the frame ("%s_BHBar", child
// 32638): a message text, the progress gauge and the colour strip of the
// current window.
#pragma once
#include <windows.h>

struct Plan;

enum { BHBAR_TEXT_MAX = 256 };   // bytes of the message text (255 characters)

// Start-up initialiser: the status font (MS Sans Serif bold, 8 points, 6 on
// small screens), the busy bitmap, the height; shown is the initial state.
// 1, or 0 after 65287 when the font cannot be made.
int BHBar_Init(int shown);
// The palette the bar's window takes when it is made (the colour module's
// CLR_SelectWindowPalette, which sits above the bars; the start-up installs
// it). None until installed.
void BHBar_SetPaletteSelector(void (*select_palette)(HWND window));
// The status font, which the control strips' labels and controls use too
// (null before BHBar_Init).
HFONT BHBar_Font(void);
// Registers "%s_BHBar"; 1, or 0 after 65286.
int BHBar_RegisterClass(void);
// Creates the bar at the bottom of the frame's client area; 1, or 0 after
// 65285.
int BHBar_Create(HWND frame);
// Moves the bar to the bottom of the frame's client area (when shown).
void BHBar_Layout(HWND frame);
// Height in use: the bar's height while shown, 0 while hidden.
int BHBar_Height(void);
// Shows or hides the bar (nothing when unchanged) and lays the frame out.
void BHBar_Show(int show);
bool BHBar_IsShown(void);
HWND BHBar_Window(void);

// Keeps the first 255 characters of text (null: empty) and draws them at
// once while the bar is shown.
void BHBar_SetText(const char *text);
// The message text as kept.
const char *BHBar_Text(void);
// 0-100 draws the gauge (above 100 counts as 100); -2 one step of the busy
// pattern; another negative value empties the gauge.
void BHBar_Progress(int value);
// The gauge value last drawn, 0-100.
int BHBar_GaugeValue(void);
// Draws the colour strip of plan (image-like kinds, display depth above 1),
// else erases it; nothing while the bar is hidden.
void BHBar_ShowColorTable(Plan *plan);

// The layout of the three boxes for a client width W and bar height H, in
// border units u and with gauge width G (exposed for tests).
struct BHBarLayout {
    RECT text_outer, text_inner;
    RECT gauge_outer, gauge_inner;
    RECT color_outer, color_inner;
};
void BHBar_ComputeLayout(int width, int height, int u, int gauge_width, BHBarLayout *out);
