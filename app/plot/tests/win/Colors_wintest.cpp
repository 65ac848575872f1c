// Colour tables under wine: the ColorTables menu with the built-in tables
// and the user's, a built-in table chosen for a window (color_table), and the
// Custom Color Tables dialog driven from a timer through import, export,
// duplicate, rename, delete and apply.
#include "vp_gtest.h"

// The standard headers come before windows.h, whose min and max macros
// they cannot take.
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <windows.h>

#include "core/base/AppExit.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "core/feedback/win/MSG.h"
#include "core/frame/UM.h"
#include "core/frame/win/CoreHosts.h"
#include "core/menus/win/Menu.h"
#include "plot/color/ClrBuiltin.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/color/win/DlgCTab.h"
#include "plot/color/win/DlgOutl.h"
#include "resource.h"
#include "macro/lang/Macro.h"


namespace {

// ---- driving modal dialogs -------------------------------------------------------------

// Each step waits for the active dialog with its caption, then acts on it
// (posting the button it presses, so the timer returns at once).
struct Step {
    // Compared exactly with the title of the active window; two steps in a row may name the same
    // dialog.
    std::string caption;
    std::function<void(HWND)> act;
};
// The front is the next step. Tests fill the queue before opening a dialog and expect it to be
// empty when the dialog returns.
std::deque<Step> g_steps;
// Message boxes raised so far, as "caption|text", in order; box_hook adds to it and SetUp empties
// it.
std::vector<std::string> g_boxes;

std::string caption_of(HWND w)
{
    char buf[128] = "";
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

// Polls for the dialog that the front step waits for and runs at most one step a tick. A window of
// another class or title leaves the queue alone until a later tick, and an empty queue stops the
// timer. #32770 is the window class that Windows gives to dialogs.
void CALLBACK on_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dlg = GetActiveWindow();
    char cls[32] = "";
    if (g_steps.empty()) {
        KillTimer(nullptr, id);
        return;
    }
    if (!dlg || !GetClassNameA(dlg, cls, sizeof cls) || std::string(cls) != "#32770" ||
        caption_of(dlg) != g_steps.front().caption)
        return;
    // The step is copied and removed before it runs, since the reference to the front would not
    // outlive the removal, and a tick arriving during the action must find the next step.
    Step s = g_steps.front();
    g_steps.pop_front();
    s.act(dlg);
}

// Call this before opening the dialog, which blocks its caller: the ticks are delivered by the
// dialog's own message loop.
void run_steps() { SetTimer(nullptr, 0, 20, on_timer); }

// Posted messages are taken from the queue ahead of WM_TIMER, so the dialog starts on the button
// before the next step can run. If the button opens another dialog, that one's loop delivers the
// ticks.
void press(HWND dlg, int id) { PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::vector<std::string> list_items(HWND dlg)
{
    std::vector<std::string> out;
    HWND list = GetDlgItem(dlg, IDC_CTAB_LIST);
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[300] = "";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

bool has(const std::vector<std::string> &v, const std::string &s)
{
    for (const auto &x : v)
        if (x == s)
            return true;
    return false;
}

void select_item(HWND dlg, const char *name)
{
    HWND list = GetDlgItem(dlg, IDC_CTAB_LIST);
    std::vector<std::string> items = list_items(dlg);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == name)
            SendMessageA(list, LB_SETCURSEL, i, 0);
    // LB_SETCURSEL does not notify the parent, so the message a click would cause is sent by hand;
    // otherwise the dialog would not learn of the new selection.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CTAB_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Reads the control's own style bit. IsWindowVisible would also depend on whether the parent is
// shown.
bool visible(HWND dlg, int id) { return (GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }
bool enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

// Answers in place of a real message box, which would block the test. The low four bits of the
// type give the set of buttons; a Yes/No question gets Yes, so a deletion goes ahead.
int box_hook(HWND, const char *text, const char *caption, UINT type)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

// The file chooser of the dialog: the next path and filter the test wants.
std::string g_next_path;
// The tests use 1 with the .hdf file and 2 with the raw .bin files.
int g_next_filter = 1;
// The name the dialog offered at the last save. Imports leave it unchanged.
std::string g_proposed;
int chooser(HWND, int save, char *path, int size, int *filter)
{
    // Must be read before the next line, which overwrites the same buffer with the answer.
    if (save)
        g_proposed = path;
    std::snprintf(path, size, "%s", g_next_path.c_str());
    *filter = g_next_filter;
    return 1;
}

// Returns an empty string if the file can't be opened, so a missing export fails the caller's size
// check.
std::string read_file(const std::string &path)
{
    std::string out;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0)
        out.append(buf, n);
    CloseHandle(f);
    return out;
}

void write_file(const std::string &path, const std::string &bytes)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(f);
}

// ---- a window with a Plan that takes the built-in table command ------------------------------

LRESULT CALLBACK plot_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // The table number arrives in wParam, and only the window handle is passed on.
    if (msg == UM_SetColorTable) {
        CLR_ApplyBuiltinTable(w, static_cast<int>(wp));
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// Gives each test a temporary directory, freshly initialised symbols and a Plan attached to a real
// but hidden window. Message boxes and the file chooser are replaced by the functions above, so no
// test waits for a user.
class Colors : public ::testing::Test {
protected:
    std::string dir;
    MsgBoxHook old_hook = nullptr;
    Plan plan;
    HWND window = nullptr;

    static void SetUpTestSuite()
    {
        CORE_InstallWin32Hosts();
        ASSERT_EQ(1, CLR_DetectDisplay());
    }
    // The order matters: the interpreter hook is in place before Sym_Init, and the built-in tables
    // are installed before CLR_SetTable looks one up by name.
    void SetUp() override
    {
        char buf[MAX_PATH];
        DWORD n = GetTempPathA(sizeof buf, buf);
        // GetTempPathA returns a path ending in a backslash, so the name is appended directly. The
        // process id keeps runs at the same time apart.
        dir = std::string(buf, n) + "vp_colors_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        // Clears files left by an interrupted run before Sym_Init is given the directory.
        remove_files();
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init(dir.c_str()));
        Prefs_SetProgramDir(dir.c_str());
        CLR_InstallBuiltins();
        old_hook = MSG_SetBoxHook(box_hook);
        g_boxes.clear();
        g_steps.clear();
        DlgCTab_SetFileChooser(chooser);

        std::memset(&plan, 0, sizeof plan);
        plan.magic = PLAN_MAGIC;
        plan.kind = PK_IMAGE;
        plan.first_index = 1;
        plan.last_index = 254;
        // The outliers dialog opens for this method but refuses 2, as the last test shows.
        plan.iScaleMethod = 1;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = plot_proc;
        // Room for the one pointer stored at offset 0 below.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "vp_colors_plot";
        // From the second test on this fails because the class already exists; the first
        // registration still serves, so the result is not checked.
        RegisterClassA(&wc);
        window = CreateWindowA("vp_colors_plot", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
        // Ties the plan to its window, since plot_proc hands on nothing but the handle.
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(&plan));
        plan.window = window;
        CLR_InitWindowPalette(&plan);
        CLR_SetTable(&plan, Sym_GetString("color_table"));
    }
    // The window's colours are released while the window still exists, and the files go before the
    // directory, because RemoveDirectoryA removes only an empty one.
    void TearDown() override
    {
        DlgCTab_SetFileChooser(nullptr);
        MSG_SetBoxHook(old_hook);
        CLR_FreeWindowPalette(&plan.colors);
        DestroyWindow(window);
        App_RunExitHandlers();
        Prefs_SetProgramDir("");
        remove_files();
        RemoveDirectoryA(dir.c_str());
    }
    void remove_files()
    {
        // A test that writes another file into the directory must add its name here, or the
        // directory stays behind.
        for (const char *name : {"ren1.bin", "short.bin", "pal.hdf", "prefs.qvn", "macros.qvn"})
            DeleteFileA(path(name).c_str());
    }
    std::string path(const char *name) { return dir + "\\" + name; }
};

TEST_F(Colors, TrueColourUnderTheTestDisplay)
{
    EXPECT_GT(DisplayDepth, 8);
    EXPECT_EQ(256, UsableColorCount);
    EXPECT_EQ(1, CLR_ColorPreviewEnabled());
    // With more than 8 bits a pixel no palette object is made, though the table still has its 256
    // colours.
    EXPECT_EQ(nullptr, plan.colors.palette);
    EXPECT_STREQ("Rainbow", plan.colors.name);
}

TEST_F(Colors, TheColorTablesMenuListsTheBuiltinTablesAndTheUsersTable)
{
    ASSERT_EQ(1, MENU_LoadDocumentMenus());
    HMENU popup = MENU_FindColorTablesPopup(MENU_PlotMenu());
    ASSERT_NE(nullptr, popup);
    std::vector<UINT> ids;
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char text[64] = "";
        GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
        ids.push_back(GetMenuItemID(popup, i));
        texts.push_back(text);
    }
    // The custom tables command, the item for a user's table and 21 built-in tables.
    ASSERT_EQ(23u, ids.size());
    EXPECT_EQ(UINT(IDM_CUSTOMCOLORTABLES), ids[0]);
    EXPECT_EQ(UINT(IDM_COLORTABLE_NONE), ids[1]);
    for (int n = 0; n < CLR_BUILTIN_COUNT; ++n) {
        EXPECT_EQ(UINT(32560 + n), ids[2 + n]);
        EXPECT_EQ(CLR_BuiltinTableName(n), texts[2 + n]);
    }
    // A user table is shown and checked on item 115; a built-in one on its item.
    uint8_t rgb[768] = {};
    CLR_AddTable("mine", rgb, 0);
    MENU_CheckColorTable(popup, "mine");
    char text[64] = "";
    GetMenuStringA(popup, IDM_COLORTABLE_NONE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("mine", text);
    EXPECT_TRUE(GetMenuState(popup, IDM_COLORTABLE_NONE, MF_BYCOMMAND) & MF_CHECKED);
    // Item ids run from 32560 in table order, so 32566 is table 6. Checking it must also clear the
    // mark left on the user's item.
    MENU_CheckColorTable(popup, "Hot Metal");
    EXPECT_TRUE(GetMenuState(popup, 32566, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(popup, IDM_COLORTABLE_NONE, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(Colors, ChoosingABuiltinTableSetsColorTableAndTheWindowsColours)
{
    SendMessageA(window, UM_SetColorTable, 10, 1);
    // The name is stored with the doubled ampersand that a menu needs to display a single one.
    EXPECT_STREQ("Peanut Butter && Jelly", Sym_GetString("color_table"));
    EXPECT_STREQ("Peanut Butter && Jelly", plan.colors.name);
    // 256 entries of three bytes each.
    EXPECT_EQ(0, std::memcmp(CLR_TableRGB("Peanut Butter && Jelly"), plan.colors.rgb, 768));
    EXPECT_EQ(1, plan.recompute);
    // Past the last table: ignored.
    SendMessageA(window, UM_SetColorTable, 21, 1);
    EXPECT_STREQ("Peanut Butter && Jelly", plan.colors.name);
    // Command 115 applies the last custom table the menu showed.
    uint8_t rgb[768] = {};
    CLR_AddTable("mine", rgb, 0);
    ASSERT_EQ(1, MENU_LoadDocumentMenus());
    // This call is what records "mine" as the custom table; CLR_ApplyCustomTable is given no name.
    MENU_CheckColorTable(MENU_FindColorTablesPopup(MENU_PlotMenu()), "mine");
    CLR_ApplyCustomTable(&plan);
    EXPECT_STREQ("mine", plan.colors.name);
}

TEST_F(Colors, CustomColorTablesDuplicatesRenamesExportsImportsAndDeletes)
{
    std::string raw = path("ren1.bin"), short_raw = path("short.bin"), hdf = path("pal.hdf");
    // One byte short of the 768 a raw table needs, so its import must fail.
    write_file(short_raw, std::string(767, 'x'));
    // The steps fill these through references while the dialog runs, and they are checked once it
    // has returned.
    bool manage_buttons = false, apply_hidden = false, builtin_locked = false;
    std::vector<std::string> after_dup, after_rename, after_import, after_delete;
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        manage_buttons = visible(d, IDC_CTAB_DUP) && visible(d, IDC_CTAB_RENAME) && visible(d, IDC_CTAB_DELETE) &&
                         visible(d, IDC_CTAB_IMPORT) && visible(d, IDC_CTAB_EXPORT) && visible(d, IDC_CTAB_CLOSE);
        apply_hidden = !visible(d, IDC_CTAB_APPLY);
        select_item(d, "Rainbow");
        // A built-in table can be duplicated but neither renamed nor deleted.
        builtin_locked = !enabled(d, IDC_CTAB_RENAME) && !enabled(d, IDC_CTAB_DELETE) && enabled(d, IDC_CTAB_DUP);
        press(d, IDC_CTAB_DUP);
    }});
    g_steps.push_back({"Prompt Dialog", [](HWND p) {
        SetDlgItemTextA(p, IDC_PROMPT_EDIT, "dup1");
        press(p, IDOK);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        // This caption is active again only once the prompt has closed, so the list already shows
        // its result.
        after_dup = list_items(d);
        select_item(d, "dup1");
        press(d, IDC_CTAB_RENAME);
    }});
    g_steps.push_back({"Prompt Dialog", [](HWND p) {
        SetDlgItemTextA(p, IDC_PROMPT_EDIT, "ren1");
        press(p, IDOK);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        after_rename = list_items(d);
        select_item(d, "ren1");
        // The press is only posted, so the chooser reads the path and filter after this step has
        // returned; they must stay set until then.
        g_next_path = raw;
        g_next_filter = 2;
        press(d, IDC_CTAB_EXPORT);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        g_next_path = hdf;
        g_next_filter = 1;
        press(d, IDC_CTAB_EXPORT);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        // An imported raw table is named after its file, so a table already called ren1.bin is
        // removed first to make the later check meaningful.
        CLR_DeleteTable("ren1.bin");
        g_next_path = raw;
        g_next_filter = 2;
        press(d, IDC_CTAB_IMPORT);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        g_next_path = hdf;
        g_next_filter = 1;
        press(d, IDC_CTAB_IMPORT);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        after_import = list_items(d);
        select_item(d, "ren1");
        // The dialog asks for confirmation, and box_hook answers Yes.
        press(d, IDC_CTAB_DELETE);
    }});
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        after_delete = list_items(d);
        g_next_path = short_raw;
        g_next_filter = 2;
        press(d, IDC_CTAB_IMPORT);
    }});
    // Ends the modal dialog; without this step DlgCTab_RunDialog would not return.
    g_steps.push_back({"Custom Color Tables", [&](HWND d) { press(d, IDC_CTAB_CLOSE); }});
    run_steps();
    // The steps have not begun, as ticks need a message loop, so this counts the library before
    // any change.
    size_t before = 0;
    for (const ColorTable *t = CLR_LibraryHead(); t; t = t->next)
        ++before;
    DlgCTab_RunDialog(nullptr, &plan, 0);
    EXPECT_TRUE(g_steps.empty());
    EXPECT_TRUE(manage_buttons);
    EXPECT_TRUE(apply_hidden);
    EXPECT_TRUE(builtin_locked);
    EXPECT_TRUE(has(after_dup, "dup1"));
    EXPECT_TRUE(has(after_rename, "ren1"));
    EXPECT_FALSE(has(after_rename, "dup1"));
    // Holds only for exactly "ren1.bin": a longer proposal would yield 12 characters here. The
    // value comes from the second export, the last save made.
    EXPECT_EQ("ren1.bin", g_proposed.substr(0, 8) + (g_proposed.size() > 8 ? g_proposed.substr(g_proposed.size() - 4) : ""));
    std::string bytes = read_file(raw);
    ASSERT_EQ(768u, bytes.size());
    const uint8_t *rainbow = CLR_TableRGB("Rainbow");
    // The raw file holds the greens together from byte 256, while memory interleaves the three
    // colours. Entry 10's green is byte 31 in memory and byte 266 in the file.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(rainbow[3 * i + 1], uint8_t(bytes[256 + i])) << i;
    EXPECT_TRUE(has(after_import, "ren1.bin"));
    EXPECT_TRUE(has(after_import, "pal.hdf_0"));
    EXPECT_FALSE(has(after_delete, "ren1"));
    // The colours must survive the duplicate, the rename, the export and the import unchanged.
    EXPECT_EQ(0, std::memcmp(CLR_TableRGB("pal.hdf_0"), rainbow, 768));
    // Only the deletion and the failed import raise a box; the exports and the good imports raise
    // none.
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Veltrix|Delete colortable: \"ren1\"?", g_boxes[0]);
    EXPECT_EQ("Veltrix|An error occurred importing the color table", g_boxes[1]);
    size_t after = 0;
    for (const ColorTable *t = CLR_LibraryHead(); t; t = t->next)
        ++after;
    EXPECT_EQ(before + 2, after);   // ren1.bin and pal.hdf_0; the short file added nothing
    EXPECT_EQ(nullptr, CLR_FindTable("short.bin"));
}

