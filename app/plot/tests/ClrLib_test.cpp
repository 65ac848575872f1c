// The colour-table library and its files: lookups by exact name, replacing
// in place, unique names, duplicate, rename, delete; raw and HDF palette
// files read and written, checked against HDF4's own palette tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/feedback/MSG.h"
#include "native_files.h"
#include "plot/color/ClrFile.h"
#include "plot/color/ClrLib.h"

namespace {

// Makes 256 interleaved red, green, blue entries. The seed shifts every byte, so tables with
// different seeds below 256 differ everywhere.
std::vector<uint8_t> ramp(int seed)
{
    std::vector<uint8_t> v(768);
    for (int i = 0; i < 768; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + seed);
    return v;
}

// Walks the list from its head, so the result also shows the order that lookups follow.
std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (const ColorTable *t = CLR_LibraryHead(); t; t = t->next)
        out.push_back(t->name);
    return out;
}

// A null table compares as different, so a failed lookup fails the expectation instead of crashing
// in memcmp.
bool same(const uint8_t *a, const std::vector<uint8_t> &b) { return a && std::memcmp(a, b.data(), 768) == 0; }

// Gives each test a library with only the built-ins and an empty folder of its own. Both are
// dropped in TearDown, which gtest also runs after a failed test.
class ClrLibTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        CLR_FreeLibrary();
        CLR_InstallBuiltins();
        // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vp_clrlib_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
    }
    void TearDown() override
    {
        CLR_FreeLibrary();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string path(const char *name) { return dir + "/" + name; }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    void write(const std::string &p, const std::string &bytes)
    {
        FILE *f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Runs an HDF4 command-line tool with its output discarded. A tool that is not on the path
    // gives a nonzero status, so the calling test fails rather than being skipped.
    static int run(const std::string &cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }
};

TEST_F(ClrLibTest, BuiltinsAreListedNewestFirstWithTheirMenuIds)
{
    std::vector<std::string> n = names();
    ASSERT_EQ(21u, n.size());
    // Each added table goes to the head, so the last built-in row comes first and row 0 last; row
    // n is found at position 20 - n.
    EXPECT_EQ("SuperNova (Green->Purple->Yellow)", n.front());
    EXPECT_EQ("Apricot (Blue->Pink)", n.back());
    int id = 0, flags = 0;
    ASSERT_EQ(0, CLR_TableMenuId("Peanut Butter && Jelly", &id));
    EXPECT_EQ(32570, id);
    ASSERT_EQ(0, CLR_TableFlags("Rainbow", &flags));
    EXPECT_EQ(CLR_FLAG_BUILTIN, flags);
    // Names compare exactly.
    EXPECT_EQ(nullptr, CLR_FindTable("rainbow"));
    EXPECT_EQ(nullptr, CLR_FindTable("Peanut Butter & Jelly"));
    EXPECT_EQ(-1, CLR_TableMenuId("nosuch", &id));
    EXPECT_EQ(-1, CLR_TableFlags("nosuch", &flags));
}

TEST_F(ClrLibTest, AddingUnderABuiltinsNameMakesItAUserTableInItsPlace)
{
    std::vector<uint8_t> c = ramp(1);
    ASSERT_EQ(0, CLR_AddTable("GrayScale", c.data(), 0));
    std::vector<std::string> n = names();
    ASSERT_EQ(21u, n.size());
    // Row 3 is still at position 17: the entry was replaced where it stood, not moved to the head.
    EXPECT_EQ("GrayScale", n[20 - 3]);
    int id = 0, flags = -1;
    // The id changes to 115, the one a user table gets, and the built-in flag is cleared. The
    // flags start at -1, so the 0 below must have been written by the call.
    CLR_TableMenuId("GrayScale", &id);
    CLR_TableFlags("GrayScale", &flags);
    EXPECT_EQ(115, id);
    EXPECT_EQ(0, flags);
    EXPECT_TRUE(same(CLR_TableRGB("GrayScale"), c));
    // A new name goes to the head.
    ASSERT_EQ(0, CLR_AddTable("mine", c.data(), 0));
    EXPECT_EQ("mine", names().front());
}

TEST_F(ClrLibTest, UniqueNamesDuplicateRenameDelete)
{
    char out[CLR_NAME_MAX];
    std::vector<uint8_t> c = ramp(2);
    // A free name comes back unchanged. A taken one gets the first free number, counting from 2,
    // so there is no "Clipboard1".
    EXPECT_STREQ("Clipboard", CLR_UniqueTableName(out, "Clipboard"));
    CLR_AddTable("Clipboard", c.data(), 0);
    EXPECT_STREQ("Clipboard2", CLR_UniqueTableName(out, "Clipboard"));
    CLR_AddTable("Clipboard2", c.data(), 0);
    EXPECT_STREQ("Clipboard3", CLR_UniqueTableName(out, "Clipboard"));

    ASSERT_EQ(0, CLR_DuplicateTable("Rainbow", "copy"));
    EXPECT_EQ(0, std::memcmp(CLR_TableRGB("Rainbow"), CLR_TableRGB("copy"), 768));
    int flags = -1;
    CLR_TableFlags("copy", &flags);
    // The copy of a built-in is a user table: colours are copied, the built-in flag is not.
    EXPECT_EQ(0, flags);
    EXPECT_EQ(-1, CLR_DuplicateTable("nosuch", "x"));

    // Renaming onto a taken name leaves two; lookups find the one nearer
    // the head (the duplicate, added after Clipboard2).
    ASSERT_EQ(0, CLR_RenameTable("Clipboard2", "copy"));
    // The first rename took the name away, so the same call no longer finds a table.
    EXPECT_EQ(-1, CLR_RenameTable("Clipboard2", "x"));
    // The renamed table holds the colours of ramp(2), so a match with Rainbow proves that the
    // lookup reached the duplicate.
    EXPECT_EQ(0, std::memcmp(CLR_TableRGB("Rainbow"), CLR_TableRGB("copy"), 768));
    int copies = 0;
    for (const std::string &n : names())
        copies += n == "copy";
    EXPECT_EQ(2, copies);
    // Deletes every table of that name, not just the one a lookup finds. Of 24 tables (21
    // built-ins, Clipboard and the two copies) 22 remain.
    CLR_DeleteTable("copy");
    EXPECT_EQ(nullptr, CLR_FindTable("copy"));
    EXPECT_EQ(22u, names().size());   // 21 built-ins and Clipboard

    // Updating colours of an unknown name does nothing; of a known one
    // replaces them.
    CLR_UpdateTableRGB("nosuch", c.data());
    CLR_UpdateTableRGB("Clipboard", ramp(9).data());
    EXPECT_TRUE(same(CLR_TableRGB("Clipboard"), ramp(9)));
}

TEST_F(ClrLibTest, NamesLongerThan255CharactersAreCut)
{
    std::string long_name(400, 'x');
    std::vector<uint8_t> c = ramp(3);
    ASSERT_EQ(0, CLR_AddTable(long_name.c_str(), c.data(), 0));
    EXPECT_EQ(std::string(255, 'x'), names().front());
    // The lookup cuts its argument in the same way as adding does, so the full 400 characters
    // still find the table stored under 255.
    EXPECT_NE(nullptr, CLR_FindTable(long_name.c_str()));
}

TEST_F(ClrLibTest, RawFilesArePlanar768BytesAndReadBackEqual)
{
    std::vector<uint8_t> c = ramp(4);
    CLR_AddTable("t", c.data(), 0);
    std::string p = path("t.bin");
    ASSERT_EQ(0, CLR_WriteRaw("t", p.c_str()));
    std::string bytes = slurp(p);
    ASSERT_EQ(768u, bytes.size());
    // The file holds 256 reds, then 256 greens, then 256 blues, while a table in memory keeps the
    // three bytes of an entry together. Byte 256 + i of the file is therefore rgb[3 * i + 1].
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(c[3 * i], uint8_t(bytes[i]));
        EXPECT_EQ(c[3 * i + 1], uint8_t(bytes[256 + i]));
        EXPECT_EQ(c[3 * i + 2], uint8_t(bytes[512 + i]));
    }
    ASSERT_EQ(0, CLR_LoadFile(p.c_str()));
    // A loaded raw table is named after the file without its folder but with its extension.
    EXPECT_TRUE(same(CLR_TableRGB("t.bin"), c));
    EXPECT_EQ(-1, CLR_WriteRaw("nosuch", p.c_str()));
}

