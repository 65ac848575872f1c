/*
 * Opens vector plot windows and draws their arrows: each arrow that Vect_FieldArrows finds passes
 * through Vect_DrawGlyph, which works out one figure and uses it for both the drawing and the
 * bounding box.
 */
#include "plot/vector/win/VectDraw.h"

#include "core/feedback/PROG.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisTicks.h"
#include "plot/axes/win/AxisDraw.h"
#include "plot/create/win/Create.h"
#include "plot/vector/Vect.h"

Plan *Vect_Create(Plan *source)
{
    Plan *plan = create_plot_window(source, PK_VECT);
    if (!plan)
        return nullptr;
    plan->need_new_bitmap = 1;
    // A failed window closes the new plan here, so the caller gets null and has nothing to
    // release.
    if (!Plan_CreateWindow(plan)) {
        Plan_close(plan);
        return nullptr;
    }
    if (Sym_GetBool("user_interactive"))
        Vect_Scale(plan);
    return plan;
}

void Vect_DrawGlyph(Plan *plan, int cx, int cy, float length, float angle, int spacing, HDC hdc, RECT *bounds)
{
    if (!plan || !plan->vect)
        return;
    VectGlyph g;
    Vect_GlyphGeometry(plan->vect->style, cx, cy, length, angle, spacing, &g);
    // A null hdc measures without drawing.
    if (hdc)
        Vect_RenderGlyph(hdc, plan, &g, Plan_LineWidthPx(plan));
    if (bounds)
        Vect_GlyphBounds(&g, bounds);
}

void Vect_DrawField(Plan *plan, HDC hdc)
{
    std::vector<VectArrow> arrows;
    Vect_FieldArrows(plan, &arrows);
    for (const VectArrow &a : arrows)
        Vect_DrawGlyph(plan, a.x, a.y, a.length, a.angle, a.spacing, hdc, nullptr);
}
