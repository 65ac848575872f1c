// StringList and NameList.
#include "core/base/NameList.h"
#include "core/base/StrList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the growing string list and the linked name list against expected contents. texts()
// copies a StringList into a vector in index order, so that whole lists can be compared after
// adding, removing or sorting. A NameList is known by its head, so pushing and popping return the
// new head, which the caller has to keep.
std::vector<std::string> texts(const StringList *l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l->count; ++i)
        out.push_back(StrList_Get(l, i));
    return out;
}

TEST(StrList, GrowsIndexAndPoolKeepingTexts)
{
    StringList *l = StrList_New(16, 8);
    ASSERT_TRUE(l);
    std::vector<std::string> want;
    for (int i = 0; i < 40; ++i) {
        // The padding alone comes to 7 * 780 = 5460 characters, far beyond the starting sizes, so
        // storage has to grow while earlier texts stay intact.
        std::string t = "text" + std::to_string(i) + std::string(static_cast<size_t>(i * 7), 'x');
        ASSERT_EQ(0, StrList_Add(l, t.c_str()));
        want.push_back(t);
    }
    EXPECT_EQ(want, texts(l));
    EXPECT_GE(l->index_capacity, 41);
    size_t total = 0;
    for (const auto &t : want)
        total += t.size();
    // The total counts characters without their terminators.
    EXPECT_EQ(total, l->total_length);
    EXPECT_EQ(nullptr, StrList_Get(l, 40));
    EXPECT_EQ(nullptr, StrList_Get(l, -1));
    StrList_Free(l);
}

TEST(StrList, FindAddUniqueRemove)
{
    StringList *l = StrList_New(4, 64);
    ASSERT_TRUE(l);
    EXPECT_EQ(0, StrList_AddUnique(l, "b"));
    EXPECT_EQ(0, StrList_AddUnique(l, "a"));   // appended
    EXPECT_EQ(1, StrList_AddUnique(l, "a"));   // found
    // A newly appended text also gives 0, so the result alone does not tell the two apart; the
    // count of 2 shows that nothing was added twice.
    EXPECT_EQ(0, StrList_AddUnique(l, "b"));   // found at index 0
    EXPECT_EQ(2, l->count);
    EXPECT_EQ(-1, StrList_Find(l, "B"));       // case-sensitive
    ASSERT_EQ(0, StrList_Add(l, "c"));
    EXPECT_EQ(0, StrList_Remove(l, "a"));
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), texts(l));
    EXPECT_EQ(-1, StrList_Remove(l, "a"));
    EXPECT_EQ(-1, StrList_RemoveAt(l, 2));
    EXPECT_EQ(0, StrList_RemoveAt(l, 0));
    EXPECT_EQ((std::vector<std::string>{"c"}), texts(l));
    EXPECT_EQ(-1, StrList_Add(nullptr, "x"));
    EXPECT_EQ(-1, StrList_Add(l, nullptr));
    StrList_Free(l);
}

TEST(StrList, SortNoCaseBothOrders)
{
    StringList *l = StrList_New(4, 16);
    ASSERT_TRUE(l);
    for (const char *t : {"beta", "Alpha", "alp", "Gamma", "_x", "b"})
        ASSERT_EQ(0, StrList_Add(l, t));
    ASSERT_EQ(0, StrList_SortNoCase(l, 1));
    // The underscore's code lies between the upper-case and lower-case letters, so its place at
    // the front shows that the comparison is made in lower case.
    EXPECT_EQ((std::vector<std::string>{"_x", "alp", "Alpha", "b", "beta", "Gamma"}), texts(l));
    ASSERT_EQ(0, StrList_SortNoCase(l, 2));
    EXPECT_EQ((std::vector<std::string>{"Gamma", "beta", "b", "Alpha", "alp", "_x"}), texts(l));
    EXPECT_EQ(-1, StrList_SortNoCase(l, 3));
    StrList_Free(l);
}

TEST(NameList, PushIndexPop)
{
    NameList *l = NameList_Push("c", nullptr);
    l = NameList_Push("b", l);
    l = NameList_Push("a", l);
    EXPECT_EQ(0, NameList_IndexOf("a", l));
    EXPECT_EQ(2, NameList_IndexOf("c", l));
    EXPECT_EQ(-1, NameList_IndexOf("C", l));
    EXPECT_STREQ("b", NameList_Get(l, 1));
    EXPECT_EQ(nullptr, NameList_Get(l, 3));
    // The old head is freed, so l must take the returned one; b moves from index 1 to 0.
    l = NameList_PopFree(l);
    EXPECT_EQ(0, NameList_IndexOf("b", l));
    NameList_FreeAll(l);
    EXPECT_EQ(nullptr, NameList_PopFree(nullptr));
}

}  // namespace
