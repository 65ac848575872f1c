// PlotWindow: the window template every plot class is built on.
//
// A plot class is its row of the member table (plot/windows/PlotKind.h)
// plus a PlotClass record of static data filled at registration: the class
// name, its PlanClass (menu, accelerators, Macros stamp, class procedure),
// the two tool masks (which belong to the class, not to a window), the
// window whose WM_CREATE is running and the kind's paint routine and hooks.
// The kinds' own files (ImageWindow, HistWindow, LineWindow, VectWindow)
// keep the routine names the rest of the program calls (Image_WndProc,
// Hist_OnCommand, ...) as thin calls into these shared routines. Every message of the class procedure
// goes to one named routine here; a message the table does not name goes to
// DefMDIChildProc.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/model/win/Plan.h"
#include "core/model/win/PlanClass.h"
#include "plot/windows/PlotKind.h"

struct FontInfo;

struct PlotClass {
    const PlotKindInfo *info;      // the member-table row
    char name[PLOT_CLASS_NAME_MAX];
    PlanClass plan_class;
    uint32_t absent, greyed;       // tool masks of the class
    HWND creating;                 // window whose creation is running (activation ignored)
    PaintRoutine paint;
    // Commands of this kind alone (H1, L1-L3, V1-V3): true when handled.
    bool (*kind_command)(PlotClass *cls, HWND window, Plan *plan, int id, PlotCommand cmd);
    // Selection feedback of UM_SelectionChanged and command 70 (null: the
    // selection frame of the raster-like kinds).
    void (*selection_changed)(HWND window);
    // Extra WM_CREATE step after the window is bound (the histogram's
    // Fiddle rule); may be null.
    void (*on_create)(PlotClass *cls, Plan *plan);
    // ComputeIndex of a kind whose index style is its own (the contour's
    // interpolated value); may be null.
    int (*compute_index)(Plan *plan, int x, int y);
};

// Fills cls from the kind's row, loads the accelerators, registers the
// window class (CS_OWNDC | CS_HREDRAW | CS_VREDRAW, one window long, the
// kind's icon, arrow cursor, COLOR_WINDOW background) and the kind's
// window operations (open, MDI child, kind-record free). 1, or 0 when
// RegisterClass fails (no message of its own).
int PlotWin_Register(PlotClass *cls, int kind, WNDPROC proc, PaintRoutine paint,
                     Plan *(*open)(Plan *source), int (*create_window)(Plan *plan));
// The MDI child of a set-up Plan: the paint routine stored, WM_MDICREATE
// with the initial size and WND_MaximizedStyle | WS_HSCROLL | WS_VSCROLL,
// then the explicit WM_MDIACTIVATE. 1, or 0 after 65284 with the class name.
int PlotWin_CreateMdiChild(PlotClass *cls, Plan *plan);
// The class procedure of every plot kind.
LRESULT PlotWin_Proc(PlotClass *cls, HWND window, UINT msg, WPARAM wp, LPARAM lp);
// The command routine: the kind's own commands first, then the shared ones;
// an id the kind does not have reports "Feature not implemented
// [<Kind>_OnCommand][0x..]." and changes nothing.
void PlotWin_OnCommand(PlotClass *cls, HWND window, int id);
// The tool switch: current tool, palette, tool procedure, strip, repaint.
void PlotWin_SetTool(PlotClass *cls, Plan *plan, int tool);
// Overlay bit of the greyed mask from the window's overlays, then the palette.
void PlotWin_UpdateTools(PlotClass *cls, Plan *plan);
// Deletes the window's font and takes the whole record (nothing for null).
void PlotWin_SetFont(Plan *plan, const FontInfo *info);
// BTN_SelectTool with the class's masks.
void PlotWin_SelectTool(PlotClass *cls, int tool);
// Selects the window's font into its own DC and invalidates it.
void PlotWin_ApplyFont(HWND window, Plan *plan);
// The font dialog (command 16): a chosen font becomes the window's.
void PlotWin_ChooseFont(PlotClass *cls, HWND window, Plan *plan);
// Scrolling (PlotScroll.cpp): by a scroll-bar code on bar (SB_HORZ,
// SB_VERT) within the canvas; to a position; a cell into view; the image
// fitted to the visible client area.
void PlotWin_OnScroll(HWND window, int bar, int code, int thumb);
void PlotWin_ScrollTo(HWND window, Plan *plan, int x, int y);
void PlotWin_MakeVisible(HWND window, Plan *plan, int col, int row);
void PlotWin_FitToWindow(HWND window, Plan *plan);
// The kind's selection feedback (its hook, else the selection frame).
void PlotWin_SelectionFeedback(PlotClass *cls, HWND window);
// Forgets a window's reported copy failure (it is being destroyed).
void PlotWin_ForgetWindow(HWND window);
// The PlotClass of a window's Plan (by its PlanClass), null for a window
// that is not a plot.
PlotClass *PlotWin_ClassOf(const Plan *plan);
// The procedure of a tool row (the class procedure for PTP_CLASS, null for
// an absent tool).
WNDPROC PlotWin_ToolProc(const PlotClass *cls, int tool);

