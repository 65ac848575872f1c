// Recorded pointer sequences through the Resize/Overlay and Select drags.
#include <gtest/gtest.h>

#include "tools/mouse/GripDrag.h"
#include "tools/mouse/MouseAxis.h"
#include "tools/mouse/SelectDrag.h"

// Distances 1 to 18 give 2, 19 to 36 give 4, and 37 gives 8. By that rule 540 would give 2 to the
// power 30, so it checks the cap of 1 << 20, and INT32_MAX checks that a huge distance does not
// overflow.
TEST(MouseAxis, AutoscrollStepDoublesEvery18PixelsAndStaysInRange)
{
    const struct { int32_t d, step; } cases[] = {{1, 2}, {18, 2}, {19, 4}, {36, 4}, {37, 8}, {540, 1 << 20},
                                                 {100000, 1 << 20}, {INT32_MAX, 1 << 20}};
    for (const auto &c : cases)
        EXPECT_EQ(Tool_AutoscrollStep(c.d), c.step) << c.d;
}

// The input is pointer, window size, scroll position and limit. A pointer 5 before the start steps
// by 2, so scroll 50 becomes 48 and the coordinate is that edge. At 110 of 100 the scroll goes
// from 0 to 2, and the coordinate is 2 + 100 = 102. With the limit at 101 the scroll may go to 1
// only, though the distance asks for more.
TEST(MouseAxis, EdgeFollowScrollsTowardsTheLimitOnly)
{
    // Before the start with room to scroll; before the start near 0; beyond the
    // end with the limit further on; beyond the end at the limit; inside.
    const struct { int32_t p, w, s, limit, coord, scroll; bool scrolls; } cases[] = {
        {-5, 100, 50, 9000, 48, 48, true},   {-5, 100, 1, 9000, 0, 0, true},
        {-5, 100, 0, 9000, 0, 0, false},     {110, 100, 0, 400, 102, 2, true},
        {130, 100, 0, 101, 101, 1, true},    {130, 100, 300, 350, 430, 300, false},
        {40, 100, 7, 9000, 47, 7, false},
    };
    for (const auto &c : cases) {
        AxisMove m = Tool_EdgeFollowAxis(c.p, c.w, c.s, c.limit);
        EXPECT_EQ(m.coord, c.coord) << c.p << "," << c.s;
        EXPECT_EQ(m.scroll, c.scroll) << c.p << "," << c.s;
        EXPECT_EQ(m.scrolls, c.scrolls) << c.p << "," << c.s;
    }
}

// Here the image runs from 20 to 500. From scroll 21 a step of 2 would reach 19, so it stops at
// 20. From 399 it stops at 400, because 400 + 100 is the image's end, and from 400 it no longer
// scrolls. A pointer at 5 is inside the window but left of the image, so its coordinate becomes 20
// without scrolling.
TEST(MouseAxis, ImageBoundedStaysInsideTheImage)
{
    const struct { int32_t p, w, s, lo, hi, coord, scroll; bool scrolls; } cases[] = {
        {-1, 100, 30, 20, 500, 28, 28, true},  {-1, 100, 21, 20, 500, 20, 20, true},
        {-1, 100, 10, 20, 500, 20, 10, false}, {101, 100, 0, 20, 500, 102, 2, true},
        {120, 100, 399, 20, 500, 500, 400, true}, {120, 100, 400, 20, 500, 500, 400, false},
        {5, 100, 0, 20, 500, 20, 0, false},    {60, 100, 0, 20, 500, 60, 0, false},
    };
    for (const auto &c : cases) {
        AxisMove m = Tool_ImageBoundedAxis(c.p, c.w, c.s, c.lo, c.hi);
        EXPECT_EQ(m.coord, c.coord) << c.p << "," << c.s;
        EXPECT_EQ(m.scroll, c.scroll) << c.p << "," << c.s;
        EXPECT_EQ(m.scrolls, c.scrolls) << c.p << "," << c.s;
    }
}

namespace {
// The default image window: image 200 x 200 at (120, 50), a large client.
const RectI kImage{120, 50, 320, 250};
// Scroll position x and y, then width and height. The size exceeds the pointer positions used with
// it, so these drags do not scroll.
const ToolView kView{0, 0, 9000, 9000};

// Presses must hit a handle or the inside; the helper itself reports a miss.
GripDrag press(PointI at, const ToolView &v = kView, RectI r = kImage)
{
    GripDrag d{};
    EXPECT_TRUE(Grip_Press(&d, &r, r.right - r.left, r.bottom - r.top, at, &v));
    return d;
}
// The drag is taken by value, plays the moves in order and returns the final rectangle.
RectI drag(GripDrag d, std::initializer_list<PointI> moves, const ToolView &v = kView)
{
    for (PointI p : moves)
        Grip_Move(&d, p, &v);
    return Grip_End(&d);
}
} // namespace

