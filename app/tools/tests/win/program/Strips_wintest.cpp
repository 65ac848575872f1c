// The control strips in the running program: the keyboard protocol of a
// strip's fields, values typed into strips reaching the window, the label
// format list, the buttons' hints and commands, and switching strips
// without leaking windows.
#include "vp_gtest.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/feedback/win/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "plot/contour/ContState.h"
#include "plot/line/Line.h"
#include "plot/surface/SurfState.h"
#include "plot/vector/Vect.h"
#include "resource.h"
#include "TestProgram.h"
#include "vp_boxes.h"
#include "tools/strips/StripLayout.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Gwc.h"
#include "tools/strips/win/Strip.h"

namespace {

// The casts keep the low 16 bits, so a negative coordinate survives: -5 is packed as 0xFFFB, which
// the receiver reads back as a signed -5.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Text beyond 255 characters is cut off. The buffer starts out empty, so a failed call gives an
// empty string.
std::string text_of(HWND w)
{
    char buf[256] = "";
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

// Goes straight to the window without the message loop, so no WM_CHAR follows. That is enough for
// Tab, Enter and Esc, which the fields act on at WM_KEYDOWN.
void key(HWND w, WPARAM vk) { SendMessageA(w, WM_KEYDOWN, vk, 0); }

// The key window (edit child) of the slot's n-th focusable control.
HWND field(int slot, int n) { return gwc_key_window(TBar_Slot(slot)->focus[n]); }

// The strip's i-th button, found at the place the layout gives it.
HWND button(int slot, int i)
{
    HWND strip = TBar_Slot(slot)->window;
    StripGeom g;
    // Computes the layout afresh from the slot's description, so the tests name buttons by their
    // index and hold no pixel positions of their own.
    StripLayout_Compute(StripSpec_Of(slot), gwc_units(), &g);
    for (HWND c = GetWindow(strip, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        // A null source window means screen coordinates; both corners of the rectangle are
        // converted, as two points, to the strip's own.
        MapWindowPoints(nullptr, strip, reinterpret_cast<POINT *>(&r), 2);
        // Only the left edge is compared, and the first child that starts there is taken. Null
        // comes back if there is none, for example when i is not one of this strip's buttons.
        if (r.left == g.button_x[i])
            return c;
    }
    return nullptr;
}

// The focus went to the frame, which hands it on to its active document
// window: it is in the frame and no longer in the tool bar.
bool focus_back_at_frame(void)
{
    HWND f = GetFocus();
    // GetFocus gives null when no window of this thread has the focus, and that does not count as
    // handed back.
    return f && (f == App_Frame() || IsChild(App_Frame(), f)) && f != TBar_Window() && !IsChild(TBar_Window(), f);
}

// Counts the descendants at every depth: a child adds one plus whatever it contains. A leaked
// control inside a strip therefore changes the total as much as a leaked strip.
int count_windows(HWND parent)
{
    int n = 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        n += 1 + count_windows(c);
    return n;
}

class Strips : public ::testing::Test {
protected:
    MsgBoxHook old = nullptr;
    // Made anew by each SetUp. The fixture does not free it; it goes when TearDown closes the
    // plans.
    Dataset *d = nullptr;
    // The frame is shown so that it can take the focus back from a strip.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TestProgram_Start());
        ShowWindow(App_Frame(), SW_SHOW);
        SetForegroundWindow(App_Frame());
        TestProgram_Pump();
    }
    void SetUp() override
    {
        old = BoxCapture_Start();
        Sym_SetBool("user_interactive", false);
        d = new_dataset_filled("d", 20, 20, 1);
        ASSERT_NE(d, nullptr);
        // A cell holds row plus column, so row 3, column 2 is 5 and row 3, column 5 is 8. Tests
        // further down count on these values.
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                d->values[r * 20 + c] = static_cast<float>(r + c);
        // The loop wrote straight into the array, so the data limits have to be worked out again
        // before the display range is copied from them.
        dataset_update_extents(d);
        d->display_min = d->data_min;   // 0..38
        d->display_max = d->data_max;
        TestProgram_Pump();
    }
    void TearDown() override
    {
        // A button's command reaches the frame as a menu command would, which
        // makes the session interactive: close without the save question.
        Sym_SetBool("user_interactive", false);
        close_all_plans();
        TestProgram_Pump();
        // Comes after the closing and pumping, so that boxes raised there are still captured.
        MSG_SetBoxHook(old);
    }
    // Opens a window on the dataset "d" with the named macro function and finds it through the
    // symbol w, which receives its name. Null if the macro fails or the window is not found.
    Plan *open(const char *builtin)
    {
        std::string line = std::string("w = ") + builtin + "(\"d\")";
        if (Macro_ExecText(line.c_str()) != 0)
            return nullptr;
        Plan *p = Plan_FindByName(Sym_GetString("w"));
        if (p) {
            SetWindowPos(p->window, nullptr, 0, 0, 900, 800, SWP_NOZORDER | SWP_NOACTIVATE);
            // The parent is the MDI client, which takes this message to make the window the active
            // document; the strips shown are those of the active window.
            SendMessageA(GetParent(p->window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(p->window), 0);
        }
        TestProgram_Pump();
        return p;
    }
    static void command(Plan *p, int id) { SendMessageA(p->window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // A vector window on the dataset (its own partner), active with the tool.
    static Plan *open_vector(const char *name, int tool)
    {
        // The same name is given for both components, so one dataset is enough to open a vector
        // window.
        std::string line = std::string("w = vector(\"") + name + "\", \"" + name + "\", 0)";
        if (Macro_ExecText(line.c_str()) != 0)
            return nullptr;
        Plan *v = Plan_FindByName(Sym_GetString("w"));
        if (v) {
            SendMessageA(GetParent(v->window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(v->window), 0);
            command(v, tool);
        }
        return v;
    }
};

TEST_F(Strips, KeyboardProtocolOfTheImageSizeStrip)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_RESIZE);
    ASSERT_EQ(TBar_CurrentSlot(), 9);
    ASSERT_NE(TBar_Slot(9)->window, nullptr);
    // IsWindowVisible is false for a child whose parent is hidden, so the strip is only required
    // to be visible when the tool bar is.
    EXPECT_TRUE(IsWindowVisible(TBar_Slot(9)->window) || !IsWindowVisible(TBar_Window()));
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(field(9, i), nullptr) << i;
    // The focus list holds the four fields, and a null entry ends it.
    EXPECT_EQ(TBar_Slot(9)->focus[4], nullptr);

    // Command 44 focuses the first field; Tab cycles the four and wraps,
    // Shift+Tab goes back from the first to the last.
    SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(IDM_FOCUSSTRIP, 0), 0);
    EXPECT_EQ(GetFocus(), field(9, 0));
    for (int i = 1; i <= 4; ++i) {
        key(GetFocus(), VK_TAB);
        // i % 4 expresses the wrap: after the fourth Tab the index is 0 again.
        EXPECT_EQ(GetFocus(), field(9, i % 4)) << "after Tab " << i;
    }
    BYTE keys[256];
    // A sent message does not change the keyboard state, so Shift is put into this thread's key
    // table by hand; 0x80 is the bit for a key held down. It has to be taken out again afterwards,
    // or later keys would count as shifted.
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    key(GetFocus(), VK_TAB);
    EXPECT_EQ(GetFocus(), field(9, 3)) << "Shift+Tab from the first";
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);

    // Esc throws a typed value away and gives the focus to the frame.
    std::string shown = text_of(field(9, 2));
    SetFocus(field(9, 2));
    SetWindowTextA(field(9, 2), "77");
    key(field(9, 2), VK_ESCAPE);
    EXPECT_EQ(text_of(field(9, 2)), shown);
    EXPECT_TRUE(focus_back_at_frame());
    // The dropped text must not have reached the window either; the same is checked after leaving
    // the strip below.
    EXPECT_NE(p->image_w, 77);

    // A click into the next field keeps the edit; leaving the strip drops it.
    SetFocus(field(9, 2));
    SetWindowTextA(field(9, 2), "77");
    SetFocus(field(9, 3));
    EXPECT_EQ(text_of(field(9, 2)), "77");
    // Moving the focus to the document window leaves the strip, whereas moving from one field to
    // the next does not.
    SetFocus(p->window);
    EXPECT_EQ(text_of(field(9, 2)), shown);
    EXPECT_NE(p->image_w, 77);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// A value typed into a strip's field and Enter: it reaches the window
// through its own setter (clamped where the setter clamps), the dataset is
// marked modified and the focus goes back to the frame.
struct FieldCase {
    const char *builtin;
    int tool;
    int slot;
    int field;   // index in the focus list
    const char *typed;
    // Reads the result back from the window as a float, so that one table serves whole numbers,
    // fractions and yes/no conditions.
    float (*read)(const Plan *p);
    float expected;
};

// The expected value differs from the typed one where a limit applies: a height of 1 becomes 2, a
// width of 9000 becomes 8191 and a left edge of -5 becomes 0. The numbers are ones a float holds
// exactly, as they are compared with ==.
const FieldCase kFieldCases[] = {
    {"image", IDM_TOOL_RESIZE, 9, 2, "150", [](const Plan *p) { return float(p->image_w); }, 150},
    {"image", IDM_TOOL_RESIZE, 9, 3, "1", [](const Plan *p) { return float(p->image_h); }, 2},
    {"image", IDM_TOOL_RESIZE, 9, 2, "9000", [](const Plan *p) { return float(p->image_w); }, 8191},
    {"image", IDM_TOOL_RESIZE, 9, 0, "-5", [](const Plan *p) { return float(p->image_rect.left); }, 0},
    {"image", IDM_TOOL_RESIZE, 9, 1, "33", [](const Plan *p) { return float(p->image_rect.top); }, 33},
    {"interpolated", IDM_TOOL_RESIZE, 9, 2, "120", [](const Plan *p) { return float(p->image_w); }, 120},
    {"image", IDM_TOOL_MINMAX, 5, 0, "4.5", [](const Plan *p) { return p->display_min; }, 4.5f},
    {"image", IDM_TOOL_MINMAX, 5, 1, "30", [](const Plan *p) { return p->display_max; }, 30},
    // A maximum below the minimum: the window takes the dataset's range.
    {"image", IDM_TOOL_MINMAX, 5, 1, "-3",
     [](const Plan *p) {
         // Gives 1 only when both ends have gone back to the dataset's range.
         return float(p->display_min == p->dataset->display_min && p->display_max == p->dataset->display_max);
     },
     1},
    {"contour", IDM_TOOL_MINMAX, 27, 0, "2", [](const Plan *p) { return p->display_min; }, 2},
    {"contour", IDM_TOOL_CONTOUR, 25, 0, "2.5", [](const Plan *p) { return p->contour->dash_split; }, 2.5f},
};

TEST_F(Strips, TypedValuesReachTheWindow)
{
    for (const FieldCase &c : kFieldCases) {
        SCOPED_TRACE(std::string(c.builtin) + " slot " + std::to_string(c.slot) + " " + c.typed);
        Plan *p = open(c.builtin);
        ASSERT_NE(p, nullptr);
        command(p, c.tool);
        ASSERT_EQ(TBar_CurrentSlot(), c.slot);
        p->display_min = 0;   // the dataset's range, whatever the preferences gave
        p->display_max = 38;
        // The range was set directly in the window, so the fields still show the old one. Enter
        // can apply a strip's other fields along with the edited one, and a stale neighbour would
        // then be stored too.
        TBar_Refresh(p);
        // Cleared after the setup, so that the flag found below can only come from the typed
        // value.
        d->modified = 0;
        HWND f = field(c.slot, c.field);
        ASSERT_NE(f, nullptr);
        SetFocus(f);
        SetWindowTextA(f, c.typed);
        key(f, VK_RETURN);
        EXPECT_EQ(c.read(p), c.expected);
        EXPECT_EQ(d->modified, 1);
        EXPECT_TRUE(focus_back_at_frame());
        // Closed within the loop, so the next case starts without this window and its strip.
        Plan_close(p);
        TestProgram_Pump();
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

// Readouts print through the one float conversion: NaN as a word in the
// format's width, and a dataset format that is no float conversion falls
// back instead of reaching printf.
TEST_F(Strips, ReadoutsPrintThroughTheFloatConversion)
{
    Plan *p = open("contour");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_CONTOUR);
    ASSERT_EQ(TBar_CurrentSlot(), 25);
    EXPECT_STREQ(Strip_ReadoutShown(25, 0, 0), "") << "empty until the tool reports a value";
    // The format is copied through "%s"; used as the format argument itself, its own % signs would
    // be interpreted.
    std::snprintf(d->data_format, sizeof d->data_format, "%s", "%6.1f");
    p->contour->pointer_valid = 1;
    p->contour->pointer_value = std::nanf("");
    TBar_Refresh(p);
    // The format asks for six places, so the three letters are preceded by three blanks.
    EXPECT_STREQ(Strip_ReadoutShown(25, 0, 0), "   NaN");
    p->contour->pointer_value = 2.5f;
    std::snprintf(d->data_format, sizeof d->data_format, "%s", "%s%n%s");
    TBar_Refresh(p);
    // The number must still be printed, in six places with one decimal, although the dataset's
    // format cannot take a float.
    EXPECT_STREQ(Strip_ReadoutShown(25, 0, 0), "   2.5");

    command(p, IDM_TOOL_MINMAX);
    ASSERT_EQ(TBar_CurrentSlot(), 27);
    // The unusable format is still in place, so a decimal point here shows that the range strip
    // falls back in the same way.
    EXPECT_NE(std::string(Strip_ReadoutShown(27, 0, 0)).find('.'), std::string::npos) << Strip_ReadoutShown(27, 0, 0);
    // Puts a usable format back before the fixture closes the windows.
    std::snprintf(d->data_format, sizeof d->data_format, "%s", "%6.1f");
}

TEST_F(Strips, ImageSizeStripStoresThePreferencesAndFollowsADrag)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_RESIZE);
    SetWindowTextA(field(9, 2), "140");
    SetWindowTextA(field(9, 3), "90");
    // Enter in the second field applies the first one as well; both sizes are checked.
    key(field(9, 3), VK_RETURN);
    EXPECT_EQ(p->image_w, 140);
    EXPECT_EQ(p->image_h, 90);
    // The symbol image_h holds the horizontal size and image_v the vertical one, so the width of
    // 140 is expected under image_h.
    EXPECT_EQ(Sym_GetInt("image_h"), 140);
    EXPECT_EQ(Sym_GetInt("image_v"), 90);
    // While a drag runs the fields show the dragged rectangle.
    RECT r = p->image_rect;
    SendMessageA(p->window, WM_LBUTTONDOWN, MK_LBUTTON, at(r.right - p->scroll_x, r.bottom - p->scroll_y));
    SendMessageA(p->window, WM_MOUSEMOVE, MK_LBUTTON, at(r.right + 30 - p->scroll_x, r.bottom - p->scroll_y));
    // Checked with the button still down: the corner went 30 pixels to the right, and 140 + 30 is
    // 170.
    EXPECT_EQ(text_of(field(9, 2)), "170");
    SendMessageA(p->window, WM_LBUTTONUP, 0, at(r.right + 30 - p->scroll_x, r.bottom - p->scroll_y));
    EXPECT_EQ(p->image_w, 170);
}

TEST_F(Strips, ContourFormatComboGainsOneEntryForANewFormat)
{
    Plan *p = open("contour");
    ASSERT_NE(p, nullptr);
    HWND labels = TBar_Slot(26)->window;
    ASSERT_NE(labels, nullptr) << "the label strip is made with the tool bar";
    command(p, IDM_TOOL_LABEL);
    ASSERT_EQ(TBar_CurrentSlot(), 26);
    // The same window as before the tool was chosen: the strip is shown, not made again.
    EXPECT_EQ(TBar_Slot(26)->window, labels);
    HWND combo = TBar_Slot(26)->focus[0];
    HWND edit = gwc_key_window(combo);
    ASSERT_NE(edit, nullptr);
    // Later counts are compared with this one, so the test does not depend on how many formats the
    // list starts with beyond the 12 it requires.
    LRESULT before = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    EXPECT_GE(before, 12);

    SetWindowTextA(edit, "e9.2");
    key(edit, VK_RETURN);
    // The typed form has the letter first and the printf form has it last: "e9.2" turns into
    // "%9.2e". The list shows it in capitals, at the top.
    EXPECT_STREQ(p->contour->label_format, "%9.2e");
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), before + 1);
    char item[32] = "";
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "E9.2");
    EXPECT_EQ(d->modified, 1);

    // The same format again adds nothing; an unreadable one changes nothing.
    SetWindowTextA(edit, "E9.2");
    key(edit, VK_RETURN);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), before + 1);
    SetWindowTextA(edit, "zz");
    key(edit, VK_RETURN);
    EXPECT_STREQ(p->contour->label_format, "%9.2e");
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), before + 1);
    EXPECT_EQ(text_of(edit), "E9.2") << "the strip shows the window's format again";

    // Choosing an entry of the list applies it.
    LRESULT f61 = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F6.1"));
    ASSERT_NE(f61, CB_ERR);
    // CB_SETCURSEL does not notify the parent, so the message that a user's choice would cause is
    // sent to the strip separately.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(f61), 0);
    SendMessageA(labels, WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    EXPECT_STREQ(p->contour->label_format, "%6.1f");
}

