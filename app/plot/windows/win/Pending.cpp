#include "plot/windows/win/Pending.h"

#include "core/model/Dataset.h"
#include "core/feedback/MSG.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "core/model/win/PlanClass.h"
#include "core/prefs/win/PrefsApply.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- plot set-up and computation ------------------------------------------------------

// The common set-up reduced to what a window needs to open and paint: the
// kind, the preferences, a grey colour table, the selection and the kind
// record; then the window.
static Plan *create_plot(Plan *source, int kind)
{
    if (!source || !source->dataset)
        return nullptr;
    Plan *p = plan_new(source);
    if (!p)
        return nullptr;
    p->kind = kind;
    Prefs_ApplyImage(p);
    std::snprintf(p->colors.name, sizeof p->colors.name, "%s", "GrayScale");
    for (int i = 0; i < 256; ++i)
        p->colors.rgb[i][0] = p->colors.rgb[i][1] = p->colors.rgb[i][2] = static_cast<uint8_t>(i);
    Plan_BuildColorMap(p);
    p->surface = &p->bitmap;
    p->need_new_bitmap = 1;
    p->show_selection = 1;
    const Dataset *d = p->dataset;
    p->sel_first_col = d->sel_first_col;
    p->sel_first_row = d->sel_first_row;
    p->sel_last_col = d->sel_last_col;
    p->sel_last_row = d->sel_last_row;
    if (kind == PK_HIST)
        p->hist = static_cast<HistogramCounts *>(std::calloc(1, sizeof(HistogramCounts)));
    else if (kind == PK_LINE)
        p->line = static_cast<LineSettings *>(std::calloc(1, sizeof(LineSettings)));
    else if (kind == PK_VECT)
        p->vect = static_cast<VectorSettings *>(std::calloc(1, sizeof(VectorSettings)));
    Plan_ApplyKindPrefs(p);
    char name[PLAN_NAME_MAX];
    Sym_SetString("currentplot", Plan_FormatName(name, p, 0));
    Sym_SetString("currentdataset", d->name);
    DS_SetModified(p, 1);
    if (!Plan_CreateWindow(p)) {
        Plan_close(p);
        return nullptr;
    }
    return p;
}

Plan *Image_Create(Plan *source) { return create_plot(source, PK_IMAGE); }
Plan *Interp_Create(Plan *source) { return create_plot(source, PK_INTERP); }
Plan *Hist_Create(Plan *source) { return create_plot(source, PK_HIST); }
Plan *Line_Create(Plan *source) { return create_plot(source, PK_LINE); }
Plan *Vect_Create(Plan *source) { return create_plot(source, PK_VECT); }

// Nearest cell by proportion, first dataset row at the top.
static int fill_pixels(Plan *p)
{
    if (p->need_new_bitmap) {
        if (!Plan_AllocPixels(p))
            return 0;
        p->need_new_bitmap = 0;
        p->recompute = 1;
        p->new_scroll_ranges = 1;
    }
    if (!p->recompute)
        return 1;
    const Dataset *d = p->dataset;
    int w = p->image_w, h = p->image_h, stride = (w + 3) & ~3;
    for (int y = 0; y < h; ++y) {
        int row = static_cast<int>(static_cast<int64_t>(y) * d->nrows / h);
        uint8_t *out = p->pixels + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            int col = static_cast<int>(static_cast<int64_t>(x) * d->ncols / w);
            out[x] = static_cast<uint8_t>(value_to_colour_index(p, d->values[static_cast<size_t>(row) * d->ncols + col]));
        }
    }
    return 1;
}

int Image_Fill(Plan *plan) { return plan && plan->dataset ? fill_pixels(plan) : 0; }
int Interp_Fill(Plan *plan) { return plan && plan->dataset ? fill_pixels(plan) : 0; }
int Hist_DrawBars(Plan *, HDC) { return 0; }
int Hist_PixelToBin(Plan *plan, int) { return plan ? plan->first_index : 0; }
void Line_DrawCurve(Plan *, HDC) {}
void Line_SelectionBounds(Plan *plan, const RECT *, RECT *out)
{
    if (plan && out)
        *out = plan->image_rect;
}
void Vect_DrawField(Plan *, HDC) {}
void Vect_Scale(Plan *) {}
void AXIS_DrawAll(Plan *plan, int, HDC)
{
    if (plan)
        plan->drawn_bounds = plan->image_rect;
}
void Plan_DrawImageFrame(HDC, Plan *) {}
void AXIS_TickStep(float *, float *, float *step, int16_t *count, char *, int)
{
    if (count && *count < 1)
        *count = 1;
    (void)step;
}

