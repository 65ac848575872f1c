// Font spec texts: parsing into a LOGFONT and formatting back.
#include "core/base/Font.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Parses font spec texts into a LOGFONT and formats them back, with the resolution passed in so
// that the results do not depend on a screen. The comma-separated fields are face, weight, points,
// italic and underline, and fields left out take defaults. Parsing truncates the pixel height and
// formatting rounds the points up, so a size survives the round trip.
TEST(FontParseSpec, Fields)
{
    LOGFONTA lf;
    // The nonzero fill shows that the parser sets the checked fields itself, zeros included.
    std::memset(&lf, 0x55, sizeof lf);
    FONT_ParseSpec("Courier New,NoBold,10", &lf, 96);
    EXPECT_STREQ("Courier New", lf.lfFaceName);
    EXPECT_EQ(-13, lf.lfHeight);
    EXPECT_EQ(400, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfEscapement);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(1, lf.lfCharSet);
    EXPECT_EQ(0, lf.lfPitchAndFamily);

    FONT_ParseSpec("Arial,bold,12,ITALIC,underline", &lf, 300);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(-50, lf.lfHeight);   // 300 * 12 / -72
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(1, lf.lfUnderline);

    FONT_ParseSpec("Times,NoBold,7,NoItalic,NoUnderline", &lf, 96);
    EXPECT_EQ(-9, lf.lfHeight);    // 672 / -72 = -9.33, truncated toward zero
    EXPECT_EQ(0, lf.lfItalic);

    FONT_ParseSpec("A face name longer than thirty-one characters", &lf, 96);
    EXPECT_EQ(31u, std::strlen(lf.lfFaceName));
    EXPECT_EQ(0, lf.lfHeight);

    FONT_ParseSpec(nullptr, &lf, 96);
    EXPECT_STREQ("", lf.lfFaceName);
    EXPECT_EQ(400, lf.lfWeight);
}

TEST(FontFormatSpec, PointsRoundUp)
{
    LOGFONTA lf;
    FONT_ParseSpec("Courier New,NoBold,10", &lf, 96);
    char out[FONT_SPEC_MAX];
    // 13 pixels at 96 dpi are 9.75 points, rounded up to the original 10.
    EXPECT_STREQ("Courier New,NoBold,10,NoItalic,NoUnderline", FONT_FormatSpecAt(&lf, out, sizeof out, 96));
    lf.lfHeight = 0;
    EXPECT_STREQ("Courier New,NoBold,0,NoItalic,NoUnderline", FONT_FormatSpecAt(&lf, out, sizeof out, 96));
    lf.lfHeight = 14;                // positive heights count the same
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    EXPECT_STREQ("Courier New,Bold,11,Italic,Underline", FONT_FormatSpecAt(&lf, out, sizeof out, 96));
    lf.lfWeight = 600;               // only exactly 700 is bold
    EXPECT_STREQ("Courier New,NoBold,11,Italic,Underline", FONT_FormatSpecAt(&lf, out, sizeof out, 96));
}

TEST(FontTextWidth, SumsUnsignedCodes)
{
    FontInfo info;
    std::memset(&info, 0, sizeof info);
    info.widths['a'] = 5;
    info.widths[0xE9] = 7;
    // 0xE9 is negative as a signed char, so the table must be indexed by the unsigned code: 5 + 7
    // + 5 = 17. The literal is split because the second a would otherwise be read as another hex
    // digit.
    EXPECT_EQ(17, FONT_TextWidth(&info, "a\xE9" "a"));
    EXPECT_EQ(0, FONT_TextWidth(&info, nullptr));
}

}  // namespace
