// Symbol table: accessors, name rules, limits and the pool's compaction.
#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"
#include "core/base/Num.h"
#include "core/symbols/Sym.h"
#include "macro/text/MacroQuote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Checks the symbol table, mostly through the one program-wide table, which the fixture builds
// anew for each test and frees through the exit handlers. Names and values are texts in one shared
// pool: a new value is appended even when its name exists, and a full pool is compacted into a new
// block, so several tests are about pointers and values that must outlive that move. The two
// globals record what the table reports through its callbacks: beeps, and names that are new.
int g_beeps = 0;
std::string g_scalars;

class SymTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_beeps = 0;
        g_scalars.clear();
        SymCallbacks cb = {[](int) { ++g_beeps; }, [](const char *n) { g_scalars += std::string(n) + ";"; }};
        Sym_SetCallbacks(&cb);
        // Must come before Sym_Init, which runs the preferences; without a loader, defaults such
        // as color_table stay undefined.
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
    }
    void TearDown() override
    {
        App_RunExitHandlers();   // frees the program table
        Sym_SetCallbacks(nullptr);
    }
};

TEST_F(SymTest, ConstantsAreLockedAndKeepTheirValues)
{
    for (const char *name : {"inf", "nan", "true", "false"}) {
        EXPECT_EQ(-1, Sym_SetString(name, "x")) << name;
        EXPECT_TRUE(Sym_IsLocked(name));
    }
    EXPECT_STREQ("INF", Sym_GetString("inf"));
    EXPECT_STREQ("NAN", Sym_GetString("NAN"));
    EXPECT_STREQ("true", Sym_GetString("true"));
    EXPECT_STREQ("false", Sym_GetString("false"));
    EXPECT_TRUE(std::isnan(Sym_GetFloat("nan")));
}

// The table stands below the preferences: without their loader Sym_Init
// builds the constants and the folders and nothing else.
TEST(SymAlone, InitWithoutPreferencesLoader)
{
    // The fixture's TearDown leaves its loader installed, so it is cleared here in case fixture
    // tests ran earlier in the process.
    Sym_SetPreferencesLoader(nullptr);
    int status = -1;
    ASSERT_EQ(0, Sym_Init("Z:\\prog", &status));
    EXPECT_EQ(0, status);
    EXPECT_STREQ("INF", Sym_GetString("inf"));
    EXPECT_TRUE(Sym_IsLocked("inf"));
    EXPECT_STREQ("Z:\\prog", Sym_GetString("file_directory"));
    EXPECT_EQ(nullptr, Sym_GetString("color_table"));
    App_RunExitHandlers();
}

TEST_F(SymTest, InitSetsDefaultsAndFolders)
{
    EXPECT_STREQ("Z:\\prog", Sym_GetString("file_directory"));
    EXPECT_STREQ("Z:\\prog", Sym_GetString("file_savedirectory"));
    EXPECT_STREQ("Rainbow", Sym_GetString("color_table"));
    EXPECT_STREQ("F8.2", Sym_GetString("contour_textformat"));
    EXPECT_STREQ("7.777", Sym_GetString("axis_labelmax"));
    EXPECT_STREQ("3.14159", Sym_GetString("pi"));
    EXPECT_STREQ("-INF", Sym_GetString("pref_minnumber"));
    EXPECT_TRUE(std::isinf(Sym_GetFloat("pref_minnumber")) && Sym_GetFloat("pref_minnumber") < 0);
    EXPECT_STREQ("# Veltrix 3.1", Sym_GetString("priv_versionid"));
    EXPECT_TRUE(Sym_GetBool("user_interactive"));
    EXPECT_EQ(-1, Sym_GetInt("surface_skirt"));
}

