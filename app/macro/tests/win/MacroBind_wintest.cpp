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
#include "macro/numerics/NumWorkers.h"
#include "macro/windows/win/MacWindowsWin.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// One message box as the program asked for it, kept for comparison after the macro has returned.
struct Box {
    std::string caption, text;
};
std::vector<Box> g_boxes;

// Stands in for the real box and answers OK at once, so a failing macro line cannot stop the run
// in a modal loop. The hook receives the text before the caption, while Box stores the caption
// first.
int capture_box(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back({caption, text});
    return IDOK;
}

class MacroWinTest : public ::testing::Test {
protected:
    // Runs once for the suite, so symbols and windows live on from one test to the next, and only
    // the boxes are cleared in between. The hook goes in first so that a box during start-up is
    // caught too. The window classes must be registered before App_InitInstance creates windows
    // from them.
    static void SetUpTestSuite()
    {
        MSG_SetBoxHook(capture_box);
        App_ReadEnvironment(GetModuleHandleA(nullptr));
        MacroBind_InstallWin32();
        Numerics_Register();
        MacWindows_InstallWin32();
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
        // GetTempPathA ends its result with a backslash. Dropping it lets callers append "\\name"
        // without doubling it.
        if (!dir.empty() && dir.back() == '\\')
            dir.pop_back();
        return dir;
    }
    static bool write_file(const std::string &path, const std::string &text)
    {
        // CREATE_ALWAYS empties an existing file, so old text cannot trail the new. The share mode
        // is 0, so the handle must be closed before the macro can open the file.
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
    // The bare file name in the first execmacrofile call is looked up in this folder.
    ASSERT_EQ(0, Sym_SetString("file_directory", dir.c_str()));
    // The power operator groups to the right: 2 ** (3 ** 2) = 2 ** 9 = 512, where grouping to the
    // left would give 64. The + binds tighter than the // that joins text, so wb is 'n' followed
    // by 513.
    ASSERT_TRUE(write_file(dir + "\\vp_macro_wintest.mac",
                           "* set by a macro file\r\nwa = 2 ** 3 ** 2\r\nwb = 'n' // wa + 1\r\n"));
    EXPECT_EQ(0, Macro_ExecText("call execmacrofile('vp_macro_wintest.mac')"));
    EXPECT_STREQ("512", Sym_GetString("wa"));
    EXPECT_STREQ("n513", Sym_GetString("wb"));
    // An absolute path is taken as it is.
    EXPECT_EQ(0, Macro_ExecText(("call execmacrofile('" + dir + "\\vp_macro_wintest.mac')").c_str()));
    EXPECT_TRUE(g_boxes.empty());
    // With the file gone, the same call now has to fail, and its box quotes the line that failed.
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
    // MacLib_Path fills this buffer and also returns the path, so the call can be passed straight
    // on as an argument.
    char path[MACLIB_PATH_MAX];
    const char *text = "stored_ran = stored_ran + 1\r\ncall nosuch_in_macro\r\n";
    ASSERT_GE(MacLib_Store("Vp_Bind_Test", text, static_cast<int>(std::strlen(text)), MacLib_Path(path)), 0);
    Sym_SetString("stored_ran", "0");
    // The macro's own -105 ends it; it is not run a second time.
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, Macro_ExecText("call Vp_Bind_Test"));
    // The counter started at 0, and a second run after the failure would have left 2.
    EXPECT_STREQ("1", Sym_GetString("stored_ran"));
    // One failure raises two boxes, and both quote the inner line rather than "call Vp_Bind_Test".
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Function not found.\ncall nosuch_in_macro", g_boxes[0].text);
    EXPECT_EQ("Function not found.\ncall nosuch_in_macro", g_boxes[1].text);
    // The library is a file, so the macro would outlive this run if it were not deleted.
    MacLib_Delete("Vp_Bind_Test", MacLib_Path(path));
}

TEST_F(MacroWinTest, SyntaxErrorShowsItsBox)
{
    // Lines run one at a time: the first has taken effect before the second fails, and the third
    // is never reached. The position in the box counts from 1, as the stray 2 is the seventh
    // character of "x = 1 2".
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
    EXPECT_EQ(MS_UNIMPLEMENTED, Macro_ExecText("x = deletemacro('a')"));
    // The system error box comes first, then the usual box quoting the macro line.
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_EQ("Error!", g_boxes[0].caption);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xff00)\n"
              "Feature not implemented [do_function][0x336].",
              g_boxes[0].text);
    EXPECT_EQ("Unimplemented function call, check spelling.\nx = deletemacro('a')", g_boxes[1].text);
}


// Replaces the null of an undefined variable with a marker text. A std::string cannot be built
// from null, and the marker makes the failed comparison readable.
std::string sym_text(const char *name)
{
    const char *v = Sym_GetString(name);
    return v ? v : "(undefined)";
}

