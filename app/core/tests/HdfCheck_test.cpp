// The HDF structure check: files HDF4 itself writes pass (plain elements,
// deleted ones, compressed, chunked and appendable data sets, Vdata,
// Vgroups with attributes, annotations); damaged copies of a small project
// file are refused with the reason, by the file and the buffer form alike.
#include "core/base/HdfCheck.h"

// HDF4's FAIL and SUCCEED are gtest's macros too: HDF4's go first.
#include <mfhdf.h>
#undef FAIL
#undef SUCCEED
// Feeds the structure check with files HDF4 has just written, which must pass, and with altered
// copies of a 386-byte project file, which must be refused. Byte images go through check(), which
// runs the buffer form and the file form and demands the same verdict, status and offset from
// both. The fixture gives each test a folder of its own. HDF_FAIL takes over from the library's
// FAIL macro, which is undefined above because gtest has one of the same name.
enum { HDF_FAIL = -1 };

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

class HdfCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vp_hdfcheck_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
    }
    void TearDown() override { ASSERT_EQ(0, std::system(("rm -rf '" + dir_ + "'").c_str())); }

    std::string path(const char *name) const { return dir_ + "/" + name; }
    static Bytes read(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        // A file that cannot be opened gives an empty image; the size assertion in the damage test
        // catches that.
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void write(const std::string &p, const Bytes &b) const
    {
        // The file is emptied first because probe.hdf is reused within a test. The tail of a
        // longer image would otherwise remain and change what is checked.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // The check of b by both forms, which must agree; the status.
    int check(const Bytes &b, HdfCheckResult *why = nullptr)
    {
        HdfCheckResult mem{}, file{};
        bool a = HdfCheck_Buffer(b.data(), b.size(), &mem);
        std::string p = path("probe.hdf");
        write(p, b);
        bool c = HdfCheck_File(p.c_str(), &file);
        EXPECT_EQ(a, c);
        EXPECT_EQ(mem.status, file.status);
        EXPECT_EQ(mem.offset, file.offset);
        // The buffer form's result serves for both, since the comparisons above have already
        // reported a difference.
        if (why)
            *why = mem;
        return mem.status;
    }
    std::string dir_;
};

// The element (tag, ref) of a file image: its offset and length from the
// descriptor blocks; false when absent.
bool find_element(const Bytes &b, uint16_t tag, uint16_t ref, uint32_t *offset, uint32_t *length)
{
    // HDF4 stores these numbers with the high byte first: 01 2c reads as 300.
    auto be16 = [&](size_t at) { return static_cast<uint32_t>((b[at] << 8) | b[at + 1]); };
    auto be32 = [&](size_t at) { return (be16(at) << 16) | be16(at + 2); };
    // The first descriptor block follows the 4-byte magic, and a next offset of 0 ends the chain.
    // Offsets are followed as they stand, so the image must be one that passes the check.
    for (size_t block = 4; block;) {
        uint32_t n = be16(block);
        for (uint32_t i = 0; i < n; ++i) {
            // A block starts with a 2-byte count and the 4-byte offset of the next block, then
            // come 12-byte descriptors. In the block at 4, descriptor 0 is at 10 and descriptor 2
            // at 34. Within one, tag, reference, offset and length lie at 0, 2, 4 and 8.
            size_t dd = block + 6 + 12 * i;
            if (be16(dd) == tag && be16(dd + 2) == ref) {
                *offset = be32(dd + 4);
                *length = be32(dd + 8);
                return true;
            }
        }
        block = be32(block + 2);
    }
    return false;
}

TEST_F(HdfCheck, FilesWrittenByTheLibraryPass)
{
    // Plain elements, one deleted, one empty.
    std::string h = path("h.hdf");
    int32 fid = Hopen(h.c_str(), DFACC_CREATE, 0);
    ASSERT_NE(HDF_FAIL, fid);
    for (const char *text : {"* # Veltrix 3.1\nq = 1\n", "second", "third"})
        ASSERT_NE(HDF_FAIL, Hputelement(fid, 8000, Hnewref(fid), reinterpret_cast<const uint8 *>(text),
                                        static_cast<int32>(std::strlen(text))));
    // Hnewref counts up from 1 in a new file, so reference 2 is the middle element. Deleting it
    // frees a descriptor between used ones, which the check has to accept.
    ASSERT_NE(HDF_FAIL, Hdeldd(fid, 8000, 2));
    ASSERT_NE(HDF_FAIL, Hclose(fid));

    // Scientific data: compressed, chunked and compressed, appended along
    // an unlimited dimension (linked blocks), with attributes and a scale.
    std::string sd = path("sd.hdf");
    int32 sid = SDstart(sd.c_str(), DFACC_CREATE);
    ASSERT_NE(HDF_FAIL, sid);
    float values[40 * 40];
    for (int i = 0; i < 40 * 40; ++i)
        values[i] = static_cast<float>(i % 97);
    int32 dims[2] = {40, 40}, start[2] = {0, 0};
    int32 z = SDcreate(sid, "z", DFNT_FLOAT32, 2, dims);
    comp_info deflate{};
    deflate.deflate.level = 6;
    ASSERT_NE(HDF_FAIL, SDsetcompress(z, COMP_CODE_DEFLATE, &deflate));
    ASSERT_NE(HDF_FAIL, SDwritedata(z, start, nullptr, dims, values));
    ASSERT_NE(HDF_FAIL, SDsetattr(z, "units", DFNT_CHAR8, 1, "m"));
    float scale[40] = {};
    ASSERT_NE(HDF_FAIL, SDsetdimscale(SDgetdimid(z, 0), 40, DFNT_FLOAT32, scale));
    SDendaccess(z);
    int32 c = SDcreate(sid, "c", DFNT_FLOAT32, 2, dims);
    HDF_CHUNK_DEF chunk{};
    // Chunks of 10 by 10 divide the 40 by 40 set into 16 pieces, each compressed on its own.
    chunk.comp.chunk_lengths[0] = chunk.comp.chunk_lengths[1] = 10;
    chunk.comp.comp_type = COMP_CODE_DEFLATE;
    chunk.comp.cinfo.deflate.level = 3;
    ASSERT_NE(HDF_FAIL, SDsetchunk(c, chunk, HDF_CHUNK | HDF_COMP));
    ASSERT_NE(HDF_FAIL, SDwritedata(c, start, nullptr, dims, values));
    SDendaccess(c);
    // The first dimension can grow. The first write fills rows 0 and 1, and the one after
    // reopening starts at row 2, so the library has to extend data that is already stored.
    int32 udims[2] = {SD_UNLIMITED, 3}, rows[2] = {2, 3};
    int32 u = SDcreate(sid, "u", DFNT_FLOAT32, 2, udims);
    ASSERT_NE(HDF_FAIL, SDwritedata(u, start, nullptr, rows, values));
    SDendaccess(u);
    ASSERT_NE(HDF_FAIL, SDsetattr(sid, "title", DFNT_CHAR8, 4, "seed"));
    ASSERT_NE(HDF_FAIL, SDend(sid));
    sid = SDstart(sd.c_str(), DFACC_RDWR);   // appended after closing
    u = SDselect(sid, SDnametoindex(sid, "u"));
    int32 more[2] = {2, 0};
    ASSERT_NE(HDF_FAIL, SDwritedata(u, more, nullptr, rows, values));
    SDendaccess(u);
    ASSERT_NE(HDF_FAIL, SDend(sid));

    // A Vdata appended after closing, a Vgroup with an attribute holding
    // it, labels and a description.
    std::string v = path("v.hdf");
    fid = Hopen(v.c_str(), DFACC_CREATE, 0);
    ASSERT_NE(HDF_FAIL, Vstart(fid));
    int32 vs = VSattach(fid, -1, "w");
    VSfdefine(vs, "a", DFNT_INT32, 2);
    VSsetfields(vs, "a");
    VSsetname(vs, "table");
    // Field a holds two integers per record, so six values make three records.
    int32 recs[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(3, VSwrite(vs, reinterpret_cast<uint8 *>(recs), 3, FULL_INTERLACE));
    // The reference is taken while the Vdata is still attached, because the id is no longer valid
    // after VSdetach. It is needed to attach again, to add the table to the group and to label it.
    int32 vsref = VSQueryref(vs);
    VSdetach(vs);
    vs = VSattach(fid, vsref, "w");
    // Records 0 to 2 exist already, so position 3 is just past the end and the write adds three
    // more.
    VSseek(vs, 3);
    ASSERT_EQ(3, VSwrite(vs, reinterpret_cast<uint8 *>(recs), 3, FULL_INTERLACE));
    VSdetach(vs);
    int32 vg = Vattach(fid, -1, "w");
    Vsetname(vg, "group");
    Vaddtagref(vg, DFTAG_VH, vsref);
    ASSERT_NE(HDF_FAIL, Vsetattr(vg, "note", DFNT_CHAR8, 2, "hi"));
    Vdetach(vg);
    Vend(fid);
    ASSERT_NE(HDF_FAIL, Hclose(fid));
    // The annotation calls take a file name and open the file themselves, so they come after
    // Hclose.
    ASSERT_NE(HDF_FAIL, DFANputlabel(v.c_str(), DFTAG_VH, static_cast<uint16>(vsref), const_cast<char *>("lbl")));
    ASSERT_NE(HDF_FAIL, DFANputdesc(v.c_str(), 700, 2, const_cast<char *>("notes"), 5));
    DFANclear();

    for (const std::string &p : {h, sd, v}) {
        HdfCheckResult why{};
        EXPECT_TRUE(HdfCheck_File(p.c_str(), &why)) << p << ": " << HdfCheck_Text(why.status) << " at " << why.offset;
        EXPECT_EQ(HDFCHECK_OK, check(read(p))) << p;
    }

    // Linked blocks whose chain of tables returns to its first table.
    Bytes b = read(sd);
    bool looped = false;
    for (uint16_t ref = 1; ref < 64 && !looped; ++ref) {
        uint32_t off = 0, len = 0;
        // 0x4000 marks the special form of a tag, whose data starts with a 2-byte kind code; the
        // low byte at off + 1 is compared here. The order of the tests matters: off and len are
        // set only when the element is found, and the length test keeps the reads up to byte 15
        // inside it.
        if (!find_element(b, DFTAG_SD | 0x4000, ref, &off, &len) || len < 16 || b[off + 1] != SPECIAL_LINKED)
            continue;
        uint32_t table = 0, table_len = 0;
        // The reference of the first block table comes after the kind code, the data length, the
        // block length and the block count: 2 + 4 + 4 + 4 = 14.
        uint16_t link = static_cast<uint16_t>((b[off + 14] << 8) | b[off + 15]);
        ASSERT_TRUE(find_element(b, DFTAG_LINKED, link, &table, &table_len));
        // A table begins with the reference of the next table. Storing the table's own reference
        // there, such as 00 12 for 0x12, makes the chain return to itself.
        b[table] = static_cast<uint8_t>(link >> 8);
        b[table + 1] = static_cast<uint8_t>(link);
        looped = true;
    }
    ASSERT_TRUE(looped) << "the appended data set holds linked blocks";
    EXPECT_EQ(HDFCHECK_BAD_SPECIAL, check(b));
}

// Damaged copies of a small project file (its version element, startup
// record, notes, one Vdata and empty descriptor slots).
TEST_F(HdfCheck, DamagedFilesAreRefusedWithTheirReason)
{
    const Bytes good = read(VP_APP_DIR "/macro/fuzz/hdf_macro_fuzz/project.hdf");
    // The offsets in the table below fit only this exact file, so a changed project.hdf needs new
    // ones.
    ASSERT_EQ(386u, good.size());
    ASSERT_EQ(HDFCHECK_OK, check(good));
    // The count is at 4, the next block's offset at 6 and the first descriptor at 0x0a, which puts
    // its offset field at 0x0e and its length at 0x12. The second descriptor starts at 0x16, with
    // its reference at 0x18.
    struct Case {
        const char *what;
        // Counted from the start of the image. 0x4a is the offset field of descriptor 5, as 10 + 5
        // * 12 + 4 = 74; the 0x1000 written there is 4096, far past 386.
        size_t at;
        Bytes bytes;   // written at `at`
        // The duplicate case writes tag 0x1e and reference 1 into the second descriptor, so that
        // the pair occurs twice. The byte 0x5f sets the 0x4000 bit of the tag, so ordinary data is
        // then read as a special header.
        int status;
    } cases[] = {
        {"magic", 0, {0x00}, HDFCHECK_NOT_HDF},
        {"no descriptors in the first block", 4, {0x00, 0x00}, HDFCHECK_BAD_BLOCK},
        {"a count past the end", 4, {0x7f, 0xff}, HDFCHECK_BAD_BLOCK},
        {"the next block is the first one", 6, {0, 0, 0, 4}, HDFCHECK_BLOCK_LOOP},
        {"the next block past the end", 6, {0x10, 0, 0, 0}, HDFCHECK_BAD_BLOCK},
        {"the next block inside the magic", 6, {0, 0, 0, 2}, HDFCHECK_BAD_BLOCK},
        {"a negative length (0x12 = 0xff)", 0x12, {0xff}, HDFCHECK_BAD_DESCRIPTOR},
        {"a length past the end", 0x12, {0, 0, 0xff, 0}, HDFCHECK_BAD_DESCRIPTOR},
        {"an offset past the end", 0x0e, {0, 0, 0x10, 0}, HDFCHECK_BAD_DESCRIPTOR},
        {"a version element longer than 92 bytes", 0x12, {0, 0, 0, 0x93}, HDFCHECK_BAD_VERSION},
        {"the record described as the version", 0x16, {0x00, 0x1e, 0x00, 0x01}, HDFCHECK_DUPLICATE},
        {"reference 0", 0x18, {0, 0}, HDFCHECK_BAD_DESCRIPTOR},
        {"an empty slot pointing past the end", 0x4a, {0, 0, 0x10, 0, 0, 0, 0, 1}, HDFCHECK_BAD_DESCRIPTOR},
        {"a negative Vdata field count", 0x155, {0xff}, HDFCHECK_BAD_HEADER},
        {"a field count past the header", 0x155, {0x7f}, HDFCHECK_BAD_HEADER},
        {"a field name past the header", 0x162, {0xff}, HDFCHECK_BAD_HEADER},
        {"the startup record made special", 0x16, {0x5f}, HDFCHECK_BAD_SPECIAL},
        {"a special element of unknown kind", 0x16, {0x41, 0x23}, HDFCHECK_BAD_SPECIAL},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case keeps the damage to one place, and overwriting leaves the
        // size at 386.
        Bytes b = good;
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(c.at));
        HdfCheckResult why{};
        EXPECT_EQ(c.status, check(b, &why)) << c.what << ": " << HdfCheck_Text(why.status);
    }
    // Cut short: inside the magic, inside the first block, inside an element.
    for (size_t size : {0u, 3u, 8u, 0x100u}) {
        Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        // The status depends on where the cut falls, so only the refusal is asserted. The first
        // size gives an empty image, for which data() may be null.
        EXPECT_NE(HDFCHECK_OK, check(b)) << size << " bytes";
    }
    HdfCheckResult why{};
    EXPECT_FALSE(HdfCheck_File(path("missing.hdf").c_str(), &why));
    EXPECT_EQ(HDFCHECK_UNREADABLE, why.status);
    ASSERT_EQ(0, mkfifo(path("pipe.hdf").c_str(), 0600));
    // An ordinary open for reading waits until a pipe has a writer, and none ever comes here, so
    // such an open would hang the test.
    EXPECT_FALSE(HdfCheck_File(path("pipe.hdf").c_str(), &why)) << "refused without blocking";
    EXPECT_FALSE(HdfCheck_File(dir_.c_str(), &why));
    EXPECT_STREQ("not an HDF file", HdfCheck_Text(HDFCHECK_NOT_HDF));
}

} // namespace
