// Histogram counts against numpy.histogram, bar geometry, and the line
// graph's curve.
#include "PlotFixture.h"

#include <cmath>
#include <random>

#include "core/symbols/Sym.h"
#include "plot/create/Geom.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"

// Checks histogram counts, bar rectangles and the vertices of the line graph, against numpy and
// against numbers worked out by hand. Hist_Init or Line_Init has to succeed before the other
// functions are used on a plot. The display range of the plan then decides which values are
// counted and how the curve is scaled. Counts sit in p->hist->v by colour index, with further
// results at the HIST_ places. The line graph takes its direction, lock and row or column number
// from symbols, which are set before the plot is made.
class HistLineTest : public PlotTest {};

TEST_F(HistLineTest, CountsEqualNumpyHistogramAwayFromBinEdges)
{
    const int n = 254;   // colour indexes 1..254 over the display range 0..100
    Dataset *d = make("d", 100, 60);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> bin(0, n - 1);
    // Values stay in the middle of their bin, from 0.1 to 0.9 of its width, so rounding in float
    // or double cannot move one across an edge.
    std::uniform_real_distribution<float> inside(0.1f, 0.9f);
    size_t count = size_t(d->ncols) * d->nrows;
    for (size_t i = 0; i < count; ++i)
        d->values[i] = (float(bin(rng)) + inside(rng)) * 100.0f / n;
    d->values[5] = NAN;
    d->values[6] = -3;
    d->values[7] = 250;
    d->values[8] = 250;
    Plan *p = plot_of(d, PK_HIST, 254, 100);
    p->display_min = 0;
    p->display_max = 100;
    ASSERT_EQ(0, Hist_Init(p));
    Hist_Count(p);
    std::vector<float> vals(d->values, d->values + count);
    std::string error;
    std::vector<double> want = run_numpy(
        "v = np.fromfile('in0.bin', dtype='<f4')\n"
        "h, _ = np.histogram(v[np.isfinite(v)], bins=254, range=(0, 100))\n"
        "h.astype(np.float64).tofile('out.bin')\n",
        {vals}, &error);
    ASSERT_EQ("", error);
    ASSERT_EQ(size_t(n), want.size());
    uint32_t tallest = 0;
    for (int q = 0; q < n; ++q) {
        // Bin q of numpy is colour index 1 + q. Indexes 0 and 255 lie outside the 254 bins and
        // must stay empty.
        EXPECT_EQ(want[q], double(p->hist->v[1 + q])) << "bin " << q;
        tallest = std::max(tallest, p->hist->v[1 + q]);
    }
    EXPECT_EQ(0u, p->hist->v[0]);
    EXPECT_EQ(0u, p->hist->v[255]);
    // NaN counts as below the range together with -3, which makes 2. The two values of 250 are
    // above it.
    EXPECT_EQ(2u, p->hist->v[HIST_BELOW]);
    EXPECT_EQ(2u, p->hist->v[HIST_ABOVE]);
    // HIST_TALLEST holds the index of the tallest bin, not its count, hence the double lookup.
    EXPECT_EQ(tallest, p->hist->v[p->hist->v[HIST_TALLEST]]);
}

