// The numeric fields: parsing, range checks, the read state machine, error
// texts and spin steps (in single precision).
#include "core/controls/Wex.h"

#include "core/base/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

FloatField float_field(unsigned style, float value, float min, float max)
{
    FloatField f;
    FLT_InitField(&f, style);
    f.min = min;
    f.max = max;
    FLT_SetValue(&f, value, 0);
    f.edited = 1;
    return f;
}

IntField int_field(unsigned style, int32_t value, int32_t min, int32_t max)
{
    IntField f;
    INT_InitField(&f, style);
    f.min = min;
    f.max = max;
    INT_SetValue(&f, value);
    f.edited = 1;
    return f;
}

TEST(WexField, CreationDefaults)
{
    FloatField f;
    FLT_InitField(&f, CCS_ALLOWBLANK | CCS_UPDOWN);
    EXPECT_TRUE(std::isinf(f.min) && f.min < 0);
    EXPECT_TRUE(std::isinf(f.max) && f.max > 0);
    EXPECT_STREQ("%f", f.format);
    EXPECT_STREQ("Unnamed_Field", f.name);
    EXPECT_EQ(1, f.blank);
    EXPECT_EQ(1, f.has_arrows);
    EXPECT_STREQ("", f.text);   // a blank value shows nothing

    IntField i;
    INT_InitField(&i, 0);
    EXPECT_EQ(INT32_MIN, i.min);
    EXPECT_EQ(INT32_MAX, i.max);
    EXPECT_STREQ("%d", i.format);
    EXPECT_STREQ("0", i.text);
}

TEST(WexField, FloatParseTable)
{
    struct Row { const char *text; unsigned style; int status; float value; };
    // Field: value 7, range 1..255, format "%5.1f" (shows "  7.0").
    const float nan = float_nan();
    const Row rows[] = {
        {"12.5", 0, EFS_OK, 12.5f},
        {"  12.5  ", 0, EFS_OK, 12.5f},
        {"1.5e2", 0, EFS_OK, 150.0f},
        {"1.5D2", 0, EFS_OK, 150.0f},
        {"300", 0, EFS_ABOVE_MAX, 255.0f},
        {"0.5", 0, EFS_BELOW_MIN, 1.0f},
        {"-inf", 0, EFS_BELOW_MIN, 1.0f},
        {"inf", 0, EFS_ABOVE_MAX, 255.0f},
        {"12abc", 0, EFS_NOT_A_NUMBER, 7.0f},
        {"abc", 0, EFS_NOT_A_NUMBER, 7.0f},
        {"NaN", 0, EFS_NOT_A_NUMBER, 7.0f},
        {"NaN", CCS_ALLOWNANINPUT, EFS_OK, nan},   // bypasses the range
        {"", 0, EFS_BLANK, 7.0f},
        {"   ", 0, EFS_BLANK, 7.0f},
        {"  7.0", 0, EFS_OK, 7.0f},                // the shown text, unparsed
    };
    for (const Row &r : rows) {
        FloatField f = float_field(r.style, 7.0f, 1.0f, 255.0f);
        FLT_SetFormat(&f, "%5.1f");
        float v = -1;
        EXPECT_EQ(r.status, FLT_Parse(&f, r.text, &v)) << "[" << r.text << "]";
        if (std::isnan(r.value))
            EXPECT_TRUE(std::isnan(v)) << r.text;
        else
            EXPECT_EQ(r.value, v) << "[" << r.text << "]";
    }
}

TEST(WexField, ShownTextKeepsFullPrecision)
{
    // The stored value is not re-read from its rounded text.
    FloatField f = float_field(0, 1.23456789f, float_neg_inf(), float_pos_inf());
    FLT_SetFormat(&f, "%5.2f");
    float v;
    EXPECT_EQ(EFS_OK, FLT_Parse(&f, " 1.23", &v));
    EXPECT_EQ(1.23456789f, v);
}

TEST(WexField, IntegerParseTable)
{
    struct Row { const char *text; int status; int32_t value; };
    // Field: value 9, range -100..100.
    const Row rows[] = {
        {"5", EFS_OK, 5},
        {"+5", EFS_OK, 5},
        {"-5", EFS_OK, -5},
        {"-", EFS_OK, 0},
        {"+", EFS_OK, 0},
        {"  42  ", EFS_OK, 42},
        {"5-", EFS_NOT_A_NUMBER, 9},
        {" 1 2", EFS_NOT_A_NUMBER, 9},
        {"1.5", EFS_NOT_A_NUMBER, 9},
        {"x", EFS_NOT_A_NUMBER, 9},
        {"101", EFS_ABOVE_MAX, 100},
        {"-101", EFS_BELOW_MIN, -100},
        {"99999999999999999999", EFS_ABOVE_MAX, 100},
        {"-99999999999999999999", EFS_BELOW_MIN, -100},
        {"", EFS_BLANK, 9},
        {"  ", EFS_BLANK, 9},
        {"9", EFS_OK, 9},
    };
    for (const Row &r : rows) {
        IntField f = int_field(0, 9, -100, 100);
        int32_t v = -12345;
        EXPECT_EQ(r.status, INT_Parse(&f, r.text, &v)) << "[" << r.text << "]";
        EXPECT_EQ(r.value, v) << "[" << r.text << "]";
    }
    // Without a range, digit strings beyond 32 bits saturate.
    IntField wide = int_field(0, 0, INT32_MIN, INT32_MAX);
    int32_t v;
    EXPECT_EQ(EFS_ABOVE_MAX, INT_Parse(&wide, "2147483648", &v));
    EXPECT_EQ(INT32_MAX, v);
    EXPECT_EQ(EFS_OK, INT_Parse(&wide, "-2147483648", &v));
    EXPECT_EQ(INT32_MIN, v);
}

