// Entry points the plot windows call whose modules are not built yet: the
// plot computation (set-up, geometry, fills, bars, curves, vectors, axes),
// the colour routines the windows use, the overlays and clipboard, and the
// mouse tools. Each stand-in does the least that keeps a window sound (a
// user-reachable one reports "Feature not implemented [name]."); the module
// that builds one moves its declaration to its own header and deletes the
// stand-in.
#pragma once
#include <windows.h>

#include <cstdint>

struct Plan;

// ---- kind records ---------------------------------------------------------------
// The histogram's counts: 0-255 bins, 256 black bars, 257 tallest bin,
// 258 above the range, 259 below it or missing, 260 the select cursor.
struct HistogramCounts {
    uint32_t counts[261];
};
enum { HIST_BLACK_BARS = 256, HIST_TALLEST = 257 };
// The line graph: vertical (one column along the rows), locked, plotted
// row or column (-1: from the selection).
struct LineSettings {
    int vertical, lock, index;
};
// The vector plot (in this order).
struct VectorSettings {
    int list_version;        // grows with each change of strip 21's list
    int arrows_across;
    int arrow_style;         // 1..6
    float min_magnitude, max_magnitude, scale;
    int primary_vertical;
};

// ---- plot set-up and computation ------------------------------------------------------
// Create routines of the kinds: a window of the kind on source's dataset,
// or null.
Plan *Image_Create(Plan *source);
Plan *Interp_Create(Plan *source);
Plan *Hist_Create(Plan *source);
Plan *Line_Create(Plan *source);
Plan *Vect_Create(Plan *source);
// The pixel buffer of an image window brought up to date; 1 or 0.
int Image_Fill(Plan *plan);
int Interp_Fill(Plan *plan);
int Hist_DrawBars(Plan *plan, HDC hdc);
int Hist_PixelToBin(Plan *plan, int x);
void Line_DrawCurve(Plan *plan, HDC hdc);
void Line_SelectionBounds(Plan *plan, const RECT *cells, RECT *out);
void Vect_DrawField(Plan *plan, HDC hdc);
void Vect_Scale(Plan *plan);
void AXIS_DrawAll(Plan *plan, int keep_bounds, HDC hdc);
void Plan_DrawImageFrame(HDC hdc, Plan *plan);
// Nice ticks over first..last: first and last become the first and last
// tick inside, count the intervals, format the label format (20 bytes).
void AXIS_TickStep(float *first, float *last, float *step, int16_t *count, char *format, int nice);
void set_image_margins(Plan *plan, int left, int top, int save);
void set_image_size(Plan *plan, int width, int height, int save);
void Plan_FitAspect(Plan *plan);
void CellEdges(const Plan *plan, int *col_x, int *row_y);
void CellFarEdges(const Plan *plan, int *col_x, int *row_y);
void PixelToCell(const Plan *plan, int *x_col, int *y_row);

// ---- colours ---------------------------------------------------------------------------
// Built-in table n (0..20) for the window (UM_SetColorTable); other n are
// ignored.
void CLR_ApplyBuiltinTable(HWND window, int n);
void CLR_FreeWindowPalette(Plan *plan);
void DlgOutl_RunDialog(Plan *plan);

// ---- overlays, clipboard, printing -------------------------------------------------
void Overlay_DrawAll(Plan *plan, HDC target);
void Overlay_RemoveLast(Plan *plan);
bool CLIP_HasGraphics(void);
void CLIP_PasteGraphics(HWND window, Plan *plan);
int CLIP_CopyWindow(Plan *plan);
int PRINT_Tiles(HDC printer, Plan *plan);
void DrawHandleFrame(Plan *plan, const RECT *rect);

// ---- mouse tools ------------------------------------------------------------------------
// Installs proc as the window's procedure; returns the previous one.
WNDPROC Tool_SetWindowProc(HWND window, WNDPROC proc);
// The tool procedures: until the tools exist each hands every message to
// the class procedure of the window's PlanClass (a tool that does nothing).
LRESULT CALLBACK Tool_SelectProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_FiddleProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_ResizeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_OverlayProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_LabelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_ContourProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_HistSelectProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_HistMinMaxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_LineSelectProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_SurfRotateProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK Tool_SurfResizeProc(HWND, UINT, WPARAM, LPARAM);
void Hist_DrawMinMaxMarkers(Plan *plan);
