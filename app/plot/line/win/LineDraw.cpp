/*
 * Opens line graph windows and draws their curve with GDI. Line_DrawCurve selects the pen, and
 * Line_Polyline builds all points in a temporary buffer and sends it out in joined pieces.
 */
#include "plot/line/win/LineDraw.h"

#include <cstdlib>

#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "plot/axes/AxisTicks.h"
#include "plot/color/win/ClrPen.h"
#include "plot/line/Line.h"
#include "plot/raster/win/PlotOpen.h"

Plan *Line_Create(Plan *source) { return Plot_OpenKind(source, PK_LINE, "Creating line plot window"); }

int Line_Polyline(Plan *plan, HDC hdc)
{
    // Also 0 for a null plan or one without record or dataset, so nothing below needs to check.
    int n = Line_PointCount(plan);
    if (!n)
        return 0;
    POINT *points = static_cast<POINT *>(std::malloc(sizeof(POINT) * size_t(n)));
    if (!points) {
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, unsigned(n) * 8u);
        return 0;
    }
    n = Line_CurvePoints(plan, points, n);
    // A single point has no pieces, so the loop makes no call and the result stays 1.
    int ok = 1;
    for (int i = 0, pieces = Line_PieceCount(n); ok && i < pieces; ++i) {
        int start, count;
        Line_Piece(n, i, &start, &count);
        ok = Polyline(hdc, points + start, count) ? 1 : 0;
    }
    std::free(points);
    return ok;
}

void Line_DrawCurve(Plan *plan, HDC hdc)
{
    if (!plan || !hdc)
        return;
    HPEN pen = CLR_CreateLinePen(plan, Plan_LineWidthPx(plan));
    HGDIOBJ old = SelectObject(hdc, pen);
    Line_Polyline(plan, hdc);
    // The old pen goes back first, because a pen still selected into a device context must not be
    // deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
    DS_SetModified(plan, 1);
}
