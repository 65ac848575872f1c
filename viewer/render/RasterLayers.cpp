// RasterLayers: level grid filling, flat map, land view and contours.
#include "RasterLayers.h"

#include <algorithm>
#include <cmath>

#include "Interpolate.h"
#include "RenderText.h"

namespace mirel {

// Turns the data arrays into a grid of 16-bit levels, and those levels into palette slots of an
// 8-bit raster. FillLevelGrid must run first, because the colour map, the land view and the
// contours all read env.data->levelGrid. The flat map and the land view find their colours through
// LevelLookup. The contours compare levels and overwrite pixels, so they come after the map. For
// cylindrical data the flat map and the contours both take their levels from DiscLevels, which
// puts them on the same pixels.
static int32_t ClampI(int64_t v, int32_t lo, int32_t hi) { return int32_t(std::clamp<int64_t>(v, lo, hi)); }

void FillLevelGrid(const RenderEnv &env)
{
    PlotData &d = *env.data;
    const ImageLayout &g = *env.layout;
    const ControlModel &c = *env.controls;
    const int32_t W = g.gridWidth, H = g.gridHeight;
    TEzDIB &grid = d.levelGrid;
    grid.SetSize(W, H, 0xFF);
    if (W <= 0 || H <= 0)
        return;
    const double xs = double(d.xMax) - d.xMin, ys = double(d.yMax) - d.yMin;
    const int32_t n = std::min<int64_t>(d.pointCount, d.z.size());
    if (d.panelMode) {
        for (int32_t i = 0; i < n; ++i) {
            const double x = d.x[i], y = d.y[i];
            // A panel covers x to x + 1 and both edge columns are included, so neighbours meet
            // without a seam. With W = 300 and xMin..xMax = 0..2, the cell x = 0 fills columns
            // 0..150 and x = 1 fills 150..299. This relies on the caller having raised xMax and
            // yMax by 1 beforehand.
            const int32_t c0 = ClampI(RoundEven((x - d.xMin) * W / xs), 0, W - 1);
            const int32_t c1 = ClampI(std::min<int64_t>(RoundEven((x + 1 - d.xMin) * W / xs), W - 1), 0, W - 1);
            const int32_t r0 = ClampI(RoundEven((y - d.yMin) * (H - 1) / ys), 0, H - 1);
            const int32_t r1 = ClampI(RoundEven((y + 1 - d.yMin) * (H - 1) / ys), 0, H - 1);
            const uint16_t level = CellLevel(LevelOfValue(d, d.z[i]));
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t col = c0; col <= c1; ++col)
                    grid.SetLevel(col, r, level);
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        // Scaling by W - 1 puts xMin on column 0 and xMax on column W - 1. Unlike the panels
        // above, points are flipped in Y, so yMax lands on row 0.
        const int32_t col = ClampI(RoundEven((double(d.x[i]) - d.xMin) * (W - 1) / xs), 0, W - 1);
        const int32_t row = H - 1 - ClampI(RoundEven((double(d.y[i]) - d.yMin) * (H - 1) / ys), 0, H - 1);
        grid.SetLevel(col, row, CellLevel(LevelOfValue(d, d.z[i])));
    }
    if (d.autoMesh && env.mesh.fill) {
        struct Release {  // the position arrays go also when a step fails
            PlotData &d;
            ~Release()
            {
                d.meshX.clear();
                d.meshY.clear();
                d.meshZ.clear();
                // clear alone keeps the capacity; shrink_to_fit asks for the memory back.
                d.meshX.shrink_to_fit();
                d.meshY.shrink_to_fit();
                d.meshZ.shrink_to_fit();
            }
        } release{d};
        d.meshX.resize(d.pointCount);
        d.meshY.resize(d.pointCount);
        d.meshZ.resize(d.pointCount);
        const double span = double(d.spanMax) - d.spanMin;
        for (int32_t i = 0; i < d.pointCount; ++i) {
            // Mesh positions are in grid units with Y upwards, so a fill hook has to turn a Y of j
            // into row H - 1 - j. Z maps spanMin..spanMax to 0..65533, and a missing value takes
            // 65534, just above that scale.
            d.meshX[i] = float((double(d.x[i]) - d.xMin) * (W - 1) / xs);
            d.meshY[i] = float((double(d.y[i]) - d.yMin) * (H - 1) / ys);
            d.meshZ[i] = IsMissing(d.z[i]) ? 65534.0f : float((double(d.z[i]) - d.spanMin) * 65533.0 / span);
        }
        // make is skipped once meshBuilt is set, while fill runs for each picture.
        if (!d.meshBuilt && env.mesh.make)
            env.mesh.make(d);
        env.mesh.fill(d);
        return;
    }
    // In the scatter view the cells between the points stay unset.
    if (c.Checked(Ctl::menenscatter))
        return;
    if (c.Checked(Ctl::CBSpline)) {
        if (env.spline) {
            grid.FillGapsSpline(*env.spline);
        } else {
            TInterpolate spline;
            spline.SetMethod(TMethod::CSpline);
            grid.FillGapsSpline(spline);
        }
    } else {
        grid.FillGapsLinear();
    }
}

// The levels of the cylindrical disc: pixel (R - dx, R + dy) of a
// (2R + 1) square takes the polar lookup at offset (dx, dy).
static std::vector<uint16_t> DiscLevels(TEzDIB &grid, int32_t R)
{
    // The odd side gives the centre its own pixel. With R = 150, dx = -150 goes to column 300 and
    // dx = 150 to column 0, while dy = -150 is row 0.
    const int32_t side = 2 * R + 1;
    std::vector<uint16_t> out(size_t(side) * side, kLevelUnset);
    for (int32_t dy = -R; dy <= R; ++dy)
        for (int32_t dx = -R; dx <= R; ++dx)
            out[size_t(R + dy) * side + size_t(R - dx)] = grid.GetPolarLevel(dx, dy);
    return out;
}

void CopyLevelsToDib(const RenderEnv &env, Raster8 *raster, const LevelLookup &lookup)
{
    const ImageLayout &g = *env.layout;
    TEzDIB &grid = env.data->levelGrid;
    if (env.data->cylindrical) {
        const int32_t R = g.radius, side = 2 * R + 1;
        std::vector<uint16_t> disc = DiscLevels(grid, R);
        for (int32_t r = 0; r < side; ++r)
            for (int32_t col = 0; col < side; ++col)
                if (raster->Inside(col, r))
                    raster->At(col, r) = lookup.levelToSlot[disc[size_t(r) * side + col]];
        return;
    }
    const int32_t h = std::min(g.plotHeight, raster->height), w = std::min(g.plotWidth, raster->width);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t col = 0; col < w; ++col)
            raster->At(col, r) = lookup.levelToSlot[grid.GetLevel(col, r)];
}