// The left and top handles are hit one pixel outside the image, at 119 and 49, the right and
// bottom ones at 320 and 250. A corner combines the flags of its two edges.
TEST(GripDrag, HitTestsHandlesBeforeTheInside)
{
    const struct { PointI p; int grip; } cases[] = {
        {{119, 49}, GRIP_TOP | GRIP_LEFT}, {{220, 49}, GRIP_TOP},       {{320, 49}, GRIP_TOP | GRIP_RIGHT},
        {{320, 150}, GRIP_RIGHT},          {{320, 250}, GRIP_BOTTOM | GRIP_RIGHT},
        {{220, 250}, GRIP_BOTTOM},         {{119, 250}, GRIP_BOTTOM | GRIP_LEFT},
        {{119, 150}, GRIP_LEFT},           {{200, 100}, GRIP_MOVE},     {{400, 100}, GRIP_MISS},
        {{200, 40}, GRIP_MISS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Grip_Hit(&kImage, c.p), c.grip) << c.p.x << "," << c.p.y;
    GripDrag d{};
    RectI r = kImage;
    // A press that hits nothing returns false and starts no drag.
    EXPECT_FALSE(Grip_Press(&d, &r, 200, 200, {400, 100}, &kView));
    EXPECT_FALSE(d.dragging);
}

TEST(GripDrag, BottomRightHandleFollowsThePointer)
{
    // The size follows the last pointer measured from the press, not the sum of the moves: 370 -
    // 320 adds 50 to the width of 200, and 280 - 250 adds 30 to the height.
    RectI r = drag(press({320, 250}), {{340, 260}, {370, 280}});
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 230);
    EXPECT_EQ(r.left, 120);
}

TEST(GripDrag, EdgesStopTwoPixelsApartAndWithinTheLargestSize)
{
    // Right edge past the left edge: width 2.
    RectI r = drag(press({320, 150}), {{10, 150}});
    EXPECT_EQ(r.right - r.left, 2);
    // Left edge past the right edge: 2 before it.
    r = drag(press({119, 150}), {{600, 150}});
    EXPECT_EQ(r.left, 318);
    // Bottom far down: at most 8191 tall.
    r = drag(press({220, 250}), {{220, 8999}});
    // Following the pointer would give 8999 - 50 = 8949.
    EXPECT_EQ(r.bottom - r.top, 8191);
}

TEST(GripDrag, LeftEdgeAndMoveNeverGoBelowZero)
{
    // The pointer beyond the left border of an unscrolled window.
    ToolView v{0, 0, 400, 400};
    RectI r = drag(press({119, 150}, v), {{-30, 150}}, v);
    EXPECT_EQ(r.left, 0);
    // The pointer moves 500 left and 400 up, which would put the corner at -380 and -350. Both
    // stop at 0, and the right and bottom at 200 show that the image was moved and not cut.
    r = drag(press({200, 100}, v), {{-300, -300}}, v);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 200);
}

TEST(GripDrag, MoveKeepsThePositionWithinTheLargestCoordinate)
{
    // The pointer moves by 8700 and 8800, which would put the corner at 8820 and 8850. The limit
    // holds for the top-left corner, so the right edge may lie beyond it and the size stays.
    RectI r = drag(press({200, 100}), {{8900, 8900}});
    EXPECT_EQ(r.left, 8191);
    EXPECT_EQ(r.top, 8191);
    EXPECT_EQ(r.right - r.left, 200);
}

TEST(GripDrag, PointerBeyondTheEdgeScrollsTheWindow)
{
    ToolView v{0, 0, 400, 300};
    GripDrag d = press({320, 250}, v);
    GripStep s = Grip_Move(&d, {410, 250}, &v); // 10 beyond the right edge
    EXPECT_TRUE(s.scrolls);
    // Ten pixels beyond the edge give a step of 2. The right edge then lies at the window's
    // visible end, 2 + 400 = 402, not under the pointer.
    EXPECT_EQ(s.scroll_x, 2);
    EXPECT_EQ(d.rect.right, 402);
    EXPECT_TRUE(Grip_Outside({410, 250}, &v));
    // The timer repeats the same pointer on the scrolled view.
    v.scroll_x = s.scroll_x;
    s = Grip_Move(&d, {410, 250}, &v);
    EXPECT_EQ(s.scroll_x, 4);
    // An unchanged pointer inside does nothing.
    v.scroll_x = 0;
    Grip_Move(&d, {300, 200}, &v);
    // The same pointer came just before, so there is nothing to redraw.
    EXPECT_FALSE(Grip_Move(&d, {300, 200}, &v).changed);
}

