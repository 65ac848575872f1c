// The preferences file: its exact text, the first start, the version test,
// the recovery of a failing file and the legacy name.
#include <gtest/gtest.h>
#include "macro/lang/Macro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/base/AppExit.h"
#include "core/base/File.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "macro/lang/MacroHost.h"
#include "macro/text/MacroText.h"

#include "native_files.h"

namespace {

void spit(const std::string &path, const std::string &text)
{
    // Binary mode keeps the CR LF pairs exactly as the test wrote them.
    std::ofstream f(path, std::ios::binary);
    f << text;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> crlf_lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            // The marker makes a last line without its CR LF differ from the expected text; a lone
            // LF stays inside its line and shows up the same way.
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// File-level because the host callbacks below capture nothing.
std::vector<std::string> g_boxes;

// Each test gets its own temporary tree in which the program folder and the current folder are
// separate, so a test can tell in which of the two a backup was written.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char tmpl[] = "/tmp/vp_prefs_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root_ = tmpl;
        prog_ = root_ + "/prog.dir";   // a point in the folder name
        cwd_ = root_ + "/cwd";
        ASSERT_EQ(0, mkdir(prog_.c_str(), 0700));
        ASSERT_EQ(0, mkdir(cwd_.c_str(), 0700));
        ASSERT_NE(nullptr, getcwd(old_cwd_, sizeof old_cwd_));
        ASSERT_EQ(0, chdir(cwd_.c_str()));
        FILE_SetPathConverter(z_drive);
        g_boxes.clear();
        MacroHost host = {};
        host.syntax_error = [](const char *line, size_t length, size_t) {
            g_boxes.push_back("syntax: " + std::string(line, length));
        };
        host.runtime_error = [](int status, const char *, size_t) {
            g_boxes.push_back("runtime: " + std::to_string(status));
        };
        Macro_SetHost(&host);
        // The expected defaults follow from this size: the canvas is 1280 by 994 and the window
        // half of that, 640 by 497.
        Prefs_SetScreenMetrics(1280, 994);
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));   // no program folder yet: no file
        // The program folder is handed over in Windows form, with a drive letter and backslashes;
        // the path converter set above leads it back to the temporary tree.
        std::string win = "Z:" + prog_;
        for (char &c : win)
            if (c == '/')
                c = '\\';
        Prefs_SetProgramDir(win.c_str());
    }
    void TearDown() override
    {
        Prefs_SetProgramDir("");
        Macro_SetHost(nullptr);
        FILE_SetPathConverter(nullptr);
        App_RunExitHandlers();
        // The working directory lies inside the tree, so the test leaves it before the tree is
        // deleted.
        ASSERT_EQ(0, chdir(old_cwd_));
        ASSERT_EQ(0, std::system(("rm -rf '" + root_ + "'").c_str()));
    }
    std::string prefs() const { return slurp(prog_ + "/prefs.qvn"); }
    std::string root_, prog_, cwd_;
    char old_cwd_[4096];
};

} // namespace

