// Whole-file reads, file-name parts and element writes into HDF files.
#include "core/base/File.h"
#include "core/base/Hdf.h"

// The HDF4 header's FAIL and SUCCEED are gtest's macros too.
#include <hdf.h>
#undef FAIL
#undef SUCCEED

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Exercises whole-file and head reads, the splitting of file names, the replaceable path
// converter, and element writes into an HDF file made on the spot. Temporary files go under
// TMPDIR, or /tmp when it is unset, with the process id in the name so that parallel runs do not
// collide. The path converter is shared state, so the test that installs one takes it out again.
std::string temp_path(const char *name)
{
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/vp_file_test_" + std::to_string(getpid()) + "_" + name;
}

TEST(FileRead, AllAndHead)
{
    std::string p = temp_path("a.bin");
    FILE *f = std::fopen(p.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite("ab\0cd\r\n", 1, 7, f);
    std::fclose(f);
    size_t len = 0;
    char *all = FILE_ReadAll(p.c_str(), &len);
    ASSERT_TRUE(all);
    EXPECT_EQ(7u, len);
    // Eight bytes are compared for a length of 7: the literal's own terminator matches the zero
    // stored after the data.
    EXPECT_EQ(0, std::memcmp(all, "ab\0cd\r\n", 8)) << "binary, with a terminating zero";
    std::free(all);
    char *head = FILE_ReadHead(p.c_str(), 3, &len);
    ASSERT_TRUE(head);
    EXPECT_EQ(3u, len);
    EXPECT_STREQ("ab", head);
    std::free(head);
    std::remove(p.c_str());
    EXPECT_EQ(nullptr, FILE_ReadAll(p.c_str()));
    EXPECT_EQ(nullptr, FILE_ReadAll(nullptr));
}

TEST(FileNames, BaseAndBackup)
{
    EXPECT_STREQ("a.hdf", FILE_BaseName("Z:\\data\\a.hdf"));
    EXPECT_STREQ("a.hdf", FILE_BaseName("a.hdf"));
    EXPECT_STREQ("", FILE_BaseName("Z:\\data\\"));
    // The name is cut at the first point after the last backslash, so x.tar.gz becomes x.BAK.
    const struct { const char *path, *backup; } cases[] = {
        {"Z:\\data\\a.hdf", "Z:\\data\\a.BAK"},
        {"Z:\\my.folder\\proj", "Z:\\my.folder\\proj.BAK"},   // a point in a folder never moves the backup
        {"Z:\\d\\x.tar.gz", "Z:\\d\\x.BAK"},
        {"plain", "plain.BAK"},
    };
    for (const auto &c : cases) {
        char out[64];
        ASSERT_EQ(1, FILE_BackupName(c.path, out, sizeof out));
        EXPECT_STREQ(c.backup, out);
    }
    char small[8];
    // The backup name needs 17 bytes with its terminator, so a buffer of 8 is refused.
    EXPECT_EQ(0, FILE_BackupName("Z:\\long\\name", small, sizeof small));
}

TEST(FileNativePath, ConverterIsUsedWhenInstalled)
{
    char out[64];
    ASSERT_EQ(1, FILE_NativePath("Z:\\x", out, sizeof out));
    EXPECT_STREQ("Z:\\x", out);
    FILE_SetPathConverter([](const char *p, char *o, size_t n) {
        // p + 3 skips the drive and backslash. snprintf returns the length it needed, so a value
        // not below n means the text was cut.
        return std::snprintf(o, n, "/conv/%s", p + 3) < static_cast<int>(n) ? 1 : 0;
    });
    ASSERT_EQ(1, FILE_NativePath("Z:\\x", out, sizeof out));
    EXPECT_STREQ("/conv/x", out);
    FILE_SetPathConverter(nullptr);
    EXPECT_EQ(0, FILE_NativePath("Z:\\x", out, 3));
}

TEST(HdfPutElement, WritesAndReadsBack)
{
    std::string p = temp_path("e.hdf");
    int32 fid = Hopen(p.c_str(), DFACC_CREATE, 0);
    ASSERT_NE(-1, fid);
    Hclose(fid);
    const char data[] = "startup record";
    // Reference 0 asks for one to be chosen, and the result is the reference used; the next call
    // names 7 and gets 7 back.
    int ref = Hdf_PutElement(data, sizeof data, p.c_str(), 0, 8000);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(7, Hdf_PutElement(data, 5, p.c_str(), 7, 8000));
    fid = Hopen(p.c_str(), DFACC_READ, 0);
    ASSERT_NE(-1, fid);
    char back[sizeof data] = {};
    EXPECT_EQ(static_cast<int32>(sizeof data), Hgetelement(fid, 8000, static_cast<uint16>(ref), reinterpret_cast<uint8 *>(back)));
    EXPECT_STREQ(data, back);
    EXPECT_EQ(5, Hlength(fid, 8000, 7));
    Hclose(fid);

    // A damaged file (a descriptor's length made negative) is not opened
    // and keeps its bytes.
    FILE *f = std::fopen(p.c_str(), "r+b");
    ASSERT_TRUE(f);
    // 0x12 is the top byte of the first descriptor's length: 4 bytes of magic, 6 of block header,
    // then 8 for tag, reference and offset. 0xff there sets the sign bit.
    std::fseek(f, 0x12, SEEK_SET);
    std::fputc(0xff, f);
    std::fclose(f);
    size_t before_len = 0, after_len = 0;
    char *before = FILE_ReadAll(p.c_str(), &before_len);
    EXPECT_EQ(-1, Hdf_PutElement(data, sizeof data, p.c_str(), 0, 701)) << "damaged file";
    char *after = FILE_ReadAll(p.c_str(), &after_len);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before_len, after_len);
    EXPECT_EQ(0, std::memcmp(before, after, before_len));
    std::free(before);
    std::free(after);

    std::remove(p.c_str());
    EXPECT_EQ(-1, Hdf_PutElement(data, sizeof data, p.c_str(), 0, 701)) << "missing file";
}

}  // namespace
