// Recorded pointer sequences through the tools of the histogram, line,
// surface and contour windows: the histogram markers, the line graph's
// one-axis selection, the surface resize and rotate drags, and the contour
// tool's colour highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "tools/fiddle/ContHighlight.h"
#include "tools/mouse/HistMarker.h"
#include "tools/mouse/SelectDrag.h"
#include "tools/mouse/SurfDrag.h"
#include "ColorFixture.h"

namespace {

// A histogram: image 200 wide at (120, 50), data axis 0..100, display
// range 20..80 (the dataset's 0..100).
struct HistFixture : ::testing::Test {
    // Value-initialised, so scroll_x is 0 and window and client x agree until a test sets a
    // scroll.
    Plan p{};
    Dataset ds{};
    void SetUp() override
    {
        ds.display_min = 0;
        ds.display_max = 100;
        p.dataset = &ds;
        p.iScaleMethod = 1;
        // The image spans 200 pixels for 100 axis units, so a value v lies at window x 120 + 2 *
        // v: 20 is at 160 and 80 at 280.
        p.image_rect = {120, 50, 320, 250};
        p.image_w = 200;
        p.image_h = 200;
        p.axes[AXIS_DATA].min = 0;
        p.axes[AXIS_DATA].max = 100;
        p.display_min = 20;
        p.display_max = 80;
    }
};

} // namespace

