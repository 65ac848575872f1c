// The frame command table, its routing and the menus and accelerators it
// works with, in-process (menus are only readable from inside the program).
#include "vp_gtest.h"

#include <windows.h>

#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BHBar.h"
#include "core/frame/win/Command.h"
#include "core/frame/win/Frame.h"
#include "core/menus/win/Menu.h"
#include "core/feedback/win/MSG.h"
#include "core/model/win/PlanClass.h"
#include "resource.h"
#include "TestProgram.h"
#include "vp_boxes.h"

#include <set>
#include <string>
#include <vector>

namespace {


// Checks the frame's command ids from several sides: the table entry of each id, what the frame
// does when the command is sent, and the menus, accelerators and hint texts that carry the same
// ids. Commands go to the real frame window, and the message boxes they raise collect in g_boxes,
// where the tests read them as "caption|text". The helpers turn a live menu back into titles, ids
// or item texts, which are compared with literal lists. A changed id or menu order in the
// resources therefore has to be changed here too.
class CommandTest : public ProgramTest {
protected:
    // A zero high word and a zero lParam make this look like a menu pick. SendMessageA returns
    // only after the frame has handled it, so boxes and state can be checked on the next line.
    static void command(UINT id) { SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

// MF_BYCOMMAND also searches the submenus, so the menu bar's handle is enough to reach a nested
// item.
std::string item_text(HMENU menu, UINT id)
{
    // Starts empty so that an id which is not in the menu yields "" instead of garbage.
    char buf[128] = "";
    GetMenuStringA(menu, id, buf, sizeof buf, MF_BYCOMMAND);
    return buf;
}

// Reads by position because a popup has no command id. The result keeps the order of the bar, so
// the tests check order as well as presence.
std::vector<std::string> popup_titles(HMENU menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char buf[64] = "";
        GetMenuStringA(menu, i, buf, sizeof buf, MF_BYPOSITION);
        out.push_back(buf);
    }
    return out;
}

// The match is exact, ampersand included, and looks at one level only: a nested popup must be
// searched for in its parent. A missing title gives nullptr, for which popup_ids returns an empty
// list, so the comparison fails without a crash.
HMENU popup_titled(HMENU menu, const char *title)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char buf[64] = "";
        GetMenuStringA(menu, i, buf, sizeof buf, MF_BYPOSITION);
        if (std::string(buf) == title)
            return GetSubMenu(menu, i);
    }
    return nullptr;
}

std::vector<UINT> popup_ids(HMENU popup)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        UINT id = GetMenuItemID(popup, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu. Dropping
        // both leaves just the commands, in menu order.
        if (id != 0 && id != static_cast<UINT>(-1))
            ids.push_back(id);
    }
    return ids;
}

TEST_F(CommandTest, TableHoldsTheEmptyAndForwardEntries)
{
    // Together the two sets fix the kind of each id: 43 must be CMD_EMPTY, 8 must be CMD_FORWARD,
    // and an id in neither set, such as 1, must be CMD_HANDLER. A command that changes kind has to
    // move between the sets.
    const std::set<int> empty = {43, 49, 52, 54, 55, 56, 99, 100, 101, 105, 106, 108, 114, 117, 124, 133};
    const std::set<int> forward = {8, 16, 34, 38, 45, 47, 57, 58, 59, 60, 61, 62, 63, 64, 65, 70, 71, 72, 73,
                                   74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92,
                                   93, 94, 95, 96, 98, 102, 103, 104, 107, 110, 111, 112, 113, 116, 118, 119,
                                   120, 121, 122, 123, 125, 126, 127, 128, 129, 130, 131, 132, 134, 135, 136, 137};
    for (int id = 1; id <= 137; ++id) {
        const FrameCommand *c = CC_CommandEntry(id);
        // Must stop the test on null, because c is dereferenced right below.
        ASSERT_TRUE(c != nullptr) << id;
        EXPECT_EQ(id, c->id);
        CommandKind want = empty.count(id) ? CMD_EMPTY : forward.count(id) ? CMD_FORWARD : CMD_HANDLER;
        EXPECT_EQ(want, c->kind) << "command " << id;
        // The handler pointer goes with the kind: set for CMD_HANDLER, null for the other two.
        EXPECT_EQ(want == CMD_HANDLER, c->handler != nullptr) << id;
    }
    // The ids run from 1 to 137, and the neighbours on both sides give null rather than a wrong
    // entry.
    EXPECT_TRUE(CC_CommandEntry(0) == nullptr);
    EXPECT_TRUE(CC_CommandEntry(138) == nullptr);
    EXPECT_STREQ("IDM_TOOL_SELECT", CC_CommandEntry(57)->name);
}

