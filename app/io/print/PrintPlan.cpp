/*
 * Takes a snapshot of a window's geometry, rescales the live window in place for a device, and
 * later writes the snapshot back. Scaling truncates and overwrites its own input, so it cannot be
 * undone by scaling the other way; the snapshot has to be taken first. The Plan stays the working
 * copy throughout, and PlanPrintState holds the values to return to. Contour and surface windows
 * carry extra state, which is covered when it is present.
 */
#include "io/print/PrintPlan.h"

#include <cstring>

#include "plot/contour/ContState.h"
#include "plot/surface/SurfState.h"

namespace {

// The product is formed in 64 bits so that a large length times a high resolution does not
// overflow before the division. The result is truncated toward zero: 100 at 300 gives 30000 / 72 =
// 416, and -100 gives -416.
int scale(int v, int a) { return static_cast<int>(static_cast<long long>(v) * a / 72); }

// Corner scaled, far corner from the scaled size.
void scale_sized(RECT *r, int a, int b)
{
    // The size must be read before left and top are overwritten. Scaling it separately keeps it
    // independent of the position: left 1 and right 3 at 100 give left 1, width 2 and right 3,
    // where scaling the right edge itself would give 4.
    const int w = r->right - r->left, h = r->bottom - r->top;
    r->left = scale(r->left, a);
    r->top = scale(r->top, b);
    r->right = r->left + scale(w, a);
    r->bottom = r->top + scale(h, b);
}

// Each edge is truncated on its own, so edges that coincide before scaling still coincide after
// it, while the width may differ by a unit from the scaled width.
void scale_corners(RECT *r, int a, int b)
{
    r->left = scale(r->left, a);
    r->top = scale(r->top, b);
    r->right = scale(r->right, a);
    r->bottom = scale(r->bottom, b);
}

}  // namespace

int PRINT_SavePlan(const Plan *p, PlanPrintState *s)
{
    if (!p || !s)
        return 0;
    // Clearing the record sets the has_ flags to 0, which PRINT_RestorePlan relies on to skip
    // state that was not saved. It also wipes the device fields that are not filled here, so they
    // must be set after this call.
    std::memset(s, 0, sizeof *s);
    s->image_w = p->image_w;
    s->image_h = p->image_h;
    s->image_origin_rect = p->image_origin_rect;
    s->image_rect = p->image_rect;
    s->drawn_bounds = p->drawn_bounds;
    s->overlay_rect = p->overlay_rect;
    s->saved_bounds = p->saved_bounds;
    // Just the pointer is kept; the bitmap must outlive the print for the restore to be valid.
    s->surface = p->surface;
    s->overlays_hidden = p->overlays_hidden;
    s->need_new_bitmap = p->need_new_bitmap;
    s->recompute = p->recompute;
    s->new_scroll_ranges = p->new_scroll_ranges;
    s->rgb_colors = p->rgb_colors;
    for (int i = 0; i < AXIS_NUM; ++i) {
        s->major_length[i] = p->axes[i].majorlength;
        s->minor_length[i] = p->axes[i].minorlength;
    }
    s->colorbar_w = p->colorbar_w;
    s->colorbar_h = p->colorbar_h;
    s->line_width = p->line_width;
    s->scroll_x = p->scroll_x;
    s->scroll_y = p->scroll_y;
    s->font = p->font;
    // The flag is raised when the kind matches and the state exists, and the label font has a flag
    // of its own because a contour window may lack one.
    if (p->kind == PK_CONT && p->contour) {
        s->has_contour = 1;
        s->contour_distance = p->contour->dash_length;
        if (p->contour->label_font) {
            s->has_label_font = 1;
            s->label_font = *p->contour->label_font;
        }
    }
    if (p->kind == PK_SURF && p->surf) {
        s->has_surface = 1;
        s->surf_rect = p->surf->surf_rect;
        s->surf_offset_x = p->surf->offset_x;
        s->surf_offset_y = p->surf->offset_y;
        s->surf_sizes[0] = p->surf->side_first;
        s->surf_sizes[1] = p->surf->side_second;
        s->surf_sizes[2] = p->surf->height;
    }
    return 1;
}

