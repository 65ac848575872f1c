// The macro text buffer and its writer with backup.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/File.h"
#include "macro/text/MacroText.h"

#include "native_files.h"

namespace {

// Drives the one shared macro text buffer, which MacroText_Begin starts, MacroText_Append extends
// and MacroText_WriteFile puts on disk. The plain tests check capacity, length and name building
// in memory, while the fixture tests write real files in a fresh temporary folder. There the
// writer gets Windows names from win(), and the results are read back under the unix_() names of
// the same files. The buffer and the path converter outlive a single test, so the fixture resets
// both when it ends.
bool exists(const std::string &path)
{
    struct stat st;
    // stat follows links, so a link whose target is gone counts as absent.
    return stat(path.c_str(), &st) == 0;
}

class MacroTextFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array, not a literal.
        char tmpl[] = "/tmp/vp_mtext_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
        // A folder name with a point must not move the backup.
        dir_ += "/v1.2";
        ASSERT_EQ(0, mkdir(dir_.c_str(), 0700));
        FILE_SetPathConverter(z_drive);
    }
    void TearDown() override
    {
        FILE_SetPathConverter(nullptr);
        MacroText_Free();
        // dir_ ends in /v1.2; cutting at the last slash names the mkdtemp folder above it, so both
        // levels are removed.
        std::string cmd = "rm -rf '" + dir_.substr(0, dir_.rfind('/')) + "'";
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }
    // Windows form of a file in the folder.
    std::string win(const char *name) const
    {
        // With dir_ /tmp/q/v1.2 and name m.txt the result is Z:\tmp\q\v1.2\m.txt, the same file
        // that unix_() names.
        std::string s = "Z:" + dir_ + "/" + name;
        for (char &c : s)
            if (c == '/')
                c = '\\';
        return s;
    }
    std::string unix_(const char *name) const { return dir_ + "/" + name; }
    std::string dir_;
};

} // namespace

TEST(MacroText, GrowsToTwiceTheNewLengthAndKeepsText)
{
    ASSERT_EQ(0, MacroText_Begin());
    EXPECT_EQ(MACRO_TEXT_INITIAL, MacroText_Capacity());
    std::string fill(MACRO_TEXT_INITIAL - 10, 'a');
    ASSERT_EQ(0, MacroText_Append(fill.c_str()));
    EXPECT_EQ(MACRO_TEXT_INITIAL, MacroText_Capacity());
    ASSERT_EQ(0, MacroText_Append("01234567890123456789"));
    // The text is now INITIAL - 10 + 20 = INITIAL + 10 bytes, and the capacity becomes twice that
    // length, not twice the old capacity.
    EXPECT_EQ(2 * (MACRO_TEXT_INITIAL + 10), MacroText_Capacity());
    int len = 0;
    const char *text = MacroText_Get(&len);
    EXPECT_EQ(MACRO_TEXT_INITIAL + 10, len);
    EXPECT_EQ(fill + "01234567890123456789", std::string(text, len));

    // Beyond 128000 bytes the headroom stops doubling.
    std::string big(200000, 'b');
    ASSERT_EQ(0, MacroText_Append(big.c_str()));
    MacroText_Get(&len);
    EXPECT_EQ(len + MACRO_TEXT_MAX_HEADROOM, MacroText_Capacity());

    char *copy = MacroText_Copy(&len);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(static_cast<size_t>(len), std::strlen(copy));
    // The caller owns the copy and releases it with free.
    std::free(copy);

    // A new begin discards the text.
    ASSERT_EQ(0, MacroText_Begin());
    MacroText_Get(&len);
    EXPECT_EQ(0, len);
    MacroText_Free();
    EXPECT_EQ(0, MacroText_Capacity());
    // After a free the buffer needs a new begin: append is refused and there is no text to copy.
    EXPECT_EQ(-1, MacroText_Append("x"));
    EXPECT_EQ(nullptr, MacroText_Copy(nullptr));
}

TEST(MacroText, BackupNameCutsTheFileNameAtItsFirstPoint)
{
    struct {
        const char *path, *backup;
    } rows[] = {
        {"C:\\data\\prefs.qvn", "C:\\data\\prefs.bak"},
        {"C:\\d.x\\prefs.qvn", "C:\\d.x\\prefs.bak"},
        {"C:\\d.x\\a.b.c", "C:\\d.x\\a.bak"},
        {"C:\\d.x\\noext", "C:\\d.x\\noext.bak"},
        {"name.mac", "name.bak"},
    };
    for (const auto &r : rows) {
        char out[64];
        ASSERT_EQ(1, MacroText_BackupName(r.path, out, sizeof out)) << r.path;
        EXPECT_STREQ(r.backup, out);
    }
    char tiny[8];
    // The result C:\data\prefs.bak needs 18 bytes with its terminator, so an 8-byte buffer gets 0
    // instead of a cut name.
    EXPECT_EQ(0, MacroText_BackupName("C:\\data\\prefs.qvn", tiny, sizeof tiny));
}