// Holding a button shows its command's text in the status bar; dragged off
// and released it sends nothing, released on it sends the command.
struct HintCase {
    int tool;
    int slot;
    // Index of the button in the strip's layout, as button() takes it.
    int button;
    const char *hint;
};
const HintCase kHints[] = {
    {IDM_TOOL_SELECT, 4, 0, "Show/Hide Selection Region On Image"},
    {IDM_TOOL_MINMAX, 5, 1, "Reset Data Min/Max to Absolute Min/Max"},
    {IDM_TOOL_RESIZE, 9, 0, "Resize Image to Fit in Window"},
    {IDM_TOOL_AXIS, 10, 0, "Show/Hide Axes on Image"},
    {IDM_TOOL_FIDDLE, 19, 0, "Restore ColorTable"},
    {IDM_TOOL_FIDDLE, 19, 1, "Shift/Stretch the ColorTable"},
};

TEST_F(Strips, HeldButtonShowsItsHint)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    for (const HintCase &c : kHints) {
        SCOPED_TRACE(c.hint);
        command(p, c.tool);
        ASSERT_EQ(TBar_CurrentSlot(), c.slot);
        HWND b = button(c.slot, c.button);
        ASSERT_NE(b, nullptr);
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
        EXPECT_STREQ(BHBar_Text(), c.hint);
        // While the button holds the capture it gets the mouse messages wherever the pointer is,
        // which is why the move and the release below are sent to it although they lie outside.
        EXPECT_EQ(GetCapture(), b);
        SendMessageA(b, WM_MOUSEMOVE, MK_LBUTTON, at(200, 5));
        SendMessageA(b, WM_LBUTTONUP, 0, at(200, 5));
        EXPECT_STREQ(BHBar_Text(), "");
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Released on it: Show Selection is carried out and the toggle follows.
    command(p, IDM_TOOL_SELECT);
    int shown = p->show_selection;
    HWND toggle = button(4, 0);
    SendMessageA(toggle, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    SendMessageA(toggle, WM_LBUTTONUP, 0, at(5, 5));
    // Compared with the state before the click, so the test works whichever way the window
    // started.
    EXPECT_EQ(p->show_selection, !shown);
    EXPECT_EQ(BTN_GetState(button(4, 0)), p->show_selection ? 1 : 0);
}

TEST_F(Strips, FiddleMatrixSelectsAModeAndStaysDown)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_FIDDLE);
    ASSERT_EQ(TBar_CurrentSlot(), 19);
    HWND m = button(19, 1);
    ASSERT_NE(m, nullptr);
    // For a button made of several cells, the state is the command number of the cell that is
    // down.
    EXPECT_EQ(BTN_GetState(m), IDM_FIDDLE_STRETCH) << "the first showing selects Fiddle";
    EXPECT_EQ(p->fiddle_setup, 1);
    RECT r;
    GetClientRect(m, &r);
    // Five cells of 18 pixels with six border lines around and between them; with a border of 1
    // that is 90 + 6 = 96.
    EXPECT_EQ(r.right, 5 * 18 + 6 * App_BorderHeight());
    // Rotate is the second button.
    SendMessageA(m, WM_LBUTTONDOWN, MK_LBUTTON, at(19 + 5, 5));
    // With a border of 1 the cells repeat every 19 pixels, so x = 24 falls five pixels into the
    // second one.
    SendMessageA(m, WM_LBUTTONUP, 0, at(19 + 5, 5));
    m = button(19, 1);
    EXPECT_EQ(BTN_GetState(m), IDM_FIDDLE_ROTATE);
    EXPECT_EQ(p->fiddle_mode, IDM_FIDDLE_ROTATE);
    SendMessageA(m, WM_LBUTTONDOWN, MK_LBUTTON, at(19 + 5, 5));
    SendMessageA(m, WM_LBUTTONUP, 0, at(19 + 5, 5));
    EXPECT_EQ(BTN_GetState(m), IDM_FIDDLE_ROTATE) << "clicked again it stays down";
    // The mode survives leaving the strip.
    command(p, IDM_TOOL_SELECT);
    command(p, IDM_TOOL_FIDDLE);
    // The strip is destroyed when it is left, so the new button can only have the mode from the
    // window, where fiddle_mode keeps it.
    EXPECT_EQ(BTN_GetState(button(19, 1)), IDM_FIDDLE_ROTATE);
    SendMessageA(button(19, 1), UM_ButtonSetState, 999, 0);
    // 999 is not the command of any of the cells, so none is down and the state is -1.
    EXPECT_EQ(BTN_GetState(button(19, 1)), -1);
}

