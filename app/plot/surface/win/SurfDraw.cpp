/*
 * Draws a surface plot through GDI and works out where and how large the drawing lies in its
 * window. Surf_RenderDC wraps a device context in a canvas for the portable Surf_Render, which
 * leaves the drawn extent in bounds. The fitting and zoom functions run it quietly just to read
 * those bounds, then set image size, box sides or offset from them. Surf_UpdateImageOrigin turns
 * the offset into image margins, so it has to run after a change of offset or surf_rect. The
 * outline functions bypass all this and draw straight on the window during a drag.
 */
#include "plot/surface/win/SurfDraw.h"

#include <cstring>

#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "plot/axes/AxisTicks.h"
#include "plot/color/win/ClrPen.h"
#include "plot/create/Geom.h"
#include "plot/raster/win/PlotOpen.h"
#include "plot/surface/SurfCanvas.h"
#include "plot/surface/SurfState.h"

namespace {

// The surface canvas over a device context; the line pen is selected by
// the caller.
class GdiCanvas : public SurfCanvas {
public:
    GdiCanvas(Plan *plan, HDC dc) : plan_(plan), dc_(dc) {}
    // The cast relies on SurfPoint having the same layout as the Windows POINT; fill does the
    // same.
    void Polyline(const SurfPoint *p, int n) override { ::Polyline(dc_, reinterpret_cast<const POINT *>(p), n); }
    void FillCell(const SurfPoint *p, int n, int index, bool frame) override
    {
        // On a one-bit display each cell is white, and the stock brush is not deleted. Otherwise a
        // brush is created and deleted per cell, which keeps the number of GDI objects constant
        // however large the grid is.
        bool bw = DisplayDepth == 1;
        HBRUSH brush = bw ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : CLR_CreateIndexBrush(plan_, index);
        fill(p, n, brush, frame);
        if (!bw)
            DeleteObject(brush);
    }
    void FillWall(const SurfPoint *p, int n, int index) override
    {
        HBRUSH brush;
        bool stock = true;
        if (index >= 256)
            brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        else if (index == 0)
            brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        else if (index == 255)
            brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        else {
            brush = CLR_CreateIndexBrush(plan_, index);
            // Tells whether the brush must be deleted after use. Indexes 0, 255 and from 256 up
            // take stock brushes; one from CLR_CreateIndexBrush is deleted unless the display has
            // one bit per pixel.
            stock = DisplayDepth == 1;
        }
        fill(p, n, brush, true);
        if (!stock)
            DeleteObject(brush);
    }
    void Text(int x, int y, const char *t) override { TextOutA(dc_, x, y, t, static_cast<int>(std::strlen(t))); }
    void TextSize(const char *t, int *w, int *h) override
    {
        SIZE sz = {};
        GetTextExtentPoint32A(dc_, t, static_cast<int>(std::strlen(t)), &sz);
        *w = sz.cx;
        *h = sz.cy;
    }

private:
    void fill(const SurfPoint *p, int n, HBRUSH brush, bool frame)
    {
        HGDIOBJ old_brush = SelectObject(dc_, brush);
        // With frame the caller's line pen stays selected and outlines the polygon; without it the
        // null pen leaves the edges out. A null old_pen then means there is no pen to put back.
        HGDIOBJ old_pen = frame ? nullptr : SelectObject(dc_, GetStockObject(NULL_PEN));
        Polygon(dc_, reinterpret_cast<const POINT *>(p), n);
        if (old_pen)
            SelectObject(dc_, old_pen);
        // The old brush must be back before the caller deletes the new one, as GDI does not delete
        // an object that is still selected.
        SelectObject(dc_, old_brush);
    }
    Plan *plan_;
    HDC dc_;
};

}  // namespace

Plan *Surf_Create(Plan *source)
{
    if (!Surf_CheckSize(source))
        return nullptr;
    Plan *p = Plot_OpenKind(source, PK_SURF, "Creating surface plot window");
    if (p)
        p->recompute = 1;
    return p;
}

