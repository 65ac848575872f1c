// Grab-handle rectangles.
#include "plot/windows/Handles.h"

#include <gtest/gtest.h>

// Checks that HandleRect places handles 1 to 8 clockwise from the top left corner.
TEST(Handles, HalfSizesAreHalfTheSideAtMostFive)
{
    RECT six = {0, 0, 6, 6}, h;
    HandleRect(&six, 1, &h);
    // Side 6 gives half size 3, so the handle runs from -3 to an exclusive 4. Below, 100 is capped
    // at 5 and 4 gives 2.
    EXPECT_EQ(-3, h.left);
    EXPECT_EQ(-3, h.top);
    EXPECT_EQ(4, h.right);
    EXPECT_EQ(4, h.bottom);
    RECT wide = {0, 0, 100, 4};
    const struct {
        int n;
        RECT want;
    } cases[] = {
        {1, {-5, -2, 6, 3}},   {2, {45, -2, 55, 3}},  {3, {94, -2, 105, 3}}, {4, {94, 0, 105, 4}},
        {5, {94, 1, 105, 6}},  {6, {45, 1, 55, 6}},   {7, {-5, 1, 6, 6}},    {8, {-5, 0, 6, 4}},
    };
    for (const auto &c : cases) {
        HandleRect(&wide, c.n, &h);
        EXPECT_EQ(c.want.left, h.left) << c.n;
        EXPECT_EQ(c.want.top, h.top) << c.n;
        EXPECT_EQ(c.want.right, h.right) << c.n;
        EXPECT_EQ(c.want.bottom, h.bottom) << c.n;
    }
    RECT keep = {1, 2, 3, 4};
    HandleRect(&wide, 9, &keep);   // other numbers leave the output alone
    EXPECT_EQ(1, keep.left);
}
