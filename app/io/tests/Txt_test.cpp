/*
 * Checks the text helpers with small inputs worked out by hand: normalising raw bytes, moving by
 * line, scanning and counting numbers, splitting fields and copying lines. The scan and copy
 * functions take a pointer to the cursor and move it on, so the tests check where it stops as well
 * as what is returned. Counting functions take the text alone and leave no position behind.
 */
#include "io/text/Txt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

static std::string normalised(const std::string &in)
{
    int n = 0;
    char *t = TXT_FromBytes(in.data(), in.size(), &n);
    std::string s(t, static_cast<size_t>(n));
    // n leaves out the ending NUL, which must still be there for callers that use the text as a C
    // string.
    EXPECT_EQ(0, t[n]);
    std::free(t);
    return s;
}

TEST(TxtNormalize, LineEndsBecomeOneLfAndTextEndsInLf)
{
    EXPECT_EQ("a\nb\n", normalised("a\r\nb"));
    EXPECT_EQ("a\nb\n", normalised("a\rb\n"));
    EXPECT_EQ("a\n\nb\n", normalised("a\r\n\r\nb\r\n"));
    EXPECT_EQ("a\nb\n", normalised("a\fb"));
    EXPECT_EQ("\n", normalised(""));
    EXPECT_EQ("a\n", normalised(std::string("a\0b", 3)));   // the text ends at a NUL
}

TEST(TxtLines, RunsOfLineEndsCountAsOne)
{
    const char *t = "a\n\n\nb c\nd\n";
    EXPECT_STREQ("b c\nd\n", TXT_NextLine(t));
    EXPECT_EQ(3, TXT_CountLines(t));
    EXPECT_EQ(3, TXT_LineLength("b c\nd"));
    const char *end = "x";
    EXPECT_STREQ("", TXT_NextLine(end));
}

struct FloatCase {
    const char *token;
    int result;
    float value;   // NaN: expect NaN
};

// A token can pass the check and still not parse: 12abc, - and E5 return 1 with the value 0. 1-2
// is refused, because a sign may not follow mantissa digits without an exponent letter between.
TEST(TxtScanFloat, TokensAreCheckedBeforeTheyAreParsed)
{
    const float nan = NAN, inf = INFINITY;
    const FloatCase cases[] = {
        {"1e5", 1, 1e5f},    {"1D5", 1, 1e5f},      {"-.5", 1, -0.5f},  {"+3", 1, 3.0f},
        {"2.5E-3", 1, 2.5e-3f}, {"1-2", 0, nan},    {"1..2", 0, nan},   {"E5E", 0, nan},
        {"nan", 1, nan},     {"NaN(ind)", 1, nan},  {"Inf", 1, inf},    {"-inf", 1, -inf},
        {"abc", 0, nan},     {"12abc", 1, 0.0f},    {"-", 1, 0.0f},     {"E5", 1, 0.0f},
        {"+-3", 1, 0.0f},    {"1e+5-", 0, nan},     {"+++1", 0, nan},   {"5e2.5", 0, nan},
    };
    for (const FloatCase &c : cases) {
        const char *p = c.token;
        float v = 42;
        EXPECT_EQ(c.result, TXT_ScanFloat(&p, &v, 1)) << c.token;
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(v)) << c.token;
        else
            EXPECT_EQ(c.value, v) << c.token;
        // A refused token is consumed as well, or a loop over tokens would stand still.
        EXPECT_EQ(0, *p) << c.token;
    }
}

TEST(TxtScanFloat, SeparatorsAndEndOfText)
{
    const char *p = " \t,1.5,\n-2 ";
    float v;
    EXPECT_EQ(1, TXT_ScanFloat(&p, &v, 1));
    EXPECT_EQ(1.5f, v);
    EXPECT_EQ(',', *p);
    EXPECT_EQ(1, TXT_ScanFloat(&p, &v, 0));
    EXPECT_EQ(0.0f, v);   // without convert
    EXPECT_EQ(-1, TXT_ScanFloat(&p, &v, 1));
    EXPECT_TRUE(std::isnan(v));
    // A token longer than the 255 characters examined still ends where it ends.
    std::string big = "1" + std::string(400, '0') + " 7";
    // The first token has 401 characters. If the cursor stopped after 255, the second scan would
    // return the remaining zeros instead of 7.
    p = big.c_str();
    EXPECT_EQ(1, TXT_ScanFloat(&p, &v, 1));
    EXPECT_EQ(1, TXT_ScanFloat(&p, &v, 1));
    EXPECT_EQ(7.0f, v);
}

