/*
 * Fills a Plan from the image settings of the symbol table in a single pass. Size and placement
 * come first, then frame, axes, font, title, line and colour values, and Plan_InitColorScaling
 * runs last, when the index range, the outliers and the data_autominmax flag are already in the
 * plan. A null plan is left alone, and a missing dataset only skips the size adjustment.
 */
#include "core/prefs/win/PrefsApply.h"

#include <cstdio>

#include "core/model/Dataset.h"
#include "core/controls/win/Dlg.h"
#include "core/base/Font.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"

void Prefs_ApplyImage(Plan *plan)
{
    if (!plan)
        return;
    // For a 512 x 512 dataset, image_h 512 and image_v 400 give an image of 513 x 400.
    int w = Sym_GetInt("image_h"), h = Sym_GetInt("image_v");
    if (plan->dataset) {
        // One more than the cell count, so cells never fall on pixel edges alike.
        if (w == plan->dataset->ncols)
            ++w;
        if (h == plan->dataset->nrows)
            ++h;
    }
    // Clamping comes after the increment, so the upper limit wins: 8191 raised to 8192 returns to
    // 8191.
    w = DLG_ClampInt(w, 2, 8191);
    h = DLG_ClampInt(h, 2, 8191);
    plan->image_w = w;
    plan->image_h = h;
    plan->image_origin_rect = {0, 0, w, h};
    // Margins from macros and files are bounded as set_image_margins bounds them.
    int left = DLG_ClampInt(Sym_GetInt("image_marginleft"), -16383, 16383);
    int top = DLG_ClampInt(Sym_GetInt("image_margintop"), -16383, 16383);
    // The far edges reach at most 16383 + 8191 = 24574, which still fits a signed 16-bit
    // coordinate.
    plan->image_rect = {left, top, left + w, top + h};
    plan->initial_w = Sym_GetInt("pref_windowh");
    plan->initial_h = Sym_GetInt("pref_windowv");
    plan->canvas_w = Sym_GetInt("image_canvash");
    plan->canvas_h = Sym_GetInt("image_canvasv");
    plan->new_scroll_ranges = 1;
    plan->image_frame = Sym_GetBool("image_frame") ? 1 : 0;
    // The flag is only set here; a true image_axes leaves axes_hidden as it was.
    if (!Sym_GetBool("image_axes"))
        plan->axes_hidden = 1;
    const char *spec = Sym_GetString("text_w32font");
    FontInfo info = {};
    // The plan's font is replaced only once the new one exists, so a failed spec keeps the old
    // font. The old one is deleted before its record is overwritten, as its handle would otherwise
    // be lost.
    if (spec && FONT_CreateFromSpec(spec, &info, App_LogPixelsY())) {
        if (plan->font.font)
            FONT_Delete(&plan->font);
        plan->font = info;
    }
    const char *title = Sym_GetString("image_title");
    if (title && *title)
        std::snprintf(plan->title, sizeof plan->title, "%s", title);
    plan->line_width = Sym_GetFloat("line_width");
    plan->line_color = DLG_ClampInt(Sym_GetInt("_line_color"), 0, 255);
    plan->first_index = Sym_GetInt("color_min");
    plan->last_index = Sym_GetInt("color_max");
    plan->low_outlier = Sym_GetInt("color_lowoutlier");
    plan->high_outlier = Sym_GetInt("color_highoutlier");
    plan->colorbar_w = Sym_GetInt("axis_colorbarh");
    plan->colorbar_h = Sym_GetInt("axis_colorbarv");
    plan->range_from_dataset = Sym_GetBool("data_autominmax") ? 1 : 0;
    Plan_InitColorScaling(plan, Sym_GetBool("user_interactive"));
}