TEST_F(CommandTest, EmptyCommandReportsItselfAndRestoresInteractiveMode)
{
    // Cleared first, so the check after the command shows that the command itself set it again.
    Sym_SetBool("user_interactive", false);
    command(43);
    EXPECT_TRUE(Sym_GetBool("user_interactive"));
    ASSERT_EQ(1u, g_boxes.size());
    // The number at the end is the command id in hex: 43 is 0x2b, and 133 further down is 0x85.
    EXPECT_EQ("Error!|A system error has occurred. (0x00000000 - 0xff00)\n"
              "Feature not implemented [CC_OnCommand][0x2b].",
              g_boxes[0]);
    command(133);
    // The boxes add up within a test, so the second report is at index 1.
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[1].find("[CC_OnCommand][0x85]."));
}

TEST_F(CommandTest, WithoutDocumentWindowForwardsFailOrDoNothing)
{
    command(IDM_PRINT);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Error!|A system error has occurred. (0x00000000 - 0xffff)\n"
              "CC_Forward: unable to forward message 0x8.\n",
              g_boxes[0]);
    // Emptied so that the loop below is judged by its own boxes.
    g_boxes.clear();
    // The ids up to 137 in this list are CMD_HANDLER entries in the table. With no document window
    // they return without a box, unlike a forward, which reports that it found no receiver.
    const UINT quiet[] = {3, 4, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26, 29, 30, 32, 33, 35, 36, 37, 109, 115,
                          32560, 32591};
    for (UINT id : quiet)
        command(id);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.size() << ": " << (g_boxes.empty() ? "" : g_boxes[0]);
    command(IDM_CALCNOTES);   // a plain forward reports
    EXPECT_EQ(1u, g_boxes.size());
}

