// The raster image ("%s_Image") and interpolated image ("%s_Interp")
// classes: the same window with another fill routine. Their paint builds
// the offscreen bitmap from the already computed 8-bit pixels, so a paint
// without a recompute is one copy plus the decorations.
#include "plot/windows/win/PlotClasses.h"

#include "core/model/win/Bit.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "plot/create/Geom.h"
#include "plot/raster/Raster.h"
#include "plot/raster/win/RasterCreate.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotWindow.h"

static PlotClass g_image, g_interp;

static void paint_image(HWND w, HDC target, uint16_t flags, int (*fill)(Plan *))
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return;
    if (p->need_new_bitmap || p->recompute) {
        if (!fill(p))
            return;
        // A bitmap that cannot be built leaves it empty; the copy says so.
        BIT_CreateOffscreenBitmap(target, p->image_w, p->image_h, &p->colors, p->surface ? p->surface : &p->bitmap,
                                  p->pixels);
        p->recompute = 0;
    }
    if (p->new_scroll_ranges)
        Plan_UpdateScrollRange(p);
    if (flags & 1) {
        if (p->rgb_colors && p->pixels) {
            Bitmap8Info info;
            BITMAPINFO *bmi = reinterpret_cast<BITMAPINFO *>(&info);
            const RECT &s = p->saved_bounds;
            BIT_SetRgbHeader(bmi, p->image_w, p->image_h, p->colors.rgb);
            StretchDIBits(target, p->image_rect.left - p->scroll_x, p->image_rect.top - p->scroll_y, p->image_w,
                          p->image_h, s.left, s.top, s.right - s.left, s.bottom - s.top, p->pixels, bmi,
                          DIB_RGB_COLORS, SRCCOPY);
        } else if (!PlotWin_CopyBitmap(p, target)) {
            return;
        }
    }
    if (PlotWin_Decorate(p, target, flags, true))
        PlotWin_ToolFeedback(p, target);
}

void Image_DoPaint(HWND w, HDC target, uint16_t flags) { paint_image(w, target, flags, Image_Fill); }
void Interp_DoPaint(HWND w, HDC target, uint16_t flags) { paint_image(w, target, flags, Interp_Fill); }

int Image_ComputeIndex(HWND w, int x, int y)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->dataset)
        return 0;
    PixelToCell(p, &x, &y);
    return value_to_colour_index(p, p->dataset->values[static_cast<size_t>(y) * p->dataset->ncols + x]);
}

int Interp_ComputeIndex(HWND w, int x, int y) { return Image_ComputeIndex(w, x, y); }

VP_PLOT_CLASS_ROUTINES(Image, g_image, PK_IMAGE, Image_Create)
VP_PLOT_CLASS_ROUTINES(Interp, g_interp, PK_INTERP, Interp_Create)
