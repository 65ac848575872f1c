/*
 * Draws a plot window off screen by calling its own paint routine with the device context of a
 * bitmap or a metafile, and reads bitmaps back as 8-bit pixels. The paint routine works from the
 * Plan, so each renderer shifts or scales the geometry there for one paint call and puts it back
 * afterwards. Nothing else may rely on the Plan's geometry in between. After a drawing the window
 * is invalidated, so that it repaints from its own state. Bitmaps and metafiles are handed to the
 * caller, who must delete them.
 */
#include "io/export/win/ExpRender.h"

#include <cstring>

#include "core/base/Font.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "io/export/ExpRaster.h"
#include "io/print/PrintPlan.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/contour/ContState.h"

namespace {

// The two base values share bits 8 and 4 and differ in bit 1, which asks for the bitmap copy. Bit
// 2 is clear in both, so PAINT_OVERLAYS can be added to either, giving 15 or 14.
enum {
    PAINT_PICTURE = 13,     // copy the offscreen bitmap, no rebuild, no tool feedback
    PAINT_OVERLAYS = 2,
    PAINT_METAFILE = 12,    // draw the surface into the metafile, no rebuild, no tool feedback
    SCREEN_UNITS = 72,
};

// Colour bar windows are turned away as well as text and notebook windows, so both renderers
// return null for them.
bool is_plot(const Plan *p) { return p->kind != PK_TEXT && p->kind != PK_NOTE && p->kind != PK_COLORBAR; }

// The rectangle of everything drawn, with the overlays when asked.
RECT picture_rect(const Plan *p, int with_overlays)
{
    RECT b = p->drawn_bounds;
    if (with_overlays && p->overlays)
        UnionRect(&b, &b, &p->overlay_rect);
    // A window with nothing drawn yet has empty bounds, and the image rectangle then stands in for
    // them.
    if (b.right - b.left <= 0 || b.bottom - b.top <= 0)
        b = p->image_rect;
    return b;
}

// Fonts made for a resolution while a picture is drawn at it.
struct ScaledFonts {
    // The flags record which fonts exist, so delete_fonts can be called on a set that is empty,
    // half made or complete.
    FontInfo window{}, label{};
    bool made_window = false, made_label = false;
};

// When the label font fails, the window font has already been made, so the caller must call
// delete_fonts after a false return too.
bool scale_fonts(Plan *p, int dpi, HDC measure, ScaledFonts *f)
{
    if (!FONT_CreateForResolution(&p->font, dpi, &f->window))
        return false;
    f->made_window = true;
    // A font can only be measured while it is selected. The old one goes back afterwards because a
    // font still selected in a device context cannot be deleted.
    HGDIOBJ old = SelectObject(measure, f->window.font);
    FONT_Measure(measure, &f->window);
    SelectObject(measure, old);
    if (p->kind == PK_CONT && p->contour && p->contour->label_font) {
        if (!FONT_CreateForResolution(p->contour->label_font, dpi, &f->label))
            return false;
        f->made_label = true;
        old = SelectObject(measure, f->label.font);
        FONT_Measure(measure, &f->label);
        SelectObject(measure, old);
    }
    return true;
}

void delete_fonts(ScaledFonts *f)
{
    if (f->made_window)
        FONT_Delete(&f->window);
    if (f->made_label)
        FONT_Delete(&f->label);
}

}  // namespace