// Paint steps the kinds share (contour-template numbering in comments).
// Step 2: a new offscreen bitmap when flagged; 0 after message text (the
// flags cleared) when it cannot be made.
int PlotWin_NewBitmap(Plan *plan, HDC target, const char *failure_text);
// Steps 1-5 of the kinds that draw into their surface: a new bitmap when
// flagged, the drawing (draw into the current drawing surface, after the
// fill with flag 1) when a recompute is flagged, the scroll ranges
// (update_scroll when flagged), the copy with flag 1. False when the paint
// ends here (after its message).
bool PlotWin_PaintSurface(Plan *plan, HDC target, uint16_t flags, const char *failure_text,
                          void (*draw)(Plan *plan, HDC surface),
                          void (*update_scroll)(Plan *plan) = Plan_UpdateScrollRange);
// Step 3's fill: with flag 1 the image-at-origin rectangle of the drawing
// surface in the system window colour.
void PlotWin_ClearSurface(Plan *plan, uint16_t flags);
// Step 5: the offscreen bitmap blitted to the image position less the
// scroll; 0 after 65297 (reported once until a copy succeeds again).
int PlotWin_CopyBitmap(Plan *plan, HDC target);
// Steps 10-14 (border erase when erase_border, axes, image frame, overlays
// with flag 2); false when flag 8 stops the paint before tool feedback.
bool PlotWin_Decorate(Plan *plan, HDC target, uint16_t flags, bool erase_border);
// Step 15 of the raster-like kinds: the selection frame (tools 0, 1 with
// show-selection), the handle frames (tools 3, 4).
void PlotWin_ToolFeedback(Plan *plan, HDC target);
// The handle frames of the resize and overlay tools only.
void PlotWin_HandleFrames(Plan *plan);
// The selection frame's client rectangle.
RECT PlotWin_SelectionFrameRect(const Plan *plan);
// Selection feedback of the raster-like kinds (UM_SelectionChanged, 70).
void PlotWin_OnSelectionChanged(HWND window);
// Repaint and refresh: the whole client invalidated with erasing, then the
// strip refreshed.
void PlotWin_Repaint(Plan *plan);

// The routines of one kind K by their names over its PlotClass cls (kind code,
// create routine): the class procedure, MDI create, command routine, tool
// switch, tool update, font setter and register routine. K##_DoPaint is
// the kind's own.
#define VP_PLOT_CLASS_ROUTINES(K, cls, kind, open)                                                       \
    LRESULT CALLBACK K##_WndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PlotWin_Proc(&cls, w, m, wp, lp); } \
    int K##_CreateMdiChild(Plan *p) { return PlotWin_CreateMdiChild(&cls, p); }                          \
    void K##_OnCommand(HWND w, int id) { PlotWin_OnCommand(&cls, w, id); }                               \
    void K##_SetTool(Plan *p, int tool) { PlotWin_SetTool(&cls, p, tool); }                              \
    void K##_UpdateTools(Plan *p) { PlotWin_UpdateTools(&cls, p); }                                      \
    void K##_SetFont(Plan *p, const FontInfo *info) { PlotWin_SetFont(p, info); }                        \
    int K##_RegisterClass(void) { return PlotWin_Register(&cls, kind, K##_WndProc, K##_DoPaint, open, K##_CreateMdiChild); }
