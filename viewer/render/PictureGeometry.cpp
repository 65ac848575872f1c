// PictureGeometry: ranges and picture geometry.
#include "PictureGeometry.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "MirelText.h"
#include "RenderText.h"

namespace mirel {

// Turns the loaded points and the control settings into value ranges and then a pixel layout, and
// refuses a picture that can't be drawn. ComputeDataRanges has to run first, because
// PrepareImageGeometry derives the plot's proportions from the X and Y ranges and ends by testing
// the Z range and the reference magnitude. The layout is filled once the side limit holds, then
// legend and title space is added and PictureFitsMemory judges the final size.
static const double kPi = 3.14159265358979323846;

// Whether a picture of W x H pixels over a level grid of gw x gh can be
// made. It takes the 8-bit bitmap (rows padded to 4 bytes), the copy and
// the file image made when it is saved, and the 16-bit level grid: about
// five bytes a pixel. The bitmap must stay within what one DIB addresses
// (2^31 - 1 bytes) and the whole within the machine's physical memory, so
// a picture that cannot be made is refused before anything is allocated.
static bool PictureFitsMemory(int64_t W, int64_t H, int64_t gw, int64_t gh)
{
    // Adding 3 and clearing the two low bits rounds a row up to a multiple of 4 bytes: a width of
    // 101 takes 104.
    const int64_t bitmap = ((W + 3) & ~int64_t(3)) * H;
    if (bitmap > std::numeric_limits<int32_t>::max())
        return false;
    const int64_t need = 3 * bitmap + 2 * gw * gh;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return true;   // unknown: only the bitmap limit applies
    return double(need) <= double(pages) * double(pageSize);
}

void ComputeDataRanges(PlotData &d, ControlModel &c)
{
    // The smallest of the count and the two array sizes bounds the loops, so a larger pointCount
    // can't read past the arrays.
    const int32_t n = std::min<int64_t>(d.pointCount, std::min(d.x.size(), d.y.size()));
    if (n > 0) {
        d.xMin = d.xMax = d.x[0];
        d.yMin = d.yMax = d.y[0];
    } else {
        d.xMin = d.xMax = d.yMin = d.yMax = 0;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (IsMissing(d.x[i]) || IsMissing(d.y[i]))
            throw Exception(text::kBadXY);
        d.xMin = std::min(d.xMin, d.x[i]);
        d.xMax = std::max(d.xMax, d.x[i]);
        d.yMin = std::min(d.yMin, d.y[i]);
        d.yMax = std::max(d.yMax, d.y[i]);
    }
    if (d.hasZ) {
        // Reversed infinities let the first present value replace both. If all Z are missing they
        // stay reversed, and the Z tests at the end of PrepareImageGeometry refuse the picture.
        d.zDataMax = -std::numeric_limits<float>::infinity();
        d.zDataMin = std::numeric_limits<float>::infinity();
        const int32_t nz = std::min<int64_t>(n, d.z.size());
        for (int32_t i = 0; i < nz; ++i) {
            if (IsMissing(d.z[i]))
                continue;
            d.zDataMin = std::min(d.zDataMin, d.z[i]);
            d.zDataMax = std::max(d.zDataMax, d.z[i]);
        }
    } else {
        d.zDataMin = -1;
        d.zDataMax = 1;
    }
    if (d.hasUV) {
        d.uvDataMax = 0;
        const int32_t nuv = std::min<int64_t>(n, std::min(d.u.size(), d.v.size()));
        for (int32_t i = 0; i < nuv; ++i) {
            if (IsMissing(d.u[i]) || IsMissing(d.v[i]))
                throw Exception(text::kBadUV);
            // Squared in long double, since a component above about 1.8e19 would overflow when
            // squared as a float.
            long double u = d.u[i], v = d.v[i];
            float m = float(std::sqrt(u * u + v * v));
            if (m > d.uvDataMax)
                d.uvDataMax = m;
        }
    } else {
        d.uvDataMax = 1;
    }
    // A ticked box makes the field's number the limit. Otherwise the data's value is returned
    // unrounded, and the field is overwritten with it at 5 digits.
    auto chosen = [&](Ctl box, Ctl edit, float fromData) -> float {
        if (c.Checked(box))
            return float(c.FloatValue(edit));
        c.SetText(edit, FormatGeneral(fromData, 5));
        return fromData;
    };
    d.zMin = chosen(Ctl::CBenZmin, Ctl::EDenZmin, d.zDataMin);
    d.zMax = chosen(Ctl::CBenZmax, Ctl::EDenZmax, d.zDataMax);
    d.uvRef = chosen(Ctl::CBenVMax, Ctl::EDenVMax, d.uvDataMax);
    c.SetText(Ctl::EDenXmin, FormatGeneral(d.xMin, 5));
    c.SetText(Ctl::EDenXmax, FormatGeneral(d.xMax, 5));
    c.SetText(Ctl::EDenYmin, FormatGeneral(d.yMin, 5));
    c.SetText(Ctl::EDenYmax, FormatGeneral(d.yMax, 5));
    // The span covers both the data and the chosen range, so the levels of either fit the scale:
    // data 0..10 with a chosen 2..12 gives 0..12. It must follow the zMin and zMax assignments.
    d.spanMin = std::min(d.zDataMin, d.zMin);
    d.spanMax = std::max(d.zDataMax, d.zMax);
}

// Sizes are kept in 64 bits (and saturated) until they have been checked.
static int64_t Sat(double v)
{
    return RoundEven(v);  // saturates at +-2^62, NaN gives 0
}
static int64_t CeilSat(double v)
{
    if (std::isnan(v))
        return 0;
    // 4.0e18 lies below the largest int64_t, about 9.2e18, so the conversion is defined even for
    // infinite input.
    const double lim = 4.0e18;
    if (v > lim)
        return int64_t(lim);
    if (v < -lim)
        return -int64_t(lim);
    return int64_t(std::ceil(v));
}

void PrepareImageGeometry(const RenderEnv &env, const TextMeasurer &measure)
{
    const PlotData &d = *env.data;
    const ControlModel &c = *env.controls;
    ImageLayout &g = *env.layout;
    // Resetting first keeps an earlier picture's legend and title sizes from surviving when those
    // options are now off.
    g = ImageLayout();
    // Equal limits would make the proportions below and the scaling in DataToPixel divide by zero.
    if (d.yMax == d.yMin)
        throw Exception(text::kYEqual);
    if (d.xMax == d.xMin)
        throw Exception(text::kXEqual);
    const int64_t size = c.SpinValue(Ctl::SEsize);
    int64_t pw, ph, radius = 0, gw, gh;
    if (d.cylindrical) {
        // Halving first makes the side even: size 501 gives radius 250, a 500 x 500 plot and a
        // 1000 x 500 grid.
        const int64_t r = size / 2;
        pw = ph = 2 * r;
        radius = r;
        gw = 4 * r;
        gh = 2 * r;
    } else {
        // Item 1 fixes the height, any other choice the width, and the other side follows the
        // data's proportions: X 0..20, Y 0..10 and size 400 give 800 x 400 with item 1, else 400 x
        // 200. EDh and EDv then scale the sides.
        if (c.ItemIndex(Ctl::CBmode) == 1) {
            ph = size;
            pw = Sat((double(d.xMax) - d.xMin) * size / (double(d.yMax) - d.yMin));
        } else {
            pw = size;
            ph = Sat((double(d.yMax) - d.yMin) * size / (double(d.xMax) - d.xMin));
        }
        const double h = c.FloatValue(Ctl::EDh), v = c.FloatValue(Ctl::EDv);
        pw = Sat(h * double(pw));
        ph = Sat(v * double(ph));
        gw = pw;
        gh = ph;
    }
    const double cphi = std::cos(c.Position(Ctl::TBphi) * kPi / 180.0);
    const int64_t L = c.SpinValue(Ctl::SElandheight);
    if (d.landView) {
        if (d.cylindrical) {
            ph = CeilSat(double(L) + cphi * double(ph));
            radius = pw / 2;
            gw = 4 * radius;
            gh = 2 * radius;
        } else {
            const double tb = std::tan(c.Position(Ctl::TBeta) * kPi / 180.0);
            // The slant widens the plot by |tan| times the height before foreshortening, so this
            // must precede the line that changes ph: 400 x 200 with a tangent of 0.5 becomes 500
            // wide. The grid keeps its unslanted size.
            pw = CeilSat(std::fabs(tb) * double(ph) + double(pw));
            ph = CeilSat(double(L) + cphi * double(ph));
        }
    }
    if (pw < 100)
        throw Exception(text::kTooNarrow);
    // Two grid rows at least: Y maps over gridHeight - 1 and the read-out
    // divides by plotHeight - 1.
    if (gh < 2 || ph < 2)
        throw Exception(text::kTooLow);
    const int64_t margin = c.SpinValue(Ctl::SEmar);
    const int64_t side = kGridSideMax;
    auto tooLarge = [&](int64_t w, int64_t h) { return w > side || h > side; };
    // Tested while still 64-bit, because the casts below could turn an oversized value into a
    // small, plausible one.
    if (tooLarge(pw + 2 * margin, ph + 2 * margin) || gw > side || gh > side)
        throw Exception(text::kImageTooLarge);
    g.plotWidth = int32_t(pw);
    g.plotHeight = int32_t(ph);
    g.radius = int32_t(radius);
    g.gridWidth = int32_t(gw);
    g.gridHeight = int32_t(gh);
    g.margin = int32_t(margin);

    const bool anyColour = c.Checked(Ctl::CBland) || c.Checked(Ctl::CBgraph) || c.Checked(Ctl::CBscatter) ||
                           c.Checked(Ctl::CBpanel);
    if (c.Checked(Ctl::CBlegend) && anyColour) {
        TextSize t = measure(kFontLegend, "0.1234567E+89");
        g.legendHeight = std::abs(t.height) + c.SpinValue(Ctl::SElegendh) + 4;
    }
    if (c.Checked(Ctl::CBaxis) && c.Checked(Ctl::CBaxistitle)) {
        const std::string xt = c.Text(Ctl::EDXtitle);
        if (d.cylindrical) {
            g.titleWidth = measure(kFontAxisTitle, xt).width + 5;
        } else if (c.Checked(Ctl::menengraph) && d.landView) {
            int64_t w = int64_t(measure(kFontAxisTitle, xt).width) - CeilSat(cphi * g.plotHeight) + 5;
            g.titleWidth = int32_t(std::max<int64_t>(0, w));
        } else {
            g.titleHeight = measure(kFontAxisTitle, c.Text(Ctl::EDYtitle)).height;
            g.titleWidth = measure(kFontAxisTitle, xt).width + 5;
        }
    }
    const int64_t W = g.PictureWidth(), H = g.PictureHeight();
    if (W > side || H > side || !PictureFitsMemory(W, H, gw, gh))
        throw Exception(text::kImageTooLarge);
    const int64_t M = c.SpinValue(Ctl::SEmaxbmp);
    // A limit of 4 means 4194304 pixels: 2048 x 2048 passes unasked, one more column brings the
    // question. Without env.ui the answer counts as Closed and the picture is refused.
    if (W * H > M * 1048576) {
        const std::string q = std::string(text::kSizeQuestionHead) + c.Text(Ctl::SEmaxbmp) + text::kSizeQuestionTail;
        Answer a = env.ui ? env.ui->Ask(q, Buttons::YesNo) : Answer::Closed;
        if (a != Answer::Yes)
            throw Exception(text::kSizeAborted);
    }
    if (d.fileName == "nodata")
        throw Exception(text::kNothingToDraw);
    if (d.hasZ) {
        // The negated comparison also refuses a NaN limit. The next two tests demand overlap with
        // the data: for data 0..10, a chosen 12..20 fails on zMin while 10..20 passes.
        if (!(d.zMax > d.zMin))
            throw Exception(text::kZRangeBad);
        if (d.zMax < d.zDataMin)
            throw Exception(text::kZMaxOut);
        if (d.zMin > d.zDataMax)
            throw Exception(text::kZMinOut);
    }
    // ComputeVectors divides by uvRef. Vectors that are all zero give 0 here unless a value is
    // chosen.
    if (d.hasUV && !(d.uvRef > 0))
        throw Exception(text::kUVRefBad);
}

}  // namespace mirel
