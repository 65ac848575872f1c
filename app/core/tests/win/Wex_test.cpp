// The numeric edit controls as windows: wrappers, reads with their boxes,
// spin arrows and keys, change notifications.
#include "vp_gtest.h"

#include <windows.h>

#include "core/frame/UM.h"
#include "core/feedback/win/MSG.h"
#include "core/controls/win/Wex.h"
#include "resource.h"

#include <string>
#include <vector>

namespace {

// Each entry is the caption, a bar and the text, so one comparison checks both; g_styles holds the
// box type at the same index.
std::vector<std::string> g_texts;
std::vector<UINT> g_styles;
// Stands in for the real box through MSG_SetBoxHook: it records and answers IDOK at once, so a
// test does not wait for a user.
int capture(HWND, const char *text, const char *caption, UINT type)
{
    g_texts.push_back(std::string(caption) + "|" + text);
    g_styles.push_back(type);
    return IDOK;
}

std::vector<WPARAM> g_notes;
// Keeps the raw wParam of WM_COMMAND, control id in the low word and notification code in the high
// word, then lets the default procedure finish.
LRESULT CALLBACK parent_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        g_notes.push_back(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

// Gives each test a fresh parent window, an installed box hook and empty records; the controls are
// children, so destroying the parent removes them too.
class WexTest : public ::testing::Test {
protected:
    HWND parent = nullptr;
    MsgBoxHook old_hook = nullptr;

    void SetUp() override
    {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA info;
        // Window classes outlast a single test in the process, so they are registered only when
        // the lookup fails; registering a second time would fail.
        if (!GetClassInfoA(inst, "FloatEdit", &info)) {
            ASSERT_EQ(1, WEX_Initialize(inst));
        }
        if (!GetClassInfoA(inst, "WexTestParent", &info)) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = parent_proc;
            wc.hInstance = inst;
            wc.lpszClassName = "WexTestParent";
            RegisterClassA(&wc);
        }
        parent = CreateWindowA("WexTestParent", "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, inst,
                               nullptr);
        ASSERT_TRUE(parent != nullptr);
        old_hook = MSG_SetBoxHook(capture);
        g_texts.clear();
        g_styles.clear();
        g_notes.clear();
    }
    void TearDown() override
    {
        // Puts back whatever hook was there before, so capture does not stay in force for other
        // tests.
        MSG_SetBoxHook(old_hook);
        DestroyWindow(parent);
    }
    HWND make(const char *cls, DWORD style, int id)
    {
        return CreateWindowA(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 20, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }
    // Asks the control for its EDIT child, which is written through the pointer in lParam; the
    // result stays null when the message is not answered.
    static HWND edit_of(HWND control)
    {
        HWND edit = nullptr;
        SendMessageA(control, CCM_GetEdit, 0, reinterpret_cast<LPARAM>(&edit));
        return edit;
    }
    static std::string text_of(HWND control)
    {
        char buf[128] = "";
        GetWindowTextA(edit_of(control), buf, sizeof buf);
        return buf;
    }
    // Changes the EDIT text directly, as a user would, instead of going through the control's set
    // routine, so that the next read sees an edited field.
    static void type(HWND control, const char *text) { SetWindowTextA(edit_of(control), text); }
};

TEST_F(WexTest, FloatFieldShowsValueAndReadsEdits)
{
    HWND f = make("FloatEdit", CCS_BORDER, 600);
    ASSERT_TRUE(f != nullptr);
    CC_FltSetFormat(f, "%5.2f");
    CC_FltSetRange(f, 1.0f, 255.0f);
    CC_FltSetValue(f, 2.5f, 0);
    EXPECT_EQ(" 2.50", text_of(f));
    float min = 0, max = 0;
    CC_FltGetRange(f, &min, &max);
    EXPECT_EQ(1.0f, min);
    EXPECT_EQ(255.0f, max);

    int status = -1;
    float v = 0;
    EXPECT_EQ(0, CC_FltGetValue(f, &status, &v));   // not edited
    EXPECT_EQ(2.5f, v);

    type(f, "300");
    // 300 exceeds the maximum 255, so the read reports -1 and hands back the limit; the next read
    // finds the corrected text in range and returns 1.
    EXPECT_EQ(-1, CC_FltGetValue(f, &status, &v));
    EXPECT_EQ(EFS_ABOVE_MAX, status);
    EXPECT_EQ(255.0f, v);
    EXPECT_EQ("255.00", text_of(f));   // without warp the corrected value is shown
    EXPECT_TRUE(g_texts.empty());
    EXPECT_EQ(1, CC_FltGetValue(f, &status, &v));
    EXPECT_EQ(EFS_OK, status);
    EXPECT_EQ(255.0f, v);
}

TEST_F(WexTest, WarpShowsTheBoxOverTheParent)
{
    HWND f = make("FloatEdit", CCS_WARPONERROR, 597);
    CC_FltSetName(f, "Row Zoom");
    type(f, "12abc");
    int status;
    float v;
    // Leading digits are not enough: the whole text has to be a number, and the name set above
    // appears in the message.
    EXPECT_EQ(-1, CC_FltGetValue(f, &status, &v));
    EXPECT_EQ(EFS_NOT_A_NUMBER, status);
    ASSERT_EQ(1u, g_texts.size());
    EXPECT_EQ("Error!|Field 'Row Zoom' must contain a valid floating point number.", g_texts[0]);
    EXPECT_EQ(static_cast<UINT>(MB_TASKMODAL | MB_ICONSTOP | MB_OK), g_styles[0]);

    // Blank allowed: no box even with warp.
    HWND b = make("FloatEdit", CCS_WARPONERROR | CCS_ALLOWBLANK, 598);
    CC_FltSetValue(b, 3.0f, 0);
    type(b, "");
    EXPECT_EQ(-1, CC_FltGetValue(b, &status, &v));
    EXPECT_EQ(EFS_BLANK, status);
    EXPECT_EQ(1u, g_texts.size());
}

TEST_F(WexTest, AnyMinReadAcceptsLowValuesOnce)
{
    HWND f = make("FloatEdit", 0, 601);
    CC_FltSetRange(f, 0.0f, 10.0f);
    type(f, "-5");
    int status;
    float v;
    // An ordinary read would hold -5 against the minimum 0; this one accepts it as a valid edit.
    EXPECT_EQ(1, CC_FltGetValueAnyMin(f, &status, &v));
    EXPECT_EQ(-5.0f, v);
    float min, max;
    CC_FltGetRange(f, &min, &max);
    EXPECT_EQ(0.0f, min);   // restored after the read
}

TEST_F(WexTest, IntegerFieldTakesSignsAndRefuses)
{
    HWND i = make("IntegerEdit", CCS_WARPONERROR, 514);
    CC_IntSetRange(i, 1, 2147483647);
    CC_IntSetName(i, "Rows");
    CC_IntSetValue(i, 20);
    EXPECT_EQ("20", text_of(i));
    int status;
    int32_t v;
    type(i, "+5");
    EXPECT_EQ(1, CC_IntGetValue(i, &status, &v));
    EXPECT_EQ(5, v);
    // A sign is taken in front of the digits but not behind them.
    type(i, "5-");
    EXPECT_EQ(-1, CC_IntGetValue(i, &status, &v));
    EXPECT_EQ(EFS_NOT_A_NUMBER, status);
    ASSERT_EQ(1u, g_texts.size());
    EXPECT_EQ("Error!|Field 'Rows' must contain an integer value.", g_texts[0]);
    type(i, "0");
    EXPECT_EQ(-1, CC_IntGetValue(i, &status, &v));
    EXPECT_EQ(EFS_BELOW_MIN, status);
    EXPECT_EQ("Error!|Value of field 'Rows' must be between 1 and 2147483647.", g_texts[1]);
}

TEST_F(WexTest, ArrowsAndKeysStepAndNotify)
{
    HWND f = make("FloatEdit", CCS_UPDOWN | CCS_NOTIFYONCHANGE, 700);
    CC_FltSetFormat(f, "%.1f");
    CC_FltSetValue(f, 2.5f, 0);
    HWND up = nullptr, down = nullptr;
    // Sibling order does not tell which arrow is on top, so the two are first collected as found
    // and then sorted by screen position below.
    for (HWND c = GetWindow(f, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32];
        GetClassNameA(c, cls, sizeof cls);
        RECT r;
        GetWindowRect(c, &r);
        if (!lstrcmpiA(cls, "ArrowBtn"))
            (up ? down : up) = c;
    }
    ASSERT_TRUE(up && down);
    RECT ur, dr;
    GetWindowRect(up, &ur);
    GetWindowRect(down, &dr);
    if (ur.top > dr.top)
        std::swap(up, down);
    EXPECT_EQ(18, ur.right - ur.left);

    // A click steps once, on release.
    SendMessageA(up, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 4));
    EXPECT_EQ("2.5", text_of(f));
    SendMessageA(up, WM_LBUTTONUP, 0, MAKELPARAM(5, 4));
    EXPECT_EQ("3.0", text_of(f));
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(MAKEWPARAM(700, CCN_CHANGED), g_notes.back());

    // Timer ticks repeat at 5, 8, ... while held inside.
    SendMessageA(down, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 4));
    // Of the eight ticks only the fifth and eighth step, and the release below still adds its own
    // step. The step is not a fixed amount: 2.5 went up to 3.0, while 1.0 goes down to 0.9.
    for (int t = 1; t <= 8; ++t)
        SendMessageA(down, WM_TIMER, IDT_SpinRepeat, 0);
    EXPECT_EQ("1.0", text_of(f));   // two repeats: 3 -> 2 -> 1
    SendMessageA(down, WM_LBUTTONUP, 0, MAKELPARAM(5, 4));
    EXPECT_EQ("0.9", text_of(f));

    // The Up key in the EDIT child steps too.
    SendMessageA(edit_of(f), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ("1.0", text_of(f));
    int status;
    float v;
    EXPECT_EQ(1, CC_FltGetValue(f, &status, &v));   // stepped values read as edited
    EXPECT_EQ(1.0f, v);
}

TEST_F(WexTest, WrongWindowGetsTheMagicBox)
{
    HWND i = make("IntegerEdit", 0, 5);
    HWND e = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    float v;
    int st;
    // Both calls meet a window of the wrong class: each returns 0 and raises its box, although
    // neither control has CCS_WARPONERROR.
    EXPECT_EQ(0, CC_FltGetValue(i, &st, &v));
    EXPECT_EQ(0, CC_IntSetValue(e, 3));
    ASSERT_EQ(2u, g_texts.size());
    EXPECT_EQ("Error!|CC_Flt... routine called with non-FloatEdit field.", g_texts[0]);
    EXPECT_EQ("Error!|CC_Int... routine called with non-IntegerEdit field.", g_texts[1]);
}

} // namespace
