// Note (Win32 half): the notebook window, class "Veltrix_Note", an MDI
// child holding one EDIT control (id 32623) that shows a dataset's notes.
// "Calculate From Notes" (command 34, Ctrl+R) runs the caret's line or the
// selection as macro text; print results and some warnings are written
// into the output notebook as new lines ("* Result: 3"), selected after
// the evaluation. The window's rules that need no window are core/Note.h.
#pragma once
#include <windows.h>

struct FontInfo;
struct Plan;
struct PlanClass;

// Start-up initialiser: loads menu 32594 (failing with 65282 and 0) and
// accelerators 32530, registers the class and the notebook kind (window
// creation, preferences, storing the text on close), the close guard and
// the print line of the macro language. 1 ok, 0 failed.
int Note_RegisterClass(void);
// The class record (menu, accelerators, Macros-menu version).
PlanClass *Note_Class(void);
// Opens the notebook of source's dataset: the existing one is activated, or
// a new Plan (kind 16) is made and its window created. The Plan, or null.
Plan *Note_Open(Plan *source);
// Creates the MDI child of a notebook Plan (WM_MDICREATE); on success the
// Plan becomes the output notebook and the window is activated. 1, or 0
// after message 65284.
int Note_CreateWindow(Plan *plan);
// Calculate From Notes for the notebook's EDIT child (see above).
void Note_Evaluate(Plan *plan);
// Inserts CR LF and text at the end of the output notebook's selection
// (collapsing it first), marking notebook and dataset modified; nothing
// when there is no output notebook.
void Note_Append(const char *text);
// Copies the notebook's text into its dataset's notes and clears the
// modified flag.
void Note_StoreText(Plan *plan);
// Deletes the window's font (when it has one) and takes a copy of info.
void Note_SetFont(Plan *plan, const FontInfo *info);
// Gives the EDIT child the window's font (WM_SETFONT, redraw).
void Note_ApplyFont(HWND window);
// The notebook's preferences: initial size pref_windowh x pref_windowv and
// the font text_w32font at the screen's pixels per inch.
void Prefs_ApplyNote(Plan *plan);
// The page routine that printing hands the printer context to: the whole
// text, or the selection when the print dialog chose it and it is not
// empty. 1 printed, 0 failed.
int Note_Print(HDC printer, Plan *plan);
// Prints the notebook's text onto any device context: tabs to multiples of
// 8 columns, soft and hard line breaks as line ends, lines of the printer
// font inside the print margins (print_marginleft and the others, inches),
// one TextOut per non-empty line, pages bracketed by PRINT_StartPage /
// PRINT_EndPage (pages outside the chosen range pass without output).
// selection_only prints the selection from its first line's start. The
// number of pages printed, -1 when the font cannot be made or measured for
// the context or memory runs out (nothing is printed; the screen font
// stays).
int Note_PrintPages(HDC printer, Plan *plan, int selection_only);
LRESULT CALLBACK Note_WndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
