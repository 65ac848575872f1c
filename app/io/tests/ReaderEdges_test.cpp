// Damaged and edge-case files of the binary and image readers, made byte
// by byte: each refusal shows its reader's text and leaves no array; the
// layouts the reference tools cannot make are checked value by value.
#include "ImportFixture.h"

#include "io/readers/Readers.h"

#include <cstring>
#include <string>

namespace {

std::string le16s(unsigned v) { return std::string{char(v & 255), char(v >> 8 & 255)}; }
std::string le32s(unsigned v) { return le16s(v & 0xFFFF) + le16s(v >> 16); }
std::string be32s(unsigned v) { return std::string{char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)}; }

// A one-image GIF of w x h with a 2-colour global table, code size s and
// the given data sub-blocks (each with its length byte), then the trailer.
std::string gif(int w, int h, int s, const std::string &blocks, char block_type = ',')
{
    std::string g = "GIF89a" + le16s(w) + le16s(h) + std::string{char(0x80), 0, 0};
    g += std::string{0, 0, 0, char(255), char(255), char(255)};
    g += std::string(1, block_type) + le16s(0) + le16s(0) + le16s(w) + le16s(h) + std::string(1, 0);
    g += std::string(1, char(s)) + blocks + std::string(1, 0) + ";";
    return g;
}

}  // namespace

class ReaderEdgesTest : public ImportTest {
protected:
    // Reads content as type; the result, the job in *out (freed by caller).
    int read_as(const std::string &content, int type, ImportJob **out, ImportRequest r = {})
    {
        const std::string path = write_temp("edge.bin", content);
        if (!r.file_type) {
            r = request(type, 1, 1, 1, 0);
        }
        std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
        ImportJob *job = IMP_NewJob();
        std::snprintf(job->path, sizeof job->path, "%s", path.c_str());
        job->file_type = uint32_t(type);
        int result = 0;
        switch (type) {
        case IMP_TYPE_GIF: result = IMP_ReadGif(job, &r); break;
        case IMP_TYPE_TIFF: result = IMP_ReadTiff(job, &r); break;
        case IMP_TYPE_DIB: result = IMP_ReadDib(job, &r); break;
        case IMP_TYPE_PNM: result = IMP_ReadPnm(job, &r); break;
        case IMP_TYPE_FITS: result = IMP_ReadFits(job, &r); break;
        case IMP_TYPE_XWD: result = IMP_ReadXwd(job, &r); break;
        default: result = IMP_ReadBinary(job, &r); break;
        }
        *out = job;
        return result;
    }
    std::string all_boxes() const
    {
        std::string t;
        for (const ImportBox &b : boxes)
            t += b.text + "|";
        return t;
    }
};

