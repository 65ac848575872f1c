// Replacing a file's content: links are written through to their targets
// (which keep their mode), devices and pipes are written in place or
// refused but never replaced, and no temporary is left behind.
#include "core/base/Replace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include "native_files.h"

namespace {

// Runs the replace functions on real files in a fresh temporary folder per test, then checks the
// content, the type and permission bits, and the number of entries left. The folder is made before
// the test body and removed with everything in it afterwards, so the entry counts start from zero.
// The device tests use the system's own nodes and check that these are still devices after the
// write.
class Replace : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vp_replace_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
    }
    void TearDown() override { ASSERT_EQ(0, std::system(("rm -rf '" + dir_ + "'").c_str())); }
    std::string at(const char *name) const { return dir_ + "/" + name; }
    static unsigned mode(const std::string &p)
    {
        struct stat st;
        // lstat looks at a link itself, not its target, so a link replaced by a plain file would
        // show. A missing path gives 0.
        return lstat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode) : 0u;
    }
    int entries() const
    {
        int n = 0;
        DIR *d = opendir(dir_.c_str());
        // Names beginning with a dot are skipped, which takes out "." and "..".
        while (dirent *e = d ? readdir(d) : nullptr)
            n += e->d_name[0] != '.';
        if (d)
            closedir(d);
        return n;
    }
    std::string dir_;
};

TEST_F(Replace, RegularFilesLinksAndCopies)
{
    // A fixed umask makes the mode of a new file predictable: 0666 without 022 is 0644. The old
    // mask is put back below.
    mode_t mask = umask(022);
    EXPECT_EQ(0, FILE_ReplaceWrite(at("new.txt").c_str(), "abc", 3));
    EXPECT_EQ("abc", slurp(at("new.txt")));
    EXPECT_EQ(0644u, mode(at("new.txt")) & 07777u);
    ASSERT_EQ(0, chmod(at("new.txt").c_str(), 0600));
    EXPECT_EQ(0, FILE_ReplaceWrite(at("new.txt").c_str(), "de", 2));
    EXPECT_EQ("de", slurp(at("new.txt")));
    EXPECT_EQ(0600u, mode(at("new.txt")) & 07777u);

    // Through a link (and a link to a link).
    ASSERT_EQ(0, symlink("new.txt", at("hop").c_str()));
    // The first link has a relative target, which counts from the link's own folder, and this one
    // an absolute target, so both kinds are followed.
    ASSERT_EQ(0, symlink(at("hop").c_str(), at("link.txt").c_str()));
    EXPECT_EQ(0, FILE_ReplaceWrite(at("link.txt").c_str(), "xyz", 3));
    EXPECT_TRUE(S_ISLNK(mode(at("link.txt"))));
    EXPECT_TRUE(S_ISLNK(mode(at("hop"))));
    EXPECT_EQ("xyz", slurp(at("new.txt")));
    EXPECT_EQ(0600u, mode(at("new.txt")) & 07777u);
    EXPECT_EQ(1, FILE_IsRegular(at("link.txt").c_str()));
    EXPECT_EQ(0, FILE_IsRegular(at("none").c_str()));
    EXPECT_EQ(0, FILE_IsRegular(dir_.c_str()));
    EXPECT_EQ(0, FILE_IsRegular("/dev/null"));

    // A copy keeps the source's mode; the source is found through links.
    EXPECT_EQ(0, FILE_ReplaceCopy(at("link.txt").c_str(), at("copy.bak").c_str()));
    EXPECT_EQ("xyz", slurp(at("copy.bak")));
    EXPECT_EQ(0600u, mode(at("copy.bak")) & 07777u);
    EXPECT_EQ(-1, FILE_ReplaceCopy(at("none").c_str(), at("x.bak").c_str()));
    umask(mask);
    // new.txt, hop, link.txt and copy.bak; the failed copy must not have created x.bak.
    EXPECT_EQ(4, entries());   // no temporary left
}

TEST_F(Replace, DevicesAndPipesAreWrittenInPlaceOrRefused)
{
    EXPECT_EQ(0, FILE_ReplaceWrite("/dev/null", "abc", 3));
    EXPECT_TRUE(S_ISCHR(mode("/dev/null")));
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(-1, FILE_ReplaceWrite("/dev/full", "abc", 3));
        EXPECT_TRUE(S_ISCHR(mode("/dev/full")));
    }
    ASSERT_EQ(0, mkfifo(at("pipe").c_str(), 0600));
    EXPECT_EQ(-1, FILE_ReplaceWrite(at("pipe").c_str(), "abc", 3)) << "nobody reads it";
    EXPECT_TRUE(S_ISFIFO(mode(at("pipe"))));
    // O_NONBLOCK lets the open return with no writer present. With this end open the write
    // succeeds, and its 3 bytes wait in the pipe until the same thread reads them.
    int reader = open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(0, FILE_ReplaceWrite(at("pipe").c_str(), "abc", 3));
    char got[4] = {};
    EXPECT_EQ(3, read(reader, got, 3));
    close(reader);
    EXPECT_STREQ("abc", got);
    EXPECT_TRUE(S_ISFIFO(mode(at("pipe"))));
    EXPECT_EQ(-1, FILE_ReplaceWrite(dir_.c_str(), "abc", 3)) << "a folder";
    EXPECT_EQ(1, entries());
}

} // namespace
