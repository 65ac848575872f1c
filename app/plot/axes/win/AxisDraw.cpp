/*
 * Draws the decorations of a plot by walking a list of operations and turning each into GDI calls.
 * The entry points have a layout function fill a fresh list, or build a single operation
 * themselves, and pass it to AXIS_Render. AXIS_Draw, AXIS_DrawTitle and Vect_DrawReferenceArrow
 * hand the plan's drawn_bounds to the layout by pointer, so what one call changes there moves what
 * later calls place. AXIS_Render puts back the drawing objects and text settings it replaced.
 */
#include "plot/axes/win/AxisDraw.h"

#include "core/base/Font.h"
#include "core/model/win/Bit.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "plot/axes/AxisTicks.h"
#include "plot/color/win/ClrPen.h"

void Vect_RenderGlyph(HDC hdc, Plan *plan, const VectGlyph *g, int pen_width)
{
    int own_brush = 0;
    HBRUSH brush = CLR_CreateLineBrush(plan, &own_brush);
    HPEN pen = CLR_CreateLinePen(plan, pen_width);
    HGDIOBJ old_pen = SelectObject(hdc, pen), old_brush = SelectObject(hdc, brush);
    if (g->has_shaft) {
        MoveToEx(hdc, g->shaft[0].x, g->shaft[0].y, nullptr);
        LineTo(hdc, g->shaft[1].x, g->shaft[1].y);
    }
    if (g->head_points) {
        // Polygon fills with the selected brush, so fill 2 gives a white head and other values one
        // in the line colour. The line brush is selected again afterwards because the circle below
        // is filled too.
        if (g->head_fill == 2)
            SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        Polygon(hdc, g->head, g->head_points);
        if (g->head_fill == 2) {
            Polyline(hdc, g->head, g->head_points);
            SelectObject(hdc, brush);
        }
    }
    if (g->has_circle)
        Ellipse(hdc, g->circle.left, g->circle.top, g->circle.right, g->circle.bottom);
    if (g->polyline_points)
        Polyline(hdc, g->polyline, g->polyline_points);
    // Both objects must be deselected before deletion. The brush is deleted only if
    // CLR_CreateLineBrush reported through own_brush that it belongs to the caller.
    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    DeleteObject(pen);
    if (own_brush)
        DeleteObject(brush);
}

void AXIS_DrawColorStrip(HDC hdc, Plan *plan, const RECT *rect)
{
    if (!plan || !rect)
        return;
    int count = Plan_ColorCount(plan);
    if (count < 1)
        count = 1;
    // The pixel row below holds 256 indices, and its palette is indexed by single bytes.
    if (count > 256)
        count = 256;
    int first = plan->first_index < 0 ? 0 : plan->first_index;
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    // A missing strip device context also selects the DIB path, as StretchBlt would have no
    // source.
    bool rgb = DISP_IsTrueColor() || plan->rgb_colors || GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER ||
               !plan->colors.strip.dc;
    if (rgb) {
        // DIB rows are read in multiples of four bytes, so a count of 5 reads 8; the zeroed array
        // covers the padding.
        uint8_t row[256 + 4] = {};
        // Indices stop at 255: first 250 with count 10 gives 250 to 255, then 255 four more times.
        for (int i = 0; i < count; ++i)
            row[i] = uint8_t(first + i > 255 ? 255 : first + i);
        Bitmap8Info info;
        BIT_SetRgbHeader(reinterpret_cast<BITMAPINFO *>(&info), count, 1, plan->colors.rgb);
        StretchDIBits(hdc, rect->left, rect->top, w, h, 0, 0, count, 1, row, reinterpret_cast<BITMAPINFO *>(&info),
                      DIB_RGB_COLORS, SRCCOPY);
    } else {
        StretchBlt(hdc, rect->left, rect->top, w, h, plan->colors.strip.dc, 0, 0, count, 1, SRCCOPY);
    }
}