TEST_F(CommandTest, EmptyCommandsAreGreyedInAnyMenu)
{
    // A menu made on the spot shows that greying goes by command id and not by a particular menu
    // of the program.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 43, "empty");
    AppendMenuA(menu, MF_STRING, IDM_NEW, "new");
    AppendMenuA(menu, MF_STRING, IDM_MATHLINK, "mathlink");
    CC_GreyEmptyCommands(menu);
    EXPECT_TRUE(GetMenuState(menu, 43, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, IDM_NEW, MF_BYCOMMAND) & MF_GRAYED);
    // No INI file beside the test program: MathLink is off.
    EXPECT_TRUE(GetMenuState(menu, IDM_MATHLINK, MF_BYCOMMAND) & MF_GRAYED);
    // No window owns this menu, so the test has to destroy it.
    DestroyMenu(menu);
    // The program's own document menu is already greyed, without a call from here.
    EXPECT_TRUE(GetMenuState(MENU_DocumentMenu(), IDM_MATHLINK, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(CommandTest, FrameMenuItems)
{
    HMENU menu = Frame_PlanClass()->menu;
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Macros", "&Help"}), popup_titles(menu));
    EXPECT_EQ((std::vector<UINT>{1, 2, 9}), popup_ids(popup_titled(menu, "&File")));
    EXPECT_EQ("&Open...\tCtrl+O", item_text(menu, IDM_OPEN));
    EXPECT_EQ("E&xit\tAlt+F4", item_text(menu, IDM_EXIT));
    EXPECT_EQ("&About Veltrix...", item_text(menu, IDM_ABOUT));
    HMENU edit = popup_titled(menu, "&Edit");
    // Preferences and Tool Palette are popups inside Edit. They have no id to show in this list,
    // so they are read through the edit handle below.
    EXPECT_EQ((std::vector<UINT>{20, 53, 27}), popup_ids(edit));
    EXPECT_EQ((std::vector<UINT>{31, 7, 17}), popup_ids(popup_titled(edit, "Preferences")));
    EXPECT_EQ((std::vector<UINT>{66, 67, 68, 69}), popup_ids(popup_titled(edit, "Tool Palette")));
    EXPECT_EQ((std::vector<UINT>{39}), popup_ids(popup_titled(menu, "&Macros")));
    EXPECT_EQ((std::vector<UINT>{48, 50}), popup_ids(popup_titled(menu, "&Help")));
}

TEST_F(CommandTest, DocumentMenusHaveTheirPopups)
{
    HMENU doc = MENU_DocumentMenu(), plot = MENU_PlotMenu();
    // This menu is a fresh copy from the resources and is destroyed at the end. The other two come
    // from the program and must be left alone.
    HMENU note = LoadMenuA(App_Instance(), MAKEINTRESOURCEA(IDR_MENU_NOTE));
    ASSERT_TRUE(doc && plot && note);
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Image", "&Numbers", "&Macros", "&Tools", "&Windows",
                                        "&Help"}),
              popup_titles(doc));
    // Same as the document bar, with ColorTables between Macros and Tools.
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Image", "&Numbers", "&Macros", "&ColorTables",
                                        "&Tools", "&Windows", "&Help"}),
              popup_titles(plot));
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Image", "&Numbers", "&Macros", "&Windows", "&Help"}),
              popup_titles(note));
    EXPECT_EQ((std::vector<UINT>{1, 2, 3, 4, 5, 6, 8, 10, 11, 9}), popup_ids(popup_titled(doc, "&File")));
    EXPECT_EQ((std::vector<UINT>{12, 13, 14, 15, 19, 20, 18, 16, 53, 27}), popup_ids(popup_titled(doc, "&Edit")));
    EXPECT_EQ((std::vector<UINT>{21, 22, 23, 24, 25, 26, 109, 28}), popup_ids(popup_titled(doc, "&Image")));
    EXPECT_EQ((std::vector<UINT>{29, 30, 32, 33, 35, 36, 37, 46}), popup_ids(popup_titled(doc, "&Numbers")));
    EXPECT_EQ((std::vector<UINT>{57, 58, 59, 60, 61, 62, 63, 64, 65}), popup_ids(popup_titled(doc, "&Tools")));
    EXPECT_EQ((std::vector<UINT>{40, 41, 42}), popup_ids(popup_titled(doc, "&Windows")));
    // The note's Numbers popup starts with 34 and must not hold 30 and 33, which the document's
    // popup has.
    std::vector<UINT> numbers = popup_ids(popup_titled(note, "&Numbers"));
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(34u, numbers[0]);
    for (UINT id : numbers)
        EXPECT_TRUE(id != 30 && id != 33) << id;
    EXPECT_EQ("Calculate From &Notes\tCtrl+R", item_text(note, IDM_CALCNOTES));
    std::vector<UINT> tables = popup_ids(popup_titled(plot, "&ColorTables"));
    // Guards the two index reads below. Entries after the second are not compared.
    ASSERT_GE(tables.size(), 2u);
    EXPECT_EQ(51u, tables[0]);
    EXPECT_EQ(115u, tables[1]);
    EXPECT_EQ("(None)", item_text(plot, IDM_COLORTABLE_NONE));
    // The popups are found by their first items.
    EXPECT_EQ(6, MENU_FindWindowsPopup(doc));
    // This lookup returns a popup handle, while MENU_FindWindowsPopup above returns a zero-based
    // position: File is 0, so Windows, the seventh title, is 6.
    EXPECT_EQ(popup_titled(plot, "&ColorTables"), MENU_FindColorTablesPopup(plot));
    // A null menu makes the search use the frame's own menu.
    EXPECT_TRUE(MENU_FindMacrosPopup(nullptr) == popup_titled(Frame_PlanClass()->menu, "&Macros"));
    DestroyMenu(note);
}

TEST_F(CommandTest, AcceleratorTables)
{
    struct Key { BYTE virt; WORD key; WORD cmd; };
    // Writes each accelerator as text, for example "C+79=2" for Ctrl with key 79 (the letter O)
    // sending command 2. The set makes the order within the resource irrelevant.
    auto keys = [](int id) {
        std::set<std::string> out;
        HACCEL table = LoadAcceleratorsA(App_Instance(), MAKEINTRESOURCEA(id));
        // At most 32 entries are copied, so a table that outgrows this needs a larger array.
        ACCEL a[32];
        int n = CopyAcceleratorTableA(table, a, 32);
        for (int i = 0; i < n; ++i) {
            // The longest possible text, "C+S+65535=65535", takes 16 bytes with its terminator.
            char buf[32];
            wsprintfA(buf, "%s%s%d=%d", (a[i].fVirt & FCONTROL) ? "C+" : "", (a[i].fVirt & FSHIFT) ? "S+" : "",
                      a[i].key, a[i].cmd);
            out.insert(buf);
        }
        return out;
    };
    EXPECT_EQ((std::set<std::string>{"C+79=2"}), keys(IDR_ACCEL_FRAME));
    std::set<std::string> text = keys(IDR_ACCEL_TEXT);
    EXPECT_EQ(12u, text.size());
    // Key 65 is A, 45 is Insert and 46 is Delete.
    EXPECT_TRUE(text.count("C+65=29") && text.count("C+45=13") && text.count("S+45=14") && text.count("S+46=12"));
    std::set<std::string> note = keys(IDR_ACCEL_NOTE);
    EXPECT_EQ(9u, note.size());
    EXPECT_TRUE(note.count("C+82=34"));
    EXPECT_FALSE(note.count("C+86=14"));   // no paste key: the EDIT child pastes itself
    std::set<std::string> plot = keys(IDR_ACCEL_PLOT);
    EXPECT_EQ(11u, plot.size());
    EXPECT_FALSE(plot.count("C+65=29"));   // Ctrl+A does nothing on a plot
}

