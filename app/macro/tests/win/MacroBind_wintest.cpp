// The macro language inside velplot3 under wine: a macro file run by
// execmacrofile sets variables, stored macros run from the library (an
// unknown one is -105), and the boxes of failing lines go through the program's one message-box routine.
#include "vp_gtest.h"

#include <windows.h>

#include "core/symbols/Sym.h"
#include "core/frame/win/App.h"
#include "core/feedback/win/MSG.h"
#include "macro/library/MacLib.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"
#include "macro/host/win/MacroBindWin.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Box {
    std::string caption, text;
};
std::vector<Box> g_boxes;

int capture_box(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back({caption, text});
    return IDOK;
}

class MacroWinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MSG_SetBoxHook(capture_box);
        App_ReadEnvironment(GetModuleHandleA(nullptr));
        MacroBind_InstallWin32();
        ASSERT_EQ(1, App_RegisterClasses());
        ASSERT_EQ(1, App_InitInstance(SW_HIDE));
    }
    void SetUp() override { g_boxes.clear(); }

    // The temporary folder in Windows form, without its last backslash.
    static std::string temp_dir()
    {
        char buf[MAX_PATH];
        DWORD n = GetTempPathA(sizeof buf, buf);
        std::string dir(buf, n);
        if (!dir.empty() && dir.back() == '\\')
            dir.pop_back();
        return dir;
    }
    static bool write_file(const std::string &path, const std::string &text)
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(h);
        return ok && written == text.size();
    }
};

TEST_F(MacroWinTest, ExecMacroFileSetsVariables)
{
    const std::string dir = temp_dir();
    ASSERT_EQ(0, Sym_SetString("file_directory", dir.c_str()));
    ASSERT_TRUE(write_file(dir + "\\vp_macro_wintest.mac",
                           "* set by a macro file\r\nwa = 2 ** 3 ** 2\r\nwb = 'n' // wa + 1\r\n"));
    EXPECT_EQ(0, Macro_ExecText("call execmacrofile('vp_macro_wintest.mac')"));
    EXPECT_STREQ("512", Sym_GetString("wa"));
    EXPECT_STREQ("n513", Sym_GetString("wb"));
    // An absolute path is taken as it is.
    EXPECT_EQ(0, Macro_ExecText(("call execmacrofile('" + dir + "\\vp_macro_wintest.mac')").c_str()));
    EXPECT_TRUE(g_boxes.empty());
    DeleteFileA((dir + "\\vp_macro_wintest.mac").c_str());

    EXPECT_EQ(MS_FILE_NOT_FOUND, Macro_ExecText("call execmacrofile('vp_macro_wintest.mac')"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!", g_boxes[0].caption);
    EXPECT_EQ("File not found.\ncall execmacrofile('vp_macro_wintest.mac')", g_boxes[0].text);
}

TEST_F(MacroWinTest, UnknownStoredMacroIsFunctionNotFound)
{
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, Macro_ExecText("call NoSuchMacro"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!", g_boxes[0].caption);
    EXPECT_EQ("Function not found.\ncall NoSuchMacro", g_boxes[0].text);
}

TEST_F(MacroWinTest, StoredMacrosRunFromTheLibrary)
{
    char path[MACLIB_PATH_MAX];
    const char *text = "stored_ran = stored_ran + 1\r\ncall nosuch_in_macro\r\n";
    ASSERT_GE(MacLib_Store("Vp_Bind_Test", text, static_cast<int>(std::strlen(text)), MacLib_Path(path)), 0);
    Sym_SetString("stored_ran", "0");
    // The macro's own -105 ends it; it is not run a second time.
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, Macro_ExecText("call Vp_Bind_Test"));
    EXPECT_STREQ("1", Sym_GetString("stored_ran"));
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Function not found.\ncall nosuch_in_macro", g_boxes[0].text);
    EXPECT_EQ("Function not found.\ncall nosuch_in_macro", g_boxes[1].text);
    MacLib_Delete("Vp_Bind_Test", MacLib_Path(path));
}

TEST_F(MacroWinTest, SyntaxErrorShowsItsBox)
{
    EXPECT_EQ(MS_SYNTAX, Macro_ExecText("ok = 1\nx = 1 2\nnever = 1"));
    EXPECT_STREQ("1", Sym_GetString("ok"));
    EXPECT_EQ(nullptr, Sym_GetString("never"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!", g_boxes[0].caption);
    EXPECT_EQ("Syntax error in line:\n\"x = 1 2\"\n7 characters from beginning of line.",
              g_boxes[0].text);
}

TEST_F(MacroWinTest, BuiltinOfALaterModuleShowsNotImplemented)
{
    EXPECT_EQ(MS_UNIMPLEMENTED, Macro_ExecText("x = zeros(2, 2)"));
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Error!", g_boxes[0].caption);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xff00)\n"
              "Feature not implemented [do_function][0x192].",
              g_boxes[0].text);
    EXPECT_EQ("Unimplemented function call, check spelling.\nx = zeros(2, 2)", g_boxes[1].text);
}

} // namespace
