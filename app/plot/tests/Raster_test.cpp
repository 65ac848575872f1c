// The raster and interpolated fills against numpy and scipy on the same input.
#include "PlotFixture.h"

#include <cmath>
#include <random>
#include <sstream>

#include "plot/raster/Raster.h"

// Each test fills a plot with filled, turns its buffer into plain rows with picture, and compares
// these index by index with the output of a reference script or with a traced expectation.
class RasterTest : public PlotTest {
protected:
    // The picture top-down without padding.
    std::vector<float> picture(const Plan *p)
    {
        std::vector<float> out;
        // Buffer rows are padded to a multiple of four entries: a width of 23 gives a stride of
        // 24, a width of 64 stays 64. The buffer is bottom-up, so picture row 0 is read from
        // buffer row image_h - 1.
        int stride = (p->image_w + 3) & ~3;
        for (int h = 0; h < p->image_h; ++h)
            for (int w = 0; w < p->image_w; ++w)
                out.push_back(p->pixels[size_t(p->image_h - 1 - h) * stride + w]);
        return out;
    }
    Plan *filled(Dataset *d, int w, int h, bool interpolated)
    {
        // The margins 3 and 5 are not handed to the reference script, so a fill that let the
        // position of the image leak into its sample points would differ from it.
        Plan *p = plot_of(d, interpolated ? PK_INTERP : PK_IMAGE, w, h, 3, 5);
        p->need_new_bitmap = 1;
        EXPECT_EQ(1, interpolated ? Interp_Fill(p) : Image_Fill(p));
        return p;
    }
};

// The reference side: sample points and the colour scaling, shared by both
// scripts. in0 = column scale, in1 = row scale, in2 = values (rows),
// in3 = [W, H, x_left, x_right, y_first, y_last, display min, max].
static const char *kSamplePoints = R"(
cs = np.fromfile('in0.bin', dtype='<f4'); rs = np.fromfile('in1.bin', dtype='<f4')
v = np.fromfile('in2.bin', dtype='<f4').reshape(len(rs), len(cs)).astype(np.float64)
W, H, x0, x1, y0, y1, lo, hi = np.fromfile('in3.bin', dtype='<f4')
W = int(W); H = int(H)
def points(e0, e1, n):
    step = np.float32((np.float32(e1) - np.float32(e0)) / np.float32(n))
    return np.float32(e0) + np.arange(n, dtype=np.float32) * step
def colour(x):
    idx = np.floor(1 + 254 * (x - lo) / (hi - lo))
    idx = np.clip(idx, 1, 254)
    idx = np.where(x < lo, 0, np.where(x > hi, 255, idx))
    return np.where(np.isnan(x), 0, idx)
)";

// The left-sided search puts a point that equals s[k] into the pair before it, where the first
// weight is 0 and the second cell, k, wins. A weight of exactly 0.5 also takes the second cell.
// Points off either end stay in the outermost pair and get the end cell. Descending scales are
// negated for the search only. With a single scale value the clip yields -1, and -1 and 0 both
// name the only cell.
static const char *kNearest = R"(
def nearest(s, p):
    # index of the bracketing pair below each point, the weight of its first cell
    asc = s[-1] >= s[0]
    key = s if asc else -s
    q = p if asc else -p
    k = np.clip(np.searchsorted(key, q, side='left') - 1, 0, len(s) - 2)
    w = (s[k + 1] - p) / (s[k + 1] - s[k])
    return np.where(w > np.float32(0.5), k, k + 1)
r = nearest(rs, points(y0, y1, H)); c = nearest(cs, points(x0, x1, W))
colour(v[np.ix_(r, c)]).astype(np.float64).tofile('out.bin')
)";

// The interpolator wants ascending grids, so a descending scale is reversed together with its
// values. Points are clipped to the outer cell centres, because by default it raises an error
// outside the grid; the outer half cells thus show the edge value.
static const char *kLinear = R"(
from scipy.interpolate import RegularGridInterpolator
def grid(s):
    return (s[::-1], True) if s[-1] < s[0] else (s, False)
gr, fr = grid(rs.astype(np.float64)); gc, fc = grid(cs.astype(np.float64))
vv = v[::-1, :] if fr else v
vv = vv[:, ::-1] if fc else vv
f = RegularGridInterpolator((gr, gc), vv, method='linear')
py = np.clip(points(y0, y1, H).astype(np.float64), gr[0], gr[-1])
px = np.clip(points(x0, x1, W).astype(np.float64), gc[0], gc[-1])
Y, X = np.meshgrid(py, px, indexing='ij')
colour(f(np.stack([Y.ravel(), X.ravel()], axis=1))).astype(np.float64).tofile('out.bin')
)";

static std::vector<double> reference(const Dataset *d, const Plan *p, const char *script)
{
    // The vectors become in0.bin to in3.bin in the order of the call below, and geo must keep the
    // order in which kSamplePoints unpacks it. The size is read after the fill, so a clamped size
    // reaches the script too.
    std::vector<float> cs(d->col_scale, d->col_scale + d->ncols), rs(d->row_scale, d->row_scale + d->nrows),
        vals(d->values, d->values + size_t(d->ncols) * d->nrows),
        geo = {float(p->image_w), float(p->image_h), d->x_left, d->x_right, d->y_first, d->y_last,
               p->display_min, p->display_max};
    std::string error;
    std::vector<double> out = run_numpy(std::string(kSamplePoints) + script, {cs, rs, vals, geo}, &error);
    EXPECT_EQ("", error);
    return out;
}