namespace {

// The painters of the land view with their per-column state.
struct LandPainter {
    const PictureState &s;
    const ColourBands &bands;
    const LevelLookup &lookup;
    Raster8 &raster;
    std::vector<uint8_t> gap;      // per raster column: the last cell was a gap
    std::vector<int32_t> lastTop;  // per raster column: top row last painted

    uint8_t Band(int64_t band) const
    {
        return bands.bandToSlot[size_t(std::clamp<int64_t>(band, 0, bands.bandCount - 1))];
    }
    bool Free(int32_t x, int32_t y) const { return raster.Inside(x, y) && raster.At(x, y) == kSlotBackground; }

    int64_t Clamp(uint16_t L) const { return std::clamp<int64_t>(L, s.levelOfZMin, s.levelOfZMax); }

    void Column(uint16_t L0, int32_t x, int32_t base)
    {
        if (L0 >= kLevelMissing)
            return;
        // The inner clamp moves levels outside the chosen Z range to its ends, so such cells are
        // still drawn; the outer one keeps L within 0..kLevelTop for the two table look-ups.
        const int64_t L = std::clamp<int64_t>(Clamp(L0), 0, kLevelTop);
        const int64_t h = s.liftTable[L], fine = lookup.fineLevel[L];
        // Painted from the top down. Nearer columns were painted earlier and have their foot at or
        // below this one, so at the first occupied pixel the rest down to the base is hidden as
        // well and the loop can stop.
        for (int64_t i = h; i >= 0; --i) {
            const int64_t y = int64_t(base) - i;
            if (y < 0 || y >= raster.height)
                continue;  // rows outside the raster are never touched
            if (raster.At(x, int32_t(y)) != kSlotBackground)
                return;
            // With fine = 819199 and h = 50, i = 0 gives band 0, i = 25 gives 98 and i = 50 gives
            // 196. The + 1 also keeps the divisor above zero for a column without lift.
            raster.At(x, int32_t(y)) = Band(fine * i / ((h + 1) * 4096));
        }
    }