TEST_F(Colors, ApplyModeListsUserTablesAndAppliesTheChoice)
{
    uint8_t rgb[768];
    // The values wrap at 256, which gives a pattern to compare after the table is applied.
    for (int i = 0; i < 768; ++i)
        rgb[i] = uint8_t(i);
    // Added in reverse order, so the expected list shows that the dialog sorts names. It also
    // shows that built-in tables are left out, and it needs a library free of other tests' user
    // tables.
    CLR_AddTable("b_user", rgb, 0);
    CLR_AddTable("a_user", rgb, 0);
    std::vector<std::string> items;
    bool apply_shown = false, manage_hidden = false;
    g_steps.push_back({"Custom Color Tables", [&](HWND d) {
        items = list_items(d);
        apply_shown = visible(d, IDC_CTAB_APPLY) && visible(d, IDCANCEL) && visible(d, IDC_CTAB_IMPORT);
        manage_hidden = !visible(d, IDC_CTAB_DUP) && !visible(d, IDC_CTAB_RENAME) && !visible(d, IDC_CTAB_CLOSE);
        select_item(d, "b_user");
        press(d, IDC_CTAB_APPLY);
    }});
    run_steps();
    // The last argument, 1, selects apply mode. Apply also closes the dialog, so no closing step
    // is queued.
    DlgCTab_RunDialog(nullptr, &plan, 1);
    EXPECT_EQ((std::vector<std::string>{"a_user", "b_user"}), items);
    EXPECT_TRUE(apply_shown);
    EXPECT_TRUE(manage_hidden);
    EXPECT_STREQ("b_user", plan.colors.name);
    EXPECT_STREQ("b_user", Sym_GetString("color_table"));
    EXPECT_EQ(0, std::memcmp(rgb, plan.colors.rgb, 768));
}