TEST_F(HistLineTest, BarsAndPixelToBin)
{
    Dataset *d = make("d", 4, 1);
    const float v[] = {0, 1, 1, 3};
    std::copy(v, v + 4, d->values);
    Plan *p = plot_of(d, PK_HIST, 40, 50, 10, 0);
    p->first_index = 0;
    p->last_index = 3;
    p->display_min = 0;
    p->display_max = 4;
    p->iScaleMethod = 2;   // the value is the index
    ASSERT_EQ(0, Hist_Init(p));
    HistBar bars[256];
    ASSERT_EQ(4, Hist_BarRects(p, bars));
    // The values 0, 1, 1, 3 give counts 1, 2, 0, 1. The tallest takes the full 50 pixels and a
    // count of 1 takes 25. The bars are placed from the left edge of the image, so the first is at
    // 0 although the image sits at 10.
    const int heights[] = {25, 50, 0, 25}, lefts[] = {0, 10, 20, 30};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(lefts[q], bars[q].rect.left) << q;
        EXPECT_EQ(lefts[q] + 10, bars[q].rect.right) << q;
        EXPECT_EQ(50 - heights[q], bars[q].rect.top) << q;
        EXPECT_EQ(50, bars[q].rect.bottom);
    }
    EXPECT_EQ(2.0f, p->axes[AXIS_COUNT].labelmax);
    // Here the pixels are those of the window. Bin 2 starts at 29, one pixel before its bar at 10
    // + 20 = 30, and pixels outside the image go to the nearest end bin.
    struct { int x, bin; } cases[] = {{9, 0}, {0, 0}, {10, 0}, {28, 1}, {29, 2}, {30, 2}, {49, 3}, {51, 3}, {5000, 3}};
    for (auto c : cases)
        EXPECT_EQ(c.bin, Hist_PixelToBin(p, c.x)) << c.x;
    // Every value outside the display range: bars of height 0.
    p->iScaleMethod = 1;
    p->display_min = 10;
    p->display_max = 20;
    // The bars follow the new range without a separate Hist_Count: all four values now lie below
    // 10.
    ASSERT_EQ(4, Hist_BarRects(p, bars));
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(bars[q].rect.bottom, bars[q].rect.top);
    EXPECT_EQ(4u, p->hist->v[HIST_BELOW]);
}

// Vertices where the curve puts them: x from the scale over the width, y
// from the display range over the height (numpy on the same values).
TEST_F(HistLineTest, CurveVerticesEqualNumpy)
{
    for (int vertical : {0, 1}) {
        char name[8];
        std::snprintf(name, sizeof name, "d%d", vertical);
        Dataset *d = make(name, 40, 30);
        std::mt19937 rng(5);
        // The values reach beyond the display range, so vertices above and below the image are
        // compared too: 12 belongs at 90 - 12 * 9 = -18.
        std::uniform_real_distribution<float> u(-2, 12);
        for (size_t i = 0; i < 1200; ++i)
            d->values[i] = u(rng);
        // The spacing grows with c, so a curve that spread its points evenly would fail.
        for (int c = 0; c < 40; ++c)
            d->col_scale[c] = float(c * c) * 0.1f;
        dataset_update_extents(d);
        Sym_SetBool("lineplot_vertical", vertical);
        Sym_SetBool("lineplot_lock", true);
        Sym_SetInt("lineplot_number", 3);
        Plan *p = plot_of(d, PK_LINE, 150, 90, 20, 30);
        p->display_min = 0;
        p->display_max = 10;
        ASSERT_EQ(0, Line_Init(p));
        EXPECT_EQ(3, Line_PlottedIndex(p));
        int n = Line_PointCount(p);
        std::vector<POINT> pts(static_cast<size_t>(n));
        ASSERT_EQ(n, Line_CurvePoints(p, pts.data(), n));
        EXPECT_EQ(20, p->image_rect.left);   // geometry restored
        EXPECT_EQ(90, p->image_h);
        std::vector<float> scale = vertical ? std::vector<float>(d->row_scale, d->row_scale + 30)
                                            : std::vector<float>(d->col_scale, d->col_scale + 40);
        std::vector<float> vals;
        // The values are stored row by row with 40 columns: the vertical graph reads column 3 down
        // the rows, the other reads row 3 across.
        for (int i = 0; i < n; ++i)
            vals.push_back(vertical ? d->values[size_t(i) * 40 + 3] : d->values[size_t(3) * 40 + i]);
        float e0 = vertical ? d->y_first : d->x_left, e1 = vertical ? d->y_last : d->x_right;
        std::string error;
        std::vector<double> want = run_numpy(
            "s = np.fromfile('in0.bin', dtype='<f4').astype(np.float64)\n"
            "v = np.fromfile('in1.bin', dtype='<f4').astype(np.float64)\n"
            "e0, e1, W, H, lo, hi = np.fromfile('in2.bin', dtype='<f4').astype(np.float64)\n"
            "x = np.trunc(W * (s - e0) / (e1 - e0))\n"
            "y = np.trunc(H - (v - lo) * H / (hi - lo))\n"
            "np.stack([x, y], axis=1).ravel().tofile('out.bin')\n",
            {scale, vals, {e0, e1, 150, 90, 0, 10}}, &error);
        ASSERT_EQ("", error);
        ASSERT_EQ(size_t(2 * n), want.size());
        for (int i = 0; i < n; ++i) {
            // The reference cuts to whole pixels in double precision. A rounding difference near a
            // whole number can shift a vertex by one.
            EXPECT_LE(std::fabs(want[2 * i] - pts[size_t(i)].x), 1) << i;
            EXPECT_LE(std::fabs(want[2 * i + 1] - pts[size_t(i)].y), 1) << i;
        }
        Line_Free(p);
    }
}