TEST_F(HistFixture, MarkerHitNeedsTheBandUnderTheImageAndPrefersTheMaximum)
{
    // The reach is 7 pixels to either side of an image end (113 to 127 for the left one) and the
    // band runs from the image's bottom, 250, through 257. The markers are looked for at the
    // image's ends, not at the display values' 160 and 280.
    const struct { PointI at; int held; } cases[] = {
        {{120, 250}, HIST_MARKER_MIN}, {{127, 257}, HIST_MARKER_MIN}, {{113, 252}, HIST_MARKER_MIN},
        {{128, 252}, HIST_MARKER_NONE}, {{120, 249}, HIST_MARKER_NONE}, {{120, 258}, HIST_MARKER_NONE},
        {{320, 250}, HIST_MARKER_MAX}, {{313, 255}, HIST_MARKER_MAX}, {{220, 252}, HIST_MARKER_NONE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HistMarker_Hit(&p, c.at), c.held) << c.at.x << "," << c.at.y;
    // A narrow image: both ends within reach, the maximum wins.
    p.image_rect.right = 130;
    p.image_w = 10;
    // x 125 is 5 pixels from both 120 and 130.
    EXPECT_EQ(HistMarker_Hit(&p, {125, 252}), HIST_MARKER_MAX);
    // Colours used as direct indexes never hold a marker.
    p.iScaleMethod = 2;
    EXPECT_EQ(HistMarker_Hit(&p, {120, 250}), HIST_MARKER_NONE);
}

TEST_F(HistFixture, MinimumMarkerFollowsThePointerAndStopsAtTheMaximum)
{
    p.scroll_x = 10;   // client x = window x - 10
    HistMarkerDrag d{};
    // Client x 110 is window x 120, the image's left end. The press alone already writes the
    // range: the minimum goes from 20 to the axis value there, 0.
    ASSERT_EQ(HistMarker_Press(&d, &p, {110, 252}), HIST_MARKER_MIN);
    EXPECT_FLOAT_EQ(p.display_min, 0);
    EXPECT_EQ(d.apex[0].x, 110);
    // The other marker rests at the image's right end, 320 - 10, although the display maximum is
    // 80.
    EXPECT_EQ(d.apex[1].x, 310);
    ASSERT_TRUE(HistMarker_Move(&d, &p, {160, 252}));   // window x 170: a quarter of the axis
    EXPECT_FLOAT_EQ(p.display_min, 25);
    EXPECT_EQ(d.apex[0].x, 160);
    HistMarker_Move(&d, &p, {400, 252});
    EXPECT_FLOAT_EQ(p.display_min, 80) << "stops at the display maximum";
    // The apex stops with the value, not with the pointer: 80 lies at window x 280, less the
    // scroll of 10.
    EXPECT_EQ(d.apex[0].x, 270);
    // The two are equal: the release takes the dataset's range.
    EXPECT_EQ(HistMarker_Release(&d, &p), HIST_MARKER_MIN);
    EXPECT_FALSE(d.dragging);
    EXPECT_FLOAT_EQ(p.display_min, 0);
    EXPECT_FLOAT_EQ(p.display_max, 100);
}

TEST_F(HistFixture, CancelKeepsWhatTheDragWroteAndAMissMovesNothing)
{
    HistMarkerDrag d{};
    ASSERT_EQ(HistMarker_Press(&d, &p, {320, 250}), HIST_MARKER_MAX);
    HistMarker_Move(&d, &p, {0, 250});
    EXPECT_FLOAT_EQ(p.display_max, 20) << "stops at the display minimum";
    // Cancel is not given the plan, so it can only end the drag and name the marker held; the
    // range stays as the last move left it.
    EXPECT_EQ(HistMarker_Cancel(&d), HIST_MARKER_MAX);
    EXPECT_FLOAT_EQ(p.display_min, 20);
    EXPECT_FLOAT_EQ(p.display_max, 20) << "no range check on a cancel";

    // Separates the two limits again, so that the release after the miss meets an ordinary range
    // and has to leave it alone.
    p.display_max = 80;
    EXPECT_EQ(HistMarker_Press(&d, &p, {220, 100}), HIST_MARKER_NONE);
    EXPECT_TRUE(d.dragging) << "a miss still captures";
    EXPECT_FALSE(HistMarker_Move(&d, &p, {250, 252}));
    EXPECT_EQ(HistMarker_Release(&d, &p), HIST_MARKER_NONE);
    EXPECT_FLOAT_EQ(p.display_min, 20);
    EXPECT_FLOAT_EQ(p.display_max, 80);
}

TEST_F(HistFixture, ConstantDatasetPutsTheMarkersAtTheLeftWithoutDividing)
{
    // With minimum equal to maximum the axis has no width, so a position cannot be scaled by it;
    // both directions, pixel to value and value to pixel, need a fallback.
    p.axes[AXIS_DATA].min = p.axes[AXIS_DATA].max = 5;
    p.display_min = p.display_max = 5;
    ds.display_min = ds.display_max = 5;
    HistMarkerDrag d{};
    ASSERT_EQ(HistMarker_Press(&d, &p, {320, 252}), HIST_MARKER_MAX);
    HistMarker_Move(&d, &p, {250, 252});
    EXPECT_FLOAT_EQ(p.display_max, 5);
    // The held maximum marker leaves the right end, 320, for the image's left edge, the fallback
    // position for a value on an axis without width.
    EXPECT_EQ(d.apex[1].x, 120);
    EXPECT_EQ(HistMarker_X(&p, 5), 120);
    EXPECT_EQ(HistMarker_X(&p, NAN), 120);
    HistMarker_Release(&d, &p);
    EXPECT_FLOAT_EQ(p.display_min, 5);
    // A huge value on an ordinary axis saturates instead of overflowing.
    p.axes[AXIS_DATA].max = 6;
    // Converting a float beyond the integer range is undefined in C++, so the position must be
    // limited before the conversion. The bound also rules out a result wrapped to a negative
    // number.
    EXPECT_GT(HistMarker_X(&p, 1e30f), 1 << 30);
}

namespace {

// A line graph whose columns are 10 pixels wide from window x 100.
int32_t column_of(void *, int32_t window_x) { return window_x < 100 ? 0 : (window_x - 100) / 10; }

} // namespace

TEST(LineSelect, PressSelectsTheIndexOnTheShownRowAndShiftExtends)
{
    const ToolView v{0, 0, 300, 200};
    LineIndexMap horizontal{column_of, nullptr, false, 4};
    SelectDrag d{};
    SelectionRequest r{};
    // x 135 gives (135 - 100) / 10 = 3. Without Shift the anchor moves to the pressed index and
    // the dataset's anchor passed in, {0, 0}, is not used.
    LineSelect_Press(&d, {135, 999}, &v, false, false, {0, 0}, &horizontal, &r);
    EXPECT_EQ(r.movingColumn, 3);
    EXPECT_EQ(r.movingRow, 4) << "the pointer's y plays no part";
    EXPECT_EQ(r.anchorColumn, 3);
    EXPECT_EQ(r.takeWholeFlags, 1);
    bool scrolls = false;
    int32_t to = 0;
    // x 139 is still column 3, so there is no new selection to request and the move reports false.
    EXPECT_FALSE(LineSelect_Move(&d, {139, 5}, &v, 100, 400, false, {3, 4}, &horizontal, &r, &scrolls, &to));
    ASSERT_TRUE(LineSelect_Move(&d, {165, 5}, &v, 100, 400, true, {3, 4}, &horizontal, &r, &scrolls, &to));
    EXPECT_EQ(r.movingColumn, 6);
    EXPECT_EQ(r.propagate, 1);
    // Beyond the right edge with the image going on: the view scrolls 2 px.
    ASSERT_TRUE(LineSelect_Move(&d, {305, -50}, &v, 100, 400, false, {3, 4}, &horizontal, &r, &scrolls, &to));
    EXPECT_TRUE(scrolls);
    EXPECT_EQ(to, 2);
    // (305 - 100) / 10 is 20, and the 2 pixels of scroll do not reach the next column, which
    // begins at 310.
    EXPECT_EQ(r.movingColumn, 20);
    EXPECT_TRUE(LineSelect_Outside(&d, &v));
    Select_End(&d, {3, 4}, &r);
    EXPECT_EQ(r.propagate, 1);
    EXPECT_FALSE(d.dragging);

    // A vertical graph: the index is a row, the column the shown one.
    LineIndexMap vertical{column_of, nullptr, true, 2};
    // The map is still fed the pointer's x here: 155 gives row 5, while y, being 0, would give row
    // 0.
    LineSelect_Press(&d, {155, 0}, &v, true, false, {2, 1}, &vertical, &r);
    EXPECT_EQ(r.movingColumn, 2);
    EXPECT_EQ(r.movingRow, 5);
    EXPECT_EQ(r.anchorRow, 1) << "Shift keeps the dataset's anchor";
    EXPECT_EQ(r.keepWholeFlags, 1);
    EXPECT_FALSE(LineSelect_Outside(&d, &v));
}

TEST(SurfResize, CtrlResizesXAndYAndPlainDragsKeepTheirRatio)
{
    SurfResizeDrag d{};
    SurfBox box{200, 100, 80};
    ASSERT_EQ(SurfResize_Mode(false, true), SURF_RESIZE_XY);
    SurfResize_Press(&d, SURF_RESIZE_XY, {50, 50}, box);
    // Sides grow to the right and upwards: 20 pixels right take x from 200 to 220, and 10 pixels
    // up take y from 100 to 110.
    SurfResizeStep s = SurfResize_Move(&d, {70, 40}, false, true, box);
    EXPECT_TRUE(s.moved);
    EXPECT_EQ(s.box.x, 220);
    EXPECT_EQ(s.box.y, 110);
    EXPECT_EQ(s.box.z, 80);
    // Each move adds the motion since the last pointer to the box it is given, so the caller has
    // to hand the result back. With the old box the first step's growth would be lost.
    box = s.box;
    // Ctrl let go: x and y horizontally at the new ratio 500, z vertically.
    s = SurfResize_Move(&d, {90, 30}, false, false, box);
    EXPECT_TRUE(s.mode_changed);
    EXPECT_EQ(s.box.x, 240);
    EXPECT_EQ(s.box.y, 120);
    EXPECT_EQ(s.box.z, 90);
    box = s.box;
    // The same point again: nothing moved.
    s = SurfResize_Move(&d, {90, 30}, false, false, box);
    EXPECT_FALSE(s.moved);
    EXPECT_EQ(s.box.z, 90);
    // Ctrl pressed during the drag switches at once; a repeat changes nothing.
    EXPECT_EQ(SurfResize_Key(&d, true), SURF_RESIZE_XY);
    EXPECT_EQ(SurfResize_Key(&d, true), -1);
}

TEST(SurfResize, SidesStayWithin5And2048)
{
    SurfResizeDrag d{};
    SurfBox box{20, 10, 10};
    SurfResize_Press(&d, SURF_RESIZE_XZ, {100, 100}, box);
    SurfResizeStep s = SurfResize_Move(&d, {-5000, 6000}, false, false, box);
    // y follows x by the ratio 500 and is then limited on its own: half of 5 is below the minimum,
    // so it is 5 too.
    EXPECT_EQ(s.box.x, 5);
    EXPECT_EQ(s.box.y, 5);
    EXPECT_EQ(s.box.z, 5);
    s = SurfResize_Move(&d, {100000, -100000}, false, false, s.box);
    EXPECT_EQ(s.box.x, 2048);
    // 2048 * 500 / 1000. The ratio is still the one from the press, although the box handed in is
    // 5 by 5; clamping in this mode must not alter it, or y would come back as 2048.
    EXPECT_EQ(s.box.y, 1024);
    EXPECT_EQ(s.box.z, 2048);
    SurfResize_Press(&d, SURF_RESIZE_XY, {0, 0}, box);
    s = SurfResize_Move(&d, {-100, 100}, false, true, box);
    EXPECT_EQ(s.box.x, 5);
    EXPECT_EQ(s.box.y, 5);
    EXPECT_EQ(d.ratio, 1000) << "the ratio of the clamped sides";
}

TEST(SurfResize, MoveModeMovesTheOffsetsOnly)
{
    SurfResizeDrag d{};
    SurfBox box{200, 100, 80};
    // Both flags are set and the first one decides, so move mode wins over Ctrl's x and y resize.
    ASSERT_EQ(SurfResize_Mode(true, true), SURF_RESIZE_MOVE);
    SurfResize_Press(&d, SURF_RESIZE_MOVE, {10, 10}, box);
    SurfResizeStep s = SurfResize_Move(&d, {15, 7}, true, false, box);
    EXPECT_EQ(s.dx, 5);
    // Offsets follow the pointer's own direction, so 3 pixels up give -3, where a side would have
    // grown by 3.
    EXPECT_EQ(s.dy, -3);
    EXPECT_EQ(s.box.x, 200);
    EXPECT_EQ(s.box.z, 80);
    s = SurfResize_Move(&d, {16, 7}, true, true, box);
    EXPECT_EQ(s.dx, 1) << "from the last pointer, not the press";
    EXPECT_EQ(SurfResize_Key(&d, false), -1) << "Ctrl does not leave move mode";
}

TEST(SurfRotate, ShiftMovesTheGripPointWithoutTurning)
{
    SurfRotateDrag d{};
    SurfRotate_Press(&d, false, {10, 10});
    PointI from{}, to{};
    bool changed = false;
    ASSERT_TRUE(SurfRotate_Move(&d, {20, 12}, false, &from, &to, &changed));
    EXPECT_EQ(from.x, 10);
    EXPECT_EQ(to.x, 20);
    EXPECT_FALSE(changed);
    // False means there is no turn to apply, yet the pointer is still recorded; changed reports
    // the switch of mode separately.
    EXPECT_FALSE(SurfRotate_Move(&d, {40, 30}, true, &from, &to, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(d.mode, SURF_ROTATE_GRIP);
    // Back to turning: from where the pointer was left, not where Shift went down.
    ASSERT_TRUE(SurfRotate_Move(&d, {41, 30}, false, &from, &to, &changed));
    EXPECT_EQ(from.x, 40);
    EXPECT_FALSE(SurfRotate_Move(&d, {41, 30}, false, &from, &to, &changed)) << "no motion, no turn";
}

namespace {

struct HighlightFixture : ColorFixture {
    void SetUp() override { SetUpWindow(PK_CONT, "cont"); }
};

} // namespace

TEST_F(HighlightFixture, DragLightsOneIndexAndTheEndReturnsToTheFormerTable)
{
    // Copied before the highlight begins, as the reference for both the working table and the
    // built-in one.
    std::vector<uint8_t> rainbow = rgb("Rainbow");
    ContHighlight h{};
    ASSERT_TRUE(ContHighlight_Begin(&h, &plan));
    // Painting goes to the window's own working table, and the former table's name is kept in the
    // plan for the end to return to.
    EXPECT_EQ(table(), "cont.fiddle");
    EXPECT_STREQ(plan.restore_table, "Rainbow");
    ContHighlight_Paint(&h, &plan, 60);
    std::vector<uint8_t> lit = rgb("cont.fiddle");
    // An entry is three bytes, so index 60 starts at byte 180.
    EXPECT_EQ(0, std::memcmp(&lit[3 * 60], &rainbow[0], 3)) << "the colour of entry 0";
    ContHighlight_Paint(&h, &plan, 61);
    lit = rgb("cont.fiddle");
    EXPECT_EQ(0, std::memcmp(&lit[3 * 60], &rainbow[3 * 60], 3)) << "one index at a time";
    EXPECT_EQ(0, std::memcmp(&lit[3 * 61], &rainbow[0], 3));
    ContHighlight_End(&h, &plan);
    EXPECT_EQ(table(), "Rainbow");
    // The end also takes the last lit index, 61, out of the working table; switching the name back
    // alone would leave it there.
    EXPECT_EQ(rgb("cont.fiddle"), rainbow);
    EXPECT_EQ(rgb("Rainbow"), rainbow) << "the built-in is never written";
}