TEST_F(SymTest, TypedGetters)
{
    struct Row { const char *text; int as_int; float as_float; bool as_bool; };
    // The getters read the same text by different rules. The integer takes a leading number, the
    // float needs the whole text to be a number, and the bool looks at the first character: 1, t
    // or y in either case. So "12abc" gives 12, 0 and true, while "42" is false. "2e+06" gives
    // 2000000, not the 2 that a plain integer prefix would yield.
    const Row rows[] = {
        {"42", 42, 42.0f, false},
        {"3.7", 3, 3.7f, false},
        {"12abc", 12, 0.0f, true},
        {"abc", 0, 0.0f, false},
        {"2e+06", 2000000, 2e6f, false},   // a whole number text is read whole
        {" -5", -5, -5.0f, false},
        {"true", 0, 0.0f, true},
        {"Yes", 0, 0.0f, true},
        {"yes", 0, 0.0f, true},
        {"1", 1, 1.0f, true},
        {"T", 0, 0.0f, true},
        {"0", 0, 0.0f, false},
        {"no", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"1e30", 2147483647, 1e30f, true},  // saturates
    };
    for (const Row &r : rows) {
        ASSERT_EQ(0, Sym_SetString("v", r.text));
        EXPECT_EQ(r.as_int, Sym_GetInt("v")) << r.text;
        EXPECT_FLOAT_EQ(r.as_float, Sym_GetFloat("v")) << r.text;
        EXPECT_EQ(r.as_bool, Sym_GetBool("v")) << r.text;
    }
    // "12abc" begins with 1, so it reads as true; undefined names give zeros.
    EXPECT_EQ(nullptr, Sym_GetString("undefined_name"));
    EXPECT_EQ(0, Sym_GetInt("undefined_name"));
    EXPECT_EQ(0.0f, Sym_GetFloat("undefined_name"));
    EXPECT_FALSE(Sym_GetBool("undefined_name"));
}

TEST_F(SymTest, TypedSetters)
{
    Sym_SetFloat("f", 0.5f);
    EXPECT_STREQ("0.5", Sym_GetString("f"));
    // Infinities and NaN are written as "Inf" and "NaN", not in the capitals of the built-in
    // constants, so such values should be compared as numbers and not as text.
    Sym_SetFloat("f", float_pos_inf());
    EXPECT_STREQ("Inf", Sym_GetString("f"));
    Sym_SetFloat("f", float_neg_inf());
    EXPECT_STREQ("-Inf", Sym_GetString("f"));
    Sym_SetFloat("f", float_nan());
    EXPECT_STREQ("NaN", Sym_GetString("f"));
    Sym_SetInt("i", -17);
    EXPECT_STREQ("-17", Sym_GetString("i"));
    Sym_SetBool("b", true);
    EXPECT_STREQ("true", Sym_GetString("b"));
}

TEST_F(SymTest, NamesCompareWithoutCaseAndLeadingBlanks)
{
    Sym_SetString("image_title", "abc");
    EXPECT_STREQ("abc", Sym_GetString("  IMAGE_TITLE"));
    Sym_SetString("  Image_Title", "def");
    EXPECT_STREQ("def", Sym_GetString("image_title"));
    EXPECT_EQ(nullptr, Sym_GetString("image_title "));   // trailing blank differs
}

TEST_F(SymTest, NewNamesReachTheScalarsListExceptHidden)
{
    g_scalars.clear();
    Sym_SetString("myvar", "1");
    Sym_SetString("myvar", "2");     // not new
    Sym_SetString("_hidden", "1");   // the list itself drops names beginning "_"
    EXPECT_EQ("myvar;_hidden;", g_scalars);
}

TEST_F(SymTest, FullTableRefusesOnlyNewNames)
{
    SymbolTable *t = Sym_ProgramTable();
    int before = t->count;
    char name[32];
    // Starts at the current count, since Sym_Init has already filled part of the 1000 places.
    for (int i = before; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "flood%d", i);
        ASSERT_EQ(0, Sym_SetString(name, "x")) << i;
    }
    EXPECT_EQ(0, g_beeps);
    EXPECT_EQ(-1, Sym_SetString("one_too_many", "x"));
    EXPECT_EQ(1, g_beeps);
    EXPECT_EQ(0, Sym_SetString("image_title", "late"));
    EXPECT_STREQ("late", Sym_GetString("image_title"));
    EXPECT_EQ(1000, t->count);
}

TEST_F(SymTest, CompactionKeepsLatestValuesAndGrowsForLongValues)
{
    SymbolTable *t = Sym_ProgramTable();
    std::string big(2000, 'q');
    // Writes about 80,000 bytes in total although only the latest value counts, so the old ones
    // must be reclaimed. The first letter changes with each round, so a stale value would be
    // noticed: the last round, i = 39, gives 39 % 26 = 13, the letter n.
    for (int i = 0; i < 40; ++i) {
        big[0] = static_cast<char>('a' + i % 26);
        ASSERT_EQ(0, Sym_SetString("image_title", big.c_str()));
    }
    EXPECT_EQ(big, Sym_GetString("image_title"));
    EXPECT_STREQ("Rainbow", Sym_GetString("color_table"));
    std::string huge(50000, 'z');   // longer than the free room a compaction leaves
    ASSERT_EQ(0, Sym_SetString("image_title", huge.c_str()));
    EXPECT_EQ(huge, Sym_GetString("image_title"));
    EXPECT_GE(t->pool_capacity, 50000);
    ASSERT_EQ(0, Sym_SetString("image_title", "z"));
    EXPECT_STREQ("z", Sym_GetString("image_title"));
}