TEST_F(Strips, StripMenuItemsComeAndGoWithTheStrip)
{
    Plan *p = open("contour");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_CONTOUR);
    ASSERT_EQ(TBar_CurrentSlot(), 25);
    HMENU menu = GetMenu(App_Frame());
    // Looks for the command in the frame's whole menu, submenus included. GetMenuString returns
    // the length of the text, which is 0 when there is no such item.
    auto has = [menu](int id) {
        char text[64] = "";
        return menu && GetMenuStringA(menu, static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND) > 0;
    };
    EXPECT_TRUE(has(IDM_CONTOURDASHES));
    EXPECT_TRUE(has(IDM_CONTOURLEVELS));
    command(p, IDM_TOOL_AXIS);
    EXPECT_FALSE(has(IDM_CONTOURDASHES));
    EXPECT_TRUE(has(IDM_SHOWAXES));
    // In a contour window without coloured lines the colour-bar toggle is greyed.
    p->contour->color_by_level = 0;
    // The flag was changed directly in the window, so the strip has to be told to look at it
    // again.
    TBar_Refresh(p);
    EXPECT_FALSE(IsWindowEnabled(button(10, 3)));
    p->contour->color_by_level = 1;
    TBar_Refresh(p);
    // With coloured lines the button still depends on the axes: it is enabled only if they are
    // shown.
    EXPECT_EQ(IsWindowEnabled(button(10, 3)) != 0, p->axes_hidden == 0);
}