TEST_F(ClrLibTest, RawFilesShorterThan768BytesAreRefusedLongerOnesReadTheirHead)
{
    // One byte short of a full table.
    write(path("short.bin"), std::string(767, 'a'));
    // The count shows that a refused file leaves no half-made table in the list.
    size_t before = names().size();
    EXPECT_EQ(-1, CLR_LoadFile(path("short.bin").c_str()));
    EXPECT_EQ(before, names().size());
    EXPECT_EQ(-1, CLR_LoadFile(path("missing.bin").c_str()));
    // Only the first 768 bytes count. The red plane holds 0 .. 255 and the other planes 'b', so
    // entry 200 reads as red 200 and green 'b'.
    std::string bytes(800, 'b');
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    write(path("long.pal"), bytes);
    ASSERT_EQ(0, CLR_LoadFile(path("long.pal").c_str()));
    const uint8_t *rgb = CLR_TableRGB("long.pal");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(200, rgb[3 * 200]);
    EXPECT_EQ('b', rgb[3 * 200 + 1]);
}

TEST_F(ClrLibTest, AFailedWriteKeepsTheOldFile)
{
    std::string p = path("keep.bin");
    write(p, "old");
    CLR_AddTable("t", ramp(5).data(), 0);
    chmod(dir.c_str(), 0500);   // no new files in the folder
    // Root passes permission checks, so the refusals can be expected only for other users.
    bool root = geteuid() == 0;
    // keep.bin itself is still writable here. The expected failure shows that the writer needs to
    // create a new file in the folder and does not overwrite the old one in place.
    int r = CLR_WriteRaw("t", p.c_str());
    // Restored at once, since the steps below and the removal of the folder need write access.
    chmod(dir.c_str(), 0700);
    if (!root) {
        EXPECT_EQ(-1, r);
    }
    // Not tied to the user: whatever made the write fail, the old content must still be there.
    if (r != 0) {
        EXPECT_EQ("old", slurp(p));
    }
    // A file the user may not write is not replaced (root may write any).
    chmod(p.c_str(), 0444);
    // The folder is writable again, so a new file could be moved over the old one. The refusal has
    // to come from the mode of the target file itself.
    r = CLR_WriteRaw("t", p.c_str());
    if (!root) {
        EXPECT_EQ(-1, r);
        EXPECT_EQ("old", slurp(p));
    }
    chmod(p.c_str(), 0644);
    // A link is followed: the file it names is replaced, the link stays.
    std::string target = path("target.bin");
    write(target, "x");
    ASSERT_EQ(0, symlink(target.c_str(), path("link.bin").c_str()));
    ASSERT_EQ(0, CLR_WriteRaw("t", path("link.bin").c_str()));
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the target.
    ASSERT_EQ(0, lstat(path("link.bin").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(768u, slurp(target).size());
}

TEST_F(ClrLibTest, HdfExportIsReadByHdftopalAndCarriesNoLabel)
{
    std::vector<uint8_t> c = ramp(6);
    CLR_AddTable("h", c.data(), 0);
    std::string p = path("pal.hdf");
    ASSERT_EQ(0, CLR_WriteHdfPalette("h", p.c_str()));
    // Answers 0 for an HDF file and -1 otherwise, so it must not be used as a plain truth value.
    ASSERT_EQ(0, CLR_IsHdfFile(p.c_str()));
    EXPECT_EQ(1, CLR_CountHdfPalettes(p.c_str()));
    // HDF4's own tool turns the file back into planar bytes, so writer and reader here cannot
    // agree on a shared mistake.
    ASSERT_EQ(0, run("hdftopal '" + p + "' '" + path("back.raw") + "'"));
    std::string back = slurp(path("back.raw"));
    ASSERT_EQ(768u, back.size());
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(c[3 * i], uint8_t(back[i])) << i;
        EXPECT_EQ(c[3 * i + 1], uint8_t(back[256 + i])) << i;
        EXPECT_EQ(c[3 * i + 2], uint8_t(back[512 + i])) << i;
    }
    ASSERT_EQ(0, std::system(("hdp list '" + p + "' > '" + path("list.txt") + "' 2>&1").c_str()));
    std::string list = slurp(path("list.txt"));
    // Tag 201 is HDF's 8-bit palette element, the one the export must write.
    EXPECT_NE(std::string::npos, list.find("(tag 201)")) << list;
    EXPECT_EQ(std::string::npos, list.find("Label")) << list;
    // A second export appends; reading back gives pal.hdf_0 and pal.hdf_1.
    ASSERT_EQ(0, CLR_WriteHdfPalette("Rainbow", p.c_str()));
    // Exporting to an existing HDF file adds a palette and keeps those already there.
    EXPECT_EQ(2, CLR_CountHdfPalettes(p.c_str()));
    ASSERT_EQ(0, CLR_LoadFile(p.c_str()));
    // Palettes without a label are named after the file and their position in it, counting from 0.
    EXPECT_TRUE(same(CLR_TableRGB("pal.hdf_0"), c));
    EXPECT_EQ(0, std::memcmp(CLR_TableRGB("pal.hdf_1"), CLR_TableRGB("Rainbow"), 768));
}

TEST_F(ClrLibTest, PaltohdfFileWithTwoUnlabelledPalettesImportsAsBase0AndBase1)
{
    std::string raw1(768, 0), raw2(768, 0);
    for (int i = 0; i < 768; ++i) {
        // The remainder by 251 makes the three planes start at 0, 5 and 10, so a mix-up of planes
        // shows.
        raw1[i] = char(i % 251);
        raw2[i] = char(255 - i % 256);
    }
    write(path("a.raw"), raw1);
    write(path("b.raw"), raw2);
    std::string p = path("B");
    ASSERT_EQ(0, run("paltohdf '" + path("a.raw") + "' '" + p + "'"));
    // The second run adds to the file made by the first, so their order fixes the names B_0 and
    // B_1.
    ASSERT_EQ(0, run("paltohdf '" + path("b.raw") + "' '" + p + "'"));
    EXPECT_EQ(0, CLR_IsHdfFile(p.c_str()));
    ASSERT_EQ(0, CLR_LoadFile(p.c_str()));
    const uint8_t *t0 = CLR_TableRGB("B_0"), *t1 = CLR_TableRGB("B_1");
    ASSERT_NE(nullptr, t0);
    ASSERT_NE(nullptr, t1);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(uint8_t(raw1[i]), t0[3 * i]);
        EXPECT_EQ(uint8_t(raw1[512 + i]), t0[3 * i + 2]);
        EXPECT_EQ(uint8_t(raw2[256 + i]), t1[3 * i + 1]);
    }
    // Reading one palette by its reference (loadhdfpalette).
    uint8_t rgb[768];
    // References are not positions: here they start at 1, so reference 2 is the table imported as
    // B_1. Reference 9 does not exist and is refused.
    ASSERT_EQ(0, CLR_ReadHdfPalette(p.c_str(), 2, rgb));
    EXPECT_EQ(0, std::memcmp(rgb, t1, 768));
    EXPECT_EQ(-1, CLR_ReadHdfPalette(p.c_str(), 9, rgb));
}

