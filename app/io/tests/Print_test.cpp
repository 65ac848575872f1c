// Header codes and the page tiling of printed pictures.
#include "io/print/PrintHeader.h"
#include "io/print/PrintTiles.h"

#include <gtest/gtest.h>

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
