// The macro library file: store, find, read, delete, rename, list and
// import, the legacy name, the samples and the sorted name list; the files
// are read back with HDF4's own dump tool where it is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/base/AppExit.h"
#include "core/base/File.h"
#include "core/prefs/Prefs.h"
#include "core/base/StrList.h"
#include "core/symbols/Sym.h"
#include "macro/library/MacLib.h"
#include "macro/library/MacList.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"

#include "native_files.h"

namespace {

// Takes a native path, unlike the library calls, which get the Z: form.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Returns what the command writes to standard output, and an empty string when it cannot be
// started. The exit status is dropped, so callers add 2>&1 to see error text in the result.
std::string run(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Asks the shell whether the dump tool is on the path; without it the tests leave out their dump
// checks and still pass.
bool have_hdp() { return std::system("command -v hdp >/dev/null 2>&1") == 0; }

// The tag-8005 elements of an HDF file as HDF4's dump tool lists them:
// name (its label) -> the element's bytes read from the file at the offset
// and length the tool reports.
std::vector<std::pair<std::string, std::string>> hdp_texts(const std::string &native)
{
    std::vector<std::pair<std::string, std::string>> out;
    // Offsets and labels come from two separate listings of the same file, so they have to be
    // joined by position afterwards.
    std::istringstream rows(run("hdp list -d -t 8005 '" + native + "' 2>&1"));
    std::istringstream names(run("hdp list -n -t 8005 '" + native + "' 2>&1"));
    std::ifstream file(native, std::ios::binary);
    std::string line, label;
    while (std::getline(rows, line)) {
        std::istringstream f(line);
        std::string no, unknown;
        long tag, ref, index, offset, length;
        // Headings and other lines do not parse as two words followed by five numbers and are
        // skipped.
        if (!(f >> no >> unknown >> tag >> ref >> index >> offset >> length) || tag != 8005)
            continue;
        std::string bytes(static_cast<size_t>(length), 0);
        // The bytes are fetched from the file directly and not through the library under test, so
        // an error shared by its writer and its reader would still show.
        file.seekg(offset);
        file.read(&bytes[0], length);
        out.emplace_back("", bytes);
    }
    size_t i = 0;
    // The first label found goes to the first element, the second to the second. Lines without a
    // label do not advance i, and the bound on i ignores labels beyond the last element.
    while (std::getline(names, line) && i < out.size()) {
        size_t at = line.find("Name/Label=");
        // 11 is the length of "Name/Label=", so the name starts right after the equals sign.
        if (at != std::string::npos)
            out[i++].first = line.substr(at + 11);
    }
    return out;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Gives each test an empty directory that is also the program directory, so the MacLib_ calls,
// which get lib_, and the MAC_ calls, which take no path, work on the same macros.qvn.
class MacLibFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vp_maclib_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
        FILE_SetPathConverter(z_drive);
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        // Builds the Windows form of the directory: /tmp/vp_maclib_ab12cd becomes
        // Z:\tmp\vp_maclib_ab12cd. The converter set above leads such paths back to the native
        // directory.
        std::string win = "Z:" + dir_;
        for (char &c : win)
            if (c == '/')
                c = '\\';
        win_dir_ = win;
        Prefs_SetProgramDir(win.c_str());
        lib_ = win + "\\macros.qvn";
    }
    void TearDown() override
    {
        // The program directory, the host and the path converter are process-wide settings, so
        // they are put back before the next test.
        Prefs_SetProgramDir("");
        Macro_SetHost(nullptr);
        App_RunExitHandlers();
        FILE_SetPathConverter(nullptr);
        ASSERT_EQ(0, std::system(("rm -rf '" + dir_ + "'").c_str()));
    }
    std::string text(const char *name)
    {
        int len = 0;
        char *t = MacLib_ReadText(name, lib_.c_str(), &len);
        if (!t)
            return "<none>";
        std::string s(t, len);
        std::free(t);
        return s;
    }
    // dir_ is the native path for direct file access; win_dir_ is the same directory in Windows
    // form, and lib_ is the library file in it.
    std::string dir_, win_dir_, lib_;
};

} // namespace