HBITMAP RenderWindowBitmap(Plan *p, SIZE *size, int with_overlays, int use_size)
{
    if (!p || !p->window || !p->paint || !is_plot(p) || !size)
        return nullptr;
    const RECT b = picture_rect(p, with_overlays);
    int w = b.right - b.left, h = b.bottom - b.top;
    // With use_size, *size is an input here. On success it always comes back with the size of the
    // bitmap.
    if (use_size) {
        w = size->cx;
        h = size->cy;
    }
    if (w <= 0 || h <= 0)
        return nullptr;
    HDC wdc = GetDC(p->window);
    HDC mdc = wdc ? CreateCompatibleDC(wdc) : nullptr;
    HPALETTE old_palette = mdc ? CLR_SelectPaletteInDC(mdc) : nullptr;
    // The bitmap is made from the window's context, not from mdc: a new memory context holds a
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    HBITMAP bm = mdc ? CreateCompatibleBitmap(wdc, w, h) : nullptr;
    if (wdc)
        ReleaseDC(p->window, wdc);
    if (!bm) {
        if (mdc)
            DeleteDC(mdc);
        InvalidateRect(p->window, nullptr, FALSE);
        return nullptr;
    }
    size->cx = w;
    size->cy = h;
    HGDIOBJ old = SelectObject(mdc, bm);
    RECT all = {0, 0, w, h};
    FillRect(mdc, &all, GetSysColorBrush(COLOR_WINDOW));
    SetBkColor(mdc, GetSysColor(COLOR_WINDOW));
    if (!(p->kind & PK_MASK_IMAGES))
        p->recompute = 1;
    // Paint with the picture's top-left at the origin, unscrolled.
    const RECT image = p->image_rect, overlay = p->overlay_rect;
    const int sx = p->scroll_x, sy = p->scroll_y;
    // Bounds of (30, 20) to (430, 320) give a shift of -30, -20. For a surface in a 600 x 400
    // bitmap, half the spare room of 200 x 100 is added, which makes the shift 70, 30.
    int dx = -b.left, dy = -b.top;
    if (use_size && p->kind == PK_SURF) {
        dx += (w - (b.right - b.left)) / 2;
        dy += (h - (b.bottom - b.top)) / 2;
    }
    OffsetRect(&p->image_rect, dx, dy);
    OffsetRect(&p->overlay_rect, dx, dy);
    p->scroll_x = p->scroll_y = 0;
    const bool overlays = with_overlays && p->overlays;
    // The call is direct, so painting is finished when it returns and the saved rectangles and
    // scroll position can go back at once.
    p->paint(p->window, mdc, static_cast<uint16_t>(overlays ? PAINT_PICTURE | PAINT_OVERLAYS : PAINT_PICTURE));
    p->image_rect = image;
    p->overlay_rect = overlay;
    p->scroll_x = sx;
    p->scroll_y = sy;
    // The bitmap must leave the context before the context is deleted, and GetDIBits later needs a
    // bitmap that is not selected anywhere.
    SelectObject(mdc, old);
    if (old_palette)
        SelectPalette(mdc, old_palette, FALSE);
    DeleteDC(mdc);
    InvalidateRect(p->window, nullptr, FALSE);
    return bm;
}

HMETAFILE RenderWindowMetafile(Plan *p, int dpi)
{
    if (!p || !p->window || !p->paint || !is_plot(p) || dpi <= 0)
        return nullptr;
    PlanPrintState saved;
    // The state is saved before anything in the plan changes, so the later exits can restore all
    // of it from here.
    PRINT_SavePlan(p, &saved);
    const bool image_kind = (p->kind & PK_MASK_IMAGES) != 0;
    ScaledFonts fonts;
    // Image windows, and drawing at 72 units per inch, keep the window's own fonts.
    if (dpi != SCREEN_UNITS && !image_kind) {
        HDC wdc = GetDC(p->window);
        bool ok = wdc && scale_fonts(p, dpi, wdc, &fonts);
        if (wdc)
            ReleaseDC(p->window, wdc);
        if (!ok) {
            // The plan has not been given the new fonts yet, so deleting them is enough here.
            delete_fonts(&fonts);
            return nullptr;
        }
        p->font = fonts.window;
        if (fonts.made_label)
            *p->contour->label_font = fonts.label;
    }
    PRINT_ScalePlan(p, dpi, dpi);
    HDC mdc = CreateMetaFileA(nullptr);
    if (!mdc) {
        PRINT_RestorePlan(p, &saved);
        delete_fonts(&fonts);
        return nullptr;
    }
    // This is a reference read after PRINT_ScalePlan, so the bounds below are the scaled ones.
    const RECT &b = p->drawn_bounds;
    SetMapMode(mdc, MM_ANISOTROPIC);
    // The origin is measured from the image's corner: bounds starting at 80 with the image at 120
    // give -40. It has to be worked out before image_rect is replaced further down.
    SetWindowOrgEx(mdc, b.left - p->image_rect.left, b.top - p->image_rect.top, nullptr);
    SetWindowExtEx(mdc, b.right - b.left, b.bottom - b.top, nullptr);
    uint16_t flags = PAINT_METAFILE;
    // This surface is a local variable, so the plan must not keep the pointer to it once this
    // function returns.
    OffscreenBitmap metafile_surface = {mdc, nullptr};
    if (image_kind) {
        p->recompute = 0;
        flags = PAINT_PICTURE;
        // This takes the rectangle from before the scaling, while image_rect below gets the scaled
        // one.
        p->saved_bounds = saved.image_origin_rect;
    } else {
        p->recompute = 1;
        p->surface = &metafile_surface;
    }
    p->image_rect = p->image_origin_rect;
    p->scroll_x = p->scroll_y = 0;
    p->rgb_colors = 1;
    p->need_new_bitmap = 0;   // the metafile is the surface: no bitmap is made for it
    p->new_scroll_ranges = 0;
    if (p->overlays)
        flags |= PAINT_OVERLAYS;
    p->paint(p->window, mdc, flags);
    // Closing ends the device context and yields the metafile. A null result still passes through
    // the restoring steps before it reaches the caller.
    HMETAFILE mf = CloseMetaFile(mdc);
    // The plan holds copies of the scaled fonts, so it is restored before delete_fonts destroys
    // them.
    PRINT_RestorePlan(p, &saved);
    delete_fonts(&fonts);
    InvalidateRect(p->window, nullptr, FALSE);
    return mf;
}