TEST(GripDrag, CancelGivesBackTheRectangleOfThePress)
{
    GripDrag d = press({320, 250});
    Grip_Move(&d, {500, 500}, &kView);
    RectI r = Grip_Cancel(&d);
    EXPECT_TRUE(Rect_Equal(&r, &kImage));
    EXPECT_FALSE(d.dragging);
    // A move that arrives after the cancel must not change anything.
    EXPECT_FALSE(Grip_Move(&d, {600, 600}, &kView).changed);
}

namespace {
// Cells of 10 x 10 pixels from the image's top-left corner, clamped to 20 x 20.
void ten_pixel_cells(void *, PointI p, int32_t *col, int32_t *row)
{
    *col = std::min(std::max((p.x - kImage.left) / 10, 0), 19);
    *row = std::min(std::max((p.y - kImage.top) / 10, 0), 19);
}
// The null is the context pointer, which ten_pixel_cells ignores.
const CellMap kCells{ten_pixel_cells, nullptr};
} // namespace

TEST(SelectDrag, PlainPressAnchorsAtTheCellAndShiftExtendsFromTheAnchor)
{
    SelectDrag d{};
    SelectionRequest r{};
    // The two flags are Shift and Ctrl. Pixel 155 lies in column (155 - 120) / 10 = 3 and 75 in
    // row (75 - 50) / 10 = 2. The former anchor {7, 7} is dropped because Shift is up.
    Select_Press(&d, {155, 75}, &kView, false, false, {7, 7}, &kCells, &r);
    EXPECT_EQ(r.takeWholeFlags, 1);
    EXPECT_EQ(r.keepWholeFlags, 0);
    EXPECT_EQ(r.movingColumn, 3);
    EXPECT_EQ(r.movingRow, 2);
    EXPECT_EQ(r.anchorColumn, 3);
    EXPECT_EQ(r.anchorRow, 2);
    EXPECT_EQ(r.propagate, 0);
    Select_End(&d, {3, 2}, &r);

    // With Shift the given anchor {3, 2} stays and only the moving corner follows the pointer:
    // (205 - 120) / 10 = 8 and (145 - 50) / 10 = 9.
    Select_Press(&d, {205, 145}, &kView, true, false, {3, 2}, &kCells, &r);
    EXPECT_EQ(r.takeWholeFlags, 0);
    EXPECT_EQ(r.keepWholeFlags, 1);
    EXPECT_EQ(r.movingColumn, 8);
    EXPECT_EQ(r.movingRow, 9);
    EXPECT_EQ(r.anchorColumn, 3);
    EXPECT_EQ(r.anchorRow, 2);
}

TEST(SelectDrag, OnlyCtrlSpreadsDuringTheDragAndTheReleaseAlwaysDoes)
{
    SelectDrag d{};
    SelectionRequest r{};
    bool scrolls = false;
    PointI to{};
    Select_Press(&d, {125, 55}, &kView, false, false, {0, 0}, &kCells, &r);
    // From column 0 to (145 - 120) / 10 = 2, so the cell changes and a request is due. It does not
    // spread, as Ctrl is up.
    ASSERT_TRUE(Select_Move(&d, {145, 55}, &kView, &kImage, false, {0, 0}, &kCells, &r, &scrolls, &to));
    EXPECT_EQ(r.propagate, 0);
    EXPECT_EQ(r.movingColumn, 2);
    // Same cell, nothing scrolls: no request.
    EXPECT_FALSE(Select_Move(&d, {147, 57}, &kView, &kImage, true, {0, 0}, &kCells, &r, &scrolls, &to));
    ASSERT_TRUE(Select_Move(&d, {165, 55}, &kView, &kImage, true, {0, 0}, &kCells, &r, &scrolls, &to));
    EXPECT_EQ(r.propagate, 1);
    // Far outside the image: the corner stays on the image's last cell.
    ASSERT_TRUE(Select_Move(&d, {5000, 5000}, &kView, &kImage, false, {0, 0}, &kCells, &r, &scrolls, &to));
    EXPECT_EQ(r.movingColumn, 19);
    EXPECT_EQ(r.movingRow, 19);
    // The last move was made without Ctrl, so the spreading comes from the release itself. It
    // repeats the last corner, column 19.
    Select_End(&d, {0, 0}, &r);
    EXPECT_EQ(r.propagate, 1);
    EXPECT_EQ(r.keepWholeFlags, 0);
    EXPECT_EQ(r.movingColumn, 19);
    EXPECT_FALSE(d.dragging);
}
