// Name comparison and the small text helpers.
#include "core/base/Str.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(StrCompareNoCase, NameRules)
{
    const struct { const char *a, *b; int result; } cases[] = {
        {"data", "DATA", 0},
        {"d_x2", "D_X2", 0},
        {"  d2", "d2", 0},            // leading blanks are skipped
        {"\td2", "D2", 0},            // and control characters
        {"\xE9" "abc", "abc", 0},     // bytes from 128 up read as negative: skipped
        {"d2 ", "d2", 1},             // a trailing blank makes names differ
        {"d2", "d2 ", 1},
        {"d", "d2", 1},
        {"d2", "d3", 1},
        {"@", "`", 0},                // differ only in bit 0x20
        {"", "", 0},
        {"", " ", 0},
        {"a", "", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, Str_CompareNoCase(c.a, c.b)) << "'" << c.a << "' vs '" << c.b << "'";
    EXPECT_EQ(0, Str_CompareNoCase(nullptr, nullptr));
    EXPECT_EQ(1, Str_CompareNoCase("a", nullptr));
}

TEST(StrFind, FindsFirstOccurrence)
{
    const char *text = "aab";
    EXPECT_EQ(text + 1, STR_Find(text, "ab"));
    EXPECT_EQ(text, STR_Find(text, ""));
    EXPECT_EQ(nullptr, STR_Find(text, "abc"));
    EXPECT_EQ(nullptr, STR_Find(nullptr, "a"));
}

TEST(StrInPlace, TrimLeftAndNewlines)
{
    char a[] = "   x y ";
    EXPECT_STREQ("x y ", STR_TrimLeft(a));
    char b[] = "a\nb\n\n";
    EXPECT_STREQ("a b  ", STR_NewlinesToBlanks(b));
}

TEST(StrToCrLf, ConvertsLoneLineEnds)
{
    const struct { const char *in, *out; } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb\r\nc\n\n", "a\r\nb\r\nc\r\n\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"\r\r\r", "\r\n\r\n\r\n"},
    };
    for (const auto &c : cases) {
        char *out = STR_ToCrLf(c.in);
        ASSERT_TRUE(out != nullptr) << c.in;
        EXPECT_STREQ(c.out, out);
        std::free(out);
    }
    // As many LF as CR: taken as already converted.
    EXPECT_EQ(nullptr, STR_ToCrLf("a\r\nb\r\n"));
    EXPECT_EQ(nullptr, STR_ToCrLf("one\nand\rone"));
    EXPECT_EQ(nullptr, STR_ToCrLf("none"));
}

}  // namespace
