// PictureDraw: the layers of the picture.
#include "PictureDraw.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ColourMap.h"
#include "PictureFont.h"
#include "RasterLayers.h"
#include "RenderText.h"

namespace mirel {

namespace {

const double kPi = 3.14159265358979323846;

// A pen and a brush selected for one layer; restored and freed at its end.
class Tools {
public:
    // Notes the pen and brush now in the DC so the destructor can put them back; the DC must
    // outlive this object.
    explicit Tools(HDC dc) : dc_(dc), oldPen_(GetCurrentObject(dc, OBJ_PEN)), oldBrush_(GetCurrentObject(dc, OBJ_BRUSH)) {}
    ~Tools()
    {
        // The original objects are selected before the deletes, because GDI does not free a pen or
        // brush that is still in use by a DC.
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        if (pen_)
            DeleteObject(pen_);
        if (brush_)
            DeleteObject(brush_);
    }
    void Pen(int32_t colour, int width)
    {
        // Points asks for a pen per point, so an unchanged one is kept. Nothing else in this class
        // deselects the pen, which is why it need not be selected again here.
        if (pen_ && colour == penColour_ && width == penWidth_)
            return;
        HPEN p = CreatePen(PS_SOLID, std::max(1, width), COLORREF(colour & 0xFFFFFF));
        // The new pen replaces the old one in the DC before the old one is deleted.
        SelectObject(dc_, p);
        if (pen_)
            DeleteObject(pen_);
        pen_ = p;
        penColour_ = colour;
        penWidth_ = width;
    }
    void Brush(int32_t colour)
    {
        if (brush_ && colour == brushColour_) {
            // Unlike the pen, a cached brush must be selected again, since ClearBrush may have put
            // the null brush in its place.
            SelectObject(dc_, brush_);
            return;
        }
        HBRUSH b = CreateSolidBrush(COLORREF(colour & 0xFFFFFF));
        SelectObject(dc_, b);
        if (brush_)
            DeleteObject(brush_);
        brush_ = b;
        brushColour_ = colour;
    }
    // Shapes drawn after this get an outline and no fill. The stock brush needs no deleting, and
    // brush_ stays owned for the next Brush call.
    void ClearBrush() { SelectObject(dc_, GetStockObject(NULL_BRUSH)); }

private:
    HDC dc_;
    HGDIOBJ oldPen_, oldBrush_;
    HPEN pen_ = nullptr;
    HBRUSH brush_ = nullptr;
    int32_t penColour_ = -1, brushColour_ = -1;
    int penWidth_ = 0;
};

// Draws one picture, layer by layer, onto a DC it does not own. Draw fills s and lookup first; the
// coordinate helpers and the layers then read them. DrawPicture initialises the members as a list,
// so their order here must match it.
struct Painter {
    const RenderEnv &env;
    HDC dc;
    // May be null. When set, it must be the bitmap behind dc, because rasters are written to its
    // bits while lines and text go through dc.
    PaletteDib *dib;
    int dpi;
    PictureState s;
    LevelLookup lookup;

    ControlModel &c() const { return *env.controls; }
    PlotData &d() const { return *env.data; }
    const ImageLayout &g() const { return *env.layout; }
    bool On(Ctl id) const { return env.controls->Checked(id); }
    // Takes y before x, as DataToPixel does.
    PixelPoint P(double y, double x) const { return DataToPixel(env, s, y, x); }
    PixelPoint Point(int32_t i) const { return PointToPixel(env, s, i, nullptr); }
    // Also false for an index beyond the end of z; a negative one turns into a huge size_t and
    // fails the same test.
    bool HasZ(int32_t i) const { return d().hasZ && size_t(i) < d().z.size() && !IsMissing(d().z[i]); }

    // LineTo leaves out the end pixel itself, so b is not painted by this segment.
    void Line(PixelPoint a, PixelPoint b) const
    {
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
    }
    void Text(int32_t x, int32_t y, const std::string &t) const
    {
        std::vector<WCHAR> w = Utf16(t);
        if (!w.empty())
            TextOutW(dc, x, y, w.data(), int(w.size()));
    }
    TextSize Measure(const std::string &t) const { return MeasureText(dc, t); }