TEST_F(ClrLibTest, LabelledPalettesTakeTheirLabel)
{
    // labelled.hdf: one palette with the label "Labelled Table", written by
    // HDF4's palette and annotation interfaces (DFPputpal, DFANputlabel).
    ASSERT_EQ(0, CLR_LoadFile(VP_TEST_DATA "/labelled.hdf"));
    const uint8_t *rgb = CLR_TableRGB("Labelled Table");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(uint8_t(5 * 10), rgb[10]);
    // The label replaces the numbered name; the palette is not listed under both.
    EXPECT_EQ(nullptr, CLR_FindTable("labelled.hdf_0"));
}

TEST_F(ClrLibTest, DamagedOrEmptyHdfFilesAreRefused)
{
    // An HDF file without palettes.
    std::string p = path("B");
    write(path("a.raw"), std::string(768, 'q'));
    ASSERT_EQ(0, run("paltohdf '" + path("a.raw") + "' '" + p + "'"));
    // An undamaged file, used as the source of the damaged variants below.
    std::string good = slurp(p);
    // Keeps the 4-byte signature and follows it with zeros: a descriptor count of 0 and no next
    // block. The file is recognisable as HDF but has nothing to load.
    std::string magic_only = good.substr(0, 4) + std::string(20, '\0');
    write(path("empty.hdf"), magic_only);
    size_t before = names().size();
    EXPECT_EQ(-1, CLR_LoadFile(path("empty.hdf").c_str()));
    // A block chain pointing outside the file.
    std::string bad = good;
    // After the 4-byte signature come a 2-byte descriptor count and, from byte 6, the big-endian
    // offset of the next block. 0x7f in its top byte points about 2 GB into a file of little more
    // than 768 bytes.
    bad[6] = char(0x7f);
    write(path("bad.hdf"), bad);
    EXPECT_EQ(-1, CLR_LoadFile(path("bad.hdf").c_str()));
    EXPECT_EQ(-1, CLR_CountHdfPalettes(path("bad.hdf").c_str()));
    EXPECT_EQ(before, names().size());
    // A palette element longer than a table: refused before HDF4 reads it.
    std::string big = "\x0e\x03\x13\x01";
    // The explicit lengths are needed because the bytes contain zeros, at which a plain C string
    // would end.
    big += std::string("\x00\x01\x00\x00\x00\x00", 6);                          // one descriptor, no next block
    // The data starts at 4 + 6 + 12 = 22 (0x16), right after this descriptor; 0x3e8 is 1000.
    big += std::string("\x00\xc9\x00\x01\x00\x00\x00\x16\x00\x00\x03\xe8", 12);  // tag 201 ref 1 at 22, 1000 bytes
    big += std::string(1000, '\x55');
    write(path("big.hdf"), big);
    EXPECT_EQ(-1, CLR_LoadFile(path("big.hdf").c_str()));
    EXPECT_EQ(-1, CLR_CountHdfPalettes(path("big.hdf").c_str()));
    uint8_t rgb[768];
    // The buffer holds 768 bytes, so reading the 1000-byte element into it would write past its
    // end.
    EXPECT_EQ(-1, CLR_ReadHdfPalette(path("big.hdf").c_str(), 1, rgb));
    EXPECT_EQ(before, names().size());
    // An export onto a damaged file keeps it as it was.
    EXPECT_EQ(-1, CLR_WriteHdfPalette("Rainbow", path("bad.hdf").c_str()));
    // The whole content is compared, since a failed append could still have changed the
    // descriptors.
    EXPECT_EQ(bad, slurp(path("bad.hdf")));
    EXPECT_EQ(-1, CLR_IsHdfFile(path("missing").c_str()));
}

} // namespace
