// The Macros popup under wine: the samples of a new library listed as
// "&0 Grayscale_Image" ..., ten items and "&More Macros..." for eleven
// macros, none for exactly ten, rebuilt only when the list changed; a menu
// item runs its macro with currentdataset set.
#include "vp_gtest.h"
#include "macro/lang/Macro.h"

#include <windows.h>

#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/CoreHosts.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/library/win/MacMenu.h"
#include "res/resource.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class MacMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CORE_InstallWin32Hosts();
        char buf[MAX_PATH];
        DWORD n = GetTempPathA(sizeof buf, buf);
        dir_ = std::string(buf, n) + "vp_macmenu_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
        DeleteFileA((dir_ + "\\macros.qvn").c_str());
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init(dir_.c_str()));
        Prefs_SetProgramDir(dir_.c_str());
        // The menu resource comes from the test executable itself. No window owns this menu, so
        // TearDown has to destroy it.
        menu_ = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MENU_NOTE));
        ASSERT_NE(nullptr, menu_);
    }
    void TearDown() override
    {
        DestroyMenu(menu_);
        App_RunExitHandlers();
        Prefs_SetProgramDir("");
        DeleteFileA((dir_ + "\\macros.qvn").c_str());
        RemoveDirectoryA(dir_.c_str());
    }
    // Texts and ids of the Macros popup's items after its fixed ones.
    std::vector<std::pair<UINT, std::string>> items() const
    {
        std::vector<std::pair<UINT, std::string>> out;
        HMENU popup = MAC_FindMacrosPopup(menu_);
        // A missing popup gives an empty list. Items are picked by id, so fixed entries and
        // separators drop out wherever they stand.
        for (int i = 0; popup && i < GetMenuItemCount(popup); ++i) {
            UINT id = GetMenuItemID(popup, i);
            if ((id < IDM_MACRO_FIRST || id > IDM_MACRO_LAST) && id != IDM_MOREMACROS)
                continue;
            char text[300] = "";
            GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
            out.emplace_back(id, text);
        }
        return out;
    }
    std::string dir_;
    HMENU menu_ = nullptr;
};

} // namespace

TEST_F(MacMenuTest, NewLibraryListsTheSamplesSorted)
{
    ASSERT_NE(nullptr, MAC_FindMacrosPopup(menu_));
    EXPECT_NE(0, MAC_LoadList());   // no library yet
    MAC_InstallSamples();
    // The stamp remembers which list version the menu was built from. Starting at -1 makes the
    // first update build the items, after which the stamp equals MAC_ListVersion().
    int stamp = -1;
    MAC_UpdateMenu(menu_, &stamp);
    EXPECT_EQ(MAC_ListVersion(), stamp);
    auto got = items();
    ASSERT_EQ(4u, got.size());
    const char *want[] = {"&0 Grayscale_Image", "&1 Import_Weather", "&2 MakeSaddleData", "&3 MakeWaves"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(IDM_MACRO_FIRST + i, got[i].first);
        EXPECT_EQ(want[i], got[i].second);
    }
    // An unchanged list leaves the menu alone; a stored macro rebuilds it.
    DeleteMenu(MAC_FindMacrosPopup(menu_), IDM_MACRO_FIRST, MF_BYCOMMAND);
    // The stamp still matches, so the item deleted by hand is not put back: 4 - 1 = 3 items
    // remain.
    MAC_UpdateMenu(menu_, &stamp);
    EXPECT_EQ(3u, items().size());
    // Storing changes the list version, so the next update rebuilds everything: four samples plus
    // "aa" make 5, with "aa" sorted first.
    MAC_Store("aa", "x = 1", 5);
    MAC_UpdateMenu(menu_, &stamp);
    got = items();
    ASSERT_EQ(5u, got.size());
    EXPECT_EQ("&0 aa", got[0].second);
}

TEST_F(MacMenuTest, MoreThanTenMacrosAddMoreMacros)
{
    MAC_LoadList();
    for (int i = 0; i < 10; ++i) {
        char name[8];
        // Two digits keep name order equal to number order, so m09 is the tenth entry and m10
        // sorts after it.
        std::snprintf(name, sizeof name, "m%02d", i);
        ASSERT_GT(MAC_Store(name, "x = 1", 5), 0);
    }
    int stamp = -1;
    MAC_UpdateMenu(menu_, &stamp);
    auto got = items();
    ASSERT_EQ(10u, got.size());
    EXPECT_EQ("&9 m09", got[9].second);
    // The eleventh macro gets no item of its own. The popup keeps ten macros and adds the More
    // Macros item at position 10, which again makes 11 entries.
    ASSERT_GT(MAC_Store("m10", "x = 1", 5), 0);
    MAC_UpdateMenu(menu_, &stamp);
    got = items();
    ASSERT_EQ(11u, got.size());
    EXPECT_EQ(static_cast<UINT>(IDM_MOREMACROS), got[10].first);
    EXPECT_EQ("&More Macros...", got[10].second);
}

TEST_F(MacMenuTest, RunByIndexRunsTheListedMacro)
{
    MAC_LoadList();
    // Stored in reverse order on purpose: the index follows the sorted list, so 1 is b_second and
    // 0 is a_first.
    ASSERT_GT(MAC_Store("b_second", "ran = 2", 7), 0);
    ASSERT_GT(MAC_Store("a_first", "ran = 1", 7), 0);
    EXPECT_EQ(0, MAC_RunByIndex(nullptr, 1));
    EXPECT_EQ(2, Sym_GetInt("ran"));
    EXPECT_EQ(0, MAC_RunByIndex(nullptr, 0));
    EXPECT_EQ(1, Sym_GetInt("ran"));
    // Only indexes 0 and 1 exist here. One past the end gives -105, the same status as an unknown
    // macro name.
    EXPECT_EQ(-105, MAC_RunByIndex(nullptr, 5));
}