int Surf_RenderDC(Plan *plan, HDC hdc, int recompute)
{
    // Nothing to draw returns 0, the same as success.
    if (!plan || !plan->surf || !hdc)
        return 0;
    HGDIOBJ old_font = plan->font.font ? SelectObject(hdc, plan->font.font) : nullptr;
    HPEN pen = CLR_CreateLinePen(plan, Plan_LineWidthPx(plan));
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    GdiCanvas canvas(plan, hdc);
    int rc = Surf_Render(plan, &canvas, recompute);
    SetBkMode(hdc, old_mode);
    // The pen is deselected before it is deleted, and mode and font are put back too, so the
    // context can go on being used by its owner.
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
    if (old_font)
        SelectObject(hdc, old_font);
    return rc;
}

void Surf_UpdateImageOrigin(Plan *plan)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    // The margin is the offset less the origin's place in the image: with an offset of 300 and
    // surf_rect.left 120 the image starts at 180, and 180 + 120 puts the origin back on 300.
    if (s)
        set_image_margins(plan, s->offset_x - s->surf_rect.left, s->offset_y - s->surf_rect.top, 0);
}

void Surf_Center(Plan *plan)
{
    if (!plan || !plan->surf || !plan->window)
        return;
    RECT rc;
    GetClientRect(plan->window, &rc);
    plan->surf->offset_x = (rc.left + rc.right) / 2;
    plan->surf->offset_y = (rc.top + rc.bottom) / 2;
    Surf_UpdateImageOrigin(plan);
}

void Surf_FitImageToDrawing(Plan *plan, HDC reference)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s)
        return;
    OffscreenBitmap *surface = plan->surface ? plan->surface : &plan->bitmap;
    if (!BIT_CreateOffscreenBitmap(reference, 1, 1, &plan->colors, surface, nullptr))
        return;
    // With the origin at 0, 0 the bounds come out relative to it, usually with negative left and
    // top.
    s->surf_rect.left = s->surf_rect.top = 0;
    int type = s->type;
    // Type 1 is set for the measurement only; the window's own type is kept in a local and put
    // back below.
    Surf_SetType(plan, 1);
    s->quiet = 1;
    PROG_BeginWorking();
    Surf_RenderDC(plan, surface->dc, 1);
    PROG_EndWorking();
    s->quiet = 0;
    RECT b = s->bounds;
    // Bounds with right below left or bottom below top mean nothing was drawn; the image then
    // keeps its size.
    if (b.right >= b.left && b.bottom >= b.top) {
        // Both edges belong to the drawing, hence the + 1: left -100 and right 150 need 251
        // pixels. The shift below then moves the origin 100 to the right, so the leftmost point
        // falls on the image's left edge.
        set_image_size(plan, b.right - b.left + 1, b.bottom - b.top + 1, 0);
        s->surf_rect = plan->image_origin_rect;
        OffsetRect(&s->surf_rect, -b.left, -b.top);
    }
    Surf_SetType(plan, type);
    Surf_UpdateImageOrigin(plan);
}

// The mean of the drawing's width and height ratios to the target's.
static float cover_ratio(Plan *plan, const RECT *t)
{
    OffscreenBitmap *surface = plan->surface ? plan->surface : &plan->bitmap;
    Surf_RenderDC(plan, surface->dc, 1);
    const RECT &b = plan->surf->bounds;
    float tw = static_cast<float>(t->right - t->left), th = static_cast<float>(t->bottom - t->top);
    if (tw < 1)
        tw = 1;
    if (th < 1)
        th = 1;
    // For example, a 400 by 300 drawing in an 800 by 400 target gives (0.5 + 0.75) / 2 = 0.625.
    return (static_cast<float>(b.right - b.left) / tw + static_cast<float>(b.bottom - b.top) / th) / 2;
}

