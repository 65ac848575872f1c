// Table edits on a window's colour range, the export palette's forced ends,
// the nearest-entry search, the display-mode decision and a window's table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "plot/color/ClrDisplay.h"
#include "plot/color/ClrEdit.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"

namespace {

// Red equals the index, so no two entries are alike and comparing colours tells which entry landed
// where. Blue wraps at 256: entry 7 has 259, stored as 3.
std::vector<uint8_t> table()
{
    std::vector<uint8_t> v(768);
    for (int i = 0; i < 256; ++i) {
        v[3 * i] = uint8_t(i);
        v[3 * i + 1] = uint8_t(255 - i);
        v[3 * i + 2] = uint8_t(i * 37);
    }
    return v;
}

// A Plan with just the fields set that the colour calls are tested on: the index range lo .. hi
// and an identity map, so each index has a slot of its own. Tests that need shared slots overwrite
// the map afterwards.
struct PlanBox {
    Plan plan;
    PlanBox(int lo, int hi)
    {
        // Must come before the assignments below, which it would otherwise wipe out.
        std::memset(&plan, 0, sizeof plan);
        plan.first_index = lo;
        plan.last_index = hi;
        plan.iScaleMethod = 1;
        for (int i = 0; i < 256; ++i)
            plan.colors.map[i] = uint8_t(i);
    }
};

bool entry_eq(const std::vector<uint8_t> &a, int i, const std::vector<uint8_t> &b, int j)
{
    return std::memcmp(&a[3 * i], &b[3 * j], 3) == 0;
}

TEST(ClrRotate, ZeroAndWholeTurnsAreTheIdentityAndShiftsWrapInsideTheRange)
{
    std::vector<uint8_t> src = table(), dst(768);
    // The counts are multiples of 256, although the range 1 .. 254 holds 254 entries. Reducing
    // them by the range length alone would turn 256 into a shift of 2 and fail here.
    for (int n : {0, 256, -256, 512}) {
        CLR_RotateRange(1, 254, n, src.data(), dst.data());
        EXPECT_EQ(src, dst) << n;
    }
    // A range of 10 entries rotated by 13 moves every entry by 3 places.
    PlanBox b(100, 109);
    CLR_RotateTable(&b.plan, 13, src.data(), dst.data());
    // Entry 100 moves to 103, and entry 107 wraps round to 100.
    for (int i = 100; i <= 109; ++i)
        EXPECT_TRUE(entry_eq(dst, 100 + (i - 100 + 3) % 10, src, i)) << i;
    // A shift by -1 takes the first entry of the range round to its last place.
    CLR_RotateTable(&b.plan, -1, src.data(), dst.data());
    EXPECT_TRUE(entry_eq(dst, 109, src, 100));
    // A rotation must still copy the entries outside the range to the destination.
    for (int i = 0; i < 256; ++i) {
        if (i < 100 || i > 109) {
            EXPECT_TRUE(entry_eq(dst, i, src, i)) << i;
        }
    }
}

TEST(ClrPaint, PaintAndCopyAreSymmetricInTheirEndsAndIgnoreIndexesOutsideTheRange)
{
    std::vector<uint8_t> src = table(), ab(768), ba(768);
    PlanBox b(10, 200);
    // The ends are clipped to the range 10 .. 200: 0 .. 15 paints 10 .. 15, 190 .. 250 paints 190
    // .. 200, and 5 .. 8 paints nothing. The entry that supplies the colour may itself lie outside
    // the range, as 255 and 0 do.
    struct Case { int a, b, entry; } cases[] = {{20, 40, 255}, {0, 15, 0}, {190, 250, 77}, {5, 8, 0}};
    for (const Case &c : cases) {
        CLR_PaintRange(&b.plan, src.data(), ab.data(), c.a, c.b, c.entry);
        CLR_PaintRange(&b.plan, src.data(), ba.data(), c.b, c.a, c.entry);
        EXPECT_EQ(ab, ba) << c.a << "," << c.b;
        for (int i = 0; i < 256; ++i) {
            // For 5 .. 8 the lower bound is 10 and the upper 8, so no index counts as painted. The
            // output tables are reused between cases, so unpainted entries match only if the call
            // rewrites them from src.
            bool painted = i >= std::max(10, std::min(c.a, c.b)) && i <= std::min(200, std::max(c.a, c.b));
            EXPECT_TRUE(entry_eq(ab, i, src, painted ? c.entry : i)) << i;
        }
    }
    // CopyRange reverts what a paint changed, in either order of its ends.
    std::vector<uint8_t> painted(768);
    CLR_PaintRange(&b.plan, src.data(), painted.data(), 20, 60, 0);
    // Both copies start from the painted table, because CLR_CopyRange changes only the given
    // entries and leaves the rest of its destination alone.
    std::vector<uint8_t> back = painted, back2 = painted;
    CLR_CopyRange(&b.plan, src.data(), back.data(), 30, 60);
    CLR_CopyRange(&b.plan, src.data(), back2.data(), 60, 30);
    EXPECT_EQ(back, back2);
    // Entries 20 to 29 lie outside the copied range and keep the paint.
    for (int i = 20; i < 30; ++i)
        EXPECT_TRUE(entry_eq(back, i, src, 0));
    for (int i = 30; i <= 60; ++i)
        EXPECT_TRUE(entry_eq(back, i, src, i));
}

TEST(ClrPaint, IndexesSharingASlotArePaintedTogether)
{
    std::vector<uint8_t> src = table(), dst(768);
    PlanBox b(1, 254);
    // Indexes 5 and 6 both give 12, while 4 gives 11 and 7 gives 13. Painting works by slot, so
    // painting index 5 alone must reach 6 but neither 4 nor 7.
    for (int i = 1; i <= 254; ++i)
        b.plan.colors.map[i] = uint8_t(10 + (i - 1) / 2);   // two indexes a slot
    CLR_PaintRange(&b.plan, src.data(), dst.data(), 5, 5, 255);
    EXPECT_TRUE(entry_eq(dst, 5, src, 255));
    EXPECT_TRUE(entry_eq(dst, 6, src, 255));   // shares slot 12 with 5
    EXPECT_TRUE(entry_eq(dst, 4, src, 4));
    EXPECT_TRUE(entry_eq(dst, 7, src, 7));
}

TEST(ClrFiddle, CentreIsTheIdentityAndEveryPointerPositionGivesEntriesOfTheRange)
{
    std::vector<uint8_t> src = table(), dst(768);
    // The pointer at 200,150 is the exact middle of a 400 by 300 client.
    CLR_FiddleRange(1, 254, 400, 300, 200, 150, src.data(), dst.data());
    EXPECT_EQ(src, dst);
    // Edges, corners, outside the client, a one-entry and a two-entry range:
    // every entry of the result is an entry of the range (no wild index).
    int ranges[][2] = {{1, 254}, {0, 255}, {100, 100}, {100, 101}, {3, 7}};
    // Includes points on and beyond the client's border, as a drag with the mouse captured can
    // deliver.
    int points[][2] = {{0, 0}, {400, 0}, {0, 300}, {400, 300}, {-50, 150}, {450, 150}, {200, -9},
                       {200, 999}, {1, 1}, {399, 299}, {0, 150}, {400, 150}, {100, 10}, {300, 10}};
    for (auto &r : ranges)
        for (auto &pt : points) {
            CLR_FiddleRange(r[0], r[1], 400, 300, pt[0], pt[1], src.data(), dst.data());
            // This checks only that each result is some entry of the range, not which one. The
            // entries of src are all different, so a colour fetched from outside the range finds
            // no match.
            for (int s = 0; s < 256; ++s) {
                bool found = false;
                // Entries outside the range must come through unchanged.
                if (s < r[0] || s > r[1]) {
                    found = entry_eq(dst, s, src, s);
                } else {
                    for (int k = r[0]; k <= r[1] && !found; ++k)
                        found = entry_eq(dst, s, src, k);
                }
                EXPECT_TRUE(found) << r[0] << ".." << r[1] << " at " << pt[0] << "," << pt[1] << " entry " << s;
            }
        }
    // Sliding right moves the colours of the centre to the right.
    CLR_FiddleRange(1, 254, 400, 300, 300, 150, src.data(), dst.data());
    // The pointer is 100 of 400 pixels right of the middle, a quarter of the width. A quarter of
    // the 254 entries is 63.5, cut to 63, so the colour of entry 128 shows up at 191.
    EXPECT_TRUE(entry_eq(dst, 128 + 63, src, 128));
    // A client of no size does not divide by zero.
    CLR_FiddleRange(1, 254, 0, 0, 0, 0, src.data(), dst.data());
}

TEST(ClrExport, ForcedEndsOfTheExportPalette)
{
    std::vector<uint8_t> src = table(), out(768);
    // The test table has neither pure black nor pure white, so they are put at its ends. With both
    // already present the export must change nothing.
    src[0] = src[1] = src[2] = 0;
    src[765] = src[766] = src[767] = 255;
    int dark = 0, bright = 0;
    CLR_ExportColors(src.data(), out.data(), &dark, &bright);
    EXPECT_EQ(src, out);
    // A uniform grey has no black or white to keep, so the export has to force exactly one of
    // each.
    std::vector<uint8_t> grey(768, 128);
    CLR_ExportColors(grey.data(), out.data(), &dark, &bright);
    int blacks = 0, whites = 0;
    for (int i = 0; i < 256; ++i) {
        blacks += out[3 * i] == 0 && out[3 * i + 1] == 0 && out[3 * i + 2] == 0;
        whites += out[3 * i] == 255 && out[3 * i + 1] == 255 && out[3 * i + 2] == 255;
    }
    EXPECT_EQ(1, blacks);
    EXPECT_EQ(1, whites);
    // In a uniform palette every entry is equally dark and equally bright, so the two picks could
    // fall on the same entry; the second forced colour would then overwrite the first.
    EXPECT_NE(dark, bright);
}

TEST(ClrExport, SnapTakesTheFirstNearestEntryAndKeepsTheReservedByte)
{
    std::vector<uint8_t> t(768, 0);
    t[3 * 5] = 200;      // entry 5 red 200
    t[3 * 9] = 200;      // entry 9 the same colour
    t[3 * 7 + 2] = 90;   // entry 7 blue 90
    // Quads are stored blue, green, red, reserved, the reverse of the table's red, green, blue.
    // The first one is therefore red 190, which is 10 away from entry 5 and 190 away from black.
    uint8_t quads[] = {0, 0, 190, 42, /**/ 80, 0, 0, 7, /**/ 0, 0, 0, 1};
    CLR_SnapQuads(t.data(), quads, 3);
    // Each colour is replaced by the table's, while the fourth byte (42, 7, 1) stays as it was.
    uint8_t want[] = {0, 0, 200, 42, /**/ 90, 0, 0, 7, /**/ 0, 0, 0, 1};
    EXPECT_EQ(0, std::memcmp(want, quads, sizeof want));
}

TEST(ClrDisplayMode, TrueColourPaletteAndBlackAndWhite)
{
    // Depth alone does not decide. At 8 bits {8, 1, 256} keeps colour with 236 usable entries and
    // shared palettes, while {8, 0, 0} drops to black and white with a warning, just like 4 bits
    // and 1 bit.
    struct Case { DisplayCaps caps; int depth, usable, preview, shared, warn; } cases[] = {
        {{32, 0, 0}, 32, 256, 1, 0, 0},
        {{24, 1, 256}, 24, 256, 1, 0, 0},
        {{16, 0, 0}, 16, 256, 1, 0, 0},
        {{8, 1, 256}, 8, 236, 1, 1, 0},
        {{8, 0, 0}, 1, 256, 0, 0, 1},
        {{4, 1, 16}, 1, 256, 0, 0, 1},
        {{1, 0, 0}, 1, 256, 0, 0, 1},
    };
    for (const Case &c : cases) {
        DisplayChoice d = CLR_ChooseDisplayMode(&c.caps);
        EXPECT_EQ(c.depth, d.depth) << c.caps.bits_per_pixel;
        EXPECT_EQ(c.usable, d.usable_colors) << c.caps.bits_per_pixel;
        EXPECT_EQ(c.preview, d.preview) << c.caps.bits_per_pixel;
        EXPECT_EQ(c.shared, d.shared_palettes) << c.caps.bits_per_pixel;
        EXPECT_EQ(c.warn, d.warn_black_white) << c.caps.bits_per_pixel;
    }
    DisplayCaps p = {8, 1, 256};
    DisplayChoice d = CLR_ChooseDisplayMode(&p);
    // Slots 10 to 245 are the 236 usable ones. The 10 at each end of the 256 are those Windows
    // keeps for its static colours.
    EXPECT_EQ(10, d.first_slot);
    EXPECT_EQ(245, d.last_slot);
    EXPECT_EQ(256, d.palette_size);
}

// The table library is global, so it is emptied and refilled before each test; tables added or
// deleted by one test never reach the next.
class ClrWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLR_FreeLibrary();
        CLR_InstallBuiltins();
    }
    void TearDown() override { CLR_FreeLibrary(); }
};