TEST_F(Colors, OutliersDialogReadsAndSetsTheOutlierColours)
{
    // Values used as colour indexes have no outliers: only the box.
    plan.iScaleMethod = 2;
    // No steps are queued, so the call has to return by itself after the message box.
    DlgOutl_RunDialog(&plan);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Veltrix|Image datasets do not make use of a min-max data\nrange, and cannot have outliers", g_boxes[0]);

    // A setting that is neither black nor white opens as the end colour.
    plan.iScaleMethod = 1;
    // Limits other than 0 and 255 let the checks tell an end colour from black or white.
    plan.first_index = 5;
    plan.last_index = 200;
    plan.high_outlier = 17;
    plan.low_outlier = 255;
    // Cleared so that the 1 checked at the end can only come from the dialog.
    plan.recompute = 0;
    bool high_end = false, low_black = false;
    g_steps.push_back({"Outliers", [&](HWND d) {
        high_end = IsDlgButtonChecked(d, IDC_OUTL_HIGHEND) == BST_CHECKED;
        low_black = IsDlgButtonChecked(d, IDC_OUTL_LOWBLACK) == BST_CHECKED;
        // CheckRadioButton clears the other buttons in the id range it is given, so the high and
        // low groups are set separately.
        CheckRadioButton(d, IDC_OUTL_HIGHBLACK, IDC_OUTL_HIGHEND, IDC_OUTL_HIGHWHITE);
        CheckRadioButton(d, IDC_OUTL_LOWBLACK, IDC_OUTL_LOWEND, IDC_OUTL_LOWEND);
        press(d, IDOK);
    }});
    run_steps();
    DlgOutl_RunDialog(&plan);
    EXPECT_TRUE(high_end);
    EXPECT_TRUE(low_black);
    EXPECT_EQ(0, plan.high_outlier);   // white
    EXPECT_EQ(5, plan.low_outlier);    // the colour minimum
    EXPECT_EQ(1, plan.recompute);
}

} // namespace
