// The preference dialogs under wine, driven from a timer in their modal
// loops: OK runs the edited text (a last line without a line break too) and
// saves it when asked; Cancel after Factory Defaults restores the settings;
// Display Preferences stores size and formats; the import check.
#include "vp_gtest.h"
#include "macro/lang/Macro.h"

#include <windows.h>

#include "core/base/AppExit.h"
#include "core/base/Fmt.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/dialogs/win/DlgPrefs.h"
#include "core/feedback/win/MSG.h"
#include "core/controls/win/Wex.h"
#include "res/notes_prefs.h"
#include "vp_boxes.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The dialog driver and the box capture are the shared ones of the winelib tests.
void drive(std::function<void(HWND)> f) { DialogDriver_Drive(std::move(f)); }

// Sent rather than posted, so the dialog has handled the click before this returns. It carries the
// notification alone and does not change a check box's state.
void click(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id))); }

std::string read_file(const std::string &path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<none>";
    char buf[16384];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    CloseHandle(h);
    return std::string(buf, n);
}

// CREATE_ALWAYS empties an existing file, so a second call on the same path leaves none of the
// earlier text.
void write_file(const std::string &path, const std::string &text)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(h);
}

// SetUp makes a temporary preference directory and TearDown removes it, while the frame, symbol
// table and format list stay shared with the program's other suites.
class DlgPrefsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The program's classes (the numeric fields among them) register
        // once per process; other suites of this program may have done it.
        if (!App_Frame() || !IsWindow(App_Frame())) {
            App_ReadEnvironment(GetModuleHandleA(nullptr));
            WNDCLASSA wc;
            // App_RegisterClasses fails when its classes exist already, and they outlive a closed
            // frame, so one of them is looked up first.
            if (!GetClassInfoA(GetModuleHandleA(nullptr), "IntegerEdit", &wc)) {
                ASSERT_EQ(1, App_RegisterClasses());
            }
            ASSERT_EQ(1, App_InitInstance(SW_HIDE));
        }
    }
    void SetUp() override
    {
        BoxCapture_Start();
        char buf[MAX_PATH];
        DWORD n = GetTempPathA(sizeof buf, buf);
        // GetTempPathA returns the length of a path ending in a backslash, so the name is appended
        // directly. The process id keeps test programs running at the same time apart.
        dir_ = std::string(buf, n) + "vp_dlgprefs_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
        if (!Sym_GetString("true")) {   // another suite ran the exit handlers
            Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
            ASSERT_EQ(0, Sym_Init(dir_.c_str()));
        }
        if (!FMT_KnownFormats())
            FMT_InitList();
        // The directory is switched before the save, or the save would go to the previous one.
        // Saving now also puts preferences on disk before a dialog writes its own; the OK test
        // expects a prefs.bak afterwards.
        Prefs_SetProgramDir(dir_.c_str());
        ASSERT_EQ(0, Prefs_Save());
    }
    void TearDown() override
    {
        MSG_SetBoxHook(nullptr);
        Prefs_SetProgramDir(App_ProgramDir());
        // RemoveDirectoryA takes an empty directory, so the files go first. For a name the test
        // did not create, DeleteFileA just fails.
        for (const char *f : {"prefs.qvn", "prefs.bak", "other.txt"})
            DeleteFileA((dir_ + "\\" + f).c_str());
        RemoveDirectoryA(dir_.c_str());
    }
    std::string dir_;
};

} // namespace

