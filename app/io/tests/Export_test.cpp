// The dataset and picture writers, each file read back by the format's own
// third-party tools (numpy, tiffinfo, PIL, hdftor8, wmf2svg).
#include "io/export/ExpData.h"
#include "io/export/ExpRaster.h"

#include <gtest/gtest.h>

#include "TempFiles.h"
#include <sys/mount.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/Dataset.h"

namespace {

// Runs the third-party check; empty when the tool accepted the file.
std::string check(const std::string &kind, const std::string &path, const std::string &args)
{
    std::string out = path + ".check";
    std::string cmd = std::string("/usr/bin/python3 ") + VP_TEST_DATA + "/../export_check.py " + kind + " '" + path +
                      "' " + args + " >'" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    return rc == 0 ? "" : TempFiles_Read(out) + " (" + cmd + ")";
}

// The palette and pixels export_check.py expects.
std::vector<uint8_t> test_table()
{
    std::vector<uint8_t> t(768);
    for (int i = 0; i < 256; ++i) {
        t[3 * i] = static_cast<uint8_t>(i);
        t[3 * i + 1] = static_cast<uint8_t>(255 - i);
        t[3 * i + 2] = static_cast<uint8_t>((7 * i) % 256);
    }
    return t;
}
std::vector<uint8_t> top_down(int w, int h)
{
    std::vector<uint8_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((3 * x + 5 * y) % 256);
    return p;
}
// The same picture as a bottom-up DIB with rows padded to 4 bytes (pad 0xEE).
std::vector<uint8_t> bottom_up(int w, int h)
{
    std::vector<uint8_t> td = top_down(w, h), p(DIB_Stride(w) * h, 0xEE);
    for (int y = 0; y < h; ++y)
        std::memcpy(&p[DIB_Stride(w) * (h - 1 - y)], &td[static_cast<size_t>(y) * w], w);
    return p;
}

// A dataset record with owned buffers for the writers (which read only the
// sizes, scales, values and formats).
struct TestDataset {
    Dataset ds{};
    std::vector<float> cols, rows, values;
    TestDataset(int nc, int nr, const char *sfmt, const char *dfmt)
        : cols(nc), rows(nr), values(static_cast<size_t>(nc) * nr)
    {
        ds.ncols = nc;
        ds.nrows = nr;
        for (int i = 0; i < nc; ++i) cols[i] = 10.0f * i;
        for (int i = 0; i < nr; ++i) rows[i] = 0.5f + i;
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.5f - 7.0f;
        ds.col_scale = cols.data();
        ds.row_scale = rows.data();
        ds.values = values.data();
        std::snprintf(ds.scale_format, sizeof ds.scale_format, "%s", sfmt);
        std::snprintf(ds.data_format, sizeof ds.data_format, "%s", dfmt);
    }
};

}  // namespace

TEST(ExportData, TextHasScaleLineAndRowsWithCrLf)
{
    TestDataset t(3, 2, "%5.1f", "%6.2f");
    t.values[4] = NAN;
    EXPECT_EQ("\t  0.0\t 10.0\t 20.0\t\r\n"
              "  0.5\t -7.00\t -6.50\t -6.00\r\n"
              "  1.5\t -5.50\t   nan\t -4.50\r\n",
              EXP_TextOf(&t.ds));
    // A format that is not one float conversion never reaches printf.
    TestDataset bad(1, 1, "%s%n", "%d");
    EXPECT_EQ("\t   0.0\t\r\n   0.5\t  -7.0\r\n", EXP_TextOf(&bad.ds));
}

TEST(ExportData, RawFloatsReadByNumpy)
{
    std::string d = TempFiles_Dir("export_raw"), f = d + "/m.bin";
    TestDataset t(100, 50, "%5.1f", "%6.2f");
    ASSERT_EQ(0, EXP_WriteRawFile(&t.ds, f.c_str()));
    EXPECT_EQ(20000u, TempFiles_Read(f).size());
    EXPECT_EQ("", check("raw", f, "100 50"));
}

TEST(ExportRaster, FlipRowsTurnsPaddedBottomUpIntoTopDown)
{
    for (int w : {1, 3, 4, 5, 8}) {
        for (int h : {1, 2, 3}) {
            std::vector<uint8_t> p = bottom_up(w, h), want = top_down(w, h);
            DIB_FlipRows(p.data(), w, h);
            EXPECT_EQ(0, std::memcmp(p.data(), want.data(), want.size())) << w << "x" << h;
        }
    }
}

TEST(ExportRaster, TiffHasTheFixedLayoutAndReadsInTiffinfoAndPil)
{
    std::string d = TempFiles_Dir("export_tiff"), f = d + "/p.tif";
    std::vector<uint8_t> pal = test_table(), px = top_down(300, 200);
    ASSERT_EQ(0, EXP_WriteTiffFile(f.c_str(), pal.data(), px.data(), 300, 200));
    std::string b = TempFiles_Read(f);
    ASSERT_EQ(1792u + 60000u, b.size());
    EXPECT_EQ(std::string("MM\0\x2A\0\0\0\x08\0\x06", 10), b.substr(0, 10));
    EXPECT_EQ(std::string("\x01\x2C", 2), b.substr(18, 2));   // width 300, big-endian
    EXPECT_EQ(std::string("\xFF\xFF", 2), b.substr(256 + 2 * 255, 2));   // red of entry 255 x 257
    EXPECT_EQ("", check("tiff", f, "300 200"));
    // A second file is built afresh, not from a template swapped twice.
    std::string g = d + "/q.tif";
    ASSERT_EQ(0, EXP_WriteTiffFile(g.c_str(), pal.data(), px.data(), 300, 200));
    EXPECT_TRUE(b == TempFiles_Read(g)) << "second file differs";
    EXPECT_EQ(-1, EXP_WriteTiffFile(g.c_str(), pal.data(), px.data(), 70000, 1));
    EXPECT_TRUE(b == TempFiles_Read(g)) << "second file differs";
}