TEST_F(ClrWindowTest, SetTableFallsBackToRainbowForUnknownNames)
{
    PlanBox b(1, 254);
    const uint8_t *rainbow = CLR_TableRGB("Rainbow");
    for (const char *name : {"nosuch", "", "rainbow", "Peanut Butter & Jelly"}) {
        // Sets another table first, so that Rainbow can only come from the fallback and not from
        // the previous round.
        CLR_SetTable(&b.plan, "GrayScale");
        CLR_SetTable(&b.plan, name);
        // The window takes the name of the table it really got, not the one asked for. "rainbow"
        // and the single ampersand fall back too, because names are compared exactly.
        EXPECT_STREQ("Rainbow", b.plan.colors.name) << name;
        EXPECT_EQ(0, std::memcmp(rainbow, b.plan.colors.rgb, 768)) << name;
    }
    CLR_SetTable(&b.plan, "Peanut Butter && Jelly");
    EXPECT_STREQ("Peanut Butter && Jelly", b.plan.colors.name);
    EXPECT_EQ(3, b.plan.colors.rgb[1][0]);
    EXPECT_EQ(74, b.plan.colors.rgb[1][2]);
    // The argument is a row of the built-in list; row 3 is GrayScale.
    CLR_SetBuiltinTable(&b.plan, 3);
    EXPECT_STREQ("GrayScale", b.plan.colors.name);
    // A deleted table's name falls back too.
    CLR_AddTable("gone", CLR_TableRGB("Hot Metal"), 0);
    CLR_DeleteTable("gone");
    CLR_SetTable(&b.plan, "gone");
    EXPECT_STREQ("Rainbow", b.plan.colors.name);
    char name[256];
    // The name read back is the fallback's, not the deleted one.
    CLR_GetWindowTableName(&b.plan, name);
    EXPECT_STREQ("Rainbow", name);
}

