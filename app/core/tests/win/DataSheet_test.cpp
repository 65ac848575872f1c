// The spreadsheet window in the running program: File > New through its
// dialog, the cells as drawn, scrolling, keyboard and mouse selection, its
// commands, the save question on closing, and printing onto a metafile.
#include "vp_gtest.h"

#include <windows.h>

#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/base/Font.h"
#include "core/base/Num.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/sheet/Text.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BTN.h"
#include "core/frame/win/Frame.h"
#include "core/menus/win/Menu.h"
#include "core/model/win/PlanClass.h"
#include "core/feedback/win/MSG.h"
#include "core/bars/win/TBar.h"
#include "core/sheet/win/Text.h"
#include "resource.h"
#include "TestProgram.h"
#include "vp_boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

namespace {


// Fixture shared by the spreadsheet tests. Its helpers send a command, make a dataset, set the
// modifier keys, and turn a selection or a cell into something that can be compared or clicked.
class DataSheet : public ProgramWindowsTest {
protected:
    // SendMessage returns after the command has been handled, including any modal dialog it runs,
    // so the result can be checked on the next line. The high word of wParam stays 0, as for a
    // menu choice.
    static void command(UINT id) { SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Takes columns before rows. A failure is recorded with EXPECT because the fatal ASSERT macros
    // cannot be used in a function that returns a value.
    static Dataset *made(const char *name, int ncols, int nrows)
    {
        Dataset *d = new_dataset_filled(name, ncols, nrows, 1);
        EXPECT_TRUE(d != nullptr);
        return d;
    }
    static std::string title(HWND w)
    {
        char buf[256] = "";
        GetWindowTextA(w, buf, sizeof buf);
        return buf;
    }
    // Gives the selection as "first column,first row-last column,last row", zero-based with both
    // ends included: "1,0-2,1" is a block of 2 x 2 cells.
    static std::string selection(const Dataset *d)
    {
        return std::to_string(d->sel_first_col) + "," + std::to_string(d->sel_first_row) + "-" +
               std::to_string(d->sel_last_col) + "," + std::to_string(d->sel_last_row);
    }
    // A WM_KEYDOWN sent by hand carries no modifiers, so Shift and Ctrl are written into the
    // thread's key table, where GetKeyState looks. The other keys keep their state. The setting
    // lasts until the next call, so a test has to release what it pressed.
    static void keys(bool shift, bool ctrl)
    {
        BYTE state[256];
        GetKeyboardState(state);
        // The high bit, 0x80, means that the key is down.
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(state);
    }
    // Client point of the middle of cell (c, r) as the window lays it out.
    static LPARAM cell_point(Plan *p, int c, int r)
    {
        // Reads the layout as it stands, so the layout must be valid before a point is asked for.
        const TextLayout *t = p->text;
        // Columns are counted from scroll_x, the one drawn at the left edge. With scroll_x 0,
        // column 2 has its middle 2.5 cell widths from the left of the cell area.
        int x = t->cell_area.left + (c - p->scroll_x) * t->cell_width + t->cell_width / 2;
        int y = t->cell_area.top + (r - p->scroll_y) * t->cell_height + t->cell_height / 2;
        return MAKELPARAM(x, y);
    }
};

TEST_F(DataSheet, NewDatasetThroughItsDialog)
{
    // The answer has to be registered before the command is sent, because command() does not
    // return until the dialog's own loop has ended.
    TestDialog_Expect("New Dataset", [](HWND dlg) {
        char name[64] = "";
        GetDlgItemTextA(dlg, IDC_NEW_NAME, name, sizeof name);
        EXPECT_STREQ("Untitled", name);
        EXPECT_TRUE(IsDlgButtonChecked(dlg, IDC_NEW_ZERO));
        char rows[16] = "";
        // The number field is a control with the edit as its child, so the text is read from the
        // child and not from the dialog item.
        GetWindowTextA(GetWindow(GetDlgItem(dlg, IDC_NEW_ROWS), GW_CHILD), rows, sizeof rows);
        EXPECT_STREQ("20", rows);
        TestDialog_Press(dlg, IDOK);
    });
    command(IDM_NEW);
    EXPECT_TRUE(TestDialog_Handled());
    Plan *p = find_text_window("Untitled");
    ASSERT_TRUE(p != nullptr);
    ASSERT_TRUE(p->window != nullptr);
    EXPECT_EQ("Untitled", title(p->window));
    char cls[32];
    GetClassNameA(p->window, cls, sizeof cls);
    EXPECT_STREQ("Veltrix_Text", cls);
    EXPECT_EQ(20, p->dataset->ncols);
    EXPECT_EQ(20, p->dataset->nrows);
    // 20 x 20 cells make 400 values, so index 399 is the last one and shows that the zero fill
    // reaches the end.
    EXPECT_EQ(0.0f, p->dataset->values[399]);
    // The bar serves the new window with its value strip and slot 1 beside it.
    EXPECT_EQ(p, TBar_CurrentPlan());
    EXPECT_EQ(2, TBar_CurrentSlot());
    EXPECT_TRUE(TBar_SlotOneBeside());
    // Its class menu and accelerators are installed, its tool selected.
    EXPECT_EQ(MENU_DocumentMenu(), GetMenu(App_Frame()));
    EXPECT_EQ(Text_Class()->accelerators, App_Accelerators());
    EXPECT_EQ(p->window, MENU_MenuOwner());
    EXPECT_EQ(IDM_TOOL_SELECT, BTN_CurrentCommand());

    // The name is taken now: the dialog proposes Untitled2; ones, 3 x 4.
    TestDialog_Expect("New Dataset", [](HWND dlg) {
        char name[64] = "";
        GetDlgItemTextA(dlg, IDC_NEW_NAME, name, sizeof name);
        EXPECT_STREQ("Untitled2", name);
        // Unlike the 20 x 20 default, 3 rows and 4 columns differ, so a swap of the two fields
        // would show in ncols and nrows below.
        SetWindowTextA(GetWindow(GetDlgItem(dlg, IDC_NEW_ROWS), GW_CHILD), "3");
        SetWindowTextA(GetWindow(GetDlgItem(dlg, IDC_NEW_COLS), GW_CHILD), "4");
        CheckRadioButton(dlg, IDC_NEW_ZERO, IDC_NEW_ONE, IDC_NEW_ONE);
        TestDialog_Press(dlg, IDOK);
    });
    command(IDM_NEW);
    Plan *q = find_text_window("Untitled2");
    ASSERT_TRUE(q != nullptr);
    EXPECT_EQ(4, q->dataset->ncols);
    EXPECT_EQ(3, q->dataset->nrows);
    // 4 x 3 cells make 12 values; index 11 is the last.
    EXPECT_EQ(1.0f, q->dataset->values[11]);

    // A name in use is refused after the dialog.
    TestDialog_Expect("New Dataset", [](HWND dlg) {
        // Written in lower case on purpose: it has to clash with the existing "Untitled", so the
        // comparison of names ignores case.
        SetDlgItemTextA(dlg, IDC_NEW_NAME, "untitled");
        TestDialog_Press(dlg, IDOK);
    });
    command(IDM_NEW);
    // ASSERT stops the test here if no box was recorded, since the next line indexes the list. An
    // entry is the caption and the text joined by a bar.
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!|Unable to create new dataset: name already used", g_boxes[0]);
    // An empty name keeps OK disabled.
    TestDialog_Expect("New Dataset", [](HWND dlg) {
        // An edit control notifies its dialog while the text is being set, so the state of OK can
        // be read straight away.
        SetDlgItemTextA(dlg, IDC_NEW_NAME, "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
        TestDialog_Press(dlg, IDOK);   // nothing
        // The press on OK leaves the dialog open, so Cancel is needed to end its loop and let the
        // command return.
        TestDialog_Press(dlg, IDCANCEL);
    });
    command(IDM_NEW);
    EXPECT_TRUE(find_text_window("Untitled3") == nullptr);
}

TEST_F(DataSheet, ClosingTheLastWindowResetsTheFrame)
{
    // With modified at 0 the close should go through without the save question, for which no
    // answer is registered here.
    made("last", 2, 2)->modified = 0;
    ASSERT_EQ(MENU_DocumentMenu(), GetMenu(App_Frame()));
    SendMessageA(App_Frame(), WM_COMMAND, IDM_CLOSEALL, 0);
    EXPECT_TRUE(find_text_window("last") == nullptr);
    // With no spreadsheet left, the menu and accelerators have to come from the frame's own class
    // again, and the tool, slot and current plan go back to their "none" values: -1, 0 and null.
    EXPECT_EQ(Frame_PlanClass()->menu, GetMenu(App_Frame()));
    EXPECT_EQ(Frame_PlanClass()->accelerators, App_Accelerators());
    EXPECT_EQ(-1, BTN_CurrentCommand());
    EXPECT_EQ(0, TBar_CurrentSlot());
    EXPECT_TRUE(TBar_CurrentPlan() == nullptr);
}

TEST_F(DataSheet, CloseCommandClosesTheActiveSpreadsheet)
{
    Dataset *d = made("closed", 2, 2);
    d->modified = 0;
    // The handle is copied out first, because neither d nor its text_window is read again after
    // the close.
    HWND w = d->text_window->window;
    command(IDM_CLOSE);   // a text window is closed without marking its dataset
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(find_text_window("closed") == nullptr);
    // An empty list shows that the close raised no message on its way.
    EXPECT_TRUE(g_boxes.empty());
}

// Counts the messages of all windows that run count_syscolor, so the test sets it to 0 before
// sending.
int g_syscolor_seen = 0;
// The procedure that count_syscolor replaced. A single variable serves both windows, which holds
// as long as they were created with the same procedure.
WNDPROC g_text_proc = nullptr;
// Counts the colour message and then hands everything on to the replaced procedure, so the window
// goes on working as usual while it is being watched.
LRESULT CALLBACK count_syscolor(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == UM_SysColorChange)
        ++g_syscolor_seen;
    return CallWindowProcA(g_text_proc, w, msg, wp, lp);
}

TEST_F(DataSheet, SystemColourChangeReachesEveryListedWindow)
{
    Dataset *a = made("colours_a", 2, 2), *b = made("colours_b", 2, 2);
    HWND wa = a->text_window->window, wb = b->text_window->window;
    g_syscolor_seen = 0;
    // The previous procedure is kept from the first window; for the second, the returned value is
    // dropped because the same one is used.
    g_text_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(wa, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(count_syscolor)));
    SetWindowLongPtrA(wb, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(count_syscolor));
    // The frame gets the system's message, while the windows are watched for UM_SysColorChange.
    // With two windows listed, one message apiece gives the expected 2.
    SendMessageA(App_Frame(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(2, g_syscolor_seen);
    // Both windows get their own procedure back before the test ends, so their later messages,
    // including those of their destruction, no longer pass through the counter.
    SetWindowLongPtrA(wa, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_text_proc));
    SetWindowLongPtrA(wb, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_text_proc));
}

TEST_F(DataSheet, CellsShowTheDatasetsFormats)
{
    Dataset *d = made("cells", 6, 2);
    Plan *p = d->text_window;
    // The two formats have different widths, 8 for the values and 5 for the scales, so the drawn
    // text tells which of them was used.
    std::snprintf(d->data_format, sizeof d->data_format, "%s", "%8.2f");
    std::snprintf(d->scale_format, sizeof d->scale_format, "%s", "%5.1f");
    float *v = d->values;
    // With two decimals this needs 12 characters, more than the 8 of the format, so the cell is
    // expected to show 8 asterisks instead of a cut number.
    v[0] = 123456789.0f;
    v[1] = float_nan();
    v[2] = float_pos_inf();
    v[3] = float_neg_inf();
    v[4] = 1.5f;
    v[5] = -2.25f;
    // The formats and values were written straight into the dataset, so the window has to be told
    // of the change before it is painted.
    Text_OnDatasetChanged(3, p);
    std::vector<RecordedText> texts;
    // Paints into a recording device context instead of the screen; the drawn strings and their
    // positions end up in texts. The null pointer stands for the lines, which this test does not
    // need.
    TestDraw_Record([&](HDC dc) {
        SelectObject(dc, p->font.font);
        Text_Paint(p->window, dc, 0, 0);
    }, &texts, nullptr);
    std::vector<std::string> got;
    for (const RecordedText &t : texts)
        got.push_back(t.text);
    // NaN and the infinities are padded to the same 8 characters as numbers. The last two strings
    // have the 5-character scale format: with just two rows, "  5.0" has to be the header of the
    // sixth column.
    for (const char *want : {"********", "     NaN", "     Inf", "    -Inf", "    1.50", "   -2.25", "  0.0", "  5.0"})
        EXPECT_NE(got.end(), std::find(got.begin(), got.end(), want)) << "missing [" << want << "]";
    // Cells and headers are equally wide: (8 + 1) characters.
    EXPECT_EQ(p->text->cell_width, p->text->row_header_width);
    // The value cells of the first row sit one cell apart from the headers' right.
    auto at = [&](const char *s) {
        for (const RecordedText &t : texts)
            if (t.text == s)
                return t;
        // A missing string gives the point -1,-1. Two missing strings would agree in y, but their
        // distance in x would be 0 and not a cell width.
        return RecordedText{-1, -1, ""};
    };
    EXPECT_EQ(at("********").y, at("     NaN").y);
    EXPECT_EQ(p->text->cell_width, at("     NaN").x - at("********").x);
}

TEST_F(DataSheet, ScrollRangeOfALargeDataset)
{
    // WM_VSCROLL has 16 bits for the thumb position, too few for 70000 rows. The bar therefore
    // moves 3 rows per position: position 100 is row 300, and position 5 is row 15.
    Dataset *d = made("tall", 3, 70000);
    Plan *p = d->text_window;
    int lo = -1, hi = -1;
    GetScrollRange(p->window, SB_VERT, &lo, &hi);
    EXPECT_EQ(0, lo);
    // 70000 / 3 is 23333 in whole numbers, so the positions run from 0 to 23332. By that step the
    // last one stands for row 69996.
    EXPECT_EQ(23332, hi);
    SendMessageA(p->window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    EXPECT_EQ(300, p->scroll_y);
    // SB_BOTTOM goes to the last row itself, 69999, which is not a multiple of the thumb's step
    // counted from the end of the bar's range.
    SendMessageA(p->window, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(69999, p->scroll_y);
    SendMessageA(p->window, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    EXPECT_EQ(2, p->scroll_x);   // only the last column stays at the left
    SendMessageA(p->window, UM_ScrollTo, 0, 0);
    EXPECT_EQ(0, p->scroll_x);
    EXPECT_EQ(0, p->scroll_y);
    // While the thumb is being dragged the sheet stays where it is, and just the text in the bar
    // names the row that would be reached, here 5 x 3 = 15.
    SendMessageA(p->window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
    EXPECT_EQ(0, p->scroll_y);
    EXPECT_EQ(0, std::strncmp("Row 15: ", BHBar_Text(), 8)) << BHBar_Text();
}

TEST_F(DataSheet, ArrowKeysMoveAndExtendTheSelection)
{
    Dataset *d = made("keys", 10, 10);
    Plan *p = d->text_window;
    keys(false, false);
    SendMessageA(p->window, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ("1,0-1,0", selection(d));
    // The window keeps a column selection of its own, which has to follow the one in the dataset.
    EXPECT_EQ("1,0-1,0", std::to_string(p->sel_first_col) + ",0-" + std::to_string(p->sel_last_col) + ",0");
    keys(true, false);
    // With Shift the anchor at 1,0 stays put and the far corner moves, first down to 1,1 and then
    // right to 2,1.
    SendMessageA(p->window, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(p->window, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ("1,0-2,1", selection(d));
    EXPECT_EQ(1, d->anchor_col);
    keys(false, false);
    SendMessageA(p->window, WM_KEYDOWN, VK_RIGHT, 0);   // the 2 x 2 block moves
    EXPECT_EQ("2,0-3,1", selection(d));
    keys(false, true);
    SendMessageA(p->window, WM_KEYDOWN, VK_END, 0);     // Ctrl+End: the block to the end
    // The block keeps its size: its last column and row land on 9, the highest index, so the first
    // ones land on 9 - 1 = 8.
    EXPECT_EQ("8,8-9,9", selection(d));
    SendMessageA(p->window, WM_KEYDOWN, VK_RIGHT, 0);   // at the edge: nothing
    EXPECT_EQ("8,8-9,9", selection(d));
    keys(false, false);
    EXPECT_TRUE(d->modified);

    // Under tool 1 the keys scroll instead.
    SendMessageA(p->window, WM_COMMAND, IDM_TOOL_MINMAX, 0);
    EXPECT_EQ(1, p->tool);
    EXPECT_EQ(6, TBar_CurrentSlot());
    int before = p->scroll_y;
    keys(false, true);
    SendMessageA(p->window, WM_KEYDOWN, VK_END, 0);
    // Ctrl is released at once, because the key table would otherwise carry it into whatever runs
    // next.
    keys(false, false);
    // Ctrl+End brings the last column and row, index 9, to the upper left, while the selection is
    // still the block from the earlier key.
    EXPECT_EQ(9, p->scroll_x);
    EXPECT_EQ(9, p->scroll_y);
    EXPECT_NE(before, p->scroll_y);
    EXPECT_EQ("8,8-9,9", selection(d));
}

TEST_F(DataSheet, PaletteClickSwitchesTheTool)
{
    Dataset *d = made("tools", 3, 3);
    Plan *p = d->text_window;
    // The click points below are measured for the upright palette, so its placement is fixed
    // before its window is fetched.
    BTN_SetPlacementVertical();
    HWND palette = BTN_VisibleWindow();
    ASSERT_TRUE(palette != nullptr);
    // The points count buttons of 19 pixels from y = 9: 9 + 19 + 1 = 29 lies one pixel inside the
    // second button, and 9 + 38 + 1 = 48 one pixel inside the third.
    LPARAM minmax = MAKELPARAM(10, 9 + 19 + 1), fiddle = MAKELPARAM(10, 9 + 38 + 1);
    // Pressing the button shows its hint; the tool itself is checked after the release.
    SendMessageA(palette, WM_LBUTTONDOWN, MK_LBUTTON, minmax);
    EXPECT_STREQ("Activate MinMax Tool", BHBar_Text());
    SendMessageA(palette, WM_LBUTTONUP, 0, minmax);
    EXPECT_EQ(1, p->tool);
    EXPECT_EQ(IDM_TOOL_MINMAX, BTN_CurrentCommand());
    EXPECT_EQ(6, TBar_CurrentSlot());
    // The spreadsheet has no Fiddle tool: the greyed button selects nothing.
    SendMessageA(palette, WM_LBUTTONDOWN, MK_LBUTTON, fiddle);
    SendMessageA(palette, WM_LBUTTONUP, 0, fiddle);
    EXPECT_EQ(1, p->tool);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DataSheet, MouseSelectsCellsHeadersAndExtendsWithShift)
{
    Dataset *d = made("mouse", 8, 8);
    Plan *p = d->text_window;
    HWND w = p->window;
    // cell_point and the header points below read the layout's rectangles and cell sizes, so the
    // layout has to be computed before the first click.
    if (!p->text->layout_valid)
        Text_Layout(p);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(p, 2, 3));
    SendMessageA(w, WM_LBUTTONUP, 0, cell_point(p, 2, 3));
    EXPECT_EQ("2,3-2,3", selection(d));
    EXPECT_EQ(2, d->anchor_col);
    EXPECT_EQ(3, d->anchor_row);
    // The new corner lies right of and above the anchor 2,3. The selection is still stored in
    // rising order, columns 2 to 4 and rows 1 to 3, and the anchor does not move.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, cell_point(p, 4, 1));
    SendMessageA(w, WM_LBUTTONUP, MK_SHIFT, cell_point(p, 4, 1));
    EXPECT_EQ("2,1-4,3", selection(d));   // extended from the anchor
    EXPECT_EQ(2, d->anchor_col);
    // A drag from a cell to another.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, cell_point(p, 1, 1));
    // The move carries MK_LBUTTON, which tells a drag from plain hovering.
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, cell_point(p, 3, 2));
    SendMessageA(w, WM_LBUTTONUP, 0, cell_point(p, 3, 2));
    EXPECT_EQ("1,1-3,2", selection(d));
    // The corner selects everything, a row header the row.
    const TextLayout *t = p->text;
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(t->corner.left + 2, t->corner.top + 2));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(t->corner.left + 2, t->corner.top + 2));
    EXPECT_EQ("0,0-7,7", selection(d));
    EXPECT_TRUE(d->whole_rows && d->whole_cols);
    // Takes x from the row header strip and y from the middle of row 5, by reading the high word
    // of a cell's point.
    LPARAM row5 = MAKELPARAM(t->row_headers.left + 2, HIWORD(cell_point(p, 0, 5)));
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, row5);
    SendMessageA(w, WM_LBUTTONUP, 0, row5);
    EXPECT_EQ("0,5-7,5", selection(d));
    // The selected row spans all columns, which sets whole_rows. whole_cols needs all rows as
    // well, as in the click on the corner.
    EXPECT_TRUE(d->whole_rows);
    EXPECT_FALSE(d->whole_cols);
}

TEST_F(DataSheet, ResetMinMaxAndUnknownCommands)
{
    Dataset *d = made("cmd", 2, 2);
    Plan *p = d->text_window;
    // The data range differs from the display range at both ends, so the copy made by the command
    // shows in both values.
    d->data_min = -3;
    d->data_max = 7;
    d->display_min = 0;
    d->display_max = 1;
    // Cleared so that the check further down proves the command itself marks the dataset as
    // changed.
    d->modified = 0;
    SendMessageA(App_Frame(), WM_COMMAND, IDM_RESETMINMAX, 0);   // forwarded to the current window
    EXPECT_EQ(-3.0f, d->display_min);
    EXPECT_EQ(7.0f, d->display_max);
    EXPECT_TRUE(d->modified);
    SendMessageA(p->window, WM_COMMAND, IDM_CUT, 0);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Error!|A system error has occurred. (0x00000000 - 0xff00)\n"
              "Feature not implemented [Text_OnCommand][0xc].",
              g_boxes[0]);
    HMENU menu = GetMenu(App_Frame());
    // The grey states are worked out when WM_INITMENU arrives, so it is sent by hand before they
    // are read.
    SendMessageA(p->window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_TRUE(GetMenuState(menu, IDM_CUT, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, IDM_COPY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, IDM_NEWVECTOR, MF_BYCOMMAND) & MF_GRAYED);   // no partner yet
    // A second dataset of the same size becomes the partner. The menu has to be initialised again
    // before the item can change from grey to enabled.
    made("cmd2", 2, 2);
    SendMessageA(p->window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_FALSE(GetMenuState(menu, IDM_NEWVECTOR, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(DataSheet, ClosingAModifiedDatasetAsksTheSaveQuestion)
{
    Dataset *d = made("asked", 2, 2);
    d->modified = 1;
    // A full path is stored, but the question is expected to show just its last part, file.hdf, in
    // brackets after the quoted dataset name.
    std::snprintf(d->path, sizeof d->path, "%s", "Z:\\data\\file.hdf");
    HWND w = d->text_window->window;
    std::string question;
    // Capturing by reference works because the answer runs while the SendMessage below is still
    // waiting, when question is alive.
    TestDialog_Expect(" Veltrix", [&](HWND dlg) {
        char text[128] = "";
        GetDlgItemTextA(dlg, IDC_QUERY_TEXT, text, sizeof text);
        question = text;
        // One window is being closed, so there are no further datasets for a "no to all" answer
        // and its button is disabled.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDC_QUERY_NOTOALL)));
        TestDialog_Press(dlg, IDCANCEL);
    });
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(TestDialog_Handled());
    EXPECT_EQ("'asked' (file.hdf)", question);
    ASSERT_TRUE(IsWindow(w));   // Cancel keeps the window and the data
    EXPECT_TRUE(find_text_window("asked") != nullptr);
    // Yes cannot save yet (no writer): it counts as Cancel, and says so.
    g_boxes.clear();
    TestDialog_Expect(" Veltrix", [](HWND dlg) { TestDialog_Press(dlg, IDOK); });
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(w));
    ASSERT_FALSE(g_boxes.empty());
    // Looks at the last box, as other messages may have been recorded before this one.
    EXPECT_EQ("Warning!|The dataset 'asked' could not be saved.", g_boxes.back());
    // No drops the changes: the window closes, and the dataset can no longer be found by its name.
    TestDialog_Expect(" Veltrix", [](HWND dlg) { TestDialog_Press(dlg, IDC_QUERY_NO); });
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(find_text_window("asked") == nullptr);
}

TEST_F(DataSheet, PrintsInBandsWithFramesAndCropMarks)
{
    Dataset *d = made("printed", 25, 12);
    Plan *p = d->text_window;
    Sym_SetBool("print_cropmarks", true);
    std::vector<RecordedText> texts;
    std::vector<RecordedLine> lines;
    int result = 0;
    int page_w = 0, page_h = 0, dpi = 0;
    TextFontMetrics fm = {};
    TestDraw_Record([&](HDC dc) {
        page_w = GetDeviceCaps(dc, HORZRES);
        page_h = GetDeviceCaps(dc, VERTRES);
        dpi = GetDeviceCaps(dc, LOGPIXELSX);
        result = Text_Print(dc, p);
        // The printer font as Text_Print made it, measured the same way.
        FontInfo f = {};
        // Text_Print makes a font for the resolution of the target, so the test builds the same
        // one to get the sizes that the page division depends on.
        FONT_CreateForResolution(&p->font, GetDeviceCaps(dc, LOGPIXELSY), &f);
        HGDIOBJ old = SelectObject(dc, f.font);
        Text_MeasureFont(dc, &fm);
        // The old font is selected again before the deletion, because a GDI font must not be
        // deleted while a device context holds it.
        SelectObject(dc, old);
        FONT_Delete(&f);
    }, &texts, &lines);
    EXPECT_EQ(1, result);
    TextPrintPages pg;
    // Works out the page division from the same device sizes, margins, font and format widths, so
    // the counts below follow whatever device the metafile refers to.
    Text_PrintPages(page_w, page_h, dpi, dpi, Sym_GetFloat("print_marginleft"), Sym_GetFloat("print_marginright"),
                    Sym_GetFloat("print_margintop"), Sym_GetFloat("print_marginbottom"), fm.char_width,
                    fm.text_height + fm.external_leading, FMT_PrintfWidth(d->data_format),
                    FMT_PrintfWidth(d->scale_format), 25, 12, &pg);
    // With a single page across there would be no inner band, and the crop mark count would be
    // tested against 0.
    ASSERT_GT(pg.pages_across, 1);
    // Every page: its column headers, its row headers and its cells.
    size_t want = static_cast<size_t>(pg.pages_down * 25 + pg.pages_across * 12 + 25 * 12);
    // The 25 column headers repeat for each band of rows, the 12 row headers for each band of
    // columns, and the 300 values appear once. One band down and two across would give 25 + 24 +
    // 300 = 349 texts.
    EXPECT_EQ(want, texts.size());
    // The closing right frame line only on the last column band; crop marks
    // (half an inch above the top margin) on the others.
    int right_frames = 0, crop_marks = 0;
    for (const RecordedLine &l : lines) {
        // Picks upright lines that begin just below the column headers and lie right of the row
        // headers, which leaves out the left edge of the cells.
        if (l.x0 == l.x1 && l.y0 == pg.top + pg.cell_height && l.x0 > pg.left + pg.header_width)
            ++right_frames;
        // A crop mark is an upright line that ends at the top margin and begins dpi / 2 pixels,
        // half an inch, above it.
        if (l.x0 == l.x1 && l.y0 == pg.top - dpi / 2 && l.y1 == pg.top)
            ++crop_marks;
    }
    // Right frames: X1 of the last band per row band; grid lines at every
    // fifth column also start at Y0, so count those apart.
    int grid = 0;
    // Counts the multiples of 5 strictly inside each band, since a band's edges carry no grid
    // line. With 10 columns per page the bands are 0-10, 10-20 and 20-25; columns 5 and 15 count,
    // so grid is 2.
    for (int band = 0; band < pg.pages_across; ++band) {
        int c0 = band * pg.cols_per_page, c1 = c0 + pg.cols_per_page < 25 ? c0 + pg.cols_per_page : 25;
        for (int k = c0 + 1; k < c1; ++k)
            if (k % 5 == 0)
                ++grid;
    }
    // Each band of rows has one closing frame line and its grid lines. In the example that makes 3
    // per band, and 2 crop marks for the two column bands that are not the last.
    EXPECT_EQ(pg.pages_down * (1 + grid), right_frames);
    EXPECT_EQ(pg.pages_down * (pg.pages_across - 1), crop_marks);
    // Switched off again, because the symbol is not local to this test.
    Sym_SetBool("print_cropmarks", false);
}

} // namespace

namespace {

// Runs a shell command and returns what it printed. A command that cannot be started and one that
// prints nothing both give an empty string, which the caller takes as "not yet".
std::string run_output(const std::string &cmd)
{
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

// Puts text on the X clipboard with xclip and waits until the program's
// clipboard sees it.
bool x_clipboard_holds(const std::string &text)
{
    // mkstemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/cliptextXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return false;
    // A short write counts as a failure: the loop below is then skipped and the result is false.
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    // xclip serves the selection from a child of its own and returns. On a
    // loaded machine wine may take seconds to notice that the selection has
    // a new owner, or miss the change: up to four offers, 5 s each.
    bool seen = false;
    for (int offer = 0; offer < 4 && written && !seen; ++offer) {
        // A non-zero status, for instance when xclip is not installed, ends the attempts, as
        // repeating them would not help.
        if (std::system(("xclip -selection clipboard -i '" + std::string(name) + "' >/dev/null 2>&1").c_str()) != 0)
            break;
        // 250 rounds with a pause of 20 ms make the 5 s of one offer.
        for (int i = 0; i < 250 && !seen; ++i) {
            TestProgram_Pump();
            // OpenClipboard fails while another window has the clipboard open; the round then
            // counts as not seen and is repeated.
            if (IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard(nullptr)) {
                HANDLE h = GetClipboardData(CF_TEXT);
                const char *s = h ? static_cast<const char *>(GlobalLock(h)) : nullptr;
                // Compares just the first three characters, "7 8" for "7 8\n9\n". They come before
                // the first line end, so a change from LF to CR LF does not matter.
                seen = s && std::string(s).find(text.substr(0, 3)) == 0;
                if (s)
                    GlobalUnlock(h);
                CloseClipboard();
            }
            if (!seen)
                Sleep(20);
        }
    }
    // Removed after the last offer, because each offer reads the file anew.
    unlink(name);
    return seen;
}

// Copy and Paste of text with the desktop, through the X clipboard.
TEST_F(DataSheet, TextGoesBothWaysThroughTheXClipboard)
{
    Dataset *d = made("clip", 3, 3);
    ASSERT_TRUE(d->text_window);
    std::strcpy(d->data_format, "%g");
    for (int i = 0; i < 9; ++i)
        d->values[i] = static_cast<float>(i) + 0.5f;
    // Columns 1 to 2 of rows 0 to 1 are the values at 1, 2, 4 and 5 in rows of three: 1.5 and 2.5,
    // then 4.5 and 5.5.
    d->sel_first_col = 1, d->sel_first_row = 0, d->sel_last_col = 2, d->sel_last_row = 1;
    command(IDM_COPY);
    EXPECT_TRUE(g_boxes.empty());
    std::string got;
    // The program may have to answer the request for the text itself, so its messages are pumped
    // between tries, and the time limit keeps xclip from blocking the test.
    for (int i = 0; i < 50 && got.empty(); ++i) {
        TestProgram_Pump();
        got = run_output("timeout 2 xclip -selection clipboard -o 2>/dev/null");
        if (got.empty())
            Sleep(20);
    }
    // The X side carries the CR LF line ends as LF.
    EXPECT_EQ("1.5\t2.5\n4.5\t5.5\n", got);

    // A short row ends in 0.
    ASSERT_TRUE(x_clipboard_holds("7 8\n9\n"));
    // One selected cell is enough as the upper left corner of the paste. The 2 x 2 block fills the
    // values at 4, 5, 7 and 8 with 7, 8, 9 and 0, and 6.5 at index 6 stays.
    d->sel_first_col = 1, d->sel_first_row = 1, d->sel_last_col = 1, d->sel_last_row = 1;
    command(IDM_PASTE);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ((std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f, 7, 8, 6.5f, 9, 0}),
              std::vector<float>(d->values, d->values + 9));

    // A block that does not fit changes nothing.
    ASSERT_TRUE(x_clipboard_holds("1 2 3\n"));
    // Three values starting at column 1 would need column 3, but the last one is 2. The copy taken
    // here shows that not even the values that would fit were written.
    std::vector<float> before(d->values, d->values + 9);
    command(IDM_PASTE);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!|Error: Not enough room to paste.", g_boxes[0]);
    EXPECT_EQ(before, std::vector<float>(d->values, d->values + 9));
}

} // namespace