TEST_F(ReaderEdgesTest, RefusalsShowTheReadersTextAndMakeNoArray)
{
    // A TIFF whose directory points back to itself, and a BMP whose rows
    // pass the end of the file.
    std::string tiff = "II" + le16s(42) + le32s(8) + le16s(1) + le16s(256) + le16s(3) + le32s(1) + le32s(4) + le32s(8);
    std::string bmp = "BM" + le32s(0) + le32s(0) + le32s(54) + le32s(40) + le32s(100) + le32s(100) + le16s(1) +
                      le16s(8) + le32s(0) + std::string(20, 0);
    std::string xwd;
    for (unsigned w : {101u, 7u, 2u, 8u, 2u, 2u, 0u, 1u, 8u, 1u, 8u, 8u, 2u, 3u, 0u, 0u, 0u, 8u, 0u, 0u, 2u, 2u, 0u, 0u, 0u})
        xwd += be32s(w);
    xwd += "n";
    const struct {
        const char *what;
        std::string content;
        int type;
        const char *text;
    } cases[] = {
        {"gif code size 12", gif(2, 2, 12, std::string{1, 0}), IMP_TYPE_GIF,
         "GIF decompression failed because code was larger than the available ones."},
        {"gif block", "GIF87a" + le16s(1) + le16s(1) + std::string(3, 0) + "?", IMP_TYPE_GIF, "Illegal GIF block type encountered."},
        // Code size 2 (3-bit codes): clear, then literals 0 until past the
        // 2 x 2 raster, without the end code.
        {"gif raster full", gif(2, 2, 2, std::string{3, 0x04, 0x00, 0x00}), IMP_TYPE_GIF,
         "Raster full before GIF EOI code was found."},
        {"tiff loop", tiff, IMP_TYPE_TIFF, "Data format in File"},
        {"bmp rows past the end", bmp, IMP_TYPE_DIB, "File contains fewer data than were requested to read"},
        {"bmp not bmp", "BX" + bmp.substr(2), IMP_TYPE_DIB, "This is not a DIB file"},
        {"pnm without samples", "P5\n# c\n3 2\n255\n", IMP_TYPE_PNM, "File contains fewer data than were requested to read"},
        {"xwd xypixmap", xwd.substr(0, 8) + be32s(1) + xwd.substr(12), IMP_TYPE_XWD, "XWD file conatins an XYPixmap which is not supported."},
        {"xwd rows past the end", xwd, IMP_TYPE_XWD, "File contains fewer data than were requested to read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        ImportJob *job = nullptr;
        int result = read_as(c.content, c.type, &job);
        EXPECT_EQ(-1, result);
        EXPECT_NE(std::string::npos, all_boxes().find(c.text)) << all_boxes();
        EXPECT_EQ(0, job->count);
        IMP_FreeJob(job);
    }
}

TEST_F(ReaderEdgesTest, LayoutsTheToolsDoNotMake)
{
    // P4 of width 10: two bytes a row, pixels 9 and 10 from the top bits of
    // the second byte.
    ImportJob *job = nullptr;
    ASSERT_EQ(0, read_as(std::string("P4 10 1\n") + char(0x80) + char(0xC0), IMP_TYPE_PNM, &job));
    ImportedArray *a = IMP_NthArray(job, 1);
    ASSERT_NE(nullptr, a);
    const uint8_t want[10] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(0, std::memcmp(want, a->data, 10));
    IMP_FreeJob(job);

    // A GIF whose end code comes in the sub-block after its last pixel is
    // whole (clear, literal 1 | end, 3-bit codes).
    ASSERT_EQ(0, read_as(gif(1, 1, 2, std::string{1, 0x4C, 1, 0x01}), IMP_TYPE_GIF, &job)) << all_boxes();
    a = IMP_NthArray(job, 1);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, static_cast<uint8_t *>(a->data)[0]);
    EXPECT_EQ(255, a->palette[3]);
    EXPECT_EQ("", all_boxes());
    IMP_FreeJob(job);

    // FITS notes: the heading, its underline and the cards.
    std::string cards;
    for (const char *c : {"SIMPLE  =                    T", "BITPIX  =                    8", "NAXIS   =                    1",
                          "NAXIS1  =                    2", "END"})
        cards += (std::string(c) + std::string(80, ' ')).substr(0, 80);
    cards += std::string(2880 - cards.size(), ' ') + std::string{7, 9};
    ASSERT_EQ(0, read_as(cards, IMP_TYPE_FITS, &job));
    a = IMP_NthArray(job, 1);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, a->notes);
    const std::string notes = a->notes;
    const std::string head = std::string("HEADER LINES FOR FITS FILE '") + job->path + "':";
    EXPECT_EQ(0u, notes.find(head + "\n" + std::string(head.size(), '-') + "\n\n" + "SIMPLE  =")) << notes;
    EXPECT_EQ(1, a->x);
    EXPECT_EQ(2, a->y);
    IMP_FreeJob(job);

    // Binary columns: titles and the lower display bound (-37 gives -40,
    // a minimum of 5 gives 0).
    std::string cols;
    for (float v : {-37.0f, 5.0f, 2.0f, 9.0f}) {
        char b[4];
        std::memcpy(b, &v, 4);
        cols.append(b, 4);
    }
    ImportRequest r = request(IMP_TYPE_BIN_COLUMNS, 2, 2, 1, 0);
    r.num_type = NT_FLOAT;
    ASSERT_EQ(0, read_as(cols, IMP_TYPE_BIN_COLUMNS, &job, r));
    ImportColumn *c1 = IMP_NthColumn(job, 1), *c2 = IMP_NthColumn(job, 2);
    ASSERT_TRUE(c1 && c2);
    EXPECT_STREQ("Column  1", c1->title);
    EXPECT_EQ(-40.0f, c1->display_min);
    EXPECT_EQ(0.0f, c2->display_min);
    IMP_FreeJob(job);
}