TEST(WexField, ReadAcceptsCorrectsOrRefuses)
{
    FieldReadActions a;
    int status;
    float v;

    // Unedited: the stored value, result 0.
    FloatField f = float_field(0, 3.0f, 1.0f, 255.0f);
    f.edited = 0;
    EXPECT_EQ(0, FLT_Read(&f, "junk", &status, &v, &a));
    EXPECT_EQ(EFS_OK, status);
    EXPECT_EQ(3.0f, v);

    // Edited and valid: result 1, the record is left as it was.
    f.edited = 1;
    EXPECT_EQ(1, FLT_Read(&f, "12", &status, &v, &a));
    EXPECT_EQ(12.0f, v);
    EXPECT_EQ(3.0f, f.value);
    EXPECT_EQ(1, f.edited);

    // Without warp: the refusal status, the corrected value stored and shown;
    // a second read of the shown text is accepted.
    f.edited = 1;
    EXPECT_EQ(-1, FLT_Read(&f, "300", &status, &v, &a));
    EXPECT_EQ(EFS_ABOVE_MAX, status);
    EXPECT_EQ(255.0f, v);
    EXPECT_EQ(255.0f, f.value);
    EXPECT_TRUE(a.show && !a.error);
    EXPECT_EQ(1, f.edited);
    EXPECT_EQ(1, FLT_Read(&f, f.text, &status, &v, &a));
    EXPECT_EQ(EFS_OK, status);
    EXPECT_EQ(255.0f, v);

    // With warp: box and focus, the value is not changed.
    FloatField w = float_field(CCS_WARPONERROR, 3.0f, 1.0f, 255.0f);
    FLT_SetName(&w, "Row Zoom");
    EXPECT_EQ(-1, FLT_Read(&w, "12abc", &status, &v, &a));
    EXPECT_EQ(EFS_NOT_A_NUMBER, status);
    EXPECT_TRUE(a.error && a.focus && !a.show);
    EXPECT_STREQ("Field 'Row Zoom' must contain a valid floating point number.", a.error_text);
    EXPECT_EQ(3.0f, w.value);
    // A blank entry with warp puts the value back into the text first.
    EXPECT_EQ(-1, FLT_Read(&w, "  ", &status, &v, &a));
    EXPECT_EQ(EFS_BLANK, status);
    EXPECT_TRUE(a.show && a.error);
    EXPECT_STREQ("3.000000", w.text);

    // A field that allows blanks: an empty text is a blank, no box even with warp.
    FloatField b = float_field(CCS_ALLOWBLANK | CCS_WARPONERROR, 3.0f, 1.0f, 255.0f);
    EXPECT_EQ(-1, FLT_Read(&b, "", &status, &v, &a));
    EXPECT_EQ(EFS_BLANK, status);
    EXPECT_FALSE(a.error);
    FLT_SetValue(&b, 0.0f, 1);
    EXPECT_EQ(-1, FLT_Read(&b, "", &status, &v, &a));   // unedited blank value
    EXPECT_EQ(EFS_BLANK, status);

    // Integer: without warp the reformat clears the edited flag.
    IntField i = int_field(0, 5, 1, 10);
    int32_t iv;
    EXPECT_EQ(-1, INT_Read(&i, "11", &status, &iv, &a));
    EXPECT_EQ(EFS_ABOVE_MAX, status);
    EXPECT_EQ(10, iv);
    EXPECT_STREQ("10", i.text);
    EXPECT_EQ(0, i.edited);
    EXPECT_EQ(0, INT_Read(&i, i.text, &status, &iv, &a));
    EXPECT_EQ(10, iv);
}

