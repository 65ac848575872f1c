// The built-in colour tables: their fixed ends, every anchor and sample,
// the straight lines between anchors, and the rows' names and menu order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "plot/color/ClrBuiltin.h"

namespace {

// Lets a point be read with the same channel number 0 .. 2 that indexes the table's rgb rows.
int channel(const ClrPoint &p, int c) { return c == 0 ? p.r : (c == 1 ? p.g : p.b); }

TEST(BuiltinTables, EveryRowIsBlackAtZeroAndWhiteAt255)
{
    const BuiltinColorTable *t = CLR_BuiltinTables();
    // The point lists run from entry 1 to 254, so the two fixed ends are checked only here.
    for (int n = 0; n < CLR_BUILTIN_COUNT; ++n)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(0, t[n].rgb[0][c]) << t[n].name;
            EXPECT_EQ(255, t[n].rgb[255][c]) << t[n].name;
        }
}

TEST(BuiltinTables, AnchorsAndSamplesAreExactAndAnchoredEntriesStayOnTheLine)
{
    const BuiltinColorTable *t = CLR_BuiltinTables();
    int anchored_rows = 0;
    for (int n = 0; n < CLR_BUILTIN_COUNT; ++n) {
        int anchored = -1;
        const ClrPoint *pts = CLR_BuiltinPoints(n, &anchored);
        ASSERT_NE(nullptr, pts);
        // Adding the flag up works only if the call writes 0 or 1 for every row.
        anchored_rows += anchored;
        int count = 0;
        // The list has no stored length; a negative index ends it.
        for (const ClrPoint *p = pts; p->index >= 0; ++p, ++count)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(channel(*p, c), t[n].rgb[p->index][c]) << t[n].name << " entry " << p->index;
        // Rows without anchors follow a curve, so their points are mere samples and no straight
        // line is expected between them.
        if (!anchored) {
            // The shaped rows are told by samples at 1, 32, 64, ..., 224, 254.
            ASSERT_EQ(9, count) << t[n].name;
            EXPECT_EQ(1, pts[0].index);
            EXPECT_EQ(254, pts[8].index);
            for (int k = 1; k < 8; ++k)
                EXPECT_EQ(32 * k, pts[k].index);
            continue;
        }
        EXPECT_EQ(1, pts[0].index) << t[n].name;
        EXPECT_EQ(254, pts[count - 1].index) << t[n].name;
        for (int k = 0; k + 1 < count; ++k) {
            const ClrPoint &a = pts[k], &b = pts[k + 1];
            // Rising indexes also keep the divisor in the line formula below from being zero.
            ASSERT_LT(a.index, b.index) << t[n].name;
            for (int i = a.index; i <= b.index; ++i)
                for (int c = 0; c < 3; ++c) {
                    // Computed in double, with 3 levels allowed for rounding in the table. Between
                    // anchors 0 at entry 10 and 100 at entry 20, for example, entry 15 should be
                    // 50 and may be 47 to 53.
                    double line = channel(a, c) + (channel(b, c) - channel(a, c)) * double(i - a.index) / (b.index - a.index);
                    EXPECT_LE(std::fabs(t[n].rgb[i][c] - line), 3.0) << t[n].name << " entry " << i;
                }
        }
    }
    EXPECT_EQ(15, anchored_rows);
}

TEST(BuiltinTables, NamesInRowOrderKeepTheDoubledAmpersand)
{
    EXPECT_STREQ("Apricot (Blue->Pink)", CLR_BuiltinTableName(0));
    // In a Windows menu a single ampersand underlines the next letter; two of them show one. The
    // doubled form is also the key for lookups by name.
    EXPECT_STREQ("Peanut Butter && Jelly", CLR_BuiltinTableName(10));
    EXPECT_STREQ("Rainbow", CLR_BuiltinTableName(CLR_ROW_RAINBOW));
    EXPECT_STREQ("SuperNova (Green->Purple->Yellow)", CLR_BuiltinTableName(20));
    // Rows run from 0 to 20; either side of that gives null rather than a read outside the list.
    EXPECT_EQ(nullptr, CLR_BuiltinTableName(21));
    EXPECT_EQ(nullptr, CLR_BuiltinTableName(-1));
    // Strictly less, which leaves room for the terminating zero.
    for (int n = 0; n < CLR_BUILTIN_COUNT; ++n)
        EXPECT_LT(std::string(CLR_BuiltinTableName(n)).size(), size_t(CLR_BUILTIN_NAME_MAX));
}

TEST(BuiltinTables, ShapedRowsFollowTheirShapes)
{
    const BuiltinColorTable *t = CLR_BuiltinTables();
    // Lava Waves: each channel within 3 levels of its formula.
    const double pi = 3.14159265358979323846;
    // Entries 0 and 255 are fixed to black and white and do not follow the formula.
    for (int i = 1; i < 255; ++i) {
        // One full wave over 256 entries, with red and blue in opposite phase: at entry 64 red is
        // down to 1 and blue up to 255.
        double s = std::sin(2 * pi * i / 256);
        EXPECT_LE(std::fabs(t[7].rgb[i][0] - (128 - 127 * s)), 3.0) << i;
        // Green is a faster wave that repeats every 16 entries, between 160 (entry 4) and 34
        // (entry 12).
        EXPECT_LE(std::fabs(t[7].rgb[i][1] - (97 + 63 * std::cos(2 * pi * (i - 4) / 16))), 3.0) << i;
        EXPECT_LE(std::fabs(t[7].rgb[i][2] - (128 + 127 * s)), 3.0) << i;
    }
    // GrayScale-Banded is grey throughout.
    for (int i = 0; i < 256; ++i) {
        // Equal channels mean grey; the banding itself is not checked here.
        EXPECT_EQ(t[4].rgb[i][0], t[4].rgb[i][1]);
        EXPECT_EQ(t[4].rgb[i][0], t[4].rgb[i][2]);
    }
    // Rainbow-Striped: entries 9 and 0 modulo 10 are darker than their
    // neighbours away from the samples.
    for (int i = 19; i < 250; i += 10) {
        int dark = t[15].rgb[i][0] + t[15].rgb[i][1] + t[15].rgb[i][2];
        int light = t[15].rgb[i - 2][0] + t[15].rgb[i - 2][1] + t[15].rgb[i - 2][2];
        EXPECT_LT(dark, light) << i;
    }
}

} // namespace
