// The macro dialogs under wine, driven from a timer inside their modal
// loops: Exec Macro runs the chosen macro; Edit Macros hides Exec; the
// Macro Editor shows CR LF line ends and returns the edited text.
#include "vp_gtest.h"
#include "macro/lang/Macro.h"

#include <windows.h>

#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/CoreHosts.h"
#include "macro/library/MacList.h"
#include "macro/library/win/DlgMacro.h"
#include "macro/host/win/MacroBindWin.h"
#include "res/notes_prefs.h"
#include "vp_boxes.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Carries what a driver callback read from the dialog out to the test body, since the callbacks
// capture nothing. SetUp empties it, so a callback that never ran shows up as an empty string in
// the comparison.
std::string g_seen;

// The control's own visibility (the dialog may not be shown yet).
bool shown(HWND dlg, int id) { return (GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }

// Call it before the dialog's run function, which blocks until the dialog closes. The callback
// must therefore end the dialog itself, or the test hangs.
void drive(std::function<void(HWND)> f) { DialogDriver_Drive(std::move(f)); }

class DlgMacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CORE_InstallWin32Hosts();
        MacroBind_InstallWin32();
        char buf[MAX_PATH];
        DWORD n = GetTempPathA(sizeof buf, buf);
        dir_ = std::string(buf, n) + "vp_dlgmacro_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
        // Removes a library left behind by an earlier process with the same id, so the test starts
        // with no macros.
        DeleteFileA((dir_ + "\\macros.qvn").c_str());
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init(dir_.c_str()));
        Prefs_SetProgramDir(dir_.c_str());
        // The result is ignored because the library file was just deleted. The program folder must
        // be set by now.
        MAC_LoadList();
        g_seen.clear();
    }
    void TearDown() override
    {
        // The exit handlers run while the folder still exists. RemoveDirectoryA succeeds only on
        // an empty folder, so the library file has to go first.
        App_RunExitHandlers();
        Prefs_SetProgramDir("");
        DeleteFileA((dir_ + "\\macros.qvn").c_str());
        RemoveDirectoryA(dir_.c_str());
    }
    std::string dir_;
};

} // namespace

TEST_F(DlgMacroTest, ExecMacroRunsTheChosenMacro)
{
    ASSERT_GT(MAC_Store("a_one", "ran = 1", 7), 0);
    ASSERT_GT(MAC_Store("b_two", "ran = 2", 7), 0);
    drive([](HWND dlg) {
        char caption[64];
        GetWindowTextA(dlg, caption, sizeof caption);
        g_seen = caption;
        g_seen += shown(dlg, IDC_MAC_NEW) ? " new" : "";
        g_seen += shown(dlg, IDC_MAC_EXEC) ? " exec" : "";
        // Index 1 is the second entry, b_two. LB_SETCURSEL sends no LBN_SELCHANGE, so the choice
        // must take effect without that notification.
        SendDlgItemMessageA(dlg, IDC_MAC_LIST, LB_SETCURSEL, 1, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_MAC_EXEC, BN_CLICKED), 0);
    });
    DlgMacro_RunDialog(nullptr, 1);
    EXPECT_EQ("Exec Macro exec", g_seen);
    EXPECT_EQ(2, Sym_GetInt("ran"));
}

TEST_F(DlgMacroTest, EditMacrosHidesExecAndDeletes)
{
    ASSERT_GT(MAC_Store("gone", "x = 1", 5), 0);
    drive([](HWND dlg) {
        char caption[64];
        GetWindowTextA(dlg, caption, sizeof caption);
        g_seen = caption;
        g_seen += shown(dlg, IDC_MAC_NEW) ? " new" : "";
        g_seen += shown(dlg, IDC_MAC_EXEC) ? " exec" : "";
        g_seen += IsWindowEnabled(GetDlgItem(dlg, IDC_MAC_DELETE)) ? " delete" : "";
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_MAC_CLOSE, BN_CLICKED), 0);
    });
    DlgMacro_RunDialog(nullptr, 0);
    // Mode 0 shows New and hides Exec, the reverse of mode 1 above. Delete is only checked to be
    // enabled and is not pressed, so "gone" is still listed afterwards.
    EXPECT_EQ("Edit Macros new delete", g_seen);
    EXPECT_EQ(1, MAC_Exists("gone"));
}

TEST_F(DlgMacroTest, EditorShowsCrLfAndReturnsTheEditedText)
{
    drive([](HWND dlg) {
        char text[64] = "", name[64] = "";
        GetDlgItemTextA(dlg, IDC_MEDIT_TEXT, text, sizeof text);
        GetDlgItemTextA(dlg, IDC_MEDIT_NAME, name, sizeof name);
        g_seen = std::string(name) + "|" + text;
        SetDlgItemTextA(dlg, IDC_MEDIT_TEXT, "y = 2\r\n");
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // The result is a malloc block owned by the caller, hence the free below. Cancelling returns
    // null instead.
    char *result = DlgMEdit_RunDialog(nullptr, "mine", "a = 1\nb = 2");
    EXPECT_EQ("mine|a = 1\r\nb = 2", g_seen);
    ASSERT_NE(nullptr, result);
    EXPECT_STREQ("y = 2\r\n", result);
    std::free(result);

    drive([](HWND dlg) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(nullptr, DlgMEdit_RunDialog(nullptr, "mine", "z"));
}
