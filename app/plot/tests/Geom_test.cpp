// Image geometry and the cell <-> pixel mappings.
#include "PlotFixture.h"

#include <random>

#include "core/symbols/Sym.h"
#include "plot/create/Geom.h"
#include "plot/select/Sel.h"

// Checks image sizes, the aspect fit and the mappings between cells and window pixels, on small
// datasets whose edges can be worked out by hand and on random scales. The mapping tests work in
// both directions: CellEdges and CellFarEdges give the two borders of a cell, and PixelToCell has
// to pick a cell whose borders enclose the pixel. Where plot_of is given an image position, the
// pixels include that offset. The last test takes a selection from far outside the dataset through
// SEL_Resolve into a region copy.
class GeomTest : public PlotTest {};

TEST_F(GeomTest, ImageSizeIsClampedAndSaved)
{
    Dataset *d = make("d", 4, 3);
    Plan *p = plot_of(d, PK_IMAGE, 100, 100);
    // Both limits at once: width 1 rises to 2 and height 10000 falls to 8191.
    set_image_size(p, 1, 10000, 1);
    EXPECT_EQ(2, p->image_w);
    EXPECT_EQ(8191, p->image_h);
    EXPECT_EQ(8191, p->image_origin_rect.bottom);
    EXPECT_EQ(p->image_rect.top + 8191, p->image_rect.bottom);
    EXPECT_EQ(1, p->need_new_bitmap);
    // The symbol image_h holds the width and image_v the height, unlike the field image_h, which
    // is the height.
    EXPECT_EQ(2, Sym_GetInt("image_h"));
    EXPECT_EQ(8191, Sym_GetInt("image_v"));
    // A text window keeps its geometry; only the defaults are stored.
    set_image_size(d->text_window, 50, 60, 1);
    EXPECT_EQ(0, d->text_window->image_w);
    EXPECT_EQ(50, Sym_GetInt("image_h"));
    // Without a plan the size is still clamped and stored: -7 becomes 2.
    set_image_size(nullptr, -7, 9, 1);
    EXPECT_EQ(2, Sym_GetInt("image_h"));
}

TEST_F(GeomTest, AspectFit)
{
    Dataset *d = make("d", 3, 3);
    float xs[] = {0, 10, 20}, ys[] = {0, 5, 10};   // x span twice the y span
    std::copy(xs, xs + 3, d->col_scale);
    std::copy(ys, ys + 3, d->row_scale);
    Plan *p = plot_of(d, PK_IMAGE, 100, 100);
    // The spans 20 and 10 ask for an image twice as wide as high. From 100 x 100 the width stays
    // and the height becomes 50. From 100 x 60 below, the height stays and the width becomes 120.
    Plan_FitAspect(p);
    EXPECT_EQ(100, p->image_w);
    EXPECT_EQ(50, p->image_h);
    set_image_size(p, 100, 60, 0);
    Plan_FitAspect(p);
    EXPECT_EQ(120, p->image_w);
    EXPECT_EQ(60, p->image_h);
    // Equal end values: nothing to fit, nothing divided by zero.
    d->row_scale[2] = d->row_scale[0];
    set_image_size(p, 100, 60, 0);
    Plan_FitAspect(p);
    EXPECT_EQ(100, p->image_w);
    EXPECT_EQ(60, p->image_h);
}

TEST(GeomScales, Monotonic)
{
    // The order has to be strict: flat_end returns to its start, bump turns back and tie repeats a
    // value, so all three are refused. A single value has no order to break.
    const float up[] = {0, 1, 2}, down[] = {3, 2, 1}, flat_end[] = {1, 5, 1}, bump[] = {0, 2, 1, 3},
                tie[] = {0, 1, 1, 2}, one[] = {7};
    struct Case { const float *s; int n; bool ok; } cases[] = {
        {up, 3, true}, {down, 3, true}, {flat_end, 3, false}, {bump, 4, false}, {tie, 4, false}, {one, 1, true},
    };
    for (const Case &c : cases) {
        // Each scale is tried in the first and in the second place beside a good one, so both are
        // checked. With the last two arguments 0, every case passes.
        EXPECT_EQ(c.ok, DS_ScalesMonotonic(c.s, up, c.n, 3, 1, 1)) << c.n;
        EXPECT_EQ(c.ok, DS_ScalesMonotonic(up, c.s, 3, c.n, 1, 1)) << c.n;
        EXPECT_TRUE(DS_ScalesMonotonic(c.s, c.s, c.n, c.n, 0, 0));
    }
}

