// PictureMap: picture state, data-to-pixel mapping, arrows, vectors, ticks,
// number format and label rows.
#include "PictureMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RenderText.h"

namespace mirel {

// Computes positions, arrows, ticks and number texts for a picture without drawing them.
// BeginPicture turns the controls and the data's ranges into a PictureState, which DataToPixel,
// PointToPixel and ComputeVectors then read together with the finished layout. PointToPixel adds
// the height lift to DataToPixel's position, and ComputeVectors joins that same mapping with
// ArrowPoints. The tick, number and label helpers at the end need no picture state and work from
// their arguments.
static const double kPi = 3.14159265358979323846;
static const int64_t kCoordLimit = int64_t(1) << 30;

// Limits before narrowing, so a huge 64-bit value can't wrap to the opposite side of the picture.
static int32_t Coord(int64_t v) { return int32_t(std::clamp(v, -kCoordLimit, kCoordLimit)); }

void BeginPicture(const RenderEnv &env, PictureState *s)
{
    const ControlModel &c = *env.controls;
    const PlotData &d = *env.data;
    s->landHeight = c.SpinValue(Ctl::SElandheight);
    s->cosPhi = std::cos(c.Position(Ctl::TBphi) * kPi / 180.0);
    s->tanBeta = std::tan(c.Position(Ctl::TBeta) * kPi / 180.0);
    // Both levels depend on the span set by ComputeDataRanges, which therefore has to run before
    // this.
    s->levelOfZMin = LevelOfValue(d, d.zMin);
    s->levelOfZMax = LevelOfValue(d, d.zMax);
    s->landView = d.landView;
    s->cylindrical = d.cylindrical;
    // Zeros for a flat view let PointToPixel subtract the lift without testing the view.
    s->liftTable.assign(65536, 0);
    if (d.landView) {
        int64_t span = s->levelOfZMax - s->levelOfZMin;
        if (span == 0)
            span = 1;
        // Lift is linear in the level: with landHeight 100 and levels 10000..50000, level 30000
        // rises 50 pixels. Levels outside that range are extrapolated, so 60000 rises 125 and
        // levels below the minimum sink.
        for (int64_t L = 0; L < 65536; ++L)
            s->liftTable[L] = Coord(RoundEven(double(int64_t(s->landHeight) * (L - s->levelOfZMin)) / double(span)));
    }
}

PixelPoint DataToPixel(const RenderEnv &env, const PictureState &s, double dataY, double dataX)
{
    const PlotData &d = *env.data;
    const ImageLayout &g = *env.layout;
    const double W = g.gridWidth, H = g.gridHeight, R = g.radius;
    const int64_t m = g.margin, T = g.titleHeight, h = s.landHeight;
    // The factor W - 1 puts xMin on column 0 and xMax on the last column; fy does the same for
    // rows. PrepareImageGeometry has already refused equal limits and grids of fewer than two
    // rows, which would divide by zero here or in rho.
    const double fx = (dataX - d.xMin) * (W - 1) / (double(d.xMax) - d.xMin);
    const double fy = (dataY - d.yMin) * (H - 1) / (double(d.yMax) - d.yMin);
    PixelPoint p;
    if (s.cylindrical) {
        // X becomes the angle, one full turn from xMin to xMax, and Y the distance from the
        // centre, 0 at yMin and R at yMax.
        const double theta = (dataX - d.xMin) / (double(d.xMax) - d.xMin) * 2 * kPi;
        const double rho = fy / (H - 1) * R;
        p.x = Coord(RoundEven(rho * std::cos(theta)) + int64_t(R) + m);
        // The disc is flattened by cosPhi below h rows kept for the lift. With m 10, h 50, R 200
        // and cosPhi 0.5, the far rim lands on row 60 and the centre on 160.
        if (s.landView)
            p.y = Coord(m + h - RoundEven((rho * std::sin(theta) - R) * s.cosPhi));
        else
            p.y = Coord(int64_t(R) + m - RoundEven(rho * std::sin(theta)));
        return p;
    }
    // The slant shifts rows sideways in proportion to fy. For a negative tangent it is counted
    // from the top row, so the shift stays at or above 0: with -0.5 and H 201 the bottom row moves
    // 100 right and the top row 0.
    if (s.landView) {
        if (s.tanBeta > 0)
            p.x = Coord(m + RoundEven(fx + s.tanBeta * fy));
        else
            p.x = Coord(m + RoundEven(fx + s.tanBeta * (fy - (H - 1))));
        p.y = Coord(RoundEven((H - 1 - fy) * s.cosPhi) + m + T + h);
        return p;
    }
    p.x = Coord(RoundEven(fx) + m);
    // Picture rows grow downward, so yMax goes to row m + T and yMin to the last plot row.
    p.y = Coord(m + T + int64_t(H) - RoundEven(fy) - 1);
    return p;
}

PixelPoint PointToPixel(const RenderEnv &env, const PictureState &s, int32_t i, int64_t *level)
{
    const PlotData &d = *env.data;
    PixelPoint p = DataToPixel(env, s, d.y[i], d.x[i]);
    int64_t L = (d.hasZ && size_t(i) < d.z.size()) ? LevelOfValue(d, d.z[i]) : kLevelMissing;
    // Subtracting moves the point up. The clamp keeps the table index valid, while the caller
    // receives the unclamped level.
    p.y = Coord(int64_t(p.y) - s.liftTable[size_t(std::clamp<int64_t>(L, 0, 65535))]);
    if (level)
        *level = L;
    return p;
}

ArrowShape ArrowPoints(int32_t x, int32_t y, double halfAngle, double headSize, int32_t dy, int32_t dx)
{
    ArrowShape a;
    const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (!(len > 0))
        return a;
    a.drawn = true;
    a.from = {x, y};
    a.end = {Coord(int64_t(x) + dx), Coord(int64_t(y) + dy)};
    a.p1 = a.p2 = a.end;
    if (headSize > 0) {
        const double c = headSize * std::cos(halfAngle), s = headSize * std::sin(halfAngle);
        // The unit direction is turned to both sides of the reversed shaft. An arrow pointing
        // right with headSize 10 and a half angle of 30 degrees puts p1 at (-9, 5) and p2 at (-9,
        // -5) from the end.
        const double ux = dx / len, uy = dy / len;
        a.p1 = {Coord(a.end.x + RoundEven(-c * ux - s * uy)), Coord(a.end.y + RoundEven(s * ux - c * uy))};
        a.p2 = {Coord(a.end.x + RoundEven(-c * ux + s * uy)), Coord(a.end.y + RoundEven(-s * ux - c * uy))};
    }
    // A head so small that p1 rounds onto the end point counts as no head.
    a.head = !(headSize == 0 || a.p1 == a.end);
    return a;
}

std::vector<VectorArrow> ComputeVectors(const RenderEnv &env, const PictureState &s)
{
    const ControlModel &c = *env.controls;
    const PlotData &d = *env.data;
    std::vector<VectorArrow> out;
    if (!d.hasUV)
        return out;
    const int32_t count = int32_t(std::min<int64_t>(d.pointCount, std::min(d.u.size(), d.v.size())));
    // L is the pixel length of a vector of reference magnitude and grows with the picture:
    // EDvector 100 at size 600 gives 30.
    const double L = double(RoundEven(double(c.IntValue(Ctl::EDvector)) * c.SpinValue(Ctl::SEsize) / 2000.0));
    const double halfAngle = c.SpinValue(Ctl::SEvectorheadangle) * kPi / 180.0;
    const bool skipX = c.Checked(Ctl::CBskipx), skipY = c.Checked(Ctl::CBskipy);
    // A step of 0 would divide by zero in the thinning counters; without
    // thinning the step is not used.
    int32_t sx = 1, sy = 1, ox = 0, oy = 0;
    if (skipX) {
        sx = c.IntValue(Ctl::EDstepx);
        ox = c.IntValue(Ctl::EDoffsetx);
    }
    if (skipY) {
        sy = c.IntValue(Ctl::EDstepy);
        oy = c.IntValue(Ctl::EDoffsety);
    }
    if (sx < 1 || sy < 1)
        throw Exception(text::kBadVectorStep);
    const bool headOn = c.Checked(Ctl::CBvectorhead);
    const bool fix = c.Checked(Ctl::CBfix);
    const double H = headOn ? c.FloatValue(Ctl::EDhead) : 0;
    const bool colourByValue = c.Checked(Ctl::CBcolorvector);
    const int32_t plainColour = c.Color(Ctl::SPvectorcolor) & 0xFFFFFF;
    const double ref = d.uvRef;
    // Starting one short of a full cycle lets the first rise wrap the counter to 0.
    int32_t cx = sx - 1, cy = sy - 1;
    float px = d.xMin - 1, py = d.yMin - 1;
    for (int32_t i = 0; i < count; ++i) {
        const float x = d.x[i], y = d.y[i];
        // A rise advances the counter, a fall restarts it and an equal value keeps it, so thinning
        // follows the file's scan order. With step 3, x = 0, 1, 2, 3, 0 counts 0, 1, 2, 0, 0, and
        // offset 0 keeps columns 0 and 3. An offset outside 0..step - 1 matches nothing.
        if (x > px)
            cx = (cx + 1) % sx;
        else if (x < px)
            cx = 0;
        if (y > py)
            cy = (cy + 1) % sy;
        else if (y < py)
            cy = 0;
        // Updated before the thinning test, so skipped points still count as the previous one.
        px = x;
        py = y;
        if ((skipX && cx != ox) || (skipY && cy != oy))
            continue;
        const double u = d.u[i], v = d.v[i];
        PixelPoint o = DataToPixel(env, s, y, x);
        int64_t dx, dy;
        if (s.cylindrical) {
            const double th = (double(x) - d.xMin) / (double(d.xMax) - d.xMin) * 2 * kPi;
            // Here v points outward along the radius and u towards growing angle: at angle 0, v
            // goes right and u goes up. The sign of dy is reversed because rows grow downward.
            dx = RoundEven((v * std::cos(th) - u * std::sin(th)) * L / ref);
            dy = RoundEven(-(u * std::cos(th) + v * std::sin(th)) * L / ref);
        } else {
            dx = RoundEven(u / ref * L);
            dy = RoundEven(-v / ref * L);
        }
        const int32_t idx = Coord(dx), idy = Coord(dy);
        double head = 0;
        // With CBfix the head size is shared by all arrows: L 30 and H 20 give 8. Otherwise H is a
        // percentage of the arrow's own length: (30, 40) is 50 long and gets 10.
        if (headOn)
            head = fix ? double(RoundEven(std::fabs(std::sqrt(2.0) * L * H / 100)))
                       : double(RoundEven(std::fabs(std::sqrt(double(idx) * idx + double(idy) * idy) * H / 100)));
        VectorArrow a;
        a.shape = ArrowPoints(o.x, o.y, halfAngle, head, idy, idx);
        a.colour = colourByValue ? GradientColour(c, float(std::sqrt(u * u + v * v) / ref)) : plainColour;
        if (a.shape.drawn)
            out.push_back(a);
    }
    return out;
}

double NiceTickStep(double range, int32_t choice)
{
    if (!(range > 0) || !std::isfinite(range))
        return 0;
    char buf[64];
    // Taking the exponent from the printed text includes its rounding: 9.999 prints as 1.00e+01
    // and counts as 10. The unit a is a tenth of that power.
    std::snprintf(buf, sizeof buf, "%.2e", range);
    const char *e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const double a = std::pow(10.0, exponent) / 10.0;
    switch (choice) {
    // The automatic step depends on how many units fit: a range of 360 has a = 10 and q = 36, so
    // the step is 50.
    case 0: {
        const double q = range / a;
        if (q > 50) return 10 * a;
        if (q > 20) return 5 * a;
        if (q > 10) return 2 * a;
        if (q > 5) return a;
        if (q > 2) return a / 2;
        if (q > 1) return a / 5;
        return a / 10;
    }
    case 1: return 10 * a;
    case 2: return 5 * a;
    case 3: return 2 * a;
    case 4: return a;
    case 5: return a / 2;
    case 6: return a / 5;
    case 7: return a / 10;
    default: return a;
    }
}

TickRange TickIndexes(double low, double high, double step, bool strictHigh)
{
    TickRange r;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(low) || !std::isfinite(high))
        return r;
    // Widening the ends by 0.1 percent keeps a tick that rounding would lose: 0.3 / 0.1 comes out
    // just under 3 and would floor to 2. With strictHigh, 0..360 in steps of 30 ends at index 11.
    const double f = std::ceil((low - std::fabs(low) * 0.001) / step);
    const double l = std::floor((strictHigh ? high - std::fabs(high) * 0.001 : high + std::fabs(high) * 0.001) / step);
    // Returning the default range, whose last is below its first, means no ticks. The 1e15 bound
    // keeps the casts exact.
    if (!(f <= l) || std::fabs(f) > 1e15 || std::fabs(l) > 1e15)
        return r;
    r.first = int64_t(f);
    r.last = std::min(int64_t(l), r.first + 100000);
    return r;
}