TEST_F(HistLineTest, LongRowIsJoinedWithoutGaps)
{
    Dataset *d = make("d", 25000, 2);
    Sym_SetBool("lineplot_vertical", false);
    Plan *p = plot_of(d, PK_LINE, 200, 100);
    ASSERT_EQ(0, Line_Init(p));
    std::vector<POINT> pts(25000);
    ASSERT_EQ(25000, Line_CurvePoints(p, pts.data(), 25000));
    for (size_t i = 1; i < pts.size(); ++i)
        ASSERT_LE(pts[i].x - pts[i - 1].x, 1) << i;
    // Two joints are shared, so the counts of the three pieces add up to 25002.
    ASSERT_EQ(3, Line_PieceCount(25000));
    int end = 0;
    for (int i = 0; i < 3; ++i) {
        int start, count;
        Line_Piece(25000, i, &start, &count);
        EXPECT_LE(count, LINE_POLYLINE_MAX);
        EXPECT_EQ(end, start);   // each piece begins at the last point of the one before
        end = start + count - 1;
    }
    EXPECT_EQ(24999, end);
    // A single point makes no line, so there is no piece to draw.
    EXPECT_EQ(0, Line_PieceCount(1));
    EXPECT_EQ(1, Line_PieceCount(10000));
    EXPECT_EQ(2, Line_PieceCount(10001));
}

TEST_F(HistLineTest, IndexAndValuesOutsideTheirRange)
{
    Dataset *d = make("d", 6, 10);
    // Row 9 is the last one, and the number 1000 set below is clamped to it, so the curve runs
    // through these values.
    d->values[9 * 6 + 1] = NAN;
    d->values[9 * 6 + 2] = 3e38f;
    d->values[9 * 6 + 3] = -INFINITY;
    Sym_SetBool("lineplot_lock", true);
    Sym_SetBool("lineplot_vertical", false);
    Sym_SetInt("lineplot_number", 1000);   // past the last row
    Plan *p = plot_of(d, PK_LINE, 60, 40);
    ASSERT_EQ(0, Line_Init(p));
    EXPECT_EQ(9, p->line->index);
    EXPECT_EQ(9, p->sel_first_row);
    std::vector<POINT> pts(6);
    ASSERT_EQ(6, Line_CurvePoints(p, pts.data(), 6));
    EXPECT_EQ(40, pts[1].y);       // NaN on the bottom edge
    EXPECT_EQ(-16383, pts[2].y);   // huge values saturate
    EXPECT_EQ(40 + 16383, pts[3].y);
    p->line->index = -20;   // as a tool might leave it
    // The index is brought into range again when the curve is computed, so a bad one still yields
    // all 6 points.
    ASSERT_EQ(6, Line_CurvePoints(p, pts.data(), 6));
    // A display range of zero width puts the curve at mid-height.
    p->display_min = p->display_max = 5;
    ASSERT_EQ(6, Line_CurvePoints(p, pts.data(), 6));
    // Half of the height 40. Dividing by the width of the range would be a division by zero here.
    EXPECT_EQ(20, pts[0].y);
    CellRect cells = {-100, 0, 100, 0};
    RECT b;
    Line_SelectionBounds(p, &cells, &b);
    EXPECT_LE(b.left, b.right);
    // Six columns over 60 pixels are 10 wide each, so pixel 25 is in column 2.
    EXPECT_EQ(2, Line_PixelToIndex(p, 25));
    Sym_SetBool("lineplot_vertical", true);
    Sym_SetInt("lineplot_number", -4);
    Plan *q = plot_of(d, PK_LINE, 60, 40);
    ASSERT_EQ(0, Line_Init(q));
    EXPECT_EQ(0, q->line->index);
    // lineplot_lock was set to true for the first plot and still holds for this one.
    EXPECT_TRUE(DS_IsSelectionLocked(q));
}
