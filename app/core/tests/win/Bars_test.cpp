// Splash, status bar, tool palette and tool-bar host, in-process.
#include "vp_gtest.h"

#include <windows.h>

#include "core/model/win/Plan.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/frame/win/Frame.h"
#include "core/menus/win/Menu.h"
#include "core/feedback/win/MSG.h"
#include "core/model/win/PlanClass.h"
#include "core/feedback/win/Splash.h"
#include "core/bars/win/TBar.h"
#include "resource.h"
#include "TestProgram.h"
#include "vp_boxes.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {


// Records the strip messages, creations and destructions of the strip windows.
std::vector<std::string> g_log;
// File scope because a hook procedure gets no context argument: SelectStripKeepsItsOrder stores
// the handle here and log_proc hands it to CallNextHookEx.
HHOOK g_hook;

// Turns a strip window into its slot number by matching both control id and parent, so a window
// elsewhere with the same id is not taken for a strip. The search starts at 1 because slot 0 means
// no strip. A window that matches no slot gives an empty string.
std::string strip_name(HWND w)
{
    for (int slot = 1; slot < STRIP_SLOTS; ++slot)
        if (GetDlgCtrlID(w) == TBar_StripId(slot) && GetParent(w) == TBar_Window())
            return std::to_string(slot);
    return "";
}