TEST_F(MacLibFile, StoreFindReadAndReplaceKeepsTheReference)
{
    // Looking in a library that does not exist yet is an ordinary miss; the first store below
    // creates the file.
    EXPECT_EQ(-1, MacLib_Find("a", lib_.c_str()));   // no file yet
    int a = MacLib_Store("a", "x = 1\r\n", 7, lib_.c_str());
    ASSERT_GT(a, 0);
    int b = MacLib_Store("B", "y = 2", 5, lib_.c_str());
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, MacLib_Find("a", lib_.c_str()));
    EXPECT_EQ(-1, MacLib_Find("A", lib_.c_str()));   // names are case-sensitive
    EXPECT_EQ("x = 1\r\n", text("a"));
    EXPECT_EQ("y = 2", text("B"));

    std::string longer(5000, 'z');
    // The new text has 5000 bytes against 7 before, so it cannot fit into the old element's space.
    // The reference must stay the same all the same.
    EXPECT_EQ(a, MacLib_Store("a", longer.c_str(), static_cast<int>(longer.size()), lib_.c_str()));
    EXPECT_EQ(longer, text("a"));
    MacroDirectory *d = MacLib_Directory(lib_.c_str());
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(2, d->count);   // one label per macro, still
    MacLib_FreeDirectory(d);

    if (have_hdp()) {
        std::string native = dir_ + "/macros.qvn";
        std::string list = run("hdp list -n '" + native + "' 2>&1");
        // A replaced macro must not leave its old element behind: two names mean two entries with
        // tag 8005.
        EXPECT_EQ(2, count(list, "8005")) << list;
        auto texts = hdp_texts(native);
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ("a", texts[0].first);
        EXPECT_EQ(longer, texts[0].second);
    }
}

TEST_F(MacLibFile, DeleteRemovesElementAndLabelRenameRelabels)
{
    int a = MacLib_Store("a", "1", 1, lib_.c_str());
    MacLib_Store("b", "2", 1, lib_.c_str());
    ASSERT_GT(a, 0);
    // A rename changes only the label; the element keeps its reference, as the second Find shows.
    EXPECT_EQ(0, MacLib_Rename("a", lib_.c_str(), "renamed"));
    EXPECT_EQ(-1, MacLib_Find("a", lib_.c_str()));
    EXPECT_EQ(a, MacLib_Find("renamed", lib_.c_str()));
    EXPECT_EQ(-1, MacLib_Rename("renamed", lib_.c_str(), "b"));   // onto an existing name: refused
    EXPECT_EQ(-1, MacLib_Rename("nothere", lib_.c_str(), "c"));
    EXPECT_EQ(0, MacLib_Delete("renamed", lib_.c_str()));
    // Deleting a name that is already gone is reported as a failure and leaves the other macro
    // alone.
    EXPECT_EQ(-1, MacLib_Delete("renamed", lib_.c_str()));
    EXPECT_EQ(-1, MacLib_Find("renamed", lib_.c_str()));
    EXPECT_EQ("2", text("b"));
    MacroDirectory *d = MacLib_Directory(lib_.c_str());
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(1, d->count);
    EXPECT_STREQ("b", d->texts[0]);
    MacLib_FreeDirectory(d);
    if (have_hdp()) {
        std::string list = run("hdp list '" + dir_ + "/macros.qvn' 2>&1");
        // One entry is left for "b", so the deleted element itself is gone from the file and not
        // just its label.
        EXPECT_EQ(1, count(list, "8005")) << list;
    }
}

TEST_F(MacLibFile, RunFromReportsAbsentMacrosAndRunsStoredOnes)
{
    int found = -1;
    // found is set to 0 together with the status -105, which tells a caller that there was no
    // macro to run.
    EXPECT_EQ(-105, MacLib_RunFrom("m", lib_.c_str(), &found));
    EXPECT_EQ(0, found);
    ASSERT_GT(MacLib_Store("Startup_Macro", "started = 7\r\n", 13, lib_.c_str()), 0);
    // No path is passed here: the macro is found in the library of the program directory, which is
    // the file lib_ names.
    EXPECT_EQ(0, Macro_RunNamed("Startup_Macro"));
    EXPECT_EQ(7, Sym_GetInt("started"));
    EXPECT_EQ(-105, Macro_RunNamed("startup_macro"));
}