TEST_F(Strips, SwitchingFiftyTimesMakesNoNewWindows)
{
    Plan *a = open("image");
    Plan *b = open("interpolated");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Slots whose windows stay for as long as the tool bar does; they must be the very same
    // windows at the end.
    const int kept[] = {1, 3, 21, 26};
    HWND before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = TBar_Slot(kept[i])->window;
    // Both windows show their Select strip before the count, and the same two commands are
    // repeated before the second count. The totals are thus taken in the same state, and a
    // difference means a leak.
    command(a, IDM_TOOL_SELECT);
    command(b, IDM_TOOL_SELECT);
    int windows = count_windows(App_Frame());
    const int tools[] = {IDM_TOOL_SELECT, IDM_TOOL_MINMAX, IDM_TOOL_FIDDLE, IDM_TOOL_RESIZE, IDM_TOOL_AXIS};
    for (int i = 0; i < 50; ++i) {
        // The window changes with every step and the tool goes round in fives. As 2 and 5 have no
        // common factor, ten steps pair each window with each tool, and fifty do so five times.
        Plan *p = i % 2 ? b : a;
        SendMessageA(GetParent(p->window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(p->window), 0);
        command(p, tools[i % 5]);
    }
    command(a, IDM_TOOL_SELECT);
    command(b, IDM_TOOL_SELECT);
    TestProgram_Pump();
    EXPECT_EQ(count_windows(App_Frame()), windows);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TBar_Slot(kept[i])->window, before[i]) << "slot " << kept[i];
    // These belong to tools other than Select, which is the current one, so no window may be left
    // in them.
    for (int slot : {5, 9, 10, 19})
        EXPECT_EQ(TBar_Slot(slot)->window, nullptr) << "slot " << slot << " is destroyed when left";
}

