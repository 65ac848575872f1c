// Text (Win32 half): the spreadsheet window "%s_Text", the dataset's own
// window (kind PK_TEXT): column scale values as column headers, row scale
// values as row headers, the data in cells and the dataset's selection
// highlighted. The window scrolls in whole cells; the mouse and the keys
// change the selection (tool 0) or scroll (tool 1); it prints in pages of
// row and column bands. Its window-free rules are core/Text.h.
#pragma once
#include <windows.h>

struct FontInfo;
struct Plan;
struct PlanClass;

// Start-up initialiser: class record (menu 32593, accelerators 32529),
// the kind's window creation and preferences, the save question; registers
// the class. 1, or 0 after 65286.
int Text_RegisterClass(void);
PlanClass *Text_Class(void);
// Creates the MDI child of a text Plan, activates it and tells the strips of
// slots 3 and 21 of the new dataset name. 1, or 0 after 65284.
int Text_CreateWindow(Plan *plan);
// The save question of the window's dataset: 1155 (No) at once when there
// is nothing to save; otherwise the dialog's answer (1 Yes, 1155 No, 1156
// No to All, 2 Cancel).
int Text_QuerySave(HWND window, int allow_no_to_all);
// Text_QuerySave of a text Plan's window (the window list's save question).
int Text_QuerySavePlan(Plan *plan, int allow_no_to_all);
// Deletes the window's font and takes a copy of info.
void Text_SetFont(Plan *plan, const FontInfo *info);
// The spreadsheet's preferences: initial size pref_windowh x pref_windowv,
// font text_w32font, colour range from the dataset (data_autominmax), then
// the colour scaling.
void Prefs_ApplyText(Plan *plan);

// Character measures of the font selected in hdc: the widest of
// "0123456789+-.deDE *" (the maximum width of a fixed-pitch font, or when
// all measure 0), tmHeight, tmExternalLeading and half the width.
struct TextFontMetrics {
    int char_width, text_height, external_leading, text_x_offset;
};
void Text_MeasureFont(HDC hdc, TextFontMetrics *out);

// Lays the window out from its font and client rectangle.
void Text_Layout(Plan *plan);
// Paints into hdc after a scroll by (dx, dy) cells; (0, 0) paints all.
void Text_Paint(HWND window, HDC hdc, int dx, int dy);
// Scrolls by whole cells and repaints what the scroll exposed.
void Text_ScrollBy(HWND window, int dx, int dy);
// A scroll-bar code on bar (SB_HORZ or SB_VERT).
void Text_OnScroll(HWND window, int bar, int code, int thumb);
// Scrolls (col, row) into view.
void Text_MakeVisible(HWND window, int col, int row);
// Takes the dataset's selection as the shown one, repainting the cells
// whose highlight changes.
void Text_OnSelectionChanged(HWND window);
// The page routine of printing: every page of the dataset (or the shown
// selection when the print dialog chose it) onto printer. 0 when the font
// cannot be made for the printer, else 1.
int Text_Print(HDC printer, Plan *plan);
// The commands of the window (forwarded by the frame).
void Text_OnCommand(HWND window, int id);
void Text_InitMenu(HWND window, HMENU menu);
LRESULT CALLBACK Text_WndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