TEST(ExportRaster, BmpReadsInPilAsAnEightBitPaletteImage)
{
    std::string d = TempFiles_Dir("export_bmp"), f = d + "/p.bmp";
    std::vector<uint8_t> pal = test_table(), bits = bottom_up(37, 11);
    ASSERT_EQ(0, EXP_WriteBmpFile(f.c_str(), pal.data(), bits.data(), 37, 11));
    std::string b = TempFiles_Read(f);
    ASSERT_EQ(1078u + 40u * 11u, b.size());
    EXPECT_EQ(std::string("\x36\x04\0\0", 4), b.substr(10, 4));   // bits at 1078
    EXPECT_EQ("", check("bmp", f, "37 11"));
}

TEST(ExportRaster, HdfImagesAppendAndMatchTheTiffPixels)
{
    std::string d = TempFiles_Dir("export_hdf"), f = d + "/p.hdf";
    std::vector<uint8_t> pal = test_table(), px = top_down(64, 48);
    int w = 0, h = 0;
    EXPECT_EQ(-1, EXP_FirstHdfImageSize(f.c_str(), &w, &h));
    ASSERT_EQ(0, EXP_AppendHdfImage(f.c_str(), pal.data(), px.data(), 64, 48));
    ASSERT_EQ(0, EXP_AppendHdfImage(f.c_str(), pal.data(), px.data(), 64, 48));
    ASSERT_EQ(0, EXP_FirstHdfImageSize(f.c_str(), &w, &h));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    EXPECT_EQ("", check("hdf", f, "64 48 2"));
    // A file that is not HDF is refused and left alone.
    std::string junk = d + "/junk.hdf";
    std::ofstream(junk) << "not an hdf file";
    EXPECT_EQ(-1, EXP_AppendHdfImage(junk.c_str(), pal.data(), px.data(), 64, 48));
    EXPECT_EQ("not an hdf file", TempFiles_Read(junk));
}

TEST(ExportRaster, PlaceableMetafileHeaderAndWmf2svg)
{
    uint8_t h[EXP_WMF_HEADER];
    WMF_PlaceableHeader(0, 0, 200, 100, h);
    EXPECT_EQ(std::string("\xD7\xCD\xC6\x9A", 4), std::string(reinterpret_cast<char *>(h), 4));
    EXPECT_EQ(1600, h[10] | (h[11] << 8));   // right - left = 8 x width
    EXPECT_EQ(800, h[12] | (h[13] << 8));
    EXPECT_EQ(576, h[14] | (h[15] << 8));
    EXPECT_EQ(WMF_HeaderChecksum(h), h[20] | (h[21] << 8));
    // Metafile bits: the 9-word header, a rectangle and the end record.
    const uint16_t words[] = {1, 9, 0x300, 0, 0, 5, 0, 0, 0,        // header (size patched below)
                              7, 0, 0x041B, 80, 160, 10, 10,        // Rectangle(10, 10, 160, 80)
                              3, 0, 0};                             // end of file
    std::vector<uint8_t> bits(sizeof words);
    for (size_t i = 0; i < sizeof words / 2; ++i) {
        bits[2 * i] = static_cast<uint8_t>(words[i]);
        bits[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    unsigned total = sizeof words / 2;
    bits[6] = static_cast<uint8_t>(total);
    bits[7] = static_cast<uint8_t>(total >> 8);
    bits[12] = 7;   // largest record
    std::string d = TempFiles_Dir("export_wmf"), f = d + "/p.wmf";
    ASSERT_EQ(0, EXP_WritePlaceableFile(f.c_str(), 0, 0, 200, 100, bits.data(), bits.size()));
    EXPECT_EQ(EXP_WMF_HEADER + bits.size(), TempFiles_Read(f).size());
    EXPECT_EQ("", check("wmf", f, ""));
}

// Writing onto a full file system fails, says so and keeps the old file.
TEST(ExportRaster, FullDiskFailsAndKeepsTheOldFile)
{
    std::string d = TempFiles_Dir("export_full");
    if (mount("tmpfs", d.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    std::string f = d + "/p.tif";
    std::vector<uint8_t> pal = test_table(), small = top_down(10, 10), big = top_down(300, 200);
    ASSERT_EQ(0, EXP_WriteTiffFile(f.c_str(), pal.data(), small.data(), 10, 10));
    std::string before = TempFiles_Read(f);
    EXPECT_EQ(-1, EXP_WriteTiffFile(f.c_str(), pal.data(), big.data(), 300, 200));
    EXPECT_TRUE(before == TempFiles_Read(f)) << "old file changed";
    TestDataset t(200, 100, "%5.1f", "%6.2f");
    EXPECT_EQ(-1, EXP_WriteRawFile(&t.ds, f.c_str()));
    EXPECT_TRUE(before == TempFiles_Read(f)) << "old file changed";
    // A failed HDF image write leaves the library able to write the next one.
    std::vector<uint8_t> noisy(400 * 300);
    for (size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = static_cast<uint8_t>(i * 7 + i / 400);
    EXPECT_EQ(-1, EXP_AppendHdfImage((d + "/p.hdf").c_str(), pal.data(), noisy.data(), 400, 300));
    umount2(d.c_str(), MNT_DETACH);
    std::string ok = TempFiles_Dir("export_after_full") + "/p.hdf";
    EXPECT_EQ(0, EXP_AppendHdfImage(ok.c_str(), pal.data(), small.data(), 10, 10));
}