    void Surface(uint16_t L0, int32_t x, int32_t base)
    {
        if (x < 0 || x >= raster.width)
            return;
        // A missing cell breaks the surface: the next visible cell in this raster column starts
        // afresh instead of hanging a face across the hole.
        if (L0 >= kLevelMissing) {
            gap[x] = 1;
            return;
        }
        const int64_t L = std::clamp<int64_t>(Clamp(L0), 0, kLevelTop);
        const int64_t h = s.liftTable[L], fine = lookup.fineLevel[L];
        const int64_t top = int64_t(base) - h;
        // A hidden or clipped top leaves gap and lastTop as they are, so the next visible cell
        // joins its face to the last top that was painted.
        if (top < 0 || top >= raster.height || !Free(x, int32_t(top)))
            return;
        raster.At(x, int32_t(top)) = Band(fine / 4096);
        if (gap[x]) {
            gap[x] = 0;
            lastTop[x] = int32_t(top);
            return;
        }
        // The height of the previous top, measured from this cell's base. With base = 100 and
        // lastTop = 104 it is -4; the band index can then fall below 0, and Band turns that into
        // band 0.
        const int64_t a = int64_t(base) - lastTop[x];
        // The face index can pass the top band (a low cell before a tall
        // one): such pixels take the top band's colour.
        for (int64_t i = std::max(a, h); i >= std::min(a, h); --i) {
            const int64_t y = int64_t(base) - i;
            if (y < 0 || y >= raster.height)
                continue;
            if (raster.At(x, int32_t(y)) == kSlotBackground)
                raster.At(x, int32_t(y)) = Band(fine * (i + 2) / ((h + 1) * 4096));
        }
        lastTop[x] = int32_t(top);
    }
};

}  // namespace

void DrawLandView(const RenderEnv &env, const PictureState &s, Raster8 *raster, const LevelLookup &lookup)
{
    const ImageLayout &g = *env.layout;
    TEzDIB &grid = env.data->levelGrid;
    const bool surface = env.controls->Checked(Ctl::CBsurface);
    // The gap flags start at 1, so the first visible cell of a raster column sets lastTop and
    // draws no face.
    LandPainter p{s, *env.bands, lookup, *raster, std::vector<uint8_t>(size_t(raster->width), 1),
                  std::vector<int32_t>(size_t(raster->width), 0)};
    auto paint = [&](uint16_t L, int64_t x, int64_t base) {
        // Column indexes the raster by x without a test of its own, so x is checked here.
        if (x < 0 || x >= raster->width)
            return;
        const int32_t b = int32_t(std::clamp<int64_t>(base, -1, int64_t(raster->height) + 1));
        if (surface)
            p.Surface(L, int32_t(x), b);
        else
            p.Column(L, int32_t(x), b);
    };
    if (env.data->cylindrical) {
        const int32_t R = g.radius;
        // Front to back: the largest n has the lowest base on the picture and is painted first.
        // Both painters depend on this order, since they leave occupied pixels alone.
        for (int32_t n = 2 * R - 1; n >= 0; --n) {
            const int64_t base = RoundEven(n * s.cosPhi + s.landHeight);
            for (int32_t dx = -R; dx <= R; ++dx)
                paint(grid.GetPolarLevel(dx, n - R), R - dx, base);
        }
        return;
    }
    const int32_t W = g.gridWidth, H = g.gridHeight;
    for (int32_t n = H - 1; n >= 0; --n) {
        const int64_t base = RoundEven(n * s.cosPhi + s.landHeight);
        // Both branches make the final shift zero or positive, so rows move to the right. For H =
        // 300 and tanBeta = 0.5, row 299 moves 0 and row 0 moves 150; for -0.5, row 299 moves 150
        // and row 0 stays.
        const int64_t shift = s.tanBeta > 0 ? H - n - 1 : -n;
        const int64_t sx = RoundEven(double(shift) * s.tanBeta);
        for (int32_t col = W - 1; col >= 0; --col)
            paint(grid.GetLevel(col, n), col + sx, base);
    }
}