std::string FormatGeneral(double value, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    char buf[64];
    // The exponent is read after rounding to `digits`, so 99999.6 at 5 digits becomes 1.0000e+05
    // and is written as 1E5.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    char *e = std::strchr(buf, 'e');
    const int exponent = std::atoi(e + 1);
    std::string s;
    if (exponent < -5 || exponent >= digits) {
        std::string mant(buf, e);
        if (mant.find('.') != std::string::npos) {
            while (mant.back() == '0')
                mant.pop_back();
            if (mant.back() == '.')
                mant.pop_back();
        }
        return mant + "E" + std::to_string(exponent);
    }
    // The decimals are what the integer part leaves of the digits: 123.456 at 5 digits has
    // exponent 2 and gets two, giving 123.46.
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), value);
    s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

std::string FormatTick(double value)
{
    std::string s = FormatGeneral(value, 5);
    for (char &ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

LabelRow ParseLabelLine(const std::string &line)
{
    LabelRow r;
    const size_t t1 = line.find('\t');
    const size_t t2 = t1 == std::string::npos ? std::string::npos : line.find('\t', t1 + 1);
    r.x = StrToInt(t1 == std::string::npos ? std::string() : line.substr(0, t1));
    r.y = StrToInt(t2 == std::string::npos ? std::string() : line.substr(t1 + 1, t2 - t1 - 1));
    // The text is everything after the second TAB, so further TABs stay in it.
    r.text = line.substr(t2 + 1);
    return r;
}

}  // namespace mirel