// Works on the current values, so a second call compounds the first. Scroll positions, fonts and
// saved_bounds are left as they are, and a resolution of 72 leaves the integer lengths unchanged.
int PRINT_ScalePlan(Plan *p, int a, int b)
{
    if (!p || a <= 0 || b <= 0)
        return 0;
    p->image_w = scale(p->image_w, a);
    p->image_h = scale(p->image_h, b);
    // Uses the sizes just scaled, so it must follow the two lines above.
    p->image_origin_rect = RECT{0, 0, p->image_w, p->image_h};
    scale_sized(&p->drawn_bounds, a, b);
    p->image_rect.left = scale(p->image_rect.left, a);
    p->image_rect.top = scale(p->image_rect.top, b);
    // The far corner comes from the scaled image size and not from its old value, so the rectangle
    // measures exactly image_w by image_h.
    p->image_rect.right = p->image_rect.left + p->image_w;
    p->image_rect.bottom = p->image_rect.top + p->image_h;
    scale_corners(&p->overlay_rect, a, b);
    for (int i = 0; i < AXIS_NUM; ++i) {
        // Tick lengths are floats and keep their fraction: 6.5 at 300 becomes about 27.08. The
        // horizontal resolution serves for every axis.
        p->axes[i].majorlength = p->axes[i].majorlength * static_cast<float>(a) / 72.0f;
        p->axes[i].minorlength = p->axes[i].minorlength * static_cast<float>(a) / 72.0f;
    }
    p->colorbar_w = scale(p->colorbar_w, a);
    p->colorbar_h = scale(p->colorbar_h, b);
    p->line_width = p->line_width * static_cast<float>(a) / 72.0f;
    if (p->kind == PK_CONT && p->contour)
        p->contour->dash_length = scale(p->contour->dash_length, a);
    if (p->kind == PK_SURF && p->surf) {
        SurfaceState *sf = p->surf;
        scale_sized(&sf->surf_rect, a, b);
        sf->offset_x = scale(sf->offset_x, a);
        sf->offset_y = scale(sf->offset_y, b);
        sf->side_first = scale(sf->side_first, a);
        // Both sides follow the horizontal resolution and the height follows the vertical one.
        sf->side_second = scale(sf->side_second, a);
        sf->height = scale(sf->height, b);
    }
    return 1;
}

// Writes back the fields PRINT_SavePlan filled; the record is not changed and can be used again.
int PRINT_RestorePlan(Plan *p, const PlanPrintState *s)
{
    if (!p || !s)
        return 0;
    p->image_w = s->image_w;
    p->image_h = s->image_h;
    p->image_origin_rect = s->image_origin_rect;
    p->image_rect = s->image_rect;
    p->drawn_bounds = s->drawn_bounds;
    p->overlay_rect = s->overlay_rect;
    p->saved_bounds = s->saved_bounds;
    p->surface = s->surface;
    p->overlays_hidden = s->overlays_hidden;
    p->need_new_bitmap = s->need_new_bitmap;
    p->recompute = s->recompute;
    p->new_scroll_ranges = s->new_scroll_ranges;
    p->rgb_colors = s->rgb_colors;
    for (int i = 0; i < AXIS_NUM; ++i) {
        p->axes[i].majorlength = s->major_length[i];
        p->axes[i].minorlength = s->minor_length[i];
    }
    p->colorbar_w = s->colorbar_w;
    p->colorbar_h = s->colorbar_h;
    p->line_width = s->line_width;
    p->scroll_x = s->scroll_x;
    p->scroll_y = s->scroll_y;
    p->font = s->font;
    // The live pointer is tested as well as the flag, so contour state that has gone since the
    // save is passed over. The label font is written into the existing record, which is not
    // allocated here.
    if (s->has_contour && p->contour) {
        p->contour->dash_length = s->contour_distance;
        if (s->has_label_font && p->contour->label_font)
            *p->contour->label_font = s->label_font;
    }
    if (s->has_surface && p->surf) {
        p->surf->surf_rect = s->surf_rect;
        p->surf->offset_x = s->surf_offset_x;
        p->surf->offset_y = s->surf_offset_y;
        p->surf->side_first = s->surf_sizes[0];
        p->surf->side_second = s->surf_sizes[1];
        p->surf->height = s->surf_sizes[2];
    }
    return 1;
}