// Every window kind with each of its tools shows its own strip; the bar is
// as high as the tallest strip plus 2b, and a closed window leaves no strip
// of its own behind.
struct KindTools {
    const char *builtin;
    int slots[9];   // per tool 57-65, -1 not tried (greyed or absent)
};
// The columns are select, minmax, fiddle, resize, overlay, axis, label, contour and vector. Kinds
// may share a strip: slot 9 serves image, interpolated, contour and vector windows. The text row
// has to stay last, because the test ends its loop there.
const KindTools kKindTools[] = {
    {"image", {4, 5, 19, 9, -1, 10, -1, -1, -1}},
    {"interpolated", {4, 5, 19, 9, -1, 10, -1, -1, -1}},
    {"contour", {4, 27, -1, 9, -1, 10, 26, 25, -1}},
    {"histogram", {16, 17, 19, 28, -1, 18, -1, -1, -1}},
    {"line", {14, 27, -1, 28, -1, 15, -1, -1, -1}},
    {"surface", {7, 8, 20, 12, -1, 11, -1, -1, -1}},
    {"vector", {21, 22, -1, 9, -1, 23, -1, -1, 24}},
    {"text", {2, 6, -1, -1, -1, -1, -1, -1, -1}},
};

TEST_F(Strips, EveryKindAndToolShowsItsStrip)
{
    // Heights are known for slots without a window too, so the maximum covers strips that are not
    // showing.
    int tallest = 0;
    for (int slot = 0; slot < STRIP_SLOTS; ++slot)
        tallest = TBar_Slot(slot)->height > tallest ? TBar_Slot(slot)->height : tallest;
    EXPECT_EQ(TBar_BarHeight(), tallest + 2 * App_BorderHeight());
    for (const KindTools &k : kKindTools) {
        SCOPED_TRACE(k.builtin);
        // Two kinds need another way in: a vector window takes two dataset names, and the text
        // window already exists with the dataset.
        Plan *p = std::strcmp(k.builtin, "vector") == 0 ? open_vector("d", IDM_TOOL_SELECT)
                  : std::strcmp(k.builtin, "text") == 0  ? d->text_window
                                                         : open(k.builtin);
        ASSERT_NE(p, nullptr);
        SendMessageA(GetParent(p->window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(p->window), 0);
        int tried = 0;
        for (int t = 0; t < 9; ++t) {
            // Bit t of the mask stands for tool t, so bit 2 is fiddle. The mask describes the
            // active window, which is why the window is activated first.
            if (k.slots[t] < 0 || ((BTN_GreyedMask() >> t) & 1))
                continue;   // not the kind's, or greyed for this window
            ++tried;
            command(p, IDM_TOOL_SELECT + t);
            EXPECT_EQ(TBar_CurrentSlot(), k.slots[t]) << "tool " << t;
            HWND strip = TBar_Slot(k.slots[t])->window;
            ASSERT_NE(strip, nullptr) << "tool " << t;
            EXPECT_EQ(GetDlgCtrlID(strip), TBar_StripId(k.slots[t]));
            EXPECT_TRUE(IsWindowVisible(strip)) << "tool " << t;
            RECT r;
            GetWindowRect(strip, &r);
            EXPECT_LE(r.bottom - r.top, TBar_BarHeight() - 2 * App_BorderHeight());
        }
        // Guards against a mask that greys everything, with which the loop above would pass
        // without checking a strip.
        EXPECT_GE(tried, 2);
        int last = TBar_CurrentSlot();
        if (p == d->text_window)
            break;   // the dataset's own window goes last, with the fixture
        Plan_close(p);
        TestProgram_Pump();
        // A kept slot holds its window after the plan has gone; any other slot must be empty
        // again.
        if (!TBar_IsKeptSlot(last)) {
            EXPECT_EQ(TBar_Slot(last)->window, nullptr) << "slot " << last << " outlived its window";
        }
    }
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Strips, SurfaceStripsBringEntriesIntoRange)
{
    Plan *p = open("surface");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->surf, nullptr);
    command(p, IDM_TOOL_SELECT);
    ASSERT_EQ(TBar_CurrentSlot(), 7);
    d->modified = 0;
    HWND x_angle = field(7, 0);
    SetFocus(x_angle);
    SetWindowTextA(x_angle, "190");
    key(x_angle, VK_RETURN);
    // The angle is kept in radians; 57.29577951 is the number of degrees in one. The typed 190 is
    // brought down to 180, and the field then shows the value actually used.
    EXPECT_NEAR(p->surf->angle_x * 57.29577951f, 180.0f, 0.01f);
    EXPECT_EQ(text_of(x_angle), "180.0");
    EXPECT_EQ(d->modified, 1);
    EXPECT_TRUE(focus_back_at_frame());

    command(p, IDM_TOOL_RESIZE);
    ASSERT_EQ(TBar_CurrentSlot(), 12);
    HWND x_size = field(12, 0), y_size = field(12, 1);
    // Remembered to show that, unlike dragging with the mouse, typing the X size leaves the other
    // side alone.
    int rows = p->surf->side_first;
    SetWindowTextA(x_size, "3");
    key(x_size, VK_RETURN);
    EXPECT_EQ(p->surf->side_second, 5) << "X is the columns' side";
    EXPECT_EQ(p->surf->side_first, rows);
    // The field prints the size in four places, hence the three blanks before the 5.
    EXPECT_EQ(text_of(x_size), "   5");
    SetWindowTextA(y_size, "3000");
    key(y_size, VK_RETURN);
    EXPECT_EQ(p->surf->side_first, 2048);

    // The axis strip's colour-bar buttons follow the surface type.
    command(p, IDM_TOOL_AXIS);
    ASSERT_EQ(TBar_CurrentSlot(), 11);
    command(p, IDM_SURF_WIREFRAME);
    EXPECT_FALSE(IsWindowEnabled(button(11, 3)));
    EXPECT_FALSE(IsWindowEnabled(button(11, 4)));
    command(p, IDM_SURF_COLOR);
    EXPECT_TRUE(IsWindowEnabled(button(11, 3)));
    // The axis commands are numbered in the order of axis_type, starting with IDM_SURFAXIS_NONE
    // for type 0.
    EXPECT_EQ(BTN_GetState(button(11, 7)), IDM_SURFAXIS_NONE + p->surf->axis_type);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Strips, LineAxisButtonsFollowThePlotDirection)
{
    Plan *p = open("line");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->line, nullptr);
    command(p, IDM_PLOTROW);
    command(p, IDM_TOOL_AXIS);
    ASSERT_EQ(TBar_CurrentSlot(), 15);
    EXPECT_FALSE(IsWindowEnabled(button(15, 2))) << "Row Axis... in a horizontal plot";
    EXPECT_TRUE(IsWindowEnabled(button(15, 3)));
    command(p, IDM_PLOTCOLUMN);
    EXPECT_TRUE(IsWindowEnabled(button(15, 2)));
    EXPECT_FALSE(IsWindowEnabled(button(15, 3)));
    command(p, IDM_TOOL_SELECT);
    ASSERT_EQ(TBar_CurrentSlot(), 14);
    EXPECT_EQ(BTN_GetState(button(14, 2)), IDM_PLOTCOLUMN);
    // The popup joins the Tools menu with the strip and leaves with it.
    HMENU menu = GetMenu(App_Frame());
    // A popup has no command number to search by, so the submenus of the menu bar are gone through
    // by position and compared by text. GetSubMenu is non-null only for an entry that opens a
    // popup, which rules out a plain item of the same name.
    auto has_popup = [menu](const char *name) {
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
            if (HMENU sub = GetSubMenu(menu, i))
                for (int j = 0; j < GetMenuItemCount(sub); ++j) {
                    char text[64] = "";
                    GetMenuStringA(sub, static_cast<UINT>(j), text, sizeof text, MF_BYPOSITION);
                    if (GetSubMenu(sub, j) && std::strcmp(text, name) == 0)
                        return true;
                }
        return false;
    };
    EXPECT_TRUE(has_popup("Plot Mode"));
    command(p, IDM_TOOL_AXIS);
    EXPECT_FALSE(has_popup("Plot Mode"));
}