void set_image_margins(Plan *plan, int left, int top, int save)
{
    if (save) {
        Sym_SetInt("image_marginleft", left);
        Sym_SetInt("image_margintop", top);
    }
    if (!plan || (plan->kind & PK_MASK_NO_PICTURE))
        return;
    plan->image_rect = {left, top, left + plan->image_w, top + plan->image_h};
    plan->drawn_bounds = plan->image_rect;
    plan->new_scroll_ranges = 1;
    DS_SetModified(plan, 1);
}

void set_image_size(Plan *plan, int width, int height, int save)
{
    width = width < 2 ? 2 : (width > 8191 ? 8191 : width);
    height = height < 2 ? 2 : (height > 8191 ? 8191 : height);
    if (save) {
        Sym_SetInt("image_h", width);
        Sym_SetInt("image_v", height);
    }
    if (!plan || (plan->kind & PK_MASK_NO_PICTURE))
        return;
    plan->image_w = width;
    plan->image_h = height;
    plan->image_origin_rect = {0, 0, width, height};
    plan->image_rect.right = plan->image_rect.left + width;
    plan->image_rect.bottom = plan->image_rect.top + height;
    plan->drawn_bounds = plan->image_rect;
    plan->need_new_bitmap = 1;
    plan->new_scroll_ranges = 1;
    DS_SetModified(plan, 1);
}

void Plan_FitAspect(Plan *) {}

void CellEdges(const Plan *plan, int *col_x, int *row_y)
{
    const Dataset *d = plan ? plan->dataset : nullptr;
    if (!d)
        return;
    *col_x = plan->image_rect.left + static_cast<int>(static_cast<int64_t>(*col_x) * plan->image_w / d->ncols);
    *row_y = plan->image_rect.top + static_cast<int>(static_cast<int64_t>(*row_y) * plan->image_h / d->nrows);
}

void CellFarEdges(const Plan *plan, int *col_x, int *row_y)
{
    ++*col_x;
    ++*row_y;
    CellEdges(plan, col_x, row_y);
}

void PixelToCell(const Plan *plan, int *x_col, int *y_row)
{
    const Dataset *d = plan ? plan->dataset : nullptr;
    if (!d)
        return;
    int x = *x_col - plan->image_rect.left, y = *y_row - plan->image_rect.top;
    int c = static_cast<int>(static_cast<int64_t>(x) * d->ncols / plan->image_w);
    int r = static_cast<int>(static_cast<int64_t>(y) * d->nrows / plan->image_h);
    *x_col = c < 0 ? 0 : (c >= d->ncols ? d->ncols - 1 : c);
    *y_row = r < 0 ? 0 : (r >= d->nrows ? d->nrows - 1 : r);
}

// ---- colours ---------------------------------------------------------------------------

void CLR_ApplyBuiltinTable(HWND, int) {}
void CLR_FreeWindowPalette(Plan *) {}
void DlgOutl_RunDialog(Plan *) { MSG_SystemError(0, IDS_NOTIMPL, "DlgOutl_RunDialog"); }

// ---- overlays, clipboard, printing -------------------------------------------------

void Overlay_DrawAll(Plan *, HDC) {}
void Overlay_RemoveLast(Plan *) {}
bool CLIP_HasGraphics(void) { return false; }
void CLIP_PasteGraphics(HWND, Plan *) { MSG_SystemError(0, IDS_NOTIMPL, "CLIP_PasteGraphics"); }
int CLIP_CopyWindow(Plan *)
{
    MSG_SystemError(0, IDS_NOTIMPL, "CLIP_CopyWindow");
    return 0;
}
int PRINT_Tiles(HDC, Plan *) { return 0; }
void DrawHandleFrame(Plan *, const RECT *) {}

// ---- mouse tools ------------------------------------------------------------------------

WNDPROC Tool_SetWindowProc(HWND window, WNDPROC proc)
{
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

static LRESULT to_class(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (p && p->class_record && p->class_record->proc)
        return CallWindowProcA(p->class_record->proc, w, msg, wp, lp);
    return DefMDIChildProcA(w, msg, wp, lp);
}

#define VP_TOOL(name) \
    LRESULT CALLBACK name(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return to_class(w, msg, wp, lp); }
VP_TOOL(Tool_SelectProc)
VP_TOOL(Tool_FiddleProc)
VP_TOOL(Tool_ResizeProc)
VP_TOOL(Tool_OverlayProc)
VP_TOOL(Tool_LabelProc)
VP_TOOL(Tool_ContourProc)
VP_TOOL(Tool_HistSelectProc)
VP_TOOL(Tool_HistMinMaxProc)
VP_TOOL(Tool_LineSelectProc)
VP_TOOL(Tool_SurfRotateProc)
VP_TOOL(Tool_SurfResizeProc)
#undef VP_TOOL

void Hist_DrawMinMaxMarkers(Plan *) {}
