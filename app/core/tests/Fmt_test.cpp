// Number-format specs, their printf forms and the known-format list.
#include "core/base/AppExit.h"
#include "core/base/Fmt.h"
#include "core/base/Num.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts number-format specs such as F8.2 to printf conversions and back, using tables of input,
// fallback and expected text, and checks the list of known formats. In both directions an
// unreadable input takes the fallback, and an unusable fallback gives way to a 6.1 format. The
// list tests share g_added: the fixture clears it, installs the hook that fills it, builds the
// list, and afterwards frees the list through the exit handlers.
TEST(FmtSpecToPrintf, Examples)
{
    const struct { const char *spec, *fallback, *out; } cases[] = {
        {"F8.2", "%6.1f", "%8.2f"},
        {"e12.4", "%6.1f", "%12.4e"},
        {"E12.4", "%6.1f", "%12.4e"},
        {"g7.3", "%6.1f", "%7.3g"},
        {"I5", "%6.1f", "%5.0f"},
        {"i7", "%6.1f", "%7.0f"},
        {"F0.2", "%6.1f", "%1.2f"},
        {"F200.20", "%6.1f", "%100.15f"},
        {"  F8.2", "%6.1f", "%8.2f"},
        {"F-3.2", "%6.1f", "%1.2f"},
        {"F8.-1", "%6.1f", "%8.0f"},
        // Unreadable specs take the fallback.
        {"abc", "F6.1", "%6.1f"},
        {"F8", "%9.3f", "%9.3f"},
        {"X8.2", "%6.1f", "%6.1f"},       // not a float letter
        {"D8.2", "%6.1f", "%6.1f"},
        {"", "E10.3", "%10.3e"},
        {nullptr, "%7.2f", "%7.2f"},
        {nullptr, nullptr, "%6.1f"},
        {"junk", "junk", "%6.1f"},
        // A printf fallback is copied only when it is one float conversion.
        {"junk", "%s", "%6.1f"},
        {"junk", "%8.2f%n", "%6.1f"},
    };
    for (const auto &c : cases) {
        char out[FMT_TEXT_MAX];
        FMT_SpecToPrintf(c.spec, out, sizeof out, c.fallback);
        EXPECT_STREQ(c.out, out) << (c.spec ? c.spec : "(null)") << " / " << (c.fallback ? c.fallback : "(null)");
        EXPECT_TRUE(format_is_float_conversion(out)) << out;
    }
}

TEST(FmtPrintfToSpec, Examples)
{
    // The fallback may use either notation: %8.2f is converted to F8.2, while E11.4 is taken as it
    // stands.
    const struct { const char *fmt, *fallback, *out; } cases[] = {
        {"%6.1f", "F6.1", "F6.1"},
        {"%12.4e", "F6.1", "E12.4"},
        {"  %8.3g", "F6.1", "G8.3"},
        {"%5.0f", "F6.1", "F5.0"},
        {"garbage", "%8.2f", "F8.2"},
        {"%8s", "%8.2f", "F8.2"},
        {"garbage", "%junk", "F6.1"},
        {"garbage", "E11.4", "E11.4"},
        {nullptr, "I5", "I5"},
    };
    for (const auto &c : cases) {
        char out[FMT_TEXT_MAX];
        FMT_PrintfToSpec(c.fmt, out, sizeof out, c.fallback);
        EXPECT_STREQ(c.out, out) << (c.fmt ? c.fmt : "(null)");
    }
}

TEST(FmtPrintfToSpec, RoundTripsEveryKnownSpec)
{
    for (const char *spec : {"F5.0", "F8.2", "E12.4", "F10.5", "E8.1"}) {
        char printf_form[FMT_TEXT_MAX], back[FMT_TEXT_MAX];
        FMT_SpecToPrintf(spec, printf_form, sizeof printf_form, "%6.1f");
        EXPECT_STREQ(spec, FMT_PrintfToSpec(printf_form, back, sizeof back, "F6.1"));
    }
}

TEST(FmtPrintfWidth, NumberAfterTheFirstCharacter)
{
    EXPECT_EQ(8, FMT_PrintfWidth("%8.2f"));
    EXPECT_EQ(12, FMT_PrintfWidth("%12.4e"));
    EXPECT_EQ(0, FMT_PrintfWidth("%.2f"));
    EXPECT_EQ(0, FMT_PrintfWidth("%-8.2f"));
    EXPECT_EQ(0, FMT_PrintfWidth(""));
    EXPECT_EQ(0, FMT_PrintfWidth(nullptr));
}

std::vector<std::string> g_added;

class KnownFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_added.clear();
        // The hook is in place before the list is built, so the empty g_added checked later also
        // shows that built-in formats are not reported.
        FMT_SetAddFormatHook([](const char *spec) { g_added.push_back(spec); });
        ASSERT_EQ(1, FMT_InitList());
    }
    void TearDown() override
    {
        FMT_SetAddFormatHook(nullptr);
        // Freeing the list here lets the next test's FMT_InitList start afresh.
        App_RunExitHandlers();
        EXPECT_EQ(nullptr, FMT_KnownFormats()) << "the exit handler frees the list";
    }
};

TEST_F(KnownFormats, BuiltInOrderFromTheHead)
{
    const char *expected[] = {"F5.0", "F5.1", "F6.0", "F6.1", "F7.2", "F8.3", "F10.5",
                              "E8.1", "E10.3", "E11.3", "E11.4", "E12.4"};
    int i = 0;
    for (const NameList *n = FMT_KnownFormats(); n; n = n->next, ++i) {
        // Stops before expected[] is read past its 12 entries if the list is longer; the count
        // after the loop catches a shorter one.
        ASSERT_LT(i, 12);
        EXPECT_STREQ(expected[i], n->name);
    }
    EXPECT_EQ(12, i);
}

TEST_F(KnownFormats, RememberFindsOrPushesAtTheHead)
{
    EXPECT_EQ(3, FMT_Remember("F6.1"));
    EXPECT_TRUE(g_added.empty());
    EXPECT_EQ(0, FMT_Remember("F9.1"));
    EXPECT_STREQ("F9.1", NameList_Get(FMT_KnownFormats(), 0));
    EXPECT_EQ(0, FMT_Remember("f6.1"));   // case-sensitive: a new entry
    EXPECT_EQ((std::vector<std::string>{"F9.1", "f6.1"}), g_added);
    // The two pushes at the head moved F6.1 from index 3 to 5.
    EXPECT_EQ(5, FMT_Remember("F6.1"));
    EXPECT_EQ(-1, FMT_Remember(nullptr));
}

}  // namespace