TEST_F(GeomTest, SharedEdgeRoundsTowardTheLaterCell)
{
    // Centres of columns 1 and 2 fall on window pixels 10 and 20.
    Dataset *d = make("d", 5, 2);
    // Five columns over 50 pixels are 10 wide and start at -5, so column 1 spans 5 to 15 and
    // column 2 spans 15 to 25.
    Plan *p = plot_of(d, PK_IMAGE, 50, 20, -5, 0);
    int c = 1, r = 0;
    CellToPixelInt(p, &c, &r);
    EXPECT_EQ(10, c);
    int far = 1;
    CellFarEdges(p, &far, nullptr);
    EXPECT_EQ(15, far);
    int left = 2;
    CellEdges(p, &left, nullptr);
    EXPECT_EQ(15, left);
    int x = 15, y = 5;
    PixelToCell(p, &x, &y);
    // Pixel 15 is the edge of both columns and goes to column 1. Column 2 answers from 16 on.
    EXPECT_EQ(1, x);
    x = 16;
    PixelToCell(p, &x, &y);
    EXPECT_EQ(2, x);
    // Outside the image the cell is clamped.
    int xs[][2] = {{-100, 0}, {-5, 0}, {1000, 4}, {44, 4}};
    for (auto &t : xs) {
        int px = t[0], py = -50;
        PixelToCell(p, &px, &py);
        EXPECT_EQ(t[1], px) << t[0];
        EXPECT_EQ(0, py);
    }
    int px = 0, py = 10000;
    PixelToCell(p, &px, &py);
    EXPECT_EQ(1, py);
    RECT rc;
    DataRectToPixels(p, &rc);
    // The data rectangle runs from the centre of the first column to the centre of the last, 0 to
    // 40, and not over the image edges -5 to 45.
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(40, rc.right);
}

TEST_F(GeomTest, SingleColumnMapsEverythingToIt)
{
    Dataset *d = make("d", 1, 3);
    Plan *p = plot_of(d, PK_IMAGE, 30, 30, 7, 0);
    for (int x : {-10, 7, 20, 36, 500}) {
        int px = x, py = 0;
        PixelToCell(p, &px, &py);
        EXPECT_EQ(0, px) << x;
    }
    int far = 0;
    CellFarEdges(p, &far, nullptr);
    // A single column has no neighbour to set its width, so it fills the image from 7 to 7 + 30 =
    // 37.
    EXPECT_EQ(37, far);
    int left = 0;
    CellEdges(p, &left, nullptr);
    EXPECT_EQ(7, left);
}

// Every pixel of the image lies within the edges of the cell PixelToCell
// gives it, for random monotonic scales of either direction.
TEST_F(GeomTest, PixelToCellAgreesWithTheEdges)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(0.2f, 3.0f);
    for (int trial = 0; trial < 20; ++trial) {
        int nc = 2 + trial % 9, nr = 2 + trial % 5;
        char name[16];
        std::snprintf(name, sizeof name, "d%d", trial);
        Dataset *d = make(name, nc, nr);
        float v = 0;
        // The running sum grows by at least 0.2 each time, which keeps the scale strictly
        // monotonic. Odd trials negate it to get a descending one.
        for (int c = 0; c < nc; ++c)
            d->col_scale[c] = (v += step(rng)) * (trial % 2 ? -1 : 1);
        v = 0;
        for (int r = 0; r < nr; ++r)
            d->row_scale[r] = (v += step(rng)) * (trial % 3 ? 1 : -1);
        // The scales were changed by hand, so the extents must be renewed before the plot is made.
        dataset_update_extents(d);
        Plan *p = plot_of(d, PK_IMAGE, 97, 61, 3, 4);
        for (int x = 3; x < 3 + 97; ++x) {
            int cx = x, cy = 4;
            PixelToCell(p, &cx, &cy);
            ASSERT_GE(cx, 0);
            ASSERT_LT(cx, nc);
            // Both start as the cell index and are overwritten with pixel positions by the two
            // calls.
            int lo = cx, hi = cx;
            CellEdges(p, &lo, nullptr);
            CellFarEdges(p, &hi, nullptr);
            EXPECT_LE(lo, x) << "trial " << trial << " x " << x << " cell " << cx;
            EXPECT_GE(hi, x) << "trial " << trial << " x " << x << " cell " << cx;
        }
    }
}

TEST_F(GeomTest, SelectionCornersAreClampedToTheDataset)
{
    Dataset *d = make("d", 6, 4);
    SelectionRequest r = {0, 0, 0, 0, 0, 0, -5, 1000, 2000, -3};
    ResolvedSelection s;
    SEL_Resolve(d, &r, &s);
    EXPECT_EQ(0, s.first_col);
    EXPECT_EQ(5, s.last_col);
    EXPECT_EQ(0, s.first_row);
    EXPECT_EQ(3, s.last_row);
    // The corners are sorted and clamped, but the anchor is not sorted: it sits in the last column
    // and the first row.
    EXPECT_EQ(5, s.anchor_col);
    EXPECT_EQ(0, s.anchor_row);
    SEL_StoreInDataset(d, &s);
    // What reads the selection stays inside the dataset (under ASan).
    CellRect rect = {d->sel_first_col, d->sel_first_row, d->sel_last_col, d->sel_last_row};
    Dataset *x = copy_dataset_region(d, &rect, "x");
    ASSERT_NE(nullptr, x);
    // The bounds of the rectangle are inclusive, so columns 0 to 5 make 6.
    EXPECT_EQ(6, x->ncols);
    EXPECT_EQ(4, x->nrows);
    Dataset_Release(x);
}