TEST_F(PrefsFile, FirstStartWritesTheDefaultsWithCrLf)
{
    ASSERT_FALSE(exists(prog_ + "/prefs.qvn"));
    EXPECT_EQ(0, Prefs_Load());
    EXPECT_TRUE(g_boxes.empty());
    std::vector<std::string> lines = crlf_lines(prefs());
    // Six header lines and one line for each of the 132 kept settings; a setting added to or
    // dropped from the file changes this count.
    ASSERT_EQ(6u + 132u, lines.size());
    const char *header[] = {"*", "*  Veltrix Version 3.4", "* Preferences macro", "*", "* Program defaults", "*"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(header[i], lines[i]);
    EXPECT_EQ("axis_auto = true", lines[6]);
    EXPECT_EQ("vector_scale = 1", lines.back());
    // Lines of each form, as the defaults give them.
    for (const char *want :
         {"axis_majorwidth = 0.4", "color_table = \"Rainbow\"", "image_title = \"\"", "import_coldatacols = \"3\"",
          "_line_color = 255", "pref_maxnumber = \"INF\"", "pref_minnumber = \"-INF\"",
          "print_pagefooterright = \"Page &p of &P\"", "surface_skirt = -1", "image_canvash = 1280",
          "image_canvasv = 994", "pref_windowh = 640", "pref_windowv = 497", "surface_linescol = true",
          "contour_textformat = \"F8.2\"", "contour_textw32font = \"Courier New,NoBold,10\"",
          "axis_gridlines = false", "fill_krigsamples = 50"}) {
        bool found = false;
        // Whole lines are compared, so the quoting counts as well: numbers and true or false stand
        // bare, texts are in quotes.
        for (const std::string &l : lines)
            found = found || l == want;
        EXPECT_TRUE(found) << want;
    }
    // Not kept between sessions.
    for (const std::string &l : lines)
        for (const char *name : {"pi ", "user_interactive", "currentplot", "loop_index", "priv_versionid",
                                 "vector_min", "vector_max", "axis_min ", "axis_max ", "axis_labelmin",
                                 "axis_labelmax"})
            EXPECT_NE(0u, l.find(name)) << l;
}

TEST_F(PrefsFile, SecondStartReadsTheFileBackUnchanged)
{
    ASSERT_EQ(0, Prefs_Load());
    std::string first = prefs();
    // A setting changed in the file is read back; nothing is rewritten.
    std::string edited = first;
    size_t at = edited.find("image_h = 200");
    ASSERT_NE(std::string::npos, at);
    // 13 is the length of "image_h = 200"; the new text is just as long.
    edited.replace(at, 13, "image_h = 321");
    spit(prog_ + "/prefs.qvn", edited);
    // The defaults are put back first, so 321 can only come from the file.
    Prefs_SetDefaults();
    EXPECT_EQ(0, Prefs_Load());
    EXPECT_EQ(321, Sym_GetInt("image_h"));
    EXPECT_EQ(edited, prefs());
    EXPECT_FALSE(exists(cwd_ + "/prefs.bak"));
    // Saving unchanged settings gives the same bytes again. Its backup goes beside the file, while
    // the one made on loading another version goes to the current folder.
    ASSERT_EQ(0, Prefs_Save());
    EXPECT_EQ(edited, prefs());
    EXPECT_EQ(edited, slurp(prog_ + "/prefs.bak"));   // the save keeps its backup beside the file
}

TEST_F(PrefsFile, AnotherVersionMovesToPrefsBakAndKeepsItsValues)
{
    // The version line does not match the program's, so the file is run for its values, moved
    // aside and written anew: the title survives, and settings the file lacks get their defaults.
    const std::string old = "image_title = \"kept\"\r\npriv_versionid = \"x\"\r\n";
    spit(prog_ + "/prefs.qvn", old);
    EXPECT_EQ(0, Prefs_Load());
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(old, slurp(cwd_ + "/prefs.bak"));
    std::string now = prefs();
    EXPECT_NE(std::string::npos, now.find("\r\nimage_title = \"kept\"\r\n"));
    EXPECT_NE(std::string::npos, now.find("\r\ncolor_table = \"Rainbow\"\r\n"));
    // The "x" set by the file must not stay, or the program's own version would be lost after
    // loading.
    EXPECT_STREQ("# Veltrix 3.1", Sym_GetString("priv_versionid"));
}

TEST_F(PrefsFile, FailingLineShowsOneBoxAndIsRewritten)
{
    // The third line cannot be parsed. The two settings before it take effect, while image_v after
    // it is not reached and comes out as the default 200 instead of 400.
    const std::string old = "image_title = \"one\"\r\nimage_h = 300\r\nx = = 1\r\nimage_v = 400\r\n";
    spit(prog_ + "/prefs.qvn", old);
    EXPECT_EQ(0, Prefs_Load());   // the rewritten file runs cleanly
    // One box only: the rewritten file is run again and must not raise a second one.
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("syntax: x = = 1", g_boxes[0]);
    EXPECT_EQ(old, slurp(cwd_ + "/prefs.bak"));
    std::string now = prefs();
    EXPECT_NE(std::string::npos, now.find("\r\nimage_title = \"one\"\r\n"));
    EXPECT_NE(std::string::npos, now.find("\r\nimage_h = 300\r\n"));
    EXPECT_NE(std::string::npos, now.find("\r\nimage_v = 200\r\n"));   // after the bad line: default
}

TEST_F(PrefsFile, LegacyFileIsRenamedAndUsed)
{
    // The version line matches, so after the renaming the file is used as it is, and the
    // comparison below can expect the same bytes.
    const std::string legacy = "*\r\nimage_h = 250\r\npriv_versionid = \"# Veltrix 3.1\"\r\n";
    spit(prog_ + "/prefs.qzl", legacy);
    EXPECT_EQ(0, Prefs_Load());
    EXPECT_FALSE(exists(prog_ + "/prefs.qzl"));
    EXPECT_EQ(legacy, prefs());
    EXPECT_EQ(250, Sym_GetInt("image_h"));
}

TEST_F(PrefsFile, OddTextsRoundTripByteForByte)
{
    // The text ends in a backslash. Unless it is doubled on writing, it would escape the closing
    // quote and the line could not be read back.
    ASSERT_EQ(0, Sym_SetString("image_title", "say \"hi\" C:\\dir\\"));
    ASSERT_EQ(0, Sym_SetString("image_h", "250 px"));   // not a number: quoted
    // The text "true" is written without quotes, in the same form as a truth value.
    ASSERT_EQ(0, Sym_SetString("data_xname", "true"));
    ASSERT_EQ(0, Prefs_Save());
    std::string first = prefs();
    EXPECT_NE(std::string::npos, first.find("\r\nimage_title = \"say \\\"hi\\\" C:\\\\dir\\\\\"\r\n"));
    EXPECT_NE(std::string::npos, first.find("\r\nimage_h = \"250 px\"\r\n"));
    EXPECT_NE(std::string::npos, first.find("\r\ndata_xname = true\r\n"));
    Prefs_SetDefaults();
    EXPECT_EQ(0, Prefs_Load());
    EXPECT_STREQ("say \"hi\" C:\\dir\\", Sym_GetString("image_title"));
    EXPECT_STREQ("250 px", Sym_GetString("image_h"));
    ASSERT_EQ(0, Prefs_Save());
    // A second save after reading back must match the first byte for byte, which shows that no
    // escape is added or lost on the way.
    EXPECT_EQ(first, prefs());
}

TEST_F(PrefsFile, UndefinedSymbolIsACommentLine)
{
    ASSERT_EQ(0, MacroText_Begin());
    // An unknown name is no error for the writers: both return 0 and append a line starting with
    // an asterisk, the mark of a comment. The buffer holds plain LF ends, unlike the CR LF of the
    // saved file.
    ASSERT_EQ(0, Prefs_WriteValue("no_such_setting"));
    ASSERT_EQ(0, Prefs_WriteBoolOrString("no_such_text"));
    EXPECT_STREQ("* Undefined symbol: no_such_setting\n* Undefined symbol: no_such_text\n", MacroText_Get(nullptr));
    MacroText_Free();
}
