// The file built-ins inside velplot3 under wine: getnthfilename and
// getfilecount on file_directory, prompt outside interactive mode,
// exechdfmacro on a stored macro of an HDF file, save and saveas with their
// statuses (overwrite question, appending types, kinds without a pixel
// buffer), and the boxes of macro errors.
#include "vp_gtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "TestProgram.h"
#include "ProgramFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"
#include "macro/library/MacLib.h"
#include "vp_boxes.h"

namespace {

// Every test works in a fresh temporary folder that serves as both the reading and the saving
// directory. A bare name in a macro, such as "w.bin", is therefore found again under dir.
class FileBuiltins : public ProgramWindowsTest {
protected:
    std::string dir;
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char d[] = "/tmp/filebuiltinsXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(d));
        dir = d;
        Sym_SetString("file_directory", windows_form(dir).c_str());
        Sym_SetString("file_savedirectory", windows_form(dir).c_str());
        Sym_SetBool("user_interactive", false);
    }
    void TearDown() override
    {
        // The base class finishes first, and the folder is removed after it.
        ProgramWindowsTest::TearDown();
        std::system(("rm -rf " + dir).c_str());
    }
};

}  // namespace

TEST_F(FileBuiltins, FolderListingCountsPlainFilesAndReportsBadFolders)
{
    EXPECT_EQ(0, Macro_ExecText("n = getfilecount()"));
    // Macro_ExecText returns the status, while the count itself arrives in the symbol n; the two
    // are checked apart.
    EXPECT_EQ(0, Sym_GetInt("n"));   // an empty folder: 0 with status 0
    std::ofstream(dir + "/one.txt") << "1";
    std::ofstream(dir + "/two.txt") << "2";
    ASSERT_EQ(0, mkdir((dir + "/sub").c_str(), 0755));
    EXPECT_EQ(0, Macro_ExecText("n = getfilecount()"));
    // The folder "sub" is left out of the count.
    EXPECT_EQ(2, Sym_GetInt("n"));
    EXPECT_EQ(0, Macro_ExecText("f = getnthfilename(2)"));
    std::string f = Sym_GetString("f");
    // Numbers start at 1, but the order of the listing is not fixed, so either name will do.
    EXPECT_TRUE(f == "one.txt" || f == "two.txt") << f;

    g_boxes.clear();
    EXPECT_EQ(MS_OUT_OF_RANGE, Macro_ExecText("f = getnthfilename(0)"));
    ASSERT_EQ(1u, g_boxes.size());
    // The box holds the status text and, on a new line, the macro line that failed.
    EXPECT_EQ("Warning!|Parameter(s) out of range or invalid\nf = getnthfilename(0)", g_boxes[0]);
    // One past the two files, as 0 was one before the first.
    EXPECT_EQ(MS_OUT_OF_RANGE, Macro_ExecText("f = getnthfilename(3)"));

    // This folder is never created, so both calls must report the directory and not an empty
    // listing.
    Sym_SetString("file_directory", windows_form(dir + "/absent").c_str());
    EXPECT_EQ(MS_BAD_DIRECTORY, Macro_ExecText("f = getnthfilename(1)"));
    EXPECT_EQ(MS_BAD_DIRECTORY, Macro_ExecText("n = getfilecount()"));
}

TEST_F(FileBuiltins, PromptAnswersItsDefaultOutsideInteractiveMode)
{
    // SetUp turned user_interactive off, so the second argument comes back and no box is shown.
    EXPECT_EQ(0, Macro_ExecText("a = prompt(\"Which dataset?\", \"waves\")"));
    EXPECT_STREQ("waves", Sym_GetString("a"));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(FileBuiltins, ExecHdfMacroRunsAStoredMacroAndMissesWith105)
{
    std::string file = windows_form(dir + "/lib.hdf");
    const char *text = "ran_stored = 42\r\n";
    // The length leaves out the terminating zero. A result above 0 means the macro was stored.
    ASSERT_GT(MacLib_Store("setup.macro", text, static_cast<int>(std::strlen(text)), file.c_str()), 0);
    // The path reaches the macro through a symbol, so its backslashes never appear in the macro
    // text.
    Sym_SetString("libfile", file.c_str());
    EXPECT_EQ(0, Macro_ExecText("call exechdfmacro(\"setup.macro\", libfile)"));
    EXPECT_EQ(42, Sym_GetInt("ran_stored"));
    g_boxes.clear();
    // The same file with a name it does not hold: the lookup of the macro fails, not the opening
    // of the file.
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, Macro_ExecText("call exechdfmacro(\"other.macro\", libfile)"));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Warning!|Function not found.\ncall exechdfmacro(\"other.macro\", libfile)", g_boxes[0]);
}