void AXIS_Render(HDC hdc, Plan *plan, const AxisOps &ops)
{
    if (!hdc || !plan)
        return;
    HGDIOBJ old_font = plan->font.font ? SelectObject(hdc, plan->font.font) : nullptr;
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_colour = SetTextColor(hdc, RGB(0, 0, 0));
    UINT old_align = GetTextAlign(hdc);
    HPEN pen = nullptr;
    // No operation should ask for width -1; it makes the first request create a pen even for width
    // 0.
    int pen_width = -1;
    HGDIOBJ old_pen = nullptr;
    // Keeps one pen across consecutive operations of equal width. The new pen is selected before
    // the old one is deleted, since GDI does not delete a selected pen, and old_pen keeps only the
    // pen found in hdc at the start.
    auto use_pen = [&](int width) {
        if (width == pen_width)
            return;
        HPEN p = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        HGDIOBJ prev = SelectObject(hdc, p);
        if (!old_pen)
            old_pen = prev;
        if (pen)
            DeleteObject(pen);
        pen = p;
        pen_width = width;
    };
    for (const AxisOp &op : ops) {
        switch (op.kind) {
        case AXOP_LINE:
            use_pen(op.pen);
            MoveToEx(hdc, op.a.x, op.a.y, nullptr);
            LineTo(hdc, op.b.x, op.b.y);
            break;
        case AXOP_TEXT:
            SetTextAlign(hdc, op.align);
            TextOutA(hdc, op.a.x, op.a.y, op.text.c_str(), int(op.text.size()));
            break;
        case AXOP_VTEXT: {
            // Works on a copy, so the plan's own font description stays upright. Angles are in
            // tenths of a degree, so 900 makes the text run upwards; TA_CENTER then centres it on
            // y, and TA_TOP puts its left edge at x.
            LOGFONTA lf = plan->font.logfont;
            lf.lfEscapement = lf.lfOrientation = 900;
            FONT_ResolveFace(&lf);
            HFONT turned = CreateFontIndirectA(&lf);
            HGDIOBJ prev = SelectObject(hdc, turned);
            SetTextAlign(hdc, TA_CENTER | TA_TOP);
            TextOutA(hdc, op.a.x, op.a.y, op.text.c_str(), int(op.text.size()));
            SelectObject(hdc, prev);
            DeleteObject(turned);
            break;
        }
        case AXOP_STRIP:
            AXIS_DrawColorStrip(hdc, plan, &op.box);
            break;
        case AXOP_STRIP_FRAME:
            FrameRect(hdc, &op.box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            break;
        case AXOP_OUTLINE:
            use_pen(op.pen);
            Rect_DrawOutline(hdc, op.box.left, op.box.top, op.box.right, op.box.bottom);
            break;
        case AXOP_GLYPH:
            Vect_RenderGlyph(hdc, plan, &op.glyph, op.pen);
            break;
        default:
            break;
        }
    }
    // Our last pen has to leave the device context before it can be deleted.
    if (old_pen)
        SelectObject(hdc, old_pen);
    if (pen)
        DeleteObject(pen);
    SetTextAlign(hdc, old_align);
    SetTextColor(hdc, old_colour);
    SetBkMode(hdc, old_mode);
    if (old_font)
        SelectObject(hdc, old_font);
}

void AXIS_DrawAll(Plan *plan, int keep_bounds, HDC hdc)
{
    AxisOps ops;
    // The layout is complete before the first GDI call. Bounds put back by then do no harm,
    // because the operations carry their own coordinates.
    AXIS_LayoutAll(plan, keep_bounds, &ops);
    AXIS_Render(hdc, plan, ops);
}

void AXIS_Draw(HDC hdc, Plan *plan, AxisSettings *axis, int upward)
{
    if (!plan)
        return;
    AxisOps ops;
    AXIS_LayoutAxis(plan, axis, upward, &plan->drawn_bounds, &ops);
    AXIS_Render(hdc, plan, ops);
}

void AXIS_DrawTitle(HDC hdc, Plan *plan, AxisSettings *axis)
{
    if (!plan)
        return;
    AxisOps ops;
    AXIS_LayoutTitle(plan, axis, &plan->drawn_bounds, &ops);
    AXIS_Render(hdc, plan, ops);
}

int AXIS_DrawVerticalText(HDC hdc, Plan *plan, const char *text, int x, int y, RECT *box)
{
    AxisOps ops;
    AXIS_LayoutVerticalText(plan, text, x, y, box, &ops);
    AXIS_Render(hdc, plan, ops);
    // The result is constant and does not tell whether anything was drawn.
    return 1;
}

void Vect_DrawReferenceArrow(HDC hdc, Plan *plan)
{
    if (!plan)
        return;
    AxisOps ops;
    Vect_LayoutReferenceArrow(plan, &plan->drawn_bounds, &ops);
    AXIS_Render(hdc, plan, ops);
}

void Plan_DrawFrame(HDC hdc, Plan *plan, const RECT *rect)
{
    if (!plan || !rect)
        return;
    // Plan_ImageFrameOutline takes its rectangle from the plan, so rect is lent to it for that one
    // call and the plan's values return before drawing. rect may be plan->image_rect itself, as in
    // Plan_DrawImageFrame: the assignment then changes nothing, and the sizes are still read from
    // valid data.
    RECT saved = plan->image_rect;
    int w = plan->image_w, h = plan->image_h;
    plan->image_rect = *rect;
    plan->image_w = rect->right - rect->left;
    plan->image_h = rect->bottom - rect->top;
    AxisOp op = {};
    op.kind = AXOP_OUTLINE;
    Plan_ImageFrameOutline(plan, &op.box, &op.pen);
    plan->image_rect = saved;
    plan->image_w = w;
    plan->image_h = h;
    AXIS_Render(hdc, plan, AxisOps{op});
}

void Plan_DrawImageFrame(HDC hdc, Plan *plan)
{
    if (plan)
        Plan_DrawFrame(hdc, plan, &plan->image_rect);
}