TEST(WexField, ErrorTexts)
{
    char out[320];
    FloatField f = float_field(0, 2.0f, 1.0f, 255.0f);
    FLT_SetName(&f, "Width");
    FLT_SetFormat(&f, "%5.1f");
    EXPECT_STREQ("Value of field 'Width' must be between\n  1.0 and 255.0.",
                 FLT_ErrorText(&f, EFS_ABOVE_MAX, out, sizeof out));
    EXPECT_STREQ("Field 'Width' was left blank; the default\nvalue (  2.0) has been substituted.",
                 FLT_ErrorText(&f, EFS_BLANK, out, sizeof out));
    f.min = float_neg_inf();
    EXPECT_STREQ("Value of field 'Width' must be between\n -Inf and 255.0.",
                 FLT_ErrorText(&f, EFS_BELOW_MIN, out, sizeof out));

    IntField i = int_field(0, 20, 1, 2147483647);
    INT_SetName(&i, "100% Rows");   // a '%' in a name stays text
    EXPECT_STREQ("Field '100% Rows' must contain an integer value.",
                 INT_ErrorText(&i, EFS_NOT_A_NUMBER, out, sizeof out));
    EXPECT_STREQ("Value of field '100% Rows' must be between 1 and 2147483647.",
                 INT_ErrorText(&i, EFS_BELOW_MIN, out, sizeof out));
    EXPECT_STREQ("Field '100% Rows' was left blank; the default\nvalue (20) has been substituted.",
                 INT_ErrorText(&i, EFS_BLANK, out, sizeof out));
}

TEST(WexField, FloatStepsInSinglePrecision)
{
    struct Row { float from; int up; float to; };
    const Row rows[] = {
        {2.5f, 1, 3.0f},   {2.5f, 0, 2.0f},
        {0.25f, 1, 0.3f},  {0.25f, 0, 0.2f},
        {0.7f, 1, 0.8f},   // 10 * 0.7f + 1 is 8 in float (7.99999988 in double)
        {2.05f, 0, 1.0f},  // U(1.05) = trunc(1.95): a whole number is skipped
        {1.0f, 1, 2.0f},   {1.0f, 0, 0.9f},
        {0.0f, 1, 0.1f},   {0.0f, 0, -0.1f},
        {-0.25f, 1, -0.2f}, {-0.25f, 0, -0.3f},
        {-2.5f, 1, -2.0f}, {-2.5f, 0, -3.0f},
        {-1.0f, 1, -0.9f}, {-1.0f, 0, -2.0f},
        {99.5f, 1, 100.0f}, // clamped at the maximum
        {-99.5f, 0, -100.0f},
    };
    FloatField f = float_field(0, 0.0f, -100.0f, 100.0f);
    for (const Row &r : rows) {
        float got = FLT_Step(&f, r.from, r.up);
        // Exact: both sides are the same single-precision computation.
        EXPECT_EQ(r.to, got) << r.from << (r.up ? " up" : " down");
    }
    f.max = 50.0f;
    EXPECT_EQ(50.0f, FLT_Step(&f, 49.5f, 1));
    EXPECT_EQ(50.0f, FLT_Step(&f, 60.0f, 1));
    f.min = 0.01f;
    EXPECT_EQ(0.01f, FLT_Step(&f, 0.05f, 0));
    // A NaN accepted into the field does not step (and never loops).
    EXPECT_TRUE(std::isnan(FLT_Step(&f, float_nan(), 1)));
    EXPECT_TRUE(std::isnan(FLT_Step(&f, float_nan(), 0)));
    // A set increment steps without clamping.
    f.increment = 0.5f;
    EXPECT_EQ(0.7f, FLT_Step(&f, 0.2f, 1));
    EXPECT_EQ(50.5f, FLT_Step(&f, 50.0f, 1));
    EXPECT_EQ(-0.3f, FLT_Step(&f, 0.2f, 0));
}

TEST(WexField, IntegerStepsStayInRange)
{
    IntField f = int_field(0, 0, -2, 2);
    EXPECT_EQ(1, INT_Step(&f, 0, 1));
    EXPECT_EQ(2, INT_Step(&f, 2, 1));
    EXPECT_EQ(-2, INT_Step(&f, -2, 0));
    IntField wide = int_field(0, 0, INT32_MIN, INT32_MAX);
    EXPECT_EQ(INT32_MAX, INT_Step(&wide, INT32_MAX, 1));
    EXPECT_EQ(INT32_MIN, INT_Step(&wide, INT32_MIN, 0));
}

TEST(WexField, ArrowRepeatTicks)
{
    // Held for 3.5 s with 100 ms ticks: 0.5, 0.8, ..., 2.9 s, then every tick.
    std::string got;
    for (int t = 1; t <= 35; ++t)
        if (ARROW_RepeatsAt(t))
            got += std::to_string(t) + " ";
    EXPECT_EQ("5 8 11 14 17 20 23 26 29 30 31 32 33 34 35 ", got);
}

TEST(WexField, IntegerFormatIsOneConversion)
{
    IntField f = int_field(0, 42, INT32_MIN, INT32_MAX);
    char out[32];
    INT_SetFormat(&f, "%5d");
    EXPECT_STREQ("   42", f.text);
    INT_SetFormat(&f, "%s%n");   // never reaches printf as given
    EXPECT_STREQ("42", INT_FormatValue(&f, 42, out, sizeof out));
}

} // namespace