    // A raster onto the canvas with its top-left corner at (left, top).
    void Blit(const Raster8 &r, int32_t left, int32_t top) const
    {
        if (r.width <= 0 || r.height <= 0)
            return;
        // Copies palette indexes straight into the bits. The raster's own palette is not
        // consulted, so the bitmap must have been created with matching colours.
        if (dib) {
            dib->CopyRaster(r, left, top);
            return;
        }
        // Without a bitmap object the raster travels with its own colour table, and GDI translates
        // the colours for the target DC.
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        BITMAPINFO *bi = reinterpret_cast<BITMAPINFO *>(info.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = r.width;
        bi->bmiHeader.biHeight = -r.height;  // top-down, as the raster
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = 8;
        bi->bmiHeader.biCompression = BI_RGB;
        bi->bmiHeader.biClrUsed = 256;
        for (int i = 0; i < 256; ++i) {
            const uint32_t col = uint32_t(r.palette[i]);
            bi->bmiColors[i].rgbRed = BYTE(col);
            bi->bmiColors[i].rgbGreen = BYTE(col >> 8);
            bi->bmiColors[i].rgbBlue = BYTE(col >> 16);
            bi->bmiColors[i].rgbReserved = 0;
        }
        // DIB rows are padded to 4 bytes while the raster's are packed: a width of 5 is copied
        // into rows of 8, so each row is moved separately.
        const size_t stride = (size_t(r.width) + 3) & ~size_t(3);
        std::vector<uint8_t> rows(stride * size_t(r.height), 0);
        for (int32_t y = 0; y < r.height; ++y)
            memcpy(&rows[size_t(y) * stride], &r.pixels[size_t(y) * size_t(r.width)], size_t(r.width));
        SetDIBitsToDevice(dc, left, top, DWORD(r.width), DWORD(r.height), 0, 0, 0, UINT(r.height), rows.data(), bi,
                          DIB_RGB_COLORS);
    }

    // The arrow's extent is given as dy, then dx; a negative dy points up.
    void Arrow(Tools &, int32_t x, int32_t y, bool filled, double halfAngle, double head, int32_t dy, int32_t dx) const
    {
        Arrow(ArrowPoints(x, y, halfAngle, head, dy, dx), filled);
    }
    // Uses the pen and brush in the DC: the filled head takes its inside from the current brush,
    // so the caller selects one first. A shape without a head is just its shaft.
    void Arrow(const ArrowShape &a, bool filled) const
    {
        if (!a.drawn)
            return;
        Line(a.from, a.end);
        if (!a.head)
            return;
        if (filled) {
            POINT pts[3] = {{a.end.x, a.end.y}, {a.p1.x, a.p1.y}, {a.p2.x, a.p2.y}};
            Polygon(dc, pts, 3);
        } else {
            Line(a.end, a.p1);
            Line(a.end, a.p2);
        }
    }

    // ------------------------------------------------------------ layers

    void RasterLayer()
    {
        Raster8 raster;
        const bool graph = On(Ctl::menengraph), panel = On(Ctl::menenpanel), toko = On(Ctl::menentoko);
        if (graph || panel || toko) {
            FillLevelGrid(env);
            // Cylindrical data gets one more pixel each way: a plot of 400 by 400 makes a raster
            // of 401 by 401.
            const int32_t extra = d().cylindrical ? 1 : 0;
            NewPaletteDib(c(), *env.bands, &raster, g().plotWidth + extra, g().plotHeight + extra);
            // The land view is drawn only with menengraph on; menenpanel alone copies flat levels
            // even when landView is set.
            if (graph && d().landView)
                DrawLandView(env, s, &raster, lookup);
            else if (graph || panel)
                CopyLevelsToDib(env, &raster, lookup);
            // Contours go into the same raster after the levels, so they lie on top; panel mode
            // and menenland leave them out.
            if (toko && !d().panelMode && !On(Ctl::menenland))
                DrawContours(env, &raster);
        }
        Blit(raster, g().margin, g().margin + g().titleHeight);
    }

    // Draws a symbol at each point that has a z value. With markMode it is a hollow foreground box
    // of 3 by 3 pixels; otherwise the size and shape come from the controls and the colour from
    // the point's level.
    void Points(bool markMode)
    {
        Palette pal;
        BuildPalette(c(), *env.bands, &pal);
        Tools t(dc);
        const int32_t size = c().SpinValue(Ctl::SEdotsize);
        // The two halves add up to size, and GDI leaves out the right and bottom edge. Size 5
        // gives cc = 2 and dd = 3, covering p.x - 2 to p.x + 2; size 4 gives 2 and 2, covering p.x
        // - 2 to p.x + 1.
        const int32_t dd = (size + 1) / 2, cc = size / 2;
        const int32_t shape = c().ItemIndex(Ctl::CBscattemode);
        for (int32_t i = 0; i < d().pointCount; ++i) {
            if (!HasZ(i))
                continue;
            int64_t level = 0;
            PixelPoint p = PointToPixel(env, s, i, &level);
            if (markMode) {
                t.Pen(c().Color(Ctl::SPFGcolor), 1);
                t.ClearBrush();
                Rectangle(dc, p.x - 1, p.y - 1, p.x + 2, p.y + 2);
                continue;
            }
            // The level is clamped to the table before it is used as an index: -5 takes the slot
            // of level 0 and 70000 that of 65535. The slot then picks the palette colour.
            const int32_t colour = pal[lookup.levelToSlot[size_t(std::clamp<int64_t>(level, 0, 65535))]];
            t.Pen(colour, 1);
            t.Brush(colour);
            // Shapes 2 and 3 are the hollow forms of 0 and 1; the next point's Brush call brings
            // the solid brush back. Any other index, such as -1 for no selection, draws nothing.
            switch (shape) {
            case 0: Rectangle(dc, p.x - cc, p.y - cc, p.x + dd, p.y + dd); break;
            case 1: Ellipse(dc, p.x - cc, p.y - cc, p.x + dd, p.y + dd); break;
            case 2: t.ClearBrush(); Rectangle(dc, p.x - cc, p.y - cc, p.x + dd, p.y + dd); break;
            case 3: t.ClearBrush(); Ellipse(dc, p.x - cc, p.y - cc, p.x + dd, p.y + dd); break;
            default: break;
            }
        }
    }

    void GridBox(Tools &)
    {
        const PlotData &D = d();
        // F and B stand for the yMin and yMax edges, L and R for xMin and xMax. For cylindrical
        // data yMin is the centre, so FL is the middle of the circle.
        const PixelPoint FL = P(D.yMin, D.xMin), FR = P(D.yMin, D.xMax), BL = P(D.yMax, D.xMin), BR = P(D.yMax, D.xMax);
        const int32_t h = s.landHeight, R = g().radius;
        // Takes the corners in either order and adds 1 because Rectangle stops short of its right
        // and bottom edge: x values 10 and 4 become 4 to 11, painting 4 to 10.
        auto rect = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {  // both corners included
            Rectangle(dc, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
        };
        if (D.cylindrical) {
            if (!D.landView) {
                Ellipse(dc, FL.x - R, FL.y - R, FL.x + R + 1, FL.y + R + 1);
                return;
            }
            // The tilt squeezes the circle vertically by cosPhi: with R = 100, cosPhi = 0.5 and
            // FL.y = 200 the base spans 150 to 250, and bottom is 251 as the edge is excluded. The
            // same ellipse raised by h is the lid.
            const int32_t top = int32_t(RoundEven(FL.y - R * s.cosPhi)), bottom = int32_t(RoundEven(FL.y + R * s.cosPhi)) + 1;
            Ellipse(dc, FL.x - R, top, FL.x + R + 1, bottom);
            Ellipse(dc, FL.x - R, top - h, FL.x + R + 1, bottom - h);
            Line({FL.x - R, FL.y}, {FL.x - R, FL.y - h});
            Line({FL.x + R, FL.y}, {FL.x + R, FL.y - h});
            return;
        }
        if (!D.landView) {
            rect(FL.x, FL.y, BR.x, BR.y);
            return;
        }
        // The yMin and yMax faces are upright rectangles of height h; the four lines below join
        // their corners at the base and at the top.
        rect(FL.x, FL.y - h, FR.x, FR.y);
        rect(BL.x, BL.y - h, BR.x, BR.y);
        Line(BL, FL);
        Line(BR, FR);
        Line({BL.x, BL.y - h}, {FL.x, FL.y - h});
        Line({BR.x, BR.y - h}, {FR.x, FR.y - h});
    }

    void GridLines(Tools &)
    {
        const PlotData &D = d();
        if (D.cylindrical) {
            if (D.landView)
                return;
            const PixelPoint centre = P(D.yMin, D.xMin);
            // Spokes run from the outer edge to the centre. Both the count and the vector's size
            // limit k, so a count larger than the list cannot read past its end.
            for (int32_t k = 0; k < D.gridXCount && size_t(k) < D.gridX.size(); ++k)
                Line(P(D.yMax, D.gridX[k]), centre);
            for (int32_t k = 0; k < D.gridYCount && size_t(k) < D.gridY.size(); ++k) {
                const int32_t r = std::abs(P(D.gridY[k], D.xMin).x - centre.x);
                Ellipse(dc, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
            }
            return;
        }
        if (D.panelMode) {
            // Starts at 1, so the first grid position gets no line of its own.
            for (int32_t k = 1; k < D.gridXCount && size_t(k) < D.gridX.size(); ++k)
                Line(P(D.yMin, D.gridX[k]), P(D.yMax, D.gridX[k]));
            for (int32_t k = 1; k < D.gridYCount && size_t(k) < D.gridY.size(); ++k)
                Line(P(D.gridY[k], D.xMin), P(D.gridY[k], D.xMax));
            return;
        }
        const int32_t n = D.pointCount;
        if (n < 2)
            return;
        // Finds the row length r: the first point where x and y both differ from the point before
        // starts a new row. For (0,0) (1,0) (2,0) (0,1) that is index 3, so r = 3. Without such a
        // point r becomes n and there is a single row.
        int32_t r = 1;
        while (r < n && !(D.x[r] != D.x[r - 1] && D.y[r] != D.y[r - 1]))
            ++r;
        for (int32_t k = 1; k < r; ++k)
            if (HasZ(k) && HasZ(k - 1))
                Line(Point(k - 1), Point(k));
        // Holds, for each column, the index of the latest point seen there; it starts out as the
        // first row.
        std::vector<int32_t> above(static_cast<size_t>(r), 0);
        for (int32_t k = 0; k < r; ++k)
            above[k] = k;
        for (int32_t j = r; j < n; ++j) {
            // The column is j % r: with r = 3, point 4 falls in column 1 and is joined to point 1.
            int32_t &slot = above[size_t(j % r)];
            if (HasZ(j)) {
                if (HasZ(slot))
                    Line(Point(slot), Point(j));
                // Neighbours in a row share x or y. At a row change, such as (2,0) to (0,1), both
                // differ, so no line runs back across the picture.
                if (HasZ(j - 1) && (D.x[j] == D.x[j - 1] || D.y[j] == D.y[j - 1]))
                    Line(Point(j - 1), Point(j));
            }
            // Stored even when j has no z, so a gap breaks the column line instead of being
            // bridged by a longer one.
            slot = j;
        }
    }

    void MeshEdges(Tools &)
    {
        const PlotData &D = d();
        for (const Triangle &t : D.triangles) {
            if (!HasZ(t.v[2]))
                continue;
            PixelPoint from = Point(t.v[2]);
            MoveToEx(dc, from.x, from.y, nullptr);
            // Starting at v[2] and ending there closes the triangle with three LineTo calls. A
            // corner without z is passed over, which leaves a line between the other two.
            for (int32_t v : {t.v[0], t.v[1], t.v[2]})
                if (v >= 0 && v < D.pointCount && HasZ(v)) {
                    PixelPoint p = Point(v);
                    LineTo(dc, p.x, p.y);
                }
        }
    }

    void Tick(PixelPoint a, PixelPoint b) const { Line(a, b); }

    void AxisScales(Tools &)
    {
        const PlotData &D = d();
        // The font stays selected until the method returns; Measure and Text both depend on it
        // being in the DC.
        SelectedFont font(dc, c().TakeFontRow(kFontTick), dpi);
        SetTextColor(dc, COLORREF(c().Labfont().color & 0xFFFFFF));
        // Tick length in pixels. It is turned into data units where a tick must follow the
        // projection: with k = 5, a radius of 100 and yr = 20, a tick is 1 unit long.
        const double k = c().SpinValue(Ctl::SEgridlinelength);
        const double xr = double(D.xMax) - D.xMin, yr = double(D.yMax) - D.yMin;
        auto number = [&](double v) { return FormatTick(v); };
        if (D.cylindrical) {
            // At least 1, because it is a divisor below.
            const double R = std::max(1, g().radius);
            // Here the angle, held in x, takes its step setting from CBmemoryY and the radius from
            // CBmemoryX, the other way round from the flat case.
            double step = NiceTickStep(xr, c().ItemIndex(Ctl::CBmemoryY));
            TickRange t = TickIndexes(D.xMin, D.xMax, step, true);
            for (int64_t i = t.first; i <= t.last; ++i) {
                // Multiplying the index, rather than adding step repeatedly, keeps rounding errors
                // from piling up along the scale.
                const double v = double(i) * step;
                Tick(P(D.yMax, v), P(D.yMax - k / R * yr, v));
                const std::string txt = number(v);
                TextSize ts = Measure(txt);
                // Half the larger side keeps a label clear of the circle at any angle: a text of
                // 30 by 12 gives q = 15, and its middle goes 19 pixels outside the edge.
                const int32_t q = std::max(ts.width, ts.height) / 2;
                PixelPoint at = P(D.yMax + (q + 4) / R * yr, v);
                Text(at.x - ts.width / 2, at.y - ts.height / 2, txt);
            }
            step = NiceTickStep(yr, c().ItemIndex(Ctl::CBmemoryX));
            t = TickIndexes(D.yMin, D.yMax, step, false);
            for (int64_t i = t.first; i <= t.last; ++i) {
                const double v = double(i) * step;
                PixelPoint p = P(v, D.xMax);
                Tick(p, {p.x, int32_t(p.y - k)});
                const std::string txt = number(v);
                TextSize ts = Measure(txt);
                Text(p.x - ts.width / 2, p.y + 4, txt);
            }
        } else {
            double step = NiceTickStep(xr, c().ItemIndex(Ctl::CBmemoryX));
            TickRange t = TickIndexes(D.xMin, D.xMax, step, false);
            for (int64_t i = t.first; i <= t.last; ++i) {
                const double v = double(i) * step;
                PixelPoint foot = P(D.yMin, v);
                Tick(foot, P(D.yMin + k / g().gridHeight * yr, v));
                const std::string txt = number(v);
                TextSize ts = Measure(txt);
                Text(foot.x - ts.width / 2, foot.y + 4, txt);
            }
            step = NiceTickStep(yr, c().ItemIndex(Ctl::CBmemoryY));
            t = TickIndexes(D.yMin, D.yMax, step, false);
            // In the land view a positive TBeta moves the y scale to the xMax side, with ticks
            // still pointing into the plot.
            const bool right = D.landView && c().Position(Ctl::TBeta) > 0;
            for (int64_t i = t.first; i <= t.last; ++i) {
                const double v = double(i) * step;
                const std::string txt = number(v);
                TextSize ts = Measure(txt);
                if (right) {
                    PixelPoint foot = P(v, D.xMax);
                    Tick(foot, P(v, D.xMax - k / g().gridWidth * xr));
                    Text(foot.x + 6, foot.y - ts.height / 2, txt);
                } else {
                    PixelPoint foot = P(v, D.xMin);
                    Tick(foot, P(v, D.xMin + k / g().gridWidth * xr));
                    Text(foot.x - ts.width - 4, foot.y - ts.height / 2, txt);
                }
            }
        }
        if (!D.landView)
            return;
        const double zr = double(D.zMax) - D.zMin;
        const double step = NiceTickStep(zr, c().ItemIndex(Ctl::CBmemoryZ));
        TickRange t = TickIndexes(D.zMin, D.zMax, step, false);
        const bool positive = c().Position(Ctl::TBeta) > 0;
        // The z scale stands on the side the y scale does not use: at xMin when TBeta is positive,
        // otherwise at xMax.
        const PixelPoint base = positive ? P(D.yMin, D.xMin) : P(D.yMin, D.xMax);
        for (int64_t i = t.first; i <= t.last; ++i) {
            const double v = double(i) * step;
            // Maps zMin to the base and zMax to landHeight pixels above it: for a range of 0 to 10
            // and a height of 200, v = 2.5 lies 50 pixels up.
            const int32_t y = int32_t(base.y - RoundEven((v - D.zMin) * s.landHeight / zr));
            const std::string txt = number(v);
            TextSize ts = Measure(txt);
            if (positive) {
                Tick({base.x, y}, {int32_t(base.x + k), y});
                Text(base.x - ts.width - 4, y - ts.height / 2, txt);
            } else {
                Tick({base.x, y}, {int32_t(base.x - k), y});
                Text(base.x + 4, y - ts.height / 2, txt);
            }
        }
    }

    void Grid()
    {
        Tools t(dc);
        t.Pen(c().Color(Ctl::SPFGcolor), c().SpinValue(Ctl::SEgridlinewidth));
        // Without the null brush the rectangles and ellipses of the grid would paint over the
        // raster drawn earlier.
        t.ClearBrush();
        if (On(Ctl::CBgridbox))
            GridBox(t);
        if (On(Ctl::CBgridmesh)) {
            // An automatic mesh shows its triangle edges, but not for cylindrical data; other data
            // goes through GridLines.
            if (d().autoMesh) {
                if (!d().cylindrical)
                    MeshEdges(t);
            } else {
                GridLines(t);
            }
        }
        if (On(Ctl::CBgridscale))
            AxisScales(t);
    }

    void Axes()
    {
        const PlotData &D = d();
        // Flat axes cross at the data origin, so they are left out when 0 lies outside either
        // range, for example x from 5 to 10.
        if (!D.cylindrical && !(D.xMin <= 0 && 0 <= D.xMax && D.yMin <= 0 && 0 <= D.yMax))
            return;
        SelectedFont font(dc, c().TakeFontRow(kFontAxisTitle), dpi);
        SetTextColor(dc, COLORREF(c().Labfont().color & 0xFFFFFF));
        Tools t(dc);
        t.Pen(c().Color(Ctl::SPFGcolor), c().SpinValue(Ctl::SEaxislinewidth));
        t.ClearBrush();
        const int32_t a = c().SpinValue(Ctl::SEaxisheadsize);
        const double half = kPi / 12;
        const bool titles = On(Ctl::CBaxistitle);
        const std::string xt = c().Text(Ctl::EDXtitle), yt = c().Text(Ctl::EDYtitle), zt = c().Text(Ctl::EDZtitle);
        const int32_t h = s.landHeight;
        auto zAxis = [&](PixelPoint o) {
            // The arrow rises a + 4 pixels beyond the land height: h = 200 and a = 10 give 214.
            // The title's lower edge sits at that same height.
            Arrow(t, o.x, o.y, false, half, a, -(a + h + 4), 0);
            if (titles) {
                TextSize ts = Measure(zt);
                Text(o.x - ts.width / 2, o.y - a - h - ts.height - 4, zt);
            }
        };
        if (D.cylindrical) {
            const PixelPoint C = P(D.yMin, D.xMin);
            // With plotWidth 400, radius 200 and a = 10 the length is 220, so the arrow ends 20
            // pixels outside the circle.
            const int32_t len = g().plotWidth + 2 * a - g().radius;
            Arrow(t, C.x, C.y, false, half, a, 0, len);
            if (titles) {
                TextSize ts = Measure(xt);
                Text(C.x + len + 2, C.y - ts.height / 2, xt);
            }
            if (D.landView)
                zAxis(C);
            return;
        }
        const double xr = double(D.xMax) - D.xMin, yr = double(D.yMax) - D.yMin;
        const PixelPoint O = P(0, 0);
        // The tip lies 2 * a pixels beyond the data, expressed in data units: a = 10, a grid width
        // of 400 and a range of 8 add 0.4 to xMax.
        const PixelPoint xtip = P(0, D.xMax + 2.0 * a / g().gridWidth * xr);
        const PixelPoint ytip = P(D.yMax + 2.0 * a / g().gridHeight * yr, 0);
        const bool cross = On(Ctl::CBaxsiscross);
        // With CBaxsiscross on, each axis starts at the low end of its range and passes through
        // the origin; otherwise it starts at the origin.
        const PixelPoint xs = cross ? P(0, D.xMin) : O, ys = cross ? P(D.yMin, 0) : O;
        Arrow(t, xs.x, xs.y, false, half, a, xtip.y - xs.y, xtip.x - xs.x);
        Arrow(t, ys.x, ys.y, false, half, a, ytip.y - ys.y, ytip.x - ys.x);
        if (titles) {
            TextSize tx = Measure(xt), ty = Measure(yt);
            Text(xtip.x + 2, xtip.y - tx.height / 2, xt);
            Text(ytip.x - ty.width / 2, ytip.y - ty.height, yt);
        }
        if (D.landView)
            zAxis(O);
    }

    void Vectors()
    {
        std::vector<VectorArrow> arrows = ComputeVectors(env, s);
        Tools t(dc);
        // One brush serves the heads of the whole layer, while the pen changes per arrow, so a
        // filled head has its arrow's colour only as outline.
        t.Brush(c().Color(Ctl::SPvectorheadcolor));
        const bool filled = On(Ctl::CBpaint);
        for (const VectorArrow &a : arrows) {
            t.Pen(a.colour, 1);
            Arrow(a.shape, filled);
        }
    }

    void Legend()
    {
        const int64_t pictureWidth = g().PictureWidth();
        // A legend wider than the picture is cut back in the control itself, so the reads below
        // see the new width. This comes before the visibility test and thus happens even when no
        // legend is drawn; env.ui may be null, and then no message is shown.
        if (pictureWidth < c().SpinValue(Ctl::SElegendw)) {
            if (env.ui)
                env.ui->Notify(text::kLegendTooWide);
            c().SetText(Ctl::SElegendw, std::to_string(pictureWidth));
        }
        if (!(On(Ctl::menengraph) || On(Ctl::menenscatter) || On(Ctl::menenpanel)) || g().legendHeight <= 0 || !d().hasZ)
            return;
        const int32_t width = c().SpinValue(Ctl::SElegendw), height = c().SpinValue(Ctl::SElegendh);
        Raster8 bar;
        // DrawLegendBar takes the height before the width.
        LegendPlace at = DrawLegendBar(c(), *env.bands, g(), &bar, height, width);
        Blit(bar, at.left, at.top);
        SelectedFont font(dc, c().TakeFontRow(kFontLegend), dpi);
        SetTextColor(dc, COLORREF(c().Color(Ctl::SPFGcolor) & 0xFFFFFF));
        const int32_t ty = g().plotHeight + 2 * g().margin + height + g().titleHeight + 5;
        const std::string lo = c().Text(Ctl::EDenZmin), hi = c().Text(Ctl::EDenZmax);
        TextSize tl = Measure(lo), th = Measure(hi);
        Text(std::max(0, at.left - tl.width / 2), ty, lo);
        // Centres the upper text on the right end of the bar, then pulls it inside the picture if
        // needed: with right = 440, a text width of 30 and x = 420 it moves to 405. The lower text
        // is stopped at 0 on the left in the same spirit.
        int32_t x = at.left + width - th.width / 2;
        const int32_t right = g().plotWidth + 2 * g().margin;
        if (right < x + th.width)
            x = right - th.width - 5;
        Text(x, ty, hi);
    }

    void Labels()
    {
        SelectedFont font(dc, c().TakeFontRow(kFontLabel), dpi);
        SetTextColor(dc, COLORREF(c().Color(Ctl::SPFGcolor) & 0xFFFFFF));
        const std::vector<std::string> rows = c().Rows(Ctl::LBlabel);
        for (const std::string &row : rows) {
            // Each row carries its own pixel position, used as the top-left corner of the text;
            // later rows are drawn over earlier ones.
            LabelRow l = ParseLabelLine(row);
            Text(l.x, l.y, l.text);
        }
    }

    // Runs the layers from back to front, so their order decides what covers what. BeginPicture
    // comes first because P and Point map coordinates with the state it fills.
    void Draw()
    {
        BeginPicture(env, &s);
        SetBkMode(dc, TRANSPARENT);
        // Text computes left and top positions itself, so the DC's alignment must match them
        // whatever the caller had set.
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        if (d().hasZ) {
            // Must precede Points and RasterLayer, which look up palette slots in this table. The
            // scatter display replaces the raster layer rather than adding to it.
            BuildLevelLookup(*env.bands, s.levelOfZMin, s.levelOfZMax, &lookup);
            if (On(Ctl::menenscatter))
                Points(false);
            else
                RasterLayer();
        }
        if (On(Ctl::menengrid))
            Grid();
        if (On(Ctl::menenpoint) && d().hasZ)
            Points(true);
        if (On(Ctl::menenaxis))
            Axes();
        if (On(Ctl::menenvector) && d().hasUV)
            Vectors();
        // Called without a condition, as it makes its own visibility tests and may correct the
        // width control.
        Legend();
        if (On(Ctl::menenlabel))
            Labels();
        // Completes batched GDI output, so the caller can read the bitmap's bits as soon as this
        // returns.
        GdiFlush();
    }
};

}  // namespace

// Draws the whole picture onto dc. Pass dib when dc is its canvas, or null for another target; dpi
// reaches the font selection only, so pen widths and tick lengths stay in device pixels.
void DrawPicture(const RenderEnv &env, HDC dc, PaletteDib *dib, int dpi)
{
    Painter p{env, dc, dib, dpi, {}, {}};
    p.Draw();
}

}  // namespace mirel