// A WH_CALLWNDPROC hook runs before the target window handles a sent message. At WM_DESTROY the
// strip therefore still has its id and parent, and strip_name can still find its slot. Entries
// land in g_log in the order the messages are sent, which is what the test compares.
LRESULT CALLBACK log_proc(int code, WPARAM wp, LPARAM lp)
{
    auto *m = reinterpret_cast<CWPSTRUCT *>(lp);
    char cls[32] = "";
    GetClassNameA(m->hwnd, cls, sizeof cls);
    if (code == HC_ACTION && std::string(cls) == "Veltrix_GWC") {
        const char *what = nullptr;
        switch (m->message) {
        case UM_StripShow: what = "show"; break;
        case UM_StripHide: what = "hide"; break;
        case UM_StripUpdate: what = "update"; break;
        case WM_DESTROY: what = "destroy"; break;
        }
        // Other messages leave the pointer null and add no entry, so the log holds nothing but the
        // four kinds in the switch.
        if (what)
            g_log.push_back(std::string(what) + " " + strip_name(m->hwnd));
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

// Flattens the log so that order, count and content are checked in a single comparison: the
// entries "show 1" and "show 2" become "show 1, show 2". An empty log gives "".
std::string joined()
{
    std::string s;
    for (const std::string &e : g_log)
        s += (s.empty() ? "" : ", ") + e;
    return s;
}

class BarsTest : public ProgramTest {};

TEST_F(BarsTest, HostHoldsTheKeptStripsFromStartUp)
{
    HWND host = GetDlgItem(App_Frame(), IDC_TOOLBAR);
    ASSERT_TRUE(host != nullptr);
    EXPECT_EQ(host, TBar_Window());
    char cls[32];
    GetClassNameA(host, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_TBar", cls);
    for (int id : {0x7f78, 0x7f7a, 0x7f66, 0x7f61}) {
        HWND strip = GetDlgItem(host, id);
        ASSERT_TRUE(strip != nullptr) << std::hex << id;
        GetClassNameA(strip, cls, sizeof cls);
        EXPECT_STREQ("Veltrix_GWC", cls);
    }
    EXPECT_TRUE(GetDlgItem(host, 0x7f7b) == nullptr);   // the value strip exists only while shown
    // Unlike strip_name, this loop includes slot 0, so its height counts towards the maximum as
    // well.
    int tallest = 0;   // the palette's 38, or a strip's when taller
    for (int slot = 0; slot < STRIP_SLOTS; ++slot)
        tallest = TBar_Slot(slot)->height > tallest ? TBar_Slot(slot)->height : tallest;
    EXPECT_GE(tallest, 38);
    // The bar is sized for the tallest slot plus a border above and below, although no strip is
    // selected at this point.
    EXPECT_EQ(tallest + 2 * App_BorderHeight(), TBar_BarHeight());
    HWND status = GetDlgItem(App_Frame(), IDC_STATUSBAR);
    ASSERT_TRUE(status != nullptr);
    GetClassNameA(status, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_BHBar", cls);
    HWND palette = GetDlgItem(App_Frame(), IDC_PALETTE);
    ASSERT_TRUE(palette != nullptr);
    GetClassNameA(palette, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_BTN", cls);
    EXPECT_EQ(0, TBar_CurrentSlot());
    EXPECT_EQ(-1, BTN_CurrentCommand());
}

struct FakeWindows {
    PlanClass text_class = {}, note_class = {};
    Plan *text = nullptr, *text2 = nullptr, *note = nullptr;
    // The zeroed allocation gives each plan tool 0, which the strip tests start from. The plan is
    // linked at once and belongs to this struct, whose destructor unlinks it and releases it with
    // free to match calloc.
    Plan *make(int kind, PlanClass *cls)
    {
        Plan *p = static_cast<Plan *>(std::calloc(1, sizeof(Plan)));
        p->magic = PLAN_MAGIC;
        p->kind = kind;
        p->class_record = cls;
        Plan_LinkHead(p);
        return p;
    }
    FakeWindows()
    {
        text_class.menu = MENU_DocumentMenu();
        note_class.menu = LoadMenuA(App_Instance(), MAKEINTRESOURCEA(IDR_MENU_NOTE));
        text = make(PK_TEXT, &text_class);
        text2 = make(PK_TEXT, &text_class);
        note = make(PK_NOTE, &note_class);
    }
    ~FakeWindows()
    {
        // Deselecting comes first because the bar remembers the plan it shows; freeing the plans
        // before this would leave TBar_CurrentPlan pointing at released memory.
        TBar_SelectStrip(0, nullptr, 0);
        for (Plan *p : {text, text2, note}) {
            Plan_Unlink(p);
            std::free(p);
        }
        // The note menu was loaded by the constructor and is destroyed here. The text menu was
        // obtained from MENU_DocumentMenu and is left alone.
        DestroyMenu(note_class.menu);
    }
};

// Walks one bar through a chain of selections, each starting from the state the last one left, so
// the steps cannot be reordered. The log is cleared between steps, and each expected string is the
// complete message sequence of one step.
TEST_F(BarsTest, SelectStripKeepsItsOrder)
{
    FakeWindows w;
    // Installed after FakeWindows is built and limited to this thread, so the log starts with the
    // first selection below.
    g_hook = SetWindowsHookExA(WH_CALLWNDPROC, log_proc, nullptr, GetCurrentThreadId());

    // From no strip to the value strip of a spreadsheet with tool 0: the
    // strip is made, the slot-1 strip stands beside it.
    TBar_SelectStrip(2, w.text, 0);
    EXPECT_EQ("show 1, show 2", joined());
    EXPECT_TRUE(TBar_SlotOneBeside());
    EXPECT_TRUE(GetDlgItem(TBar_Window(), 0x7f7b) != nullptr);
    EXPECT_EQ(w.text, TBar_CurrentPlan());

    // Another window of the same class and tool: updates only.
    g_log.clear();
    // text2 has the same class record as text and also tool 0, so the strips stay up and are
    // merely told to update.
    TBar_SelectStrip(2, w.text2, 0);
    EXPECT_EQ("update 1, update 2", joined());
    EXPECT_EQ(w.text2, TBar_CurrentPlan());

    // TBar_Refresh of a window the bar does not show does nothing.
    g_log.clear();
    TBar_Refresh(w.text);
    EXPECT_EQ("", joined());
    TBar_Refresh(w.text2);
    EXPECT_EQ("update 1, update 2", joined());

    // Tool 1: the range strip; the old strip hides first and is destroyed
    // after the new one is shown; slot 1 leaves.
    g_log.clear();
    w.text2->tool = 1;
    TBar_SelectStrip(6, w.text2, 0);
    EXPECT_EQ("hide 2, hide 1, show 6, destroy 2", joined());
    EXPECT_FALSE(TBar_SlotOneBeside());
    EXPECT_TRUE(GetDlgItem(TBar_Window(), 0x7f7b) == nullptr);

    // The notebook: never with slot 1 beside; its kept strip is not destroyed.
    g_log.clear();
    TBar_SelectStrip(3, w.note, 0);
    EXPECT_EQ("hide 6, show 3, destroy 6", joined());
    g_log.clear();
    TBar_SelectStrip(2, w.text, 0);
    EXPECT_EQ("hide 3, show 1, show 2", joined());
    EXPECT_TRUE(GetDlgItem(TBar_Window(), 0x7f7a) != nullptr);

    // Back to no strip.
    g_log.clear();
    // Slot 1 is hidden but not destroyed, while the strip in slot 2 is destroyed after both have
    // been hidden.
    TBar_SelectStrip(0, nullptr, 0);
    EXPECT_EQ("hide 2, hide 1, destroy 2", joined());
    EXPECT_EQ(0, TBar_CurrentSlot());
    EXPECT_TRUE(TBar_CurrentPlan() == nullptr);
    // Must come before the end of the scope: the destructor of w selects slot 0 once more, and
    // that should not run through the hook.
    UnhookWindowsHookEx(g_hook);
}

// What the current strip was told by the host.
std::vector<std::string> g_strip_heard;
// The strip's own window procedure, saved when the test subclasses it; recording_strip needs it to
// forward each message.
WNDPROC g_strip_proc;
// Notes the three messages of interest and then forwards everything, so the strip behaves as usual
// while being watched. The revert entry includes wParam because that value tells leaving the strip
// (1) from Esc (0).
LRESULT CALLBACK recording_strip(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == UM_StripApply)
        g_strip_heard.push_back("apply");
    else if (msg == UM_StripRevert)
        g_strip_heard.push_back("revert " + std::to_string(wp));
    else if (msg == UM_StripEnter)
        g_strip_heard.push_back("enter");
    return CallWindowProcA(g_strip_proc, w, msg, wp, lp);
}

TEST_F(BarsTest, TabCyclesThroughTheCurrentStripsControls)
{
    FakeWindows w;
    TBar_SelectStrip(2, w.text, 0);
    HWND strip = TBar_Slot(2)->window;
    ASSERT_TRUE(strip != nullptr);
    HWND e[3];
    // The edits are children of the strip, so they vanish with it. Their handles replace the
    // slot's focus list, which sets the Tab order to e[0], e[1], e[2].
    for (int i = 0; i < 3; ++i) {
        e[i] = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 10 * i, 0, 10, 10, strip, nullptr, App_Instance(),
                             nullptr);
        TBar_Slot(2)->focus[i] = e[i];
    }
    // The null entry ends the list after three controls, which is where Tab has to wrap.
    TBar_Slot(2)->focus[3] = nullptr;
    HWND host = TBar_Window();
    // SetKeyboardState changes this thread's key table, so Shift can be held or released without
    // real input. The high bit, 0x80, marks a key as down.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    SendMessageA(host, UM_StripFocusFirst, 0, 0);
    EXPECT_EQ(e[0], GetFocus());
    SendMessageA(host, UM_StripTab, reinterpret_cast<WPARAM>(e[2]), 0);
    EXPECT_EQ(e[0], GetFocus());   // the last wraps to the first
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(host, UM_StripTab, reinterpret_cast<WPARAM>(e[0]), 0);
    EXPECT_EQ(e[2], GetFocus());   // Shift+Tab: the first wraps to the last
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    g_strip_heard.clear();
    // Subclassed after the Tab checks, so the focus moves made there add nothing to the record.
    g_strip_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(strip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_strip)));
    // Enter that the strip leaves to the host is applied; no revert while
    // the focus moves during it.
    SendMessageA(host, UM_StripEnter, reinterpret_cast<WPARAM>(e[1]), 0);
    // Focus moving between the strip's controls keeps the edits; leaving
    // the strip reverts them (1), Esc reverts them (0).
    SendMessageA(host, UM_StripFocusOut, reinterpret_cast<WPARAM>(e[0]), reinterpret_cast<LPARAM>(e[1]));
    // A null lParam means that no control of the strip receives the focus, so this counts as
    // leaving and gives "revert 1". The call before it names e[1] as the receiver and adds no
    // entry.
    SendMessageA(host, UM_StripFocusOut, reinterpret_cast<WPARAM>(e[1]), 0);
    SendMessageA(host, UM_StripEscape, reinterpret_cast<WPARAM>(e[1]), 0);
    std::string heard;
    for (const std::string &h : g_strip_heard)
        heard += (heard.empty() ? "" : ", ") + h;
    EXPECT_EQ("enter, apply, revert 1, revert 0", heard);
    TBar_SelectStrip(0, nullptr, 0);   // the strip and its controls go
    EXPECT_FALSE(IsWindow(e[0]));
}

TEST_F(BarsTest, PaletteHitTests)
{
    // In greyed, bit n blocks command 57 + n: the value 2 blocks 58 at (10,30), and 0x100 blocks
    // 65 at (65,65).
    struct Row { PalettePlacement placement; bool horizontal; int x, y, greyed, want; };
    const int y0 = 10;
    // Buttons repeat every 19 units. Docked vertically, y 28 gives (28 - 9) / 19 = 1, so 58, and y
    // 179 gives 8, so 65; y 180 would be a tenth button and misses. Floating is a grid three wide:
    // (10,29) is row 1, column 0, so 57 + 3 = 60, and (65,65) is row 2, column 2, so 65.
    const Row rows[] = {
        {PALETTE_DOCKED, false, 9, 9, 0, 57},     {PALETTE_DOCKED, false, 27, 27, 0, 57},
        {PALETTE_DOCKED, false, 9, 28, 0, 58},    {PALETTE_DOCKED, false, 9, 179, 0, 65},
        {PALETTE_DOCKED, false, 8, 20, 0, -1},    {PALETTE_DOCKED, false, 28, 20, 0, -1},
        {PALETTE_DOCKED, false, 9, 180, 0, -1},   {PALETTE_DOCKED, false, 10, 30, 2, -1},
        {PALETTE_DOCKED, true, 9, 12, 0, -1},     // x - 9 a multiple of 19: the gap
        {PALETTE_DOCKED, true, 10, 12, 0, 57},    {PALETTE_DOCKED, true, 28, 12, 0, -1},
        {PALETTE_DOCKED, true, 29, 12, 0, 58},    {PALETTE_DOCKED, true, 179, 28, 0, 65},
        {PALETTE_DOCKED, true, 20, 29, 0, -1},    {PALETTE_DOCKED, true, 20, 9, 0, -1},
        {PALETTE_FLOATING, false, 10, 10, 0, 57}, {PALETTE_FLOATING, false, 29, 10, 0, 58},
        {PALETTE_FLOATING, false, 10, 29, 0, 60}, {PALETTE_FLOATING, false, 65, 65, 0, 65},
        {PALETTE_FLOATING, false, 28, 10, 0, -1}, {PALETTE_FLOATING, false, 10, 67, 0, -1},
        {PALETTE_FLOATING, false, 65, 65, 0x100, -1},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.want, BTN_HitTest(r.placement, r.horizontal, r.x, r.y, y0, r.greyed))
            << r.placement << " " << r.horizontal << " (" << r.x << "," << r.y << ")";
}

// The mask 0xFFFFFFFC has bits 0 and 1 clear, so tool 0 is accepted and becomes command 57. Tool 2
// has its bit set: it raises an error box and the earlier selection stays. TOOL_NONE is accepted
// even with every bit set.
TEST_F(BarsTest, SelectToolRefusesAGreyedTool)
{
    BTN_SelectTool(0, 0xFFFFFFFC, 0xFFFFFFFC);
    EXPECT_EQ(57, BTN_CurrentCommand());
    BTN_SelectTool(2, 0xFFFFFFFC, 0xFFFFFFFC);
    // An assertion that stops the test, because the next check indexes the first box.
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Error!|A system error has occurred. (0x00000000 - 0xffff)\nBTN_SelectTool: [l 2] is grayed.",
              g_boxes[0]);
    EXPECT_EQ(57, BTN_CurrentCommand());
    BTN_SelectTool(TOOL_NONE, -1, -1);
    EXPECT_EQ(-1, BTN_CurrentCommand());
    EXPECT_EQ(-1, BTN_GreyedMask());
}

