/*
 * Prints a plot window over as many pages as it needs, through the window's own paint routine with
 * the printer as its surface. PRINT_Tiles prepares the window with PRINT_PreparePlan, gets a tile
 * layout and then paints the picture once for each started page, shifted by the viewport origin
 * and clipped to the tile. The window itself is altered meanwhile, so the saved PlanPrintState and
 * the fonts in g_fonts must last until restore puts things back. Once preparation has succeeded,
 * PRINT_Tiles leaves only through restore.
 */
#include "io/print/win/PrintPlot.h"

#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "io/print/PrintState.h"
#include "io/print/PrintTiles.h"
#include "io/print/win/Print.h"
#include "plot/contour/ContState.h"
#include "resource.h"

namespace {

enum {
    PAINT_PRINT = 30,         // overlays, no rebuild, no tool feedback, clip to the page
    PAINT_PRINT_IMAGE = 31,   // the same, copying the image
};

// The fonts made for the printer, deleted when the job ends.
struct PrinterFonts {
    // A flag is set when its font was made here and has to be deleted; delete_fonts clears both,
    // so a repeated call does nothing.
    FontInfo window{}, label{};
    bool made_window = false, made_label = false;
};
PrinterFonts g_fonts;

void delete_fonts(void)
{
    if (g_fonts.made_window)
        FONT_Delete(&g_fonts.window);
    if (g_fonts.made_label)
        FONT_Delete(&g_fonts.label);
    g_fonts = PrinterFonts{};
}

bool make_font(const FontInfo *from, int dpi, HDC printer, FontInfo *to)
{
    if (!FONT_CreateForResolution(from, dpi, to))
        return false;
    HGDIOBJ old = SelectObject(printer, to->font);
    FONT_Measure(printer, to);
    SelectObject(printer, old);
    return true;
}

bool image_kind(const Plan *p) { return (p->kind & PK_MASK_IMAGES) != 0; }

// The plan is put back before the fonts are deleted, because until then p->font holds a copy of a
// handle that g_fonts owns.
void restore(Plan *p, const PlanPrintState *s)
{
    PRINT_RestorePlan(p, s);
    delete_fonts();
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
}

}  // namespace

void PRINT_DrawCropMarks(HDC dc, int dpi_x, int dpi_y, int left, int top, int right, int bottom, int more_right,
                         int more_below)
{
    // Half an inch in device pixels: 600 dpi gives marks 300 long. They lie outside the tile, so
    // PRINT_Tiles draws them before it selects the clip region.
    const int hx = dpi_x / 2, hy = dpi_y / 2;
    if (more_right) {
        MoveToEx(dc, right, top - hy, nullptr);
        LineTo(dc, right, top);
        MoveToEx(dc, right, bottom, nullptr);
        LineTo(dc, right, bottom + hy);
    }
    if (more_below) {
        MoveToEx(dc, left - hx, bottom, nullptr);
        LineTo(dc, left, bottom);
        MoveToEx(dc, right, bottom, nullptr);
        LineTo(dc, right + hx, bottom);
    }
}

int PRINT_PreparePlan(Plan *p, PlanPrintState *s, HDC printer, int a, int b)
{
    if (!p || !s || !printer || !p->paint)
        return 0;
    // The bitmap is made before the plan is touched, so a failure here needs no restore.
    OffscreenBitmap probe = {nullptr, nullptr};
    HDC reference = p->surface && p->surface->dc ? p->surface->dc : printer;
    if (!BIT_CreateOffscreenBitmap(reference, 1, 1, &p->colors, &probe, nullptr)) {
        MSG_SystemError(0, IDS_NOBITMAP, 1, 1);
        return 0;
    }
    PRINT_SavePlan(p, s);
    delete_fonts();
    bool fonts = make_font(&p->font, b, printer, &g_fonts.window);
    g_fonts.made_window = fonts;
    if (fonts && p->kind == PK_CONT && p->contour && p->contour->label_font) {
        fonts = make_font(p->contour->label_font, b, printer, &g_fonts.label);
        g_fonts.made_label = fonts;
    }
    if (!fonts) {
        delete_fonts();
        BIT_DeleteOffscreenBitmap(&probe);
        return 0;
    }
    p->font = g_fonts.window;
    if (g_fonts.made_label)
        *p->contour->label_font = g_fonts.label;
    PRINT_ScalePlan(p, a, b);
    p->scroll_x = p->scroll_y = 0;
    p->need_new_bitmap = p->new_scroll_ranges = p->overlays_hidden = 0;
    if (image_kind(p)) {
        p->saved_bounds = s->image_origin_rect;
        p->recompute = 0;
    } else {
        p->recompute = 1;
    }
    // A paint at the printer scale lays the window out; its output goes.
    p->surface = &probe;
    HGDIOBJ old_font = SelectObject(probe.dc, p->font.font);
    p->paint(p->window, probe.dc, PAINT_PRINT);
    SelectObject(probe.dc, old_font);
    BIT_DeleteOffscreenBitmap(&probe);

    // The surface lives in the caller's state, which must therefore outlive the paints until the
    // plan is restored; the probe it replaces is local to this function.
    s->printer_surface = OffscreenBitmap{printer, nullptr};
    p->surface = &s->printer_surface;
    p->need_new_bitmap = p->new_scroll_ranges = p->overlays_hidden = 0;
    p->rgb_colors = 1;
    p->recompute = image_kind(p) ? 0 : 1;
    // Read before image_rect is overwritten below; PRINT_Tiles adds this offset to the viewport
    // origin instead.
    s->scaled_left = p->image_rect.left;
    s->scaled_top = p->image_rect.top;
    p->image_rect = p->image_origin_rect;
    return 1;
}