TEST(TxtNumbers, NumbersOnLineStopsAtTheLineEnd)
{
    EXPECT_EQ(3, TXT_NumbersOnLine("1, 2\t3\n4 5"));
    // One token that is not a number makes the line's count 0, while TXT_CountNumbers keeps the
    // numbers before it and goes on over line ends.
    EXPECT_EQ(0, TXT_NumbersOnLine("1 x 3\n"));
    EXPECT_EQ(0, TXT_NumbersOnLine("\n1 2"));
    EXPECT_EQ(4, TXT_CountNumbers("1 2\n3 4 x 5"));
}

TEST(TxtScanInt, SignsDigitsAndStops)
{
    struct Case {
        const char *text;
        int result, value;
        char stop;
    } cases[] = {
        {"  42,", 1, 42, ','},   {"-7x", 1, -7, 'x'},   {"+-3", 1, -3, 0},     {"12-3", 1, 12, '-'},
        {"x1", 0, 0, 'x'},       {"-x", 0, 0, 'x'},     {"", -1, 0, 0},        {"-", -1, 0, 0},
        {"99999999999999", 1, 2147483647, 0},
    };
    for (const Case &c : cases) {
        const char *p = c.text;
        // A failed scan sets the value to 0, which shows because v starts at 5. Digits past the
        // int range are held at 2147483647.
        int v = 5;
        EXPECT_EQ(c.result, TXT_ScanInt(&p, &v, 1)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
        EXPECT_EQ(c.stop, *p) << c.text;
    }
    EXPECT_EQ(3, TXT_CountInts("0,2 5 x 7"));
    EXPECT_EQ(1, TXT_IntInList("0,2,5", 2));
    EXPECT_EQ(0, TXT_IntInList("0,2,5", 3));
}

TEST(TxtFields, StrictCountsEveryDelimiter)
{
    // For kind 2, empty fields drop out unless strict is set: 1,,3 has 2 fields without it and 3
    // with it.
    struct Case {
        const char *line;
        int kind, strict, fields;
    } cases[] = {
        {"1,2,3\n", 2, 0, 3},   {"1,,3\n", 2, 0, 2},    {"1,,3\n", 2, 1, 3},   {",1,2\n", 2, 0, 2},
        {"1,2,\n", 2, 0, 2},    {"1,2,\n", 2, 1, 3},    {"\n", 3, 0, 1},        {" \n", 1, 0, 1},
        {"a b\tc\n", 0, 0, 2},  {"a b\tc\n", 3, 0, 3},  {"a b\tc\n", 7, 0, 1},  {"1  2  \n", 1, 0, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fields, TXT_CountFields(c.line, c.kind, c.strict)) << c.line << " kind " << c.kind;
}

TEST(TxtMisc, DecimalQuotesAndCopyLine)
{
    EXPECT_FLOAT_EQ(12.5f, TXT_ParseDecimal(" 12.5"));
    EXPECT_FLOAT_EQ(0.03f, TXT_ParseDecimal("3e2-"));   // a minus after the exponent negates it
    EXPECT_TRUE(std::isnan(TXT_ParseDecimal("1x")));
    EXPECT_EQ(2, TXT_CountQuoted("\"a\" \"b\""));
    EXPECT_EQ(0, TXT_CountQuoted("\"a"));
    const char *cur = "hello world\nnext\n";
    char out[6];
    // The limit of 5 leaves room in out for the NUL. The cursor goes on to the next line although
    // the rest of this one was not copied.
    EXPECT_EQ(5, TXT_CopyLine(out, &cur, 5));
    EXPECT_STREQ("hello", out);
    EXPECT_STREQ("next\n", cur);
    const char *empty = "";
    EXPECT_EQ(-1, TXT_CopyLine(out, &empty, 5));
}