// A dataset with uneven scales (ascending columns, descending rows) and
// random values.
static void uneven(Dataset *d, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-50, 50);
    const float cs[] = {0, 1, 3, 3.5f, 6, 8, 9}, rs[] = {10, 8, 7, 4, 0};
    // The dataset must be 7 x 5, as the copies and the 35 values assume. Extents and range are
    // computed again below because make derived them from the even scales and the old values.
    std::copy(cs, cs + 7, d->col_scale);
    std::copy(rs, rs + 5, d->row_scale);
    for (int i = 0; i < 35; ++i)
        d->values[i] = u(rng);
    dataset_update_extents(d);
    RangeMinMax(d->values, 35, &d->data_max, &d->data_min);
    d->display_min = d->data_min;
    d->display_max = d->data_max;
}

TEST_F(RasterTest, NearestCellEqualsNumpy)
{
    Dataset *d = make("d", 7, 5);
    uneven(d, 1);
    // The sizes cover padded rows, one pixel per cell, and strong stretching in one direction with
    // few pixels in the other.
    for (auto size : {std::pair<int, int>{23, 17}, {7, 5}, {64, 3}, {2, 40}}) {
        Plan *p = filled(d, size.first, size.second, false);
        std::vector<double> want = reference(d, p, kNearest);
        std::vector<float> got = picture(p);
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(want[i], got[i]) << "pixel " << i % p->image_w << "," << i / p->image_w << " of "
                                       << p->image_w << "x" << p->image_h;
    }
}

TEST_F(RasterTest, ExactTieTakesTheSecondCellInEitherDirection)
{
    // Rows 0..3 on 8 pixel rows: pixel rows stand at -0.5, 0, 0.5, ... 3,
    // and the halfway rows (0.5, 1.5, 2.5) take the later cell.
    for (bool descending : {false, true}) {
        Dataset *d = make(descending ? "down" : "up", 1, 4);
        for (int r = 0; r < 4; ++r) {
            d->row_scale[r] = float(descending ? 3 - r : r);
            d->values[r] = float(r * 10);
        }
        dataset_update_extents(d);
        d->display_min = 0;
        d->display_max = 30;
        Plan *p = filled(d, 3, 8, false);
        std::vector<float> got = picture(p);
        // The extents run from -0.5 to 3.5, so 8 pixels step by 0.5, which floats hold exactly,
        // and the ties are real ones. Pixel row 2 stands at 0.5 and takes row 1. The values 0, 10,
        // 20 and 30 scale to the indexes 1, 85, 170 and 254 in the script, so a wrong row shows.
        const int rows[] = {0, 0, 1, 1, 2, 2, 3, 3};
        for (int h = 0; h < 8; ++h)
            EXPECT_EQ(float(value_to_colour_index(p, float(rows[h] * 10))), got[size_t(h) * 3]) << h;
        std::vector<double> want = reference(d, p, kNearest);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(want[i], got[i]) << i;
    }
}

TEST_F(RasterTest, SingleRowOrColumnAndMissingValues)
{
    Dataset *d = make("d", 5, 1);
    d->values[2] = NAN;
    d->display_min = 0;
    d->display_max = 4;
    Plan *p = filled(d, 20, 6, false);
    std::vector<float> got = picture(p);
    for (int h = 1; h < 6; ++h)
        for (int w = 0; w < 20; ++w)
            EXPECT_EQ(got[size_t(w)], got[size_t(h) * 20 + w]);
    // Twenty pixels over -0.5 to 4.5 step by 0.25, so pixel 10 stands at 2.0, right on the missing
    // column. That is why the interpolated fill must give 0 there as well.
    EXPECT_EQ(0, got[10]);   // NaN takes the low outlier colour (255 -> index 0)
    Plan *q = filled(d, 20, 6, true);
    got = picture(q);
    EXPECT_EQ(0, got[10]);
}

TEST_F(RasterTest, InterpolatedEqualsScipyWithinOneIndex)
{
    Dataset *d = make("d", 7, 5);
    uneven(d, 2);
    Plan *p = filled(d, 45, 33, true);
    std::vector<double> want = reference(d, p, kLinear);
    std::vector<float> got = picture(p);
    ASSERT_EQ(want.size(), got.size());
    int exact = 0;
    // The outermost pixels are left out. Of the 43 x 31 = 1333 inner ones, more than 1199 must
    // match exactly; the rest may differ by one index, as happens when rounding falls on either
    // side of an index boundary.
    for (int h = 1; h < p->image_h - 1; ++h)
        for (int w = 1; w < p->image_w - 1; ++w) {
            size_t i = size_t(h) * p->image_w + w;
            ASSERT_LE(std::fabs(want[i] - got[i]), 1.0) << w << "," << h;
            exact += want[i] == got[i];
        }
    EXPECT_GT(exact, (p->image_w - 2) * (p->image_h - 2) * 9 / 10);
}

TEST_F(RasterTest, OnCentreShowsTheCellAndSizesAreClamped)
{
    Dataset *d = make("d", 4, 4);
    Plan *p = plot_of(d, PK_IMAGE, 1, 10000);
    p->need_new_bitmap = 1;
    ASSERT_EQ(1, Image_Fill(p));
    EXPECT_EQ(2, p->image_w);
    EXPECT_EQ(8191, p->image_h);
    EXPECT_EQ(0, p->need_new_bitmap);
    // A second fill without the recompute flag keeps the buffer.
    p->recompute = 0;
    // The marker sits in the bottom left pixel, where a refill would write the index of the cell
    // value 30, which is 231 by the script's scaling.
    p->pixels[0] = 77;
    EXPECT_EQ(1, Image_Fill(p));
    EXPECT_EQ(77, p->pixels[0]);
}