// Measures the cover ratio at the present box size and again at double size, takes the ratio as a
// straight line in the scale, and solves it for 0.5. Type and axis type are simplified for both
// measurements and restored before the result is used.
void Surf_ZoomToFit(Plan *plan, const RECT *target)
{
    SurfaceState *s = plan ? plan->surf : nullptr;
    if (!s || !target)
        return;
    int sides[3] = {s->side_first, s->side_second, s->height};
    int type = s->type, axis = s->axis_type;
    Surf_SetType(plan, 1);
    s->axis_type = 0;
    s->quiet = 1;
    float l = cover_ratio(plan, target);
    s->side_first *= 2;
    s->side_second *= 2;
    s->height *= 2;
    float l2 = cover_ratio(plan, target);
    s->quiet = 0;
    Surf_SetType(plan, type);
    s->axis_type = axis;
    float k = l2 - l;
    // k is the growth per unit of scale and l - k the part that does not scale. Ratios 0.3 and 0.5
    // give k = 0.2, a fixed part of 0.1 and a scale of 0.4 / 0.2 = 2, so a side of 100 becomes
    // 200.
    float scale = k > 0 ? (0.5f - (l - k)) / k : 0.0f;
    int n[3];
    // scale == scale is false for a NaN, which would otherwise reach the integer casts.
    bool room = k > 0 && scale == scale;
    // Stops at the first side that would fall below 5. The rest of n is then unset, which is
    // harmless as n is read only when room holds.
    for (int i = 0; i < 3 && room; ++i) {
        float v = scale * static_cast<float>(sides[i]);
        n[i] = v >= 2048.0f ? 2048 : static_cast<int>(v);
        room = v >= 5.0f;
    }
    if (!room) {
        // No room to draw it smaller (or no growth to measure): unchanged.
        s->side_first = sides[0];
        s->side_second = sides[1];
        s->height = sides[2];
        // The last measurement drew the doubled box, so the projection has to be worked out again
        // for the restored sides.
        s->recompute = 1;
        return;
    }
    s->side_first = n[0];
    s->side_second = n[1];
    s->height = n[2];
    Surf_HeightChanged(s);
    s->recompute = 1;
    DS_SetModified(plan, 1);
    Surf_Center(plan);
}

// Erasing is the same drawing in the window background colour, so it needs exactly the points used
// before. The labels use the context's current background mode, which the caller sets.
void Surf_DrawBox(HDC hdc, int erase, const int x[11], const int y[11])
{
    COLORREF colour = GetSysColor(erase ? COLOR_WINDOW : COLOR_WINDOWTEXT);
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ old = SelectObject(hdc, pen);
    COLORREF old_text = SetTextColor(hdc, colour);
    for (int i = 0; i < SURF_BOX_SEGMENT_COUNT; ++i) {
        MoveToEx(hdc, x[SURF_BOX_SEGMENTS[i][0]], y[SURF_BOX_SEGMENTS[i][0]], nullptr);
        LineTo(hdc, x[SURF_BOX_SEGMENTS[i][1]], y[SURF_BOX_SEGMENTS[i][1]]);
    }
    TextOutA(hdc, x[8], y[8], " Y", 2);
    TextOutA(hdc, x[9], y[9], " X", 2);
    TextOutA(hdc, x[10], y[10], " Z", 2);
    SetTextColor(hdc, old_text);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// The outline drawn last (one set for the whole program).
static int g_outline_x[SURF_BOX_POINTS], g_outline_y[SURF_BOX_POINTS];
// False until the first outline exists, so an early request to erase does not use points that were
// never projected.
static bool g_outline_drawn;

void Surf_DrawBoxOutline(Plan *plan, const RECT *rect, int erase)
{
    if (!plan || !plan->surf || !plan->window || !rect)
        return;
    HDC dc = GetDC(plan->window);
    int old_mode = SetBkMode(dc, TRANSPARENT);
    // Has to come before Surf_ProjectBox, which overwrites the stored points. As the set is
    // shared, erase fits only when the last outline was drawn on this same window.
    if (erase && g_outline_drawn)
        Surf_DrawBox(dc, 1, g_outline_x, g_outline_y);
    Surf_ProjectBox(plan->surf, rect->left, rect->top, g_outline_x, g_outline_y);
    Surf_DrawBox(dc, 0, g_outline_x, g_outline_y);
    g_outline_drawn = true;
    SetBkMode(dc, old_mode);
    ReleaseDC(plan->window, dc);
}

// Changes the rotation and draws nothing; the rotate tool calls Surf_DrawBoxOutline next. That
// tool passes the previous and the current mouse point, so the small turns add up over a drag. The
// image rectangle serves as the trackball's area.
int Surf_Rotate(Plan *plan, POINT start, POINT end)
{
    if (plan && plan->surf) {
        const RECT &r = plan->image_rect;
        Surf_RotateDrag(plan->surf, r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
    }
    return 1;
}