// The window, dataset and folder built-ins: macros make, address, rename,
// reformat, select, view and close datasets by name, and set the folders.
TEST_F(MacroWinTest, MacrosAddressDatasetsByName)
{
    Sym_SetBool("user_interactive", false);
    ASSERT_EQ(0, Macro_ExecText("mwa = zeros(4,3) + 1"));
    // This pointer is used to the end of the test. Renaming the dataset keeps the same Plan, which
    // the lookup of "mwb" below confirms.
    Plan *a = find_text_window("mwa");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, a->window);

    EXPECT_EQ(0, Macro_ExecText("n = getdatasetname('mwa')"));
    EXPECT_EQ("mwa", sym_text("n"));
    EXPECT_EQ(MS_WINDOW_NOT_FOUND, Macro_ExecText("n = getdatasetname('nosuchwindow')"));

    // The selection: anchor (0, 0), moving corner (3, 2).
    EXPECT_EQ(0, Macro_ExecText("call setselection('mwa', 0, 0, 3, 2)"));
    EXPECT_EQ(0, a->dataset->sel_first_col);
    EXPECT_EQ(0, a->dataset->sel_first_row);
    EXPECT_EQ(3, a->dataset->sel_last_col);
    EXPECT_EQ(2, a->dataset->sel_last_row);

    EXPECT_EQ(0, Macro_ExecText("call setformats('mwa', 'F8.2', 'E12.4')"));
    // Fortran style formats are stored as printf ones: F8.2 becomes %8.2f and E12.4 becomes
    // %12.4e.
    EXPECT_STREQ("%8.2f", a->dataset->data_format);
    EXPECT_STREQ("%12.4e", a->dataset->scale_format);
    // An unknown name gives the variable status here, while getdatasetname, close and addaxis give
    // the window status.
    EXPECT_EQ(MS_VARIABLE_NOT_FOUND, Macro_ExecText("call setformats('nosuch', 'F8.2', 'E12.4')"));

    EXPECT_EQ(0, Macro_ExecText("call setnames('mwa', 'mwb', 'east', 'north')"));
    EXPECT_EQ(a, find_text_window("mwb"));
    EXPECT_STREQ("east", a->dataset->xname);
    EXPECT_STREQ("north", a->dataset->yname);

    // var is a view: a change to the dataset shows in the next read.
    EXPECT_EQ(0, Macro_ExecText("s = sum(var('mwb'))"));
    // The dataset has 4 * 3 = 12 cells, each 1, so the sum is 12.
    EXPECT_EQ("12", sym_text("s"));
    // Written straight into the array, past the interpreter. One cell goes from 1 to 11, so the
    // sum becomes 12 - 1 + 11 = 22; a copy taken earlier would still give 12.
    a->dataset->values[0] = 11;
    EXPECT_EQ(0, Macro_ExecText("s = sum(var('mwb'))"));
    EXPECT_EQ("22", sym_text("s"));

    EXPECT_EQ(0, Macro_ExecText("mwc = var('mwb') * 2"));
    ASSERT_NE(nullptr, find_text_window("mwc"));
    EXPECT_EQ(0, Macro_ExecText("call close('mwc')"));
    EXPECT_EQ(nullptr, find_text_window("mwc"));
    // The name was freed by the first close, so closing it again reports a missing window.
    EXPECT_EQ(MS_WINDOW_NOT_FOUND, Macro_ExecText("call close('mwc')"));
    // Plot windows by name: opened, given an axis, closed.
    ASSERT_EQ(0, Macro_ExecText("w = image('mwb')"));
    // The built-in returns the new window's name, made from the dataset name, the plot kind and a
    // number.
    EXPECT_EQ("mwb.image1", sym_text("w"));
    Plan *image = Plan_FindByName("mwb.image1");
    ASSERT_NE(nullptr, image);
    Sym_SetString("axis_title", "Easting");
    EXPECT_EQ(0, Macro_ExecText("call addaxis('mwb.image1', 7)"));  // any other number: axis 1
    EXPECT_STREQ("Easting", image->axes[0].title);
    EXPECT_EQ(3, image->axes[0].placement);
    EXPECT_EQ(4, image->axes[1].placement);
    EXPECT_EQ(MS_WINDOW_NOT_FOUND, Macro_ExecText("call addaxis('nosuch.image1', 1)"));
    EXPECT_EQ(0, Macro_ExecText("n = getdatasetname('mwb.image1')"));
    EXPECT_EQ("mwb", sym_text("n"));
    EXPECT_EQ(0, Macro_ExecText("call close('mwb.image1')"));
    EXPECT_EQ(nullptr, Plan_FindByName("mwb.image1"));
    // The plot was closed before its dataset, and nothing made here is left open for the next
    // test.
    EXPECT_EQ(0, Macro_ExecText("call close('mwb')"));
}

TEST_F(MacroWinTest, FoldersMustBeDirectories)
{
    char buf[MAX_PATH];
    // The buffer is filled while the arguments are evaluated, before the constructor copies from
    // it, so the order of the two arguments does not matter.
    std::string dir(buf, GetTempPathA(sizeof buf, buf));
    if (!dir.empty() && dir.back() == '\\')
        dir.pop_back();
    const std::string file = dir + "\\vp_macwindows_file.txt";
    // An existing path that is not a folder, so the refusal below is about its type and not about
    // a missing name.
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    // Empty text is refused as a bad parameter, a different status from a path that is no folder.
    EXPECT_EQ(MS_BAD_PARAMETERS, Macro_ExecText("call setfolder('')"));
    EXPECT_EQ(MS_BAD_DIRECTORY, Macro_ExecText(("call setfolder('" + file + "')").c_str()));
    // Each call sets a pair of variables, the directory name and its folder twin, and both must
    // hold the same path.
    EXPECT_EQ(0, Macro_ExecText(("call setsavedirectory('" + dir + "')").c_str()));
    EXPECT_EQ(dir, sym_text("file_savedirectory"));
    EXPECT_EQ(dir, sym_text("file_savefolder"));
    EXPECT_EQ(0, Macro_ExecText(("call setfolder('" + dir + "')").c_str()));
    EXPECT_EQ(dir, sym_text("file_directory"));
    EXPECT_EQ(dir, sym_text("file_folder"));
    DeleteFileA(file.c_str());
}

} // namespace
