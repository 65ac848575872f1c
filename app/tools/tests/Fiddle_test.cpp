// The Fiddle tool's colour-table edits: press, paint and revert steps,
// the end of a drag, Restore, and the working tables' names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/Plan.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "tools/fiddle/Fiddle.h"
#include "ColorFixture.h"

namespace {

// The tests start from an image window titled "pic" on "Rainbow", so the drags below work on a
// table named "pic.change".
struct FiddleFixture : ColorFixture {
    void SetUp() override { SetUpWindow(PK_IMAGE, "pic"); }
};

} // namespace

TEST_F(FiddleFixture, WhiteDragPaintsOneIndexAndMovingOnPutsItBack)
{
    std::vector<uint8_t> rainbow = rgb("Rainbow");
    plan.fiddle_mode = FIDDLE_WHITE;
    FiddleDrag d{};
    // The press alone moves the window to its working table and notes the former one as the table
    // to restore.
    ASSERT_TRUE(Fiddle_Press(&d, &plan));
    EXPECT_EQ(table(), "pic.change");
    EXPECT_STREQ(plan.restore_table, "Rainbow");
    // The two flags are Shift and Ctrl, in that order.
    Fiddle_PaintStep(&d, &plan, 40, false, false);
    // A colour takes three bytes, so index 40 starts at byte 120. White is entry 255 of the table,
    // which lies outside the window's range of 1 to 254.
    EXPECT_EQ(0, std::memcmp(&d.working[3 * 40], &rainbow[3 * 255], 3));
    Fiddle_PaintStep(&d, &plan, 41, false, false);
    EXPECT_EQ(0, std::memcmp(&d.working[3 * 40], &rainbow[3 * 40], 3)) << "each move starts from the press";
    EXPECT_EQ(0, std::memcmp(&d.working[3 * 41], &rainbow[3 * 255], 3));
    // Shift accumulates a run from where it went down.
    Fiddle_PaintStep(&d, &plan, 50, true, false);
    // Steps come at 50 and 55 only; the indexes between them must be filled in, as a fast pointer
    // skips some.
    Fiddle_PaintStep(&d, &plan, 55, true, false);
    for (int i = 50; i <= 55; ++i)
        EXPECT_EQ(0, std::memcmp(&d.working[3 * i], &rainbow[3 * 255], 3)) << i;
    // Ctrl with Shift reverts the run to the restore colours.
    Fiddle_PaintStep(&d, &plan, 52, true, true);
    Fiddle_PaintStep(&d, &plan, 55, true, true);
    for (int i = 52; i <= 55; ++i)
        EXPECT_EQ(0, std::memcmp(&d.working[3 * i], &rainbow[3 * i], 3)) << i;
    // With true the drag is kept: the library's copy must then equal the working bytes. With false
    // it is cancelled, as in the next test.
    Fiddle_End(&d, &plan, true);
    EXPECT_EQ(rgb("pic.change"), std::vector<uint8_t>(d.working, d.working + 768));
    EXPECT_EQ(rgb("Rainbow"), rainbow) << "the table the window started from is untouched";
}

TEST_F(FiddleFixture, CancelledDragLeavesTheTableAsAtThePress)
{
    plan.fiddle_mode = FIDDLE_BLACK;
    FiddleDrag d{};
    ASSERT_TRUE(Fiddle_Press(&d, &plan));
    Fiddle_PaintStep(&d, &plan, 10, false, false);
    Fiddle_End(&d, &plan, true);
    // Taken after one finished drag, so it differs from "Rainbow" and shows which state the cancel
    // goes back to.
    std::vector<uint8_t> after_first = rgb("pic.change");
    // The second drag accumulates on the first; its cancel gives the first back.
    ASSERT_TRUE(Fiddle_Press(&d, &plan));
    Fiddle_PaintStep(&d, &plan, 20, false, false);
    // Storing in mid-drag puts the second paint into the library, so that the cancel has something
    // to undo there.
    Fiddle_Store(&d, &plan);
    EXPECT_NE(rgb("pic.change"), after_first);
    Fiddle_End(&d, &plan, false);
    EXPECT_EQ(rgb("pic.change"), after_first);
    EXPECT_FALSE(d.dragging);
}

TEST_F(FiddleFixture, RestoreGivesTheStartingTableBackExactly)
{
    std::vector<uint8_t> rainbow = rgb("Rainbow");
    // The second press finds the window already on "pic.change". The table to restore must still
    // be "Rainbow", not the working table.
    for (int mode : {FIDDLE_WHITE, FIDDLE_BLACK}) {
        plan.fiddle_mode = mode;
        FiddleDrag d{};
        ASSERT_TRUE(Fiddle_Press(&d, &plan));
        Fiddle_PaintStep(&d, &plan, 30 + mode % 7, false, false);
        Fiddle_End(&d, &plan, true);
    }
    // Without a real change first, the comparison after Restore would prove nothing.
    ASSERT_NE(rgb("pic.change"), rainbow);
    ASSERT_TRUE(Fiddle_Restore(&plan));
    // Restore puts the old colours into the working table; it does not move the window back to
    // "Rainbow". The window's own copy of the colours must follow too.
    EXPECT_EQ(table(), "pic.change");
    EXPECT_EQ(rgb("pic.change"), rainbow);
    EXPECT_EQ(std::vector<uint8_t>(plan.colors.rgb[0], plan.colors.rgb[0] + 768), rainbow);
}

TEST_F(FiddleFixture, RestoreNeverWritesATablePickedSince)
{
    std::vector<uint8_t> gray = rgb("GrayScale");
    // rgb() gives an empty vector for an unknown name, and two empty ones would compare equal at
    // the end.
    ASSERT_FALSE(gray.empty());
    plan.fiddle_mode = FIDDLE_WHITE;
    FiddleDrag d{};
    ASSERT_TRUE(Fiddle_Press(&d, &plan));
    Fiddle_PaintStep(&d, &plan, 30, false, false);
    Fiddle_End(&d, &plan, true);
    CLR_SetTable(&plan, "GrayScale");   // chosen from the menu afterwards
    // The window is no longer on its working table, so Restore must refuse rather than write over
    // the chosen one.
    EXPECT_FALSE(Fiddle_Restore(&plan));
    EXPECT_EQ(rgb("GrayScale"), gray);
}

TEST_F(FiddleFixture, WorkingTablesAreNamedAfterTheWindowAndStayDistinct)
{
    char out[FIDDLE_NAME_MAX];
    plan.title[0] = 0;   // no title: the window's name
    Fiddle_TableName(&plan, FIDDLE_STRETCH, out);
    // The number after "image" is the window's instance, and the ending depends on the mode:
    // ".fiddle" for stretch, ".change" for drag.
    EXPECT_STREQ(out, "Unknown.image1.fiddle");
    plan.instance = 2;
    Fiddle_TableName(&plan, FIDDLE_DRAG, out);
    EXPECT_STREQ(out, "Unknown.image2.change");
    // The longest title the test can set leaves no room for an ending. The name must stay at 255
    // characters and still differ between the modes, so the title has to give way and not the
    // ending.
    std::memset(plan.title, 'x', 255);
    plan.title[255] = 0;
    char other[FIDDLE_NAME_MAX];
    Fiddle_TableName(&plan, FIDDLE_STRETCH, out);
    Fiddle_TableName(&plan, FIDDLE_WHITE, other);
    EXPECT_EQ(std::strlen(out), 255u);
    EXPECT_STRNE(out, other);
    plan.fiddle_mode = 5;
    FiddleDrag d{};
    EXPECT_FALSE(Fiddle_Press(&d, &plan)) << "no valid sub-mode";
}