TEST_F(ClrWindowTest, SlotColoursTakeTheHighestIndexOfASharedSlot)
{
    PlanBox b(1, 254);
    CLR_SetTable(&b.plan, "GrayScale");
    // Squeezes the indexes 1 .. 254 into the slots 10 .. 245. Indexes 1 and 2 both give 10, 3
    // gives 11, and 254 gives 10 + 59708 / 254 = 245. The ends 0 and 255 keep their own slots.
    for (int i = 0; i < 256; ++i)
        b.plan.colors.map[i] = uint8_t(i == 0 ? 0 : (i == 255 ? 255 : 10 + (i - 1) * 236 / 254));
    uint8_t slots[236][3];
    // The output counts from slot 10: slots[0] is slot 10 and slots[235] is slot 245.
    CLR_SlotColors(&b.plan, slots);
    int last_of_slot0 = 0;
    // Leaves the highest index that shares slot 10, here 2, whose colour is the one that must win.
    for (int i = 1; i < 255; ++i)
        if (b.plan.colors.map[i] == 10)
            last_of_slot0 = i;
    EXPECT_EQ(b.plan.colors.rgb[last_of_slot0][0], slots[0][0]);
    EXPECT_EQ(b.plan.colors.rgb[254][0], slots[235][0]);
}

} // namespace