int PRINT_Tiles(HDC printer, Plan *p)
{
    if (!printer || !p)
        return 0;
    const int page_w = GetDeviceCaps(printer, HORZRES), page_h = GetDeviceCaps(printer, VERTRES);
    const int dpi_x = GetDeviceCaps(printer, LOGPIXELSX), dpi_y = GetDeviceCaps(printer, LOGPIXELSY);
    PlanPrintState s;
    if (!PRINT_PreparePlan(p, &s, printer, dpi_x, dpi_y))
        return 0;
    // The picture reaches to the farther of the bounds and the overlays.
    const int extent_x = p->drawn_bounds.right > p->overlay_rect.right ? p->drawn_bounds.right : p->overlay_rect.right;
    const int extent_y =
        p->drawn_bounds.bottom > p->overlay_rect.bottom ? p->drawn_bounds.bottom : p->overlay_rect.bottom;
    PrintTilePlan plan;
    PRINT_PlanTiles(page_w, page_h, dpi_x, dpi_y, Sym_GetFloat("print_marginleft"), Sym_GetFloat("print_marginright"),
                    Sym_GetFloat("print_margintop"), Sym_GetFloat("print_marginbottom"), extent_x, extent_y, &plan);
    PRINT_SetPageTotal(plan.pages);
    const bool crop = Sym_GetBool("print_cropmarks");
    const int L = plan.left, T = plan.top, R = plan.right, B = plan.bottom, W = plan.width, H = plan.height;
    for (int i = 0; i < plan.rows; ++i) {
        for (int j = 0; j < plan.columns; ++j) {
            const int go = PRINT_StartPage(p, T, L, B, R, page_h);
            if (go < 0) {
                restore(p, &s);
                return 1;
            }
            // No page was started, so PRINT_EndPage must be skipped as well.
            if (go == 0)
                continue;
            if (crop)
                PRINT_DrawCropMarks(printer, dpi_x, dpi_y, L, T, R, B, j + 1 < plan.columns, i + 1 < plan.rows);
            POINT old_origin;
            // Each column moves the picture one tile width to the left: with scaled_left 50, L 100
            // and W 1000 the origin is 150 for column 0 and -850 for column 1. Rows move it
            // upwards in the same way.
            SetViewportOrgEx(printer, s.scaled_left + L - j * W, s.scaled_top + T - i * H, &old_origin);
            const int saved = SaveDC(printer);
            // Clip regions are in device units, so the shifted origin does not move this one.
            // SelectClipRgn copies the region, hence the immediate delete.
            HRGN clip = CreateRectRgn(L + 1, T + 1, R - 1, B - 1);
            SelectClipRgn(printer, clip);
            DeleteObject(clip);
            HGDIOBJ old_font = SelectObject(printer, p->font.font);
            PrintPlacement place = {p->overlay_rect.left + L - j * W, p->overlay_rect.top + T - i * H, L, T, W, H};
            PRINT_SetPlacement(&place);
            p->recompute = image_kind(p) ? 0 : 1;
            p->paint(p->window, printer, static_cast<uint16_t>(image_kind(p) ? PAINT_PRINT_IMAGE : PAINT_PRINT));
            SelectObject(printer, old_font);
            RestoreDC(printer, saved);
            // SaveDC ran after the shift, so RestoreDC drops the clip but brings back the shifted
            // origin; the old one has to be set separately.
            SetViewportOrgEx(printer, old_origin.x, old_origin.y, nullptr);
            if (!PRINT_EndPage()) {
                restore(p, &s);
                return 1;
            }
        }
    }
    restore(p, &s);
    return 1;
}