TEST_F(MacroTextFile, WritesCrLfAndKeepsOrDropsTheBackup)
{
    ASSERT_EQ(0, MacroText_Begin());
    ASSERT_EQ(0, MacroText_Append("a = 1\nb = \"x\"\n"));
    ASSERT_EQ(0, MacroText_WriteFile(win("prefs.qvn").c_str(), 1));
    EXPECT_EQ("a = 1\r\nb = \"x\"\r\n", slurp(unix_("prefs.qvn")));
    EXPECT_FALSE(exists(unix_("prefs.bak")));   // nothing to back up yet

    ASSERT_EQ(0, MacroText_Begin());
    ASSERT_EQ(0, MacroText_Append("c = 2\n"));
    ASSERT_EQ(0, MacroText_WriteFile(win("prefs.qvn").c_str(), 1));
    EXPECT_EQ("c = 2\r\n", slurp(unix_("prefs.qvn")));
    EXPECT_EQ("a = 1\r\nb = \"x\"\r\n", slurp(unix_("prefs.bak")));

    // There is no begin here: a write leaves the text in the buffer, so this line joins c = 2.
    ASSERT_EQ(0, MacroText_Append("d = 3\n"));
    // With 0 as the last argument, even the backup left by the previous write has to go.
    ASSERT_EQ(0, MacroText_WriteFile(win("prefs.qvn").c_str(), 0));
    EXPECT_EQ("c = 2\r\nd = 3\r\n", slurp(unix_("prefs.qvn")));
    EXPECT_FALSE(exists(unix_("prefs.bak")));
}

// A linked file is written through its link (the target keeps its mode
// and the backup is a copy beside the link); a device is written in place,
// and one that refuses the bytes fails without being replaced.
TEST_F(MacroTextFile, LinksAndDevicesKeepWhatTheNameIs)
{
    ASSERT_EQ(0, mkdir(unix_("real").c_str(), 0700));
    {
        std::ofstream(unix_("real/m.txt"), std::ios::binary) << "old\r\n";
    }
    ASSERT_EQ(0, chmod(unix_("real/m.txt").c_str(), 0600));
    // The relative target is resolved from the folder of the link, not from the working directory.
    ASSERT_EQ(0, symlink("real/m.txt", unix_("m.txt").c_str()));
    ASSERT_EQ(0, MacroText_Begin());
    ASSERT_EQ(0, MacroText_Append("new\n"));
    ASSERT_EQ(0, MacroText_WriteFile(win("m.txt").c_str(), 1));
    struct stat st;
    // lstat looks at the link itself; stat would report the target and hide a link replaced by a
    // plain file.
    ASSERT_EQ(0, lstat(unix_("m.txt").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("new\r\n", slurp(unix_("real/m.txt")));
    ASSERT_EQ(0, stat(unix_("real/m.txt").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777u);
    EXPECT_EQ("old\r\n", slurp(unix_("m.bak")));

    EXPECT_EQ(0, MacroText_WriteFile("Z:\\dev\\null", 1));
    ASSERT_EQ(0, stat("/dev/null", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(exists("/dev/null.bak"));
    // /dev/full refuses every write with a disk-full error, but not every system has it.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(-1, MacroText_WriteFile("Z:\\dev\\full", 1));
        ASSERT_EQ(0, stat("/dev/full", &st));
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

TEST_F(MacroTextFile, FailedWriteKeepsThePreviousFile)
{
    ASSERT_EQ(0, MacroText_Begin());
    ASSERT_EQ(0, MacroText_Append("old\n"));
    ASSERT_EQ(0, MacroText_WriteFile(win("m.txt").c_str(), 0));
    ASSERT_EQ(0, MacroText_Append("new\n"));
    EXPECT_EQ(-1, MacroText_WriteFile(win("nofolder\\m.txt").c_str(), 0));

    // A folder that cannot take files: the old file stays.
    ASSERT_EQ(0, chmod(dir_.c_str(), 0500));
    if (access(dir_.c_str(), W_OK) != 0) {   // not running as root
        EXPECT_EQ(-1, MacroText_WriteFile(win("m.txt").c_str(), 0));
        EXPECT_EQ("old\r\n", slurp(unix_("m.txt")));
    }
    // Without write permission on the folder, TearDown could not delete the files in it.
    ASSERT_EQ(0, chmod(dir_.c_str(), 0700));
}