TEST_F(BarsTest, PlacementsAndTheToolBar)
{
    HWND frame = App_Frame();
    HMENU menu = Frame_PlanClass()->menu;
    // SendMessage returns after the frame has handled the command, so the resulting state can be
    // checked on the next line.
    auto command = [&](UINT id) { SendMessageA(frame, WM_COMMAND, id, 0); };
    RECT client;
    GetClientRect(frame, &client);

    command(IDM_PALETTE_HORZ);
    EXPECT_EQ(PALETTE_DOCKED, BTN_Placement());
    EXPECT_TRUE(BTN_IsHorizontal());
    RECT r;
    GetWindowRect(TBar_Window(), &r);
    // GetWindowRect reports screen coordinates; the rectangle is mapped as two points into the
    // frame's client area, where the palette's width can be compared.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT *>(&r), 2);
    EXPECT_EQ(190, r.left);   // the bar starts right of the palette
    // Check marks and greying are read after this call because it brings the menu items in line
    // with the current placement.
    BTN_InitMenu(menu);
    EXPECT_TRUE(GetMenuState(menu, IDM_PALETTE_HORZ, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, IDM_PALETTE_VERT, MF_BYCOMMAND) & MF_CHECKED);

    // Hiding the tool bar moves a horizontal palette to vertical; 67 greyed.
    command(IDM_TOOLBAR);
    EXPECT_FALSE(TBar_IsShown());
    EXPECT_EQ(0, TBar_Height());
    EXPECT_FALSE(BTN_IsHorizontal());
    BTN_InitMenu(menu);
    EXPECT_TRUE(GetMenuState(menu, IDM_PALETTE_HORZ, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, IDM_PALETTE_VERT, MF_BYCOMMAND) & MF_CHECKED);
    command(IDM_TOOLBAR);
    EXPECT_TRUE(TBar_IsShown());
    BTN_InitMenu(menu);
    EXPECT_FALSE(GetMenuState(menu, IDM_PALETTE_HORZ, MF_BYCOMMAND) & MF_GRAYED);

    command(IDM_PALETTE_FLOAT);
    EXPECT_EQ(PALETTE_FLOATING, BTN_Placement());
    // A floating palette takes no width from the frame, whereas the vertical docked one below
    // reserves 38.
    EXPECT_EQ(0, BTN_DockedVerticalWidth());
    command(IDM_PALETTE_OFF);
    EXPECT_EQ(PALETTE_OFF, BTN_Placement());
    EXPECT_TRUE(BTN_VisibleWindow() == nullptr);
    command(IDM_PALETTE_VERT);
    EXPECT_EQ(38, BTN_DockedVerticalWidth());

    // The status bar: hidden, the MDI client reaches the bottom.
    command(IDM_STATUSBAR);
    EXPECT_FALSE(BHBar_IsShown());
    RECT mdi;
    Frame_MdiClientRect(frame, &mdi);
    EXPECT_EQ(client.bottom, mdi.bottom);
    command(IDM_STATUSBAR);
    EXPECT_TRUE(BHBar_IsShown());
    Frame_MdiClientRect(frame, &mdi);
    EXPECT_EQ(client.bottom - BHBar_Height(), mdi.bottom);
    MENU_CheckBars(frame, menu);
    EXPECT_TRUE(GetMenuState(menu, IDM_STATUSBAR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, IDM_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
}

// Covers the limits of the status bar's inputs: text is cut to 255 characters, progress above 100
// is held at 100, -1 resets the gauge to 0, and a null text clears the line.
TEST_F(BarsTest, StatusTextAndGauge)
{
    std::string long_text(300, 'x');
    BHBar_SetText(long_text.c_str());
    EXPECT_EQ(255u, std::string(BHBar_Text()).size());
    BHBar_Progress(150);
    EXPECT_EQ(100, BHBar_GaugeValue());
    BHBar_Progress(40);
    EXPECT_EQ(40, BHBar_GaugeValue());
    BHBar_Progress(-2);   // busy step leaves the value
    BHBar_Progress(-1);
    EXPECT_EQ(0, BHBar_GaugeValue());
    BHBar_SetText(nullptr);
    EXPECT_STREQ("", BHBar_Text());

    BHBarLayout l;
    // The boxes are laid out from the right edge. The colour box interior runs from 539 to 795,
    // 256 wide, with a border of 1 around it. A gap of 4 leads to the gauge's outer edge at 534,
    // and its interior of 100 starts at 433. Another border and gap put the text box's right edge
    // at 428.
    BHBar_ComputeLayout(800, 20, 1, 100, &l);
    EXPECT_EQ(796, l.color_outer.right);
    EXPECT_EQ(795, l.color_inner.right);
    EXPECT_EQ(539, l.color_inner.left);
    EXPECT_EQ(538, l.color_outer.left);
    EXPECT_EQ(534, l.gauge_outer.right);
    EXPECT_EQ(433, l.gauge_inner.left);
    EXPECT_EQ(428, l.text_outer.right);
    EXPECT_EQ(4, l.text_outer.left);
    EXPECT_EQ(5, l.text_inner.left);
    EXPECT_EQ(4, l.text_outer.top);
    EXPECT_EQ(17, l.text_outer.bottom);
    EXPECT_EQ(16, l.text_inner.bottom);
    // A very narrow bar: the text box keeps 40 units left of its right edge.
    BHBar_ComputeLayout(300, 20, 1, 50, &l);
    // At this width the fixed boxes use up the room, so the text box's left edge is derived from
    // its right edge instead of staying at 5.
    EXPECT_EQ(l.text_inner.right - 40, l.text_inner.left);
}

TEST_F(BarsTest, SplashShowsAndClosesOnItsTimer)
{
    Splash_Create();
    HWND w = Splash_Window();
    ASSERT_TRUE(w != nullptr);
    char title[32];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(" Veltrix", title);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(540, r.right - r.left);
    EXPECT_EQ(300, r.bottom - r.top);
    // Half the width of 540 is 270, so the window is centred horizontally on the primary screen.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) / 2 - 270, r.left);
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The first box closes it (the box host sends it its timer).
    MSG_Warning("closing", nullptr);
    EXPECT_TRUE(Splash_Window() == nullptr);
    // The saved handle shows that the window itself is gone, beyond Splash_Window no longer
    // reporting it.
    EXPECT_FALSE(IsWindow(w));
}

} // namespace