TEST_F(MacLibFile, EmptyLibraryGetsTheSamplesSortedIgnoringCase)
{
    // There is no library file yet, so loading reports a status other than 0. MAC_InstallSamples
    // then creates the file and fills the list.
    EXPECT_NE(0, MAC_LoadList());
    MAC_InstallSamples();
    ASSERT_NE(nullptr, MAC_List());
    ASSERT_EQ(4, MAC_List()->count);
    const char *order[] = {"Grayscale_Image", "Import_Weather", "MakeSaddleData", "MakeWaves"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(order[i], StrList_Get(MAC_List(), i));
    // Case is ignored when the list is sorted but not when a name is looked up.
    EXPECT_EQ(1, MAC_Exists("MakeWaves"));
    EXPECT_EQ(0, MAC_Exists("makewaves"));
    for (const MacSample &s : MAC_Samples)
        EXPECT_EQ(s.text, text(s.name)) << s.name;

    // A second start reads the same list back.
    App_RunExitHandlers();
    // The exit handlers have just run, so the interpreter and the symbols are set up again as in
    // SetUp. This time the library exists, so loading returns 0 and gives the four names without
    // installing anything.
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    ASSERT_EQ(0, Sym_Init("Z:\\prog"));
    EXPECT_EQ(0, MAC_LoadList());
    ASSERT_EQ(4, MAC_List()->count);
    EXPECT_STREQ("Grayscale_Image", StrList_Get(MAC_List(), 0));

    if (have_hdp()) {
        auto texts = hdp_texts(dir_ + "/macros.qvn");
        ASSERT_EQ(4u, texts.size());
        for (const auto &t : texts) {
            // The elements are matched to the samples by name, so their order in the file does not
            // matter.
            bool matched = false;
            for (const MacSample &s : MAC_Samples)
                if (t.first == s.name) {
                    EXPECT_EQ(std::string(s.text), t.second) << s.name;
                    matched = true;
                }
            EXPECT_TRUE(matched) << t.first;
        }
    }
}

TEST_F(MacLibFile, StoreMakesLineEndsCrLfAndBumpsTheVersion)
{
    MAC_LoadList();
    // The version is compared only with this starting value, since its absolute number means
    // nothing here.
    int v = MAC_ListVersion();
    // Each bare LF becomes CR LF, so the 12 bytes passed in are stored as 14. The next text
    // already has CR LF and must not get a second CR.
    ASSERT_GT(MAC_Store("lf", "a = 1\nb = 2\n", 12), 0);
    EXPECT_EQ("a = 1\r\nb = 2\r\n", text("lf"));
    ASSERT_GT(MAC_Store("done", "a = 1\r\nb\r\n", 10), 0);
    EXPECT_EQ("a = 1\r\nb\r\n", text("done"));
    EXPECT_EQ(v + 2, MAC_ListVersion());
    MAC_Store("lf", "c\n", 2);   // again: no second list entry
    EXPECT_EQ(2, MAC_List()->count);
    MAC_RenameMacro("lf", "other");
    EXPECT_EQ(1, MAC_Exists("other"));
    EXPECT_EQ(0, MAC_Exists("lf"));
    MAC_DeleteMacro("other");
    EXPECT_EQ(0, MAC_Exists("other"));
    // Every change counts once: three stores, including the one that replaced "lf", one rename and
    // one delete make v + 5.
    EXPECT_EQ(v + 5, MAC_ListVersion());
}

TEST_F(MacLibFile, LegacyLibraryIsRenamedOnlyWhenNoCurrentOneExists)
{
    std::string legacy_win = win_dir_ + "\\macros.qzl";
    // Creates a library under the legacy name; no macros.qvn exists at this point.
    ASSERT_GT(MacLib_Store("old", "o", 1, legacy_win.c_str()), 0);
    char path[MACLIB_PATH_MAX];
    // Asking for the path is what performs the rename, so this call has a side effect on the disk.
    // Afterwards the macro "old" is found under the current name.
    EXPECT_EQ(lib_, MacLib_Path(path));
    EXPECT_FALSE(exists(dir_ + "/macros.qzl"));
    EXPECT_EQ("o", text("old"));
    ASSERT_GT(MacLib_Store("again", "a", 1, legacy_win.c_str()), 0);
    MacLib_Path(path);
    EXPECT_TRUE(exists(dir_ + "/macros.qzl"));   // both present: the legacy file is ignored
    // A macro in the ignored legacy file is not merged into the current library.
    EXPECT_EQ(-1, MacLib_Find("again", lib_.c_str()));
}

TEST_F(MacLibFile, ImportCopiesOnlyTheMacrosTheLibraryLacks)
{
    ASSERT_EQ(0, mkdir((dir_ + "/old").c_str(), 0700));
    std::string other = win_dir_ + "\\old\\macros.qzl";
    MacLib_Store("shared", "from old", 8, other.c_str());
    MacLib_Store("only_old", "x = 2\r\n", 7, other.c_str());
    MAC_LoadList();
    // Stored before the import, so that "shared" exists on both sides with different texts and the
    // test can tell which one survives.
    MAC_Store("shared", "mine", 4);
    // The argument names a preference file, which need not exist: its folder is what counts, and
    // the library in that folder is read. The result is the number of macros copied, 1 here
    // because "shared" is already present.
    EXPECT_EQ(1, MacLib_ImportFrom((win_dir_ + "\\old\\prefs.qzl").c_str()));
    EXPECT_EQ("mine", text("shared"));
    EXPECT_EQ("x = 2\r\n", text("only_old"));
    // The import also brings the loaded name list up to date, not only the file.
    EXPECT_EQ(1, MAC_Exists("only_old"));
    // A path without a folder and a folder without a library both mean nothing to import, so the
    // result is 0 and not an error.
    EXPECT_EQ(0, MacLib_ImportFrom("nofolder"));
    EXPECT_EQ(0, MacLib_ImportFrom((win_dir_ + "\\none\\prefs.qvn").c_str()));
}

// A damaged library (the version element's length made negative) is never
// handed to HDF4: it reads as empty, start-up reports it instead of
// installing the samples, and no store, delete or rename changes a byte.
TEST_F(MacLibFile, DamagedLibraryIsReportedAndLeftAsItIs)
{
    std::ifstream in(VP_APP_DIR "/macro/fuzz/hdf_macro_fuzz/samples.qvn", std::ios::binary);
    // Stream-buffer iterators copy every byte, whitespace included. The extra parentheses keep the
    // line from being parsed as a function declaration.
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that the byte changed at 0x12 lies inside the file.
    ASSERT_GT(good.size(), 0x20u);
    const std::string native = dir_ + "/macros.qvn";
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the library is examined.
    std::ofstream(native, std::ios::binary) << good;
    EXPECT_EQ(0, MacLib_IsDamaged(lib_.c_str()));
    EXPECT_EQ(0, MAC_LoadList());

    std::string bad = good;
    // The HDF4 magic takes 4 bytes and the descriptor block's head 6, so the first descriptor
    // starts at 0x0a. After tag, reference and offset (2 + 2 + 4 bytes) its length starts at 0x12,
    // high byte first, so 0xff there makes it negative.
    bad[0x12] = static_cast<char>(0xff);
    std::ofstream(native, std::ios::binary | std::ios::trunc) << bad;
    EXPECT_EQ(1, MacLib_IsDamaged(lib_.c_str()));
    // A missing file is not a damaged one, so a first start can still install the samples.
    EXPECT_EQ(0, MacLib_IsDamaged((win_dir_ + "\\none.qvn").c_str()));
    EXPECT_EQ(MAC_LIBRARY_DAMAGED, MAC_LoadList());
    EXPECT_EQ(nullptr, MacLib_Directory(lib_.c_str()));
    EXPECT_EQ(-1, MAC_Store("new", "x = 1", 5));
    EXPECT_EQ(-1, MacLib_Store("MakeWaves", "x = 1", 5, lib_.c_str()));
    EXPECT_EQ(-1, MacLib_Rename("MakeWaves", lib_.c_str(), "other"));
    EXPECT_EQ(-1, MacLib_Delete("MakeWaves", lib_.c_str()));
    // Running a macro from a damaged library gives the same status as an absent macro.
    EXPECT_EQ(-105, Macro_RunNamed("MakeWaves"));
    std::ifstream after(native, std::ios::binary);
    // Compares the whole file with the damaged bytes written above, so even a partial write by one
    // of the refused calls would show.
    EXPECT_EQ(bad, std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()));
}

TEST(MacSamples, EveryLineParses)
{
    // This is a plain TEST without the fixture, so it does its own setup here and runs the exit
    // handlers itself at the end.
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    ASSERT_EQ(0, Sym_Init("Z:\\prog"));
    for (const MacSample &s : MAC_Samples) {
        std::string text = s.text;
        size_t at = 0;
        // Runs the sample one line at a time, so a failure names the line. A last line without CR
        // LF ends at the text's end; at then lands 2 past it, which ends the loop.
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 2;
            // Whatever later modules answer, no line is a syntax error.
            EXPECT_NE(-116, Macro_ExecText(line.c_str())) << s.name << ": " << line;
        }
    }
    App_RunExitHandlers();
}