TEST_F(Strips, HistogramStripsShowCountsAndMarkTheRangeEdit)
{
    Plan *p = open("histogram");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->hist, nullptr);
    command(p, IDM_TOOL_MINMAX);
    ASSERT_EQ(TBar_CurrentSlot(), 17);
    p->display_min = 0;
    p->display_max = 38;
    // Shows the range just set in the fields before one of them is edited, so the other holds 38
    // when Enter applies the strip.
    TBar_Refresh(p);
    d->modified = 0;
    HWND lo = field(17, 0);
    SetWindowTextA(lo, "5");
    key(lo, VK_RETURN);
    EXPECT_EQ(p->display_min, 5.0f);
    EXPECT_EQ(d->modified, 1);
}

// ---- spreadsheet, notebook and vector strips ----------------------------------------------------

Dataset *with_text_window(const char *name, int ncols, int nrows)
{
    Dataset *d = new_dataset_filled(name, ncols, nrows, 1);   // with its text window
    // Lets messages posted while the dataset was opened take effect before a test reads the
    // strips' lists.
    TestProgram_Pump();
    return d;
}

// Reads the entries in list order. CB_GETLBTEXT is given no buffer size, so this relies on the
// entries being shorter than 256 characters.
std::vector<std::string> items_of(HWND combo)
{
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256] = "";
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The match is exact and minds capitals, so looking for "w6" does not find "w6d2" or "W6_sm".
// Returns -1 if the name is absent.
int position(const std::vector<std::string> &items, const char *name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == name)
            return static_cast<int>(i);
    return -1;
}