TEST_F(CommandTest, SynchronizeTogglesItsCheckMark)
{
    HMENU doc = MENU_DocumentMenu();
    // The starting state is remembered, not assumed, and the second command returns to it, so
    // later tests find the setting unchanged.
    bool before = CC_SynchronizeOn();
    command(IDM_SYNCHRONIZE);
    EXPECT_NE(before, CC_SynchronizeOn());
    // Brings the menu's check mark in line with the setting before it is read back.
    MENU_InitDocumentChecks(App_Frame(), doc);
    EXPECT_EQ(CC_SynchronizeOn(), (GetMenuState(doc, IDM_SYNCHRONIZE, MF_BYCOMMAND) & MF_CHECKED) != 0);
    command(IDM_SYNCHRONIZE);
    MENU_InitDocumentChecks(App_Frame(), doc);
    EXPECT_EQ(before, (GetMenuState(doc, IDM_SYNCHRONIZE, MF_BYCOMMAND) & MF_CHECKED) != 0);
}

TEST_F(CommandTest, HintIdsAndHintTexts)
{
    HMENU m = MENU_DocumentMenu();
    EXPECT_EQ(255, MENU_HintId(nullptr, 0, 0xFFFF, false));        // menu closed
    EXPECT_EQ(255, MENU_HintId(m, 0, MF_POPUP, false));
    EXPECT_EQ(255, MENU_HintId(m, SC_CLOSE, MF_SYSMENU, false));
    // Some ids share one hint: 32773 uses that of 32769, and both 32575 and 115 use that of 32560.
    // 32778 keeps its own.
    EXPECT_EQ(32769, MENU_HintId(m, 32773, 0, false));
    EXPECT_EQ(32778, MENU_HintId(m, 32778, 0, false));
    EXPECT_EQ(32560, MENU_HintId(m, 32575, 0, false));
    EXPECT_EQ(32560, MENU_HintId(m, 115, 0, false));
    // With the last argument true, 115 is no longer mapped to 32560 but stands for itself.
    EXPECT_EQ(115, MENU_HintId(m, 115, 0, true));
    EXPECT_EQ(32544, MENU_HintId(m, 32550, 0, false));
    EXPECT_EQ(2, MENU_HintId(m, 2, 0, false));

    HWND frame = App_Frame();
    // WM_MENUSELECT carries the item in the low word, the flags in the high word and the menu in
    // lParam.
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(IDM_OPEN, MF_STRING), reinterpret_cast<LPARAM>(m));
    EXPECT_STREQ("Open Existing Dataset", BHBar_Text());
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(32770, MF_STRING), reinterpret_cast<LPARAM>(m));
    EXPECT_STREQ("Activate This Window", BHBar_Text());
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(IDM_TOOL_VECTOR, MF_STRING), reinterpret_cast<LPARAM>(m));
    EXPECT_STREQ("Activate Vector Tool", BHBar_Text());
    // Flags 0xFFFF with a null menu are the system's sign that the menu has closed, and the bar
    // must go blank.
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_STREQ("", BHBar_Text());
    // Every command with a name has a hint, except 44 and 115.
    for (int id = 1; id <= 137; ++id) {
        const FrameCommand *c = CC_CommandEntry(id);
        char buf[256] = "";
        // A hint's string id equals its command id. LoadStringA returns the length copied, so 0
        // means there is no hint; a new command that is not empty needs a string as well.
        int n = LoadStringA(App_Instance(), id, buf, sizeof buf);
        bool want = c->kind != CMD_EMPTY && id != IDM_FOCUSSTRIP && id != IDM_COLORTABLE_NONE;
        EXPECT_EQ(want, n > 0) << "hint of " << id;
    }
}

} // namespace