void DrawContours(const RenderEnv &env, Raster8 *raster)
{
    const PlotData &d = *env.data;
    const ControlModel &c = *env.controls;
    const ImageLayout &g = *env.layout;
    // The contour value of a Z value: its level on the grid's scale, kept
    // inside the contour levels 1..65532.
    auto level = [&](double z) -> int64_t {
        return std::clamp<int64_t>(LevelOfValue(d, float(z)), 1, 65532);
    };
    // t[k + 1] holds threshold t[k] for k = -1 .. n + 1.
    std::vector<int64_t> t;
    int64_t n = 0;
    if (c.Checked(Ctl::RBctmode2)) {
        const double dt = c.FloatValue(Ctl::EDdt);
        // !(dt > 0) is also true for NaN, which dt <= 0 would let through.
        if (!(dt > 0) || !std::isfinite(dt))
            throw Exception(text::kBadContourInterval);
        // lo and hi count multiples of dt. For Z 0.5..9.5 and dt = 20 they are 1 and 0, so no
        // contour value lies inside; for Z 0..10 and dt = 1 they are 0 and 10, which gives n = 11.
        const double lo = std::ceil(double(d.zMin) / dt), hi = std::floor(double(d.zMax) / dt);
        if (hi < lo || !std::isfinite(lo) || !std::isfinite(hi)) {
            if (env.ui)
                env.ui->Notify(text::kNoContourInRange);
            return;
        }
        // Tested on the doubles, before the cast to int64_t. It holds n to 1000, so the band
        // numbers fit uint16_t.
        if (hi - lo > 999) {
            if (env.ui)
                env.ui->Notify(text::kTooManyContours);
            return;
        }
        n = int64_t(hi - lo) + 1;
        t.push_back(-1);
        for (int64_t k = 0; k < n; ++k)
            t.push_back(level((lo + double(k)) * dt));
    } else {
        // Count mode leaves out both ends: n = 9 over Z 0..10 gives the values 1 to 9.
        n = c.SpinValue(Ctl::SEtoko);
        t.push_back(-1);
        for (int64_t k = 1; k <= n; ++k)
            t.push_back(level(double(d.zMin) + (double(d.zMax) - d.zMin) * double(k) / double(n + 1)));
    }
    t.push_back(65532);
    t.push_back(65533);
    auto T = [&](int64_t k) { return t[size_t(k + 1)]; };  // t[k], k >= -1
    // band[L] = k for t[k-2] < L <= t[k-1]; the top, missing and unset
    // levels form band n + 2.
    std::vector<uint16_t> band(65536, uint16_t(n + 2));
    {
        int64_t k = 1;
        // The thresholds do not fall, so k moves forward only and one pass serves all levels. Two
        // equal thresholds are stepped over together and leave the band between them empty.
        for (int64_t L = 0; L <= 65532; ++L) {
            while (k <= n && L > T(k - 1))
                ++k;
            band[L] = uint16_t(k);
        }
    }
    int64_t lower = 0, upper = 65535;
    // The limits are levels of the same scale, not kept inside 1..65532: a
    // limit beyond the span leaves that side open.
    if (c.Checked(Ctl::CBentokomin))
        lower = LevelOfValue(d, float(c.FloatValue(Ctl::EDtokomin)));
    if (c.Checked(Ctl::CBentokomax))
        upper = LevelOfValue(d, float(c.FloatValue(Ctl::EDtokomax)));

    // The levels under the raster: the grid itself, or the cylindrical disc.
    int32_t w, h;
    std::vector<uint16_t> disc;
    const std::vector<uint16_t> *cells;
    int32_t stride;
    auto pixelOf = [&](int32_t col, int32_t row) -> uint8_t * {
        return raster->Inside(col, row) ? &raster->At(col, row) : nullptr;
    };
    if (d.cylindrical) {
        const int32_t R = g.radius;
        disc = DiscLevels(env.data->levelGrid, R);
        stride = 2 * R + 1;
        // dx, dy run from -R to R - 1: raster columns R - dx (1 .. 2R), rows 0 .. 2R - 1.
        w = stride;
        h = 2 * R;
        cells = &disc;
    } else {
        w = std::min(g.plotWidth, env.data->levelGrid.width());
        h = std::min(g.plotHeight, env.data->levelGrid.height());
        stride = env.data->levelGrid.width();
        cells = &env.data->levelGrid.cells();
    }
    // scan reads cell 0 without a test, so an empty row or column has to stop here.
    if (w <= 0 || h <= 0 || cells->empty())
        return;
    const int64_t top = n + 2;
    // Walks one row or column with the current band in cur. A cell outside the limits neither
    // marks nor changes cur, so the next accepted cell is compared with the last accepted band. A
    // step into or out of the top band draws no line.
    auto scan = [&](int32_t count, auto cellAt) {
        int32_t px, py;
        uint16_t prev = cellAt(0, &px, &py);
        int64_t cur = band[prev];
        int32_t ppx = px, ppy = py;
        for (int32_t i = 1; i < count; ++i) {
            const uint16_t L = cellAt(i, &px, &py);
            if (int64_t(L) > lower && int64_t(L) < upper) {
                if (int64_t(L) <= T(cur - 2) || int64_t(L) > T(cur - 1)) {
                    if (cur != top && L >= 1 && L <= 65532) {
                        // The mark goes on the lower of the two cells, whichever way the scan
                        // runs. Across a threshold of 150, a step from level 100 to 200 marks the
                        // first pixel and a step from 200 to 100 the second.
                        uint8_t *mark = L <= prev ? pixelOf(px, py) : pixelOf(ppx, ppy);
                        if (mark)
                            *mark = kSlotContour;
                    }
                    cur = band[L];
                }
            }
            prev = L;
            ppx = px;
            ppy = py;
        }
    };
    const std::vector<uint16_t> &cl = *cells;
    if (d.cylindrical) {
        const int32_t R = g.radius;
        // A row scan runs from dx = -R upwards: right to left over the raster.
        for (int32_t row = 0; row < h; ++row)
            scan(2 * R, [&](int32_t i, int32_t *px, int32_t *py) {
                *px = 2 * R - i;
                *py = row;
                return cl[size_t(row) * stride + size_t(*px)];
            });
        for (int32_t i0 = 0; i0 < 2 * R; ++i0) {
            const int32_t col = 2 * R - i0;
            scan(h, [&](int32_t i, int32_t *px, int32_t *py) {
                *px = col;
                *py = i;
                return cl[size_t(i) * stride + size_t(col)];
            });
        }
        return;
    }
    for (int32_t row = 0; row < h; ++row)
        scan(w, [&](int32_t i, int32_t *px, int32_t *py) {
            *px = i;
            *py = row;
            return cl[size_t(row) * stride + size_t(i)];
        });
    // Row scans alone would miss a line that runs along a row, so the columns are scanned too.
    for (int32_t col = 0; col < w; ++col)
        scan(h, [&](int32_t i, int32_t *px, int32_t *py) {
            *px = col;
            *py = i;
            return cl[size_t(i) * stride + size_t(col)];
        });
}

}  // namespace mirel