TEST_F(FileBuiltins, SyntaxErrorsShowTheLineAndPositionOverTheFrame)
{
    g_boxes.clear();
    EXPECT_EQ(MS_SYNTAX, Macro_ExecText("x = 1 2"));
    ASSERT_EQ(1u, g_boxes.size());
    // The line is 7 characters long, so the reported position is its end, after the stray 2.
    EXPECT_EQ("Warning!|Syntax error in line:\n\"x = 1 2\"\n7 characters from beginning of line.", g_boxes[0]);
}

TEST_F(FileBuiltins, SaveAsWritesEachTypeAndKeepsItsStatuses)
{
    ASSERT_NE(nullptr, make_waves());
    TestProgram_Pump();
    ASSERT_EQ(0, Macro_ExecText("img = image(\"waves\")"));
    // A line window is made beside the image as the kind that has no pixel buffer to save.
    ASSERT_EQ(0, Macro_ExecText("ln = line(\"waves\")"));
    TestProgram_Pump();

    // The window name matches nothing, so both calls fail on it whatever the file name or type.
    EXPECT_EQ(MS_WINDOW_NOT_FOUND, Macro_ExecText("call saveas(\"nowhere\", \"x.bin\", 16)"));
    EXPECT_EQ(MS_WINDOW_NOT_FOUND, Macro_ExecText("call save(\"nowhere\", \"x.hdf\")"));

    // Raw floats: rows x columns little-endian floats, read by numpy.
    ASSERT_EQ(0, Macro_ExecText("call saveas(\"waves\", \"w.bin\", 16)"));
    // Python's assert makes the exit status nonzero on a mismatch. It expects 24 values of four
    // bytes, 96 bytes in all, with the sixth equal to 1.25.
    std::string cmd = "/usr/bin/python3 -c \"import numpy; a=numpy.fromfile('" + dir +
                      "/w.bin', dtype='<f4'); assert a.size==24 and abs(a[5]-1.25)<1e-6, a\"";
    EXPECT_EQ(0, std::system(cmd.c_str()));

    // The pixel buffer of an image window as TIFF; a line window has none.
    ASSERT_EQ(0, Macro_ExecText("call saveas(img, \"w.tif\", 18)"));
    EXPECT_EQ(0, std::system(("tiffinfo " + dir + "/w.tif >/dev/null 2>&1").c_str()));
    EXPECT_EQ(MS_FILE_ACCESS, Macro_ExecText("call saveas(ln, \"l.tif\", 18)"));
    EXPECT_EQ(MS_FILE_ACCESS, Macro_ExecText("call saveas(ln, \"l.hdf\", 17)"));
    struct stat st;
    // The refused save must not leave a file behind, so stat has to fail.
    EXPECT_NE(0, stat((dir + "/l.tif").c_str(), &st));

    // Type 8 appends to an existing file without asking, even interactively.
    Sym_SetBool("user_interactive", true);
    g_boxes.clear();
    ASSERT_EQ(0, Macro_ExecText("call saveas(img, \"pics.hdf\", 8)"));
    // The file exists by now, so this second call is the one that has to append without a box.
    ASSERT_EQ(0, Macro_ExecText("call saveas(img, \"pics.hdf\", 8)"));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    std::string listing = dir + "/pics.txt";
    std::system(("hdp list " + dir + "/pics.hdf > " + listing + " 2>&1").c_str());
    std::string pics = read_file(listing);
    // The reference numbers listed under the raster image groups.
    size_t images = 0;
    size_t at = pics.find("(tag 306)");
    if (at != std::string::npos) {
        std::istringstream refs(pics.substr(pics.find("Ref nos:", at) + 8));
        std::string line;
        std::getline(refs, line);
        std::istringstream numbers(line);
        for (int ref; numbers >> ref;)
            ++images;
    }
    EXPECT_EQ(2u, images) << pics;

    // Type 4 asks first; No writes nothing and keeps the old file.
    std::ofstream(dir + "/one.hdf") << "previous";
    g_box_answer = IDNO;
    EXPECT_EQ(MS_USER_INTERRUPT, Macro_ExecText("call saveas(img, \"one.hdf\", 4)"));
    ASSERT_FALSE(g_boxes.empty());
    // The question is the last box but one, because the box for the interrupted macro comes after
    // it.
    EXPECT_NE(std::string::npos, g_boxes[g_boxes.size() - 2].find("Veltrix|OK to overwrite file: one.hdf ?"))
        << g_boxes[g_boxes.size() - 2];
    EXPECT_EQ("previous", read_file(dir + "/one.hdf"));
    // Yes replaces it with a fresh file holding one image.
    g_box_answer = IDYES;
    ASSERT_EQ(0, Macro_ExecText("call saveas(img, \"one.hdf\", 4)"));
    // hdp must accept the file, which the text "previous" could not pass for, so the old content
    // is gone.
    EXPECT_EQ(0, std::system(("hdp list " + dir + "/one.hdf >/dev/null 2>&1").c_str()));
    // The answer is a global shared with other tests, so it is set back to OK.
    g_box_answer = IDOK;
}