TEST_F(DlgPrefsTest, OkRunsTheTextAndSavesWhenTicked)
{
    drive([](HWND dlg) {
        // Eight bytes hold seven characters and the terminator, exactly the expected start: star,
        // CR, LF, star, two spaces, V. A mismatch is put into g_boxes, so the check for an empty
        // list after the dialog reports it.
        char head[8] = "";
        GetDlgItemTextA(dlg, IDC_PREFS_TEXT, head, sizeof head);
        if (std::string(head) != "*\r\n*  V")
            g_boxes.push_back("text began '" + std::string(head) + "'");
        SetDlgItemTextA(dlg, IDC_PREFS_TEXT, "image_title = \"viaDialog\"");
        // CheckDlgButton sets the mark without notifying the dialog; the click after it delivers
        // the notification.
        CheckDlgButton(dlg, IDC_PREFS_SAVE, BST_CHECKED);
        click(dlg, IDC_PREFS_SAVE);
        click(dlg, IDOK);
    });
    DlgPrefs_RunDialog(nullptr);
    // The streamed g_boxes[0] is evaluated on failure alone, when the list has an entry.
    EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
    EXPECT_STREQ("viaDialog", Sym_GetString("image_title"));
    // The typed text had no line break at its end. The search wants one on both sides, so the
    // setting must be saved as a complete line.
    EXPECT_NE(std::string::npos, read_file(dir_ + "\\prefs.qvn").find("\r\nimage_title = \"viaDialog\"\r\n"));
    EXPECT_NE("<none>", read_file(dir_ + "\\prefs.bak"));
}

TEST_F(DlgPrefsTest, CancelAfterFactoryDefaultsRestoresTheSettings)
{
    ASSERT_EQ(0, Sym_SetString("image_title", "mine"));
    ASSERT_EQ(0, Sym_SetInt("image_h", 321));
    // Both clicks are sent, so Factory Defaults has been handled before Cancel arrives.
    drive([](HWND dlg) {
        click(dlg, IDC_PREFS_FACTORY);
        char *text = nullptr;
        (void)text;
        click(dlg, IDCANCEL);
    });
    DlgPrefs_RunDialog(nullptr);
    EXPECT_STREQ("mine", Sym_GetString("image_title"));
    EXPECT_EQ(321, Sym_GetInt("image_h"));
}

TEST_F(DlgPrefsTest, DisplayPreferencesStoresSizeAndFormats)
{
    drive([](HWND dlg) {
        CC_IntSetValue(GetDlgItem(dlg, IDC_DISP_WIDTH), 300);
        CC_IntSetValue(GetDlgItem(dlg, IDC_DISP_HEIGHT), 222);
        SetDlgItemTextA(dlg, IDC_DISP_DATAFMT, "F6.3");
        click(dlg, IDOK);
    });
    DlgDisp_RunDialog(nullptr);
    EXPECT_EQ(300, Sym_GetInt("pref_windowh"));
    EXPECT_EQ(222, Sym_GetInt("pref_windowv"));
    EXPECT_STREQ("F6.3", Sym_GetString("pref_textformatdata"));
    // The action leaves the scales format alone, so it must come through OK as F9.1 while the data
    // format changes.
    EXPECT_STREQ("F9.1", Sym_GetString("pref_textformatscales"));
}

TEST_F(DlgPrefsTest, ImportCheckWantsTheProduct)
{
    EXPECT_EQ(1, DlgPrefs_CheckProduct("C:\\old\\velt\\prefs.qzl", "Veltrix"));
    std::string other = dir_ + "\\other.txt";
    write_file(other, "*\r\n*\r\n* a Veltrix file\r\n");
    EXPECT_EQ(1, DlgPrefs_CheckProduct(other.c_str(), "Veltrix"));
    EXPECT_TRUE(g_boxes.empty());
    // The name was accepted on line three and is refused on line five, so the check covers just
    // the beginning of a file. Line four is not tried here.
    write_file(other, "*\r\n*\r\n*\r\n*\r\n* Veltrix on line five\r\n");
    EXPECT_EQ(0, DlgPrefs_CheckProduct(other.c_str(), "Veltrix"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Information|This file is for another product.", g_boxes[0]);
    EXPECT_EQ(0, DlgPrefs_CheckProduct("C:\\no\\such\\z.txt", "Veltrix"));
    ASSERT_EQ(2u, g_boxes.size());
    // Boxes add up within a test, so this second one is at index 1. Its text gives the path in
    // capitals.
    EXPECT_EQ("Information|Cannot open file C:\\NO\\SUCH\\Z.TXT.", g_boxes[1]);
}