TEST_F(SymTest, GetterTextPassedBackSurvivesCompaction)
{
    // Fill the pool until the next assignment must compact, then assign a
    // value that is itself a pointer into the old pool (ASan checks this).
    SymbolTable *t = Sym_ProgramTable();
    std::string chunk(500, 'k');
    Sym_SetString("text_formatdata", "F8.2");
    // Reads the table's fields at each call, so the result stays right after the pool has moved.
    auto free_bytes = [t] { return static_cast<size_t>(t->pool_capacity - (t->pool_end - t->pool_start)); };
    // Each round uses 501 bytes, the 500 characters and the terminator, although the name stays
    // the same. The loop stops with at most 500 free, so the next assignment of this length cannot
    // fit and has to compact.
    while (free_bytes() > chunk.size())
        Sym_SetString("filler", chunk.c_str());
    char *old_pool = t->pool_start;
    Sym_SetString("filler", chunk.c_str());   // compacts
    EXPECT_NE(old_pool, t->pool_start);
    while (free_bytes() > chunk.size())
        Sym_SetString("filler", chunk.c_str());
    // The source text lies in the pool that this assignment replaces, so the table must copy it
    // before giving up the old block.
    const char *src = Sym_GetString("filler");
    ASSERT_EQ(0, Sym_SetString("filler_copy", src));
    EXPECT_EQ(chunk, Sym_GetString("filler_copy"));
    // The newest symbol is filler_copy, so here both the name and the value passed in point into
    // the pool.
    const char *name_in_pool = t->names[t->count - 1];
    ASSERT_EQ(0, Sym_SetString(name_in_pool, Sym_GetString("text_formatdata")));
    EXPECT_STREQ("F8.2", Sym_GetString("filler_copy"));
}

TEST(SymHelpers, MakeValidName)
{
    struct Row { const char *in, *out; };
    // The name is changed in place. A leading digit gets an underscore put before it, so the
    // result can be one character longer than the input and the buffer needs room for that: the
    // first row grows from 11 to 12. Digits further on stay.
    const Row rows[] = {
        {"9 lives.x-y", "_9_lives_x_y"},
        {"data", "data"},
        {"d2", "d2"},
        {"a b", "a_b"},
        {"", ""},
        {"\xe9t\xe9", "_t_"},
    };
    for (const Row &r : rows) {
        char buf[64];
        std::strcpy(buf, r.in);
        Sym_MakeValidName(buf);
        EXPECT_STREQ(r.out, buf) << r.in;
    }
}

TEST(SymHelpers, QuoteStringEscapesQuotesAndBackslashes)
{
    struct Row { const char *in, *out; };
    // A quote or backslash becomes two characters, so the output can reach twice the input's
    // length plus the terminator. A line end turns into a blank.
    const Row rows[] = {
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir\\", "C:\\\\dir\\\\"},
        {"plain", "plain"},
        {"two\nlines", "two lines"},
    };
    for (const Row &r : rows) {
        char buf[64];
        Macro_QuoteString(buf, r.in);
        EXPECT_STREQ(r.out, buf) << r.in;
    }
    Macro_QuoteString(nullptr, "x");   // no effect, no crash
}

TEST(SymTable, SetFlagsAndLockOnPrivateTable)
{
    SymbolTable t;
    ASSERT_EQ(0, Sym_Create(&t, 3));
    // Flags can be set on an existing symbol only; the same call succeeds once "a" has a value.
    EXPECT_EQ(-1, Sym_SetFlags(&t, "a", SYM_LOCKED));
    EXPECT_EQ(0, Sym_Set(&t, "a", "1"));
    EXPECT_EQ(0, Sym_SetFlags(&t, "A", SYM_LOCKED));
    EXPECT_EQ(-1, Sym_Set(&t, "a", "2"));
    EXPECT_STREQ("1", Sym_Get(&t, "a"));
    Sym_Destroy(&t);
}

} // namespace