TEST_F(Strips, DataValueFillsTheSelection)
{
    Plan *t = d->text_window;
    ASSERT_NE(t, nullptr);
    TestProgram_Pump();
    SendMessageA(t->window, WM_COMMAND, MAKEWPARAM(IDM_TOOL_SELECT, 0), 0);
    TBar_SelectStrip(2, t, 0);
    ASSERT_EQ(TBar_CurrentSlot(), 2);
    // Columns 2 to 4 of rows 3 and 4: six cells.
    d->sel_first_col = 2;
    d->sel_last_col = 4;
    d->sel_first_row = 3;
    d->sel_last_row = 4;
    TBar_Refresh(t);
    HWND f = field(2, 0);
    EXPECT_EQ(text_of(f), "") << "several cells: the field is empty";
    d->modified = 0;
    key(f, VK_RETURN);
    EXPECT_EQ(d->values[3 * 20 + 2], 5.0f) << "an empty field changes nothing";
    EXPECT_EQ(d->modified, 0);

    SetWindowTextA(f, "7");
    key(f, VK_RETURN);
    for (int r = 3; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(d->values[r * 20 + c], 7.0f) << r << "," << c;
    EXPECT_EQ(d->values[3 * 20 + 5], 8.0f) << "outside the selection";
    EXPECT_EQ(d->modified, 1);

    // NaN marks the cells missing without widening the data range.
    float hi = d->data_max;
    SetWindowTextA(f, "NaN");
    key(f, VK_RETURN);
    EXPECT_TRUE(std::isnan(d->values[4 * 20 + 4]));
    // The highest value, 38, is in the last row and column, outside the selection, so the limit
    // has to stay as it was.
    EXPECT_EQ(d->data_max, hi);

    // One cell: the field shows its value.
    d->sel_last_col = 2;
    d->sel_last_row = 3;
    TBar_Refresh(t);
    // The format may pad the word with blanks, so it is enough that the field contains it.
    EXPECT_TRUE(text_of(f) == "NaN" || text_of(f).find("NaN") != std::string::npos) << text_of(f);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Strips, NotebookStripListsDatasetsNewestFirstAndPublicScalarsSorted)
{
    ASSERT_NE(with_text_window("first", 3, 3), nullptr);
    ASSERT_NE(with_text_window("second", 3, 3), nullptr);
    // Slot 3 is one of the kept strips, so its lists can be read although no notebook window is
    // open.
    HWND datasets = TBar_Slot(3)->focus[0], scalars = TBar_Slot(3)->focus[1];
    ASSERT_NE(datasets, nullptr);
    ASSERT_NE(scalars, nullptr);
    std::vector<std::string> names = items_of(datasets);
    ASSERT_GE(position(names, "first"), 0);
    EXPECT_EQ(position(names, "second"), 0) << "newest first";
    EXPECT_EQ(position(names, "first"), 1);

    Sym_SetFloat("zz_strip", 1);
    Sym_SetFloat("aa_strip", 2);
    Sym_SetFloat("_hidden_strip", 3);
    std::vector<std::string> sc = items_of(scalars);
    // A name that begins with an underscore is not offered in the list.
    EXPECT_EQ(position(sc, "_hidden_strip"), -1);
    ASSERT_GE(position(sc, "aa_strip"), 0);
    EXPECT_LT(position(sc, "aa_strip"), position(sc, "zz_strip"));
    // Comparing neighbours is enough to prove the whole order. lstrcmpiA ignores capitals, and
    // equal neighbours are allowed.
    for (size_t i = 1; i < sc.size(); ++i)
        EXPECT_LE(lstrcmpiA(sc[i - 1].c_str(), sc[i].c_str()), 0) << sc[i - 1] << " before " << sc[i];

    // A renamed dataset: the old name leaves, the new one comes on top.
    VW_ChangeNames(find_text_window("first"), "first_renamed", nullptr, nullptr);
    names = items_of(datasets);
    EXPECT_EQ(position(names, "first"), -1);
    EXPECT_EQ(position(names, "first_renamed"), 0);
    // Renaming back counts as a new name as well, which puts "first" on top again; the last check
    // expects it at 0.
    VW_ChangeNames(find_text_window("first_renamed"), "first", nullptr, nullptr);

    // A closed dataset leaves the list.
    Plan_close(find_text_window("second"));
    TestProgram_Pump();
    EXPECT_EQ(position(items_of(datasets), "second"), -1);
    EXPECT_EQ(position(items_of(datasets), "first"), 0);
}

TEST_F(Strips, VectorStripOffersTheDatasetsOfItsSize)
{
    ASSERT_NE(with_text_window("va", 6, 5), nullptr);
    ASSERT_NE(with_text_window("vb", 6, 5), nullptr);
    ASSERT_NE(with_text_window("vc", 4, 4), nullptr);
    Plan *v = open_vector("va", IDM_TOOL_SELECT);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(TBar_CurrentSlot(), 21);
    HWND combo = TBar_Slot(21)->focus[0];
    std::vector<std::string> offered = items_of(combo);
    // Only va and vb are 6 by 5. The fixture's own dataset is 20 by 20 and vc is 4 by 4, so
    // neither is offered.
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_GE(position(offered, "va"), 0);
    EXPECT_GE(position(offered, "vb"), 0);
    EXPECT_EQ(position(offered, "vc"), -1);

    // A new dataset of the size opens and vc closes: the new one is offered.
    ASSERT_NE(with_text_window("vd", 6, 5), nullptr);
    // One dataset has come and one has gone, so their number is the same as before. A list that
    // was refilled only when the number changed would miss vd.
    Plan_close(find_text_window("vc"));
    TestProgram_Pump();
    // Opening datasets can make another window the active one, so the vector window is brought
    // back before its strip is read. The combo handle is still good because slot 21 is kept.
    SendMessageA(GetParent(v->window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(v->window), 0);
    command(v, IDM_TOOL_SELECT);
    ASSERT_EQ(TBar_CurrentPlan(), v);
    offered = items_of(combo);
    EXPECT_GE(position(offered, "vd"), 0);
    EXPECT_EQ(offered.size(), 3u);

    // Choosing a dataset makes it the partner.
    int at = position(offered, "vb");
    // Selecting by message does not notify the strip, so the notification follows by hand, as for
    // the format list.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageA(TBar_Slot(21)->window, WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    ASSERT_NE(v->partner, nullptr);
    EXPECT_STREQ(v->partner->dataset->name, "vb");
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Strips, ClosingADatasetRemovesOnlyItsExactName)
{
    ASSERT_NE(with_text_window("w6", 6, 5), nullptr);
    // These names begin with the one to be closed, one of them in a capital letter. Searching the
    // list by beginning without regard to capitals could hit any of them instead.
    ASSERT_NE(with_text_window("w6d2", 6, 5), nullptr);
    ASSERT_NE(with_text_window("W6_sm", 6, 5), nullptr);
    ASSERT_NE(with_text_window("w6x", 6, 5), nullptr);
    // Opened on w6x, so that closing w6 does not take away the dataset this window shows.
    Plan *v = open_vector("w6x", IDM_TOOL_SELECT);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(TBar_CurrentSlot(), 21);
    HWND combo = TBar_Slot(21)->focus[0];
    HWND notes = TBar_Slot(3)->focus[0];
    // Makes sure that w6 was offered at first; otherwise its absence later would prove nothing.
    ASSERT_GE(position(items_of(combo), "w6"), 0);
    Plan_close(find_text_window("w6"));
    TestProgram_Pump();
    for (HWND c : {combo, notes}) {
        std::vector<std::string> left = items_of(c);
        EXPECT_EQ(position(left, "w6"), -1);
        EXPECT_GE(position(left, "w6d2"), 0);
        EXPECT_GE(position(left, "W6_sm"), 0);
    }
}

TEST_F(Strips, VectorRangeAndArrowStrips)
{
    Plan *v = open_vector("d", IDM_TOOL_MINMAX);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->vect, nullptr);
    ASSERT_EQ(TBar_CurrentSlot(), 22);
    v->vect->min_magnitude = 1;
    v->vect->max_magnitude = 3;
    TBar_Refresh(v);
    // A minimum typed above the maximum becomes the new maximum.
    SetWindowTextA(field(22, 0), "5");
    key(field(22, 0), VK_RETURN);
    // The old minimum of 1 stays in force: typing 5 into a range of 1 to 3 gives 1 to 5, not 3 to
    // 5.
    EXPECT_EQ(v->vect->min_magnitude, 1.0f);
    EXPECT_EQ(v->vect->max_magnitude, 5.0f);

    command(v, IDM_TOOL_VECTOR);
    ASSERT_EQ(TBar_CurrentSlot(), 24);
    // The styles count from 1, so style 1 is IDM_ARROW_BLACKHEAD itself and the following commands
    // belong to the following styles.
    EXPECT_EQ(BTN_GetState(button(24, 0)), IDM_ARROW_BLACKHEAD - 1 + v->vect->style);
    SetWindowTextA(field(24, 0), "0");
    SetWindowTextA(field(24, 1), "0.01");
    // One Enter applies both fields, and both entries are below their limits: 0 arrows become 1,
    // and a scale of 0.01 becomes 0.1.
    key(field(24, 1), VK_RETURN);
    EXPECT_EQ(v->vect->arrows_across, 1);
    EXPECT_NEAR(v->vect->scale, 0.1f, 1e-6f);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(Strips, RowsColsShowTheSelectionsScaleValues)
{
    Plan *p = open("image");
    ASSERT_NE(p, nullptr);
    command(p, IDM_TOOL_SELECT);
    ASSERT_TRUE(TBar_SlotOneBeside());
    HWND rowcol = TBar_Slot(1)->window;
    EXPECT_TRUE(IsWindowVisible(rowcol));
    RECT rc, sel;
    GetWindowRect(rowcol, &rc);
    GetWindowRect(TBar_Slot(4)->window, &sel);
    // Both rectangles are in screen coordinates and a right edge is exclusive, so equal numbers
    // mean that the strips touch without a gap or an overlap.
    EXPECT_EQ(sel.left, rc.right) << "the Select strip stands right of Rows/Cols";
    command(p, IDM_TOOL_RESIZE);
    EXPECT_FALSE(IsWindowVisible(rowcol));
}

} // namespace
