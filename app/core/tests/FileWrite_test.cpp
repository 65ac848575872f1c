// Replacing a file's content: links are written through to their targets
// (which keep their mode), devices and pipes are written in place or
// refused but never replaced, and no temporary is left behind.
#include "core/base/FileWrite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include "native_files.h"

namespace {

// Runs the file-writing functions against real files, links, a named pipe and device nodes, and
// checks both the bytes and the kind of file left at the path. SetUp makes a fresh folder for each
// test and TearDown removes it. The first test is one sequence: later steps reuse new.txt and the
// links made before them, and the closing entry count covers all that was created.
class FileWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vp_filewrite_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
    }
    void TearDown() override { ASSERT_EQ(0, std::system(("rm -rf '" + dir_ + "'").c_str())); }
    std::string at(const char *name) const { return dir_ + "/" + name; }
    static unsigned mode(const std::string &p)
    {
        // lstat does not follow links, so a link that was replaced by a regular file is noticed. 0
        // means the path could not be examined.
        struct stat st;
        return lstat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode) : 0u;
    }
    int entries() const
    {
        int n = 0;
        DIR *d = opendir(dir_.c_str());
        while (dirent *e = d ? readdir(d) : nullptr)
            n += e->d_name[0] != '.';
        if (d)
            closedir(d);
        return n;
    }
    std::string dir_;
};

TEST_F(FileWrite, RegularFilesLinksAndCopies)
{
    // A fixed umask makes the mode of a new file predictable: 0666 without 022 is 0644.
    mode_t mask = umask(022);
    EXPECT_EQ(0, FILE_WriteBytes(at("new.txt").c_str(), "abc", 3));
    EXPECT_EQ("abc", slurp(at("new.txt")));
    EXPECT_EQ(0644u, mode(at("new.txt")) & 07777u);
    ASSERT_EQ(0, chmod(at("new.txt").c_str(), 0600));
    EXPECT_EQ(0, FILE_WriteBytes(at("new.txt").c_str(), "de", 2));
    EXPECT_EQ("de", slurp(at("new.txt")));
    EXPECT_EQ(0600u, mode(at("new.txt")) & 07777u);

    // Through a link (and a link to a link), and a link to a missing file.
    ASSERT_EQ(0, symlink("new.txt", at("hop").c_str()));
    // hop has a relative target and link.txt an absolute one, so the write passes through both
    // forms.
    ASSERT_EQ(0, symlink(at("hop").c_str(), at("link.txt").c_str()));
    EXPECT_EQ(0, FILE_WriteBytes(at("link.txt").c_str(), "xyz", 3));
    EXPECT_TRUE(S_ISLNK(mode(at("link.txt"))));
    EXPECT_EQ("xyz", slurp(at("new.txt")));
    EXPECT_EQ(0600u, mode(at("new.txt")) & 07777u);
    // made.txt does not exist yet. The relative target counts from the link's folder, so the file
    // must appear beside the link.
    ASSERT_EQ(0, symlink("made.txt", at("dangling").c_str()));
    EXPECT_EQ(0, FILE_WriteBytes(at("dangling").c_str(), "m", 1));
    EXPECT_TRUE(S_ISLNK(mode(at("dangling"))));
    EXPECT_EQ("m", slurp(at("made.txt")));

    char target[512];
    EXPECT_EQ(FILE_TARGET_REGULAR, FILE_ResolveTarget(at("link.txt").c_str(), target, sizeof target));
    EXPECT_EQ(at("new.txt"), target);
    EXPECT_EQ(FILE_TARGET_MISSING, FILE_ResolveTarget(at("none").c_str(), target, sizeof target));
    EXPECT_EQ(-1, FILE_ResolveTarget(dir_.c_str(), target, sizeof target)) << "a folder";
    // A link to itself never reaches a file, so resolving has to give up with -1.
    ASSERT_EQ(0, symlink("loop", at("loop").c_str()));
    EXPECT_EQ(-1, FILE_ResolveTarget(at("loop").c_str(), target, sizeof target));

    // A copy keeps the source's mode; the source is found through links.
    EXPECT_EQ(0, FILE_CopyFile(at("link.txt").c_str(), at("copy.bak").c_str()));
    EXPECT_EQ("xyz", slurp(at("copy.bak")));
    EXPECT_EQ(0600u, mode(at("copy.bak")) & 07777u);
    EXPECT_EQ(-1, FILE_CopyFile(at("none").c_str(), at("x.bak").c_str()));
    umask(mask);
    // The seven are new.txt, hop, link.txt, dangling, made.txt, loop and copy.bak; the failed copy
    // must not leave x.bak.
    EXPECT_EQ(7, entries());   // no temporary left
}

TEST_F(FileWrite, DevicesAndPipesAreWrittenInPlaceOrRefused)
{
    EXPECT_EQ(0, FILE_WriteBytes("/dev/null", "abc", 3));
    EXPECT_TRUE(S_ISCHR(mode("/dev/null")));
    if (access("/dev/full", W_OK) == 0) {
        // Writes to /dev/full fail for lack of space, and that error has to reach the caller.
        EXPECT_EQ(-1, FILE_WriteBytes("/dev/full", "abc", 3));
        EXPECT_TRUE(S_ISCHR(mode("/dev/full")));
    }
    ASSERT_EQ(0, mkfifo(at("pipe").c_str(), 0600));
    EXPECT_EQ(-1, FILE_WriteBytes(at("pipe").c_str(), "abc", 3)) << "nobody reads it";
    EXPECT_TRUE(S_ISFIFO(mode(at("pipe"))));
    // O_NONBLOCK opens the read end without waiting for a writer. With a reader present, the write
    // refused above succeeds.
    int reader = open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(0, FILE_WriteBytes(at("pipe").c_str(), "abc", 3));
    char got[4] = {};
    EXPECT_EQ(3, read(reader, got, 3));
    close(reader);
    EXPECT_STREQ("abc", got);
    EXPECT_TRUE(S_ISFIFO(mode(at("pipe"))));
    EXPECT_EQ(-1, FILE_WriteBytes(dir_.c_str(), "abc", 3)) << "a folder";
    EXPECT_EQ(1, entries());
}

} // namespace
