// Writing under a name as a user expects: links are written through to
// their targets (which keep their permission bits), devices and pipes are
// written in place or refused but never replaced, and no temporary is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "IniFile.h"
#include "MirelText.h"
#include "SafeWrite.h"
#include "common.h"
#include "reader_fixture.h"

using namespace mirel;
using mirel_test::TempDir;

namespace {

const std::vector<uint8_t> kBytes = {'n', 'e', 'w'};

unsigned Mode(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0 ? unsigned(st.st_mode) : 0u;
}

// The names in the folder (to see that no temporary was left).
size_t Entries(const std::string &dir)
{
    size_t n = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        (void)e, ++n;
    return n;
}

}  // namespace

TEST(SafeWrite, RegularFilesAndLinksKeepWhatTheNameIs)
{
    TempDir dir;
    // A new file gets the mode of a newly created file.
    const mode_t mask = umask(022);
    WriteFileSafely(dir.File("new.bmp"), kBytes);
    EXPECT_EQ("new", dir.Read("new.bmp"));
    EXPECT_EQ(0644u, Mode(dir.File("new.bmp")) & 07777u);

    // An existing file keeps its mode.
    dir.Write("own.bmp", "old");
    chmod(dir.File("own.bmp").c_str(), 0600);
    WriteFileSafely(dir.File("own.bmp"), kBytes);
    EXPECT_EQ("new", dir.Read("own.bmp"));
    EXPECT_EQ(0600u, Mode(dir.File("own.bmp")) & 07777u);

    // A link (relative, through a second link, into another folder) stays a
    // link; its target gets the content and keeps its mode.
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("sub/target.bmp", "old");
    chmod(dir.File("sub/target.bmp").c_str(), 0640);
    ASSERT_EQ(0, symlink("sub/target.bmp", dir.File("hop.bmp").c_str()));
    ASSERT_EQ(0, symlink("hop.bmp", dir.File("link.bmp").c_str()));
    WriteFileSafely(dir.File("link.bmp"), kBytes);
    EXPECT_TRUE(S_ISLNK(Mode(dir.File("link.bmp"))));
    EXPECT_TRUE(S_ISLNK(Mode(dir.File("hop.bmp"))));
    EXPECT_EQ("new", dir.Read("sub/target.bmp"));
    EXPECT_EQ(0640u, Mode(dir.File("sub/target.bmp")) & 07777u);

    // A link to a missing file creates that file.
    ASSERT_EQ(0, symlink("sub/made.bmp", dir.File("dangling.bmp").c_str()));
    WriteFileSafely(dir.File("dangling.bmp"), kBytes);
    EXPECT_TRUE(S_ISLNK(Mode(dir.File("dangling.bmp"))));
    EXPECT_EQ("new", dir.Read("sub/made.bmp"));

    // The settings file goes the same way.
    ASSERT_EQ(0, symlink("sub/target.bmp", dir.File("mirel.ini").c_str()));
    IniFile ini;
    ini.Write("MIREL.EXE", "a", "1");
    ini.Save(dir.File("mirel.ini"));
    EXPECT_TRUE(S_ISLNK(Mode(dir.File("mirel.ini"))));
    EXPECT_EQ("[MIREL.EXE]\r\na=1\r\n", dir.Read("sub/target.bmp"));
    umask(mask);

    EXPECT_EQ(7u, Entries(dir.File("")));   // no temporary left
    EXPECT_EQ(2u, Entries(dir.File("sub")));
}

TEST(SafeWrite, DevicesAndPipesAreWrittenInPlaceOrRefused)
{
    TempDir dir;
    // A device is written in place; one that refuses the bytes fails with
    // the program's message and stays a device.
    WriteFileSafely("/dev/null", kBytes);
    EXPECT_TRUE(S_ISCHR(Mode("/dev/null")));
    if (access("/dev/full", W_OK) == 0) {
        try {
            WriteFileSafely("/dev/full", kBytes);
            ADD_FAILURE() << "a full device took the bytes";
        } catch (const FileError &e) {
            EXPECT_EQ(FormatText(text::kFileWrite, "/dev/full"), e.what());
        }
        EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
    }

    // A pipe nobody reads is refused at once; one that is read gets the bytes.
    const std::string fifo = dir.File("pipe.bmp");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_THROW(WriteFileSafely(fifo, kBytes), FileError);
    EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
    std::string got;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // The reader may not have opened its end yet: retry until it has.
    bool written = false;
    for (int i = 0; i < 200 && !written; ++i) {
        try {
            WriteFileSafely(fifo, kBytes);
            written = true;
        } catch (const FileError &) {
            usleep(10000);
        }
    }
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ("new", got);
    EXPECT_TRUE(S_ISFIFO(Mode(fifo)));

    // A folder is refused and left alone.
    std::filesystem::create_directory(dir.File("folder.bmp"));
    EXPECT_THROW(WriteFileSafely(dir.File("folder.bmp"), kBytes), FileError);
    EXPECT_TRUE(S_ISDIR(Mode(dir.File("folder.bmp"))));
    EXPECT_EQ(2u, Entries(dir.File("")));
}
