// Header codes and the page tiling of printed pictures.
#include "io/print/PrintHeader.h"
#include "io/print/PrintPlan.h"
#include "io/print/PrintTiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

PrintHeaderContext waves()
{
    PrintHeaderContext c{};
    c.ncols = 40;
    c.nrows = 25;
    c.name = "waves";
    c.xname = "time";
    c.yname = "depth";
    c.title = "waves: Image";
    c.page = 2;
    c.page_total = 3;
    c.date.tm_mday = 5;
    c.date.tm_mon = 2;
    c.date.tm_year = 98;
    return c;
}

std::string expand(const char *text)
{
    PrintHeaderContext c = waves();
    char out[PRINT_HEADER_MAX + 1];
    return PRINT_ExpandHeaderText(&c, text, out);
}

}  // namespace

TEST(PrintHeader, CodesExpand)
{
    const struct {
        const char *text, *want;
    } cases[] = {
        {"&N page &p of &P", "waves page 2 of 3"},
        {"&n &c x &r, &X/&y &w", "waves 40 x 25, time/depth waves: Image"},
        {"&C&R", "4025"},
        {"&D", "05 Mar 1998"},
        {"&d", "Mar 05 1998"},
        {"a && b", "a & b"},
        {"&q&", "&q&"},   // unknown code kept, final '&' stays
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, expand(c.text)) << c.text;
}

TEST(PrintHeader, LongResultIsCutAt511)
{
    std::string text(300, 'x');
    text += "&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w&w";
    std::string got = expand(text.c_str());
    EXPECT_EQ(static_cast<size_t>(PRINT_HEADER_MAX), got.size());
    EXPECT_EQ(std::string(300, 'x') + "waves: Image", got.substr(0, 312));
}

TEST(PrintTiles, PictureOneAndAHalfPagesWidePrintsOnTwoWithCropMarksOnPageOnesRight)
{
    // 8.5 x 11 inch page at 300 dpi, 1 inch margins: printable 1950 x 2700.
    PrintTilePlan p;
    PRINT_PlanTiles(2550, 3300, 300, 300, 1, 1, 1, 1, 1950 * 3 / 2, 2700 / 2, &p);
    EXPECT_EQ(300, p.left);
    EXPECT_EQ(2250, p.right);
    EXPECT_EQ(1950, p.width);
    EXPECT_EQ(2700, p.height);
    EXPECT_EQ(2, p.columns);
    EXPECT_EQ(1, p.rows);
    EXPECT_EQ(2, p.pages);
    PrintMark m[4];
    ASSERT_EQ(2, PRINT_CropMarks(&p, 300, 300, 0, 0, m));
    EXPECT_EQ(2250, m[0].x0);
    EXPECT_EQ(150, m[0].y0);
    EXPECT_EQ(300, m[0].y1);
    EXPECT_EQ(3000, m[1].y0);
    EXPECT_EQ(3150, m[1].y1);
    EXPECT_EQ(0, PRINT_CropMarks(&p, 300, 300, 1, 0, m));   // the last tile has none
}

TEST(PrintTiles, TileCountsAndMarginFallback)
{
    const struct {
        float margin;
        int extent_x, extent_y, columns, rows, left, width;
    } cases[] = {
        {1, 1950, 2700, 1, 1, 300, 1950},      // exactly one page
        {1, 1951, 2701, 2, 2, 300, 1950},
        {1, 0, 0, 1, 1, 300, 1950},            // an empty picture still prints a page
        {5, 2550, 100, 1, 1, 0, 2550},         // margins wider than the page: whole page
        {-1, 100, 100, 1, 1, 0, 2550},
    };
    for (const auto &c : cases) {
        PrintTilePlan p;
        PRINT_PlanTiles(2550, 3300, 300, 300, c.margin, c.margin, 1, 1, c.extent_x, c.extent_y, &p);
        EXPECT_EQ(c.columns, p.columns) << c.margin << " " << c.extent_x;
        EXPECT_EQ(c.rows, p.rows) << c.extent_y;
        EXPECT_EQ(c.left, p.left);
        EXPECT_EQ(c.width, p.width);
    }
    // Crop marks below a tile of an upper row: horizontal marks on its bottom edge.
    PrintTilePlan p;
    PRINT_PlanTiles(2550, 3300, 300, 300, 1, 1, 1, 1, 100, 5000, &p);
    PrintMark m[4];
    ASSERT_EQ(2, PRINT_CropMarks(&p, 300, 300, 0, 0, m));
    EXPECT_EQ(150, m[0].x0);
    EXPECT_EQ(300, m[0].x1);
    EXPECT_EQ(3000, m[0].y0);
    EXPECT_EQ(2250, m[1].x0);
    EXPECT_EQ(2400, m[1].x1);
}

// A window scaled from 72 units per inch to 300 and restored: every length
// scales by 300/72 in integers (far corners from the scaled sizes), and the
// saved state puts back exactly what was there.
TEST(PrintPlan, ScalesToTheDeviceAndRestoresExactly)
{
    Plan p{};
    p.kind = PK_IMAGE;
    p.image_w = 101;
    p.image_h = 50;
    p.image_origin_rect = RECT{0, 0, 101, 50};
    p.image_rect = RECT{30, 20, 131, 70};
    p.drawn_bounds = RECT{5, 7, 160, 99};
    p.overlay_rect = RECT{40, 30, 90, 60};
    p.axes[0].majorlength = 6.0f;
    p.axes[4].minorlength = 3.0f;
    p.colorbar_w = 18;
    p.colorbar_h = 9;
    p.line_width = 1.5f;
    p.scroll_x = 12;
    p.recompute = 1;
    const Plan before = p;
    PlanPrintState s;
    ASSERT_EQ(1, PRINT_SavePlan(&p, &s));
    ASSERT_EQ(1, PRINT_ScalePlan(&p, 300, 150));
    EXPECT_EQ(101 * 300 / 72, p.image_w);
    EXPECT_EQ(50 * 150 / 72, p.image_h);
    EXPECT_EQ(0, p.image_origin_rect.left);
    EXPECT_EQ(p.image_w, p.image_origin_rect.right);
    EXPECT_EQ(30 * 300 / 72, p.image_rect.left);
    EXPECT_EQ(p.image_rect.left + p.image_w, p.image_rect.right);
    EXPECT_EQ(5 * 300 / 72, p.drawn_bounds.left);
    EXPECT_EQ(5 * 300 / 72 + 155 * 300 / 72, p.drawn_bounds.right);   // corner plus scaled width
    EXPECT_EQ(7 * 150 / 72 + 92 * 150 / 72, p.drawn_bounds.bottom);
    EXPECT_EQ(90 * 300 / 72, p.overlay_rect.right);                    // corners scaled alike
    EXPECT_FLOAT_EQ(6.0f * 300 / 72, p.axes[0].majorlength);
    EXPECT_FLOAT_EQ(3.0f * 300 / 72, p.axes[4].minorlength);
    EXPECT_EQ(18 * 300 / 72, p.colorbar_w);
    EXPECT_EQ(9 * 150 / 72, p.colorbar_h);
    EXPECT_FLOAT_EQ(1.5f * 300 / 72, p.line_width);
    EXPECT_EQ(0, PRINT_ScalePlan(&p, 0, 150));

    p.recompute = 0;
    p.rgb_colors = 1;
    p.scroll_x = 0;
    ASSERT_EQ(1, PRINT_RestorePlan(&p, &s));
    EXPECT_EQ(0, std::memcmp(&before, &p, sizeof p));
}