int EXP_ReadBitmap(Plan *p, HBITMAP bm, SIZE size, int colors, int top_down, std::vector<uint8_t> *pixels,
                   std::vector<uint8_t> *rgb)
{
    if (!p || !bm || size.cx <= 0 || size.cy <= 0)
        return -1;
    Bitmap8Info info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = size.cx;
    // A positive height asks GetDIBits for bottom-up rows, the order DIB_FlipRows expects.
    info.header.biHeight = size.cy;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC mdc = screen ? CreateCompatibleDC(screen) : nullptr;
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!mdc)
        return -1;
    const uint8_t *table = &p->colors.rgb[0][0];
    HPALETTE export_palette = nullptr, old_palette = nullptr;
    if (colors == EXP_COLORS_EXPORT) {
        // A palette that cannot be made is not an error: the bits are then read with the palette
        // the context already has.
        export_palette = CLR_CreateExportPalette(table);
        if (export_palette)
            old_palette = SelectPalette(mdc, export_palette, FALSE);
    }
    pixels->assign(DIB_Stride(size.cx) * static_cast<size_t>(size.cy), 0);
    int rows = GetDIBits(mdc, bm, 0, static_cast<UINT>(size.cy), pixels->data(),
                         reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS);
    if (export_palette) {
        SelectPalette(mdc, old_palette, FALSE);
        DeleteObject(export_palette);
    }
    DeleteDC(mdc);
    // GetDIBits returns the number of rows it copied, so a partial read fails as well. The pixel
    // buffer has been resized by then, but rgb is untouched.
    if (rows != size.cy)
        return -1;
    // Snapping changes the colour table only, and the pixel indexes stay as they were read.
    if (colors != EXP_COLORS_AS_READ)
        CLR_SnapToTable(table, info.colors);
    rgb->resize(768);
    for (int i = 0; i < 256; ++i) {
        (*rgb)[3 * i] = info.colors[i].rgbRed;
        (*rgb)[3 * i + 1] = info.colors[i].rgbGreen;
        (*rgb)[3 * i + 2] = info.colors[i].rgbBlue;
    }
    if (top_down) {
        DIB_FlipRows(pixels->data(), size.cx, size.cy);
        // Flipping leaves the packed rows at the front, so the spare bytes are cut off: a 5 x 2
        // picture goes from 16 bytes to 10.
        pixels->resize(static_cast<size_t>(size.cx) * size.cy);
    }
    return 0;
}

int RenderWindowPixels(Plan *p, std::vector<uint8_t> *pixels, std::vector<uint8_t> *rgb, int *width, int *height)
{
    SIZE size = {0, 0};
    HBITMAP bm = RenderWindowBitmap(p, &size, 1, 0);
    if (!bm)
        return -1;
    int got = EXP_ReadBitmap(p, bm, size, EXP_COLORS_AS_READ, 1, pixels, rgb);
    // The bitmap is no longer needed once it has been read, so it is deleted before the result is
    // tested and neither exit leaks it.
    DeleteObject(bm);
    if (got != 0)
        return -1;
    *width = size.cx;
    *height = size.cy;
    return 0;
}
