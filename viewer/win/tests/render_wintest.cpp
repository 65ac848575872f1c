// The picture side under Wine: pictures rendered into the 8-bit bitmap and
// the metafile, saved, and read back with this file's own BMP and EMF
// readers: palette, panel quadrants, contour columns, sizes, every layer on
// awkward data, the refusals, the legend notice and Japanese text.
#include "vp_gtest.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "MirelText.h"
#include "PictureFont.h"
#include "NativePath.h"
#include "RenderTargets.h"
#include "RenderText.h"
#include "render_fixture.h"

using namespace mirel;

namespace {

// Reads a file by its program path (the C library needs the Unix path).
std::vector<uint8_t> ReadAll(const std::string &path)
{
    std::vector<uint8_t> out;
    std::FILE *f = std::fopen(UnixPath(path).c_str(), "rb");
    if (!f)
        return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

uint32_t U32(const std::vector<uint8_t> &b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
int32_t S32(const std::vector<uint8_t> &b, size_t at) { return int32_t(U32(b, at)); }

// A minimal reader of uncompressed 8-bit BMP files, independent of the
// program's writer: header fields, palette and pixels with row 0 on top.
struct Bmp {
    int32_t width = 0, height = 0;
    uint32_t rgb[256] = {};  // 0xRRGGBB
    std::vector<uint8_t> index;

    bool Load(const std::string &path)
    {
        std::vector<uint8_t> b = ReadAll(path);
        if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
            return false;
        const uint32_t off = U32(b, 10), hdr = U32(b, 14);
        width = S32(b, 18);
        height = S32(b, 22);
        const uint32_t compression = U32(b, 30);
        if (hdr != 40 || b[28] != 8 || compression > 1 || width <= 0 || height <= 0)
            return false;
        uint32_t used = U32(b, 46);
        if (used == 0)
            used = 256;
        for (uint32_t i = 0; i < used && i < 256; ++i) {
            const size_t p = 14 + hdr + 4 * i;
            rgb[i] = (uint32_t(b[p + 2]) << 16) | (uint32_t(b[p + 1]) << 8) | b[p];
        }
        if (compression == 1)
            return DecodeRle8(b, off);
        const size_t stride = (size_t(width) + 3) & ~size_t(3);
        if (b.size() < off + stride * size_t(height))
            return false;
        index.resize(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&index[size_t(y) * width], &b[off + size_t(height - 1 - y) * stride], size_t(width));
        return true;
    }
    // BI_RLE8: runs, end of line, end of bitmap, delta and absolute runs.
    bool DecodeRle8(const std::vector<uint8_t> &b, size_t at)
    {
        index.assign(size_t(width) * size_t(height), 0);
        int x = 0, y = height - 1;
        while (at + 1 < b.size()) {
            const uint8_t n = b[at++], v = b[at++];
            if (n > 0) {
                for (int i = 0; i < n; ++i, ++x)
                    if (x < width && y >= 0)
                        index[size_t(y) * width + x] = v;
            } else if (v == 0) {
                x = 0;
                --y;
            } else if (v == 1) {
                return true;
            } else if (v == 2) {
                if (at + 1 >= b.size())
                    return false;
                x += b[at++];
                y -= b[at++];
            } else {
                for (int i = 0; i < v && at < b.size(); ++i, ++x)
                    if (x < width && y >= 0)
                        index[size_t(y) * width + x] = b[at++];
                at += v & 1;
            }
        }
        return false;
    }
    uint8_t At(int x, int y) const { return index[size_t(y) * width + x]; }
    uint32_t Colour(int x, int y) const { return rgb[At(x, y)]; }
};

uint32_t Rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

std::string TempPath(const char *name)
{
    InstallNativePath();   // the picture files are written by the portable code
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// Renders the fixture's picture as the redraw does and reads it back.
Bmp RenderBmp(Picture &p, const char *name = "mirel_render_test.bmp")
{
    PreparePicture(p.env);
    std::unique_ptr<PaletteDib> dib = RenderToDib(p.env);
    const std::string path = TempPath(name);
    dib->SaveBmp(path);
    Bmp bmp;
    EXPECT_TRUE(bmp.Load(path));
    DeleteFileA(path.c_str());
    return bmp;
}

void RampPoints(Picture &p)
{
    std::vector<float> x, y, z;
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            x.push_back(float(i));
            y.push_back(float(j) / 2);
            z.push_back(float(i));
        }
    p.Points(x, y, z);
}

}  // namespace

TEST(PictureBmp, PaletteIsTheSlotTable)
{
    Picture p;
    p.Panel({{0, 1}, {2, 3}});
    p.controls.SetColor(Ctl::SPtokocolor, 0x030201);
    Bmp b = RenderBmp(p);
    EXPECT_EQ(b.rgb[0], Rgb(0, 0, 202));
    EXPECT_EQ(b.rgb[199], Rgb(202, 0, 0));
    EXPECT_EQ(b.rgb[200], 0u);
    EXPECT_EQ(b.rgb[201], Rgb(255, 255, 255));
    EXPECT_EQ(b.rgb[202], 0u);
    EXPECT_EQ(b.rgb[203], Rgb(1, 2, 3));
    EXPECT_EQ(b.rgb[204], 0u);                    // SPvectorcolor default black
    EXPECT_EQ(b.rgb[205], Rgb(255, 255, 255));    // SPvectorheadcolor default white
    for (int i = 206; i < 256; ++i)
        EXPECT_EQ(b.rgb[i], 0u) << i;
    // Slot i is the smooth gradient at i / 199: the middle hump is green.
    EXPECT_GT((b.rgb[100] >> 8) & 0xFF, 200u);
}

TEST(PictureBmp, PanelQuadrantsAndSize)
{
    Picture p;
    p.Panel({{0, 1}, {2, 3}});
    p.Check(Ctl::CBlegend, false);
    Bmp b = RenderBmp(p);
    ASSERT_EQ(b.width, 360);
    ASSERT_EQ(b.height, 360);
    const int m = 30;
    EXPECT_EQ(b.At(m + 75, m + 75), 0);
    EXPECT_EQ(b.At(m + 225, m + 75), 66);
    EXPECT_EQ(b.At(m + 75, m + 225), 133);
    EXPECT_EQ(b.At(m + 225, m + 225), 199);
    EXPECT_EQ(b.Colour(m + 75, m + 75), Rgb(0, 0, 202));
    EXPECT_EQ(b.Colour(m + 225, m + 225), Rgb(202, 0, 0));
    EXPECT_EQ(b.At(5, 5), kSlotBackground);  // the margin
}

TEST(PictureBmp, PointPictureSizeWithoutLegend)
{
    Picture p;
    p.Points({0, 10, 0, 10}, {0, 0, 5, 5}, {0, 1, 2, 3});
    p.Check(Ctl::CBlegend, false);
    Bmp b = RenderBmp(p);
    EXPECT_EQ(b.width, 360);
    EXPECT_EQ(b.height, 210);
}

TEST(PictureBmp, ContourColumns)
{
    Picture p;
    RampPoints(p);
    p.Check(Ctl::CBtoko, true);
    p.Set(Ctl::SEtoko, "9");
    p.controls.SetColor(Ctl::SPtokocolor, 0x030201);
    Bmp b = RenderBmp(p);
    std::vector<int> cols;
    for (int x = 0; x < b.width; ++x)
        if (b.Colour(x, 30 + 75) == Rgb(1, 2, 3))
            cols.push_back(x - 30);
    ASSERT_EQ(cols.size(), 9u);
    for (int k = 1; k <= 9; ++k)
        EXPECT_LE(std::abs(cols[k - 1] - k * 299 / 10.0), 1.0) << k;
}

TEST(PictureBmp, LegendAndJapaneseLabel)
{
    Picture p;
    p.Panel({{0, 1}, {2, 3}});
    p.controls.SetColor(Ctl::SPFGcolor, 0x0000FF);  // red foreground
    p.controls.AddLabelRow("10,5,設定");
    p.Set(Ctl::SElegendw, "500");
    Bmp b = RenderBmp(p);
    ASSERT_EQ(p.notices.size(), 1u);
    EXPECT_EQ(p.notices[0], text::kLegendTooWide);
    EXPECT_EQ(p.controls.Text(Ctl::SElegendw), "360");
    // The legend bar: framed in the foreground, bands inside, full width.
    const int top = 2 * 30 + 300;
    EXPECT_EQ(b.Colour(0, top), Rgb(255, 0, 0));
    EXPECT_EQ(b.Colour(180, top + 7), b.rgb[180 * 200 / 360]);
    // The label's glyphs are drawn in the foreground colour near (10, 5).
    int ink = 0;
    for (int y = 5; y < 30; ++y)
        for (int x = 10; x < 60; ++x)
            ink += b.Colour(x, y) == Rgb(255, 0, 0);
    EXPECT_GT(ink, 20);
}

// Every layer on: missing values, a constant field within a chosen range,
// a single panel cell, flat and land, cartesian and cylindrical.
TEST(PictureBmp, EveryLayerOnAwkwardData)
{
    for (int dataset = 0; dataset < 3; ++dataset)
        for (int mode = 0; mode < 4; ++mode) {
            Picture p;
            if (dataset == 2) {
                p.Panel({{2.0f}});
            } else {
                std::vector<float> x, y, z;
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < 8; ++i) {
                        x.push_back(float(i) * 45);
                        y.push_back(float(j));
                        z.push_back(dataset == 1 ? 2.0f : ((i + j) % 4 == 0 ? MissingValue() : float(i * j)));
                    }
                p.Points(x, y, z);
                p.data.hasUV = true;
                p.data.u.assign(x.size(), 1);
                p.data.v.assign(x.size(), -1);
                p.Check(Ctl::CBvector, true);
                p.Check(Ctl::CBtoko, true);
                p.Check(Ctl::CBpoint, true);
            }
            p.Check(Ctl::CBenZmin, true);
            p.Set(Ctl::EDenZmin, "-1");
            p.Check(Ctl::CBenZmax, true);
            p.Set(Ctl::EDenZmax, "60");
            p.Check(Ctl::CBaxis, true);
            p.Check(Ctl::CBaxistitle, true);
            p.Check(Ctl::CBgrid, true);
            p.Check(Ctl::CBgridscale, true);
            if (mode & 2)
                p.Check(Ctl::CBland, true);
            p.data.landView = p.controls.Checked(Ctl::menenland);
            p.data.cylindrical = mode & 1;
            SCOPED_TRACE(testing::Message() << "dataset " << dataset << " mode " << mode);
            Bmp b = RenderBmp(p);
            EXPECT_GT(b.width, 100);
            HENHMETAFILE emf = RenderToMetafile(p.env);
            ASSERT_NE(emf, nullptr);
            DeleteEnhMetaFile(emf);
        }
}

TEST(PictureBmp, ImpossiblePicturesAreRefused)
{
    struct Case {
        std::function<void(Picture &)> setup;
        const char *message;
    };
    const Case cases[] = {
        {[](Picture &p) { p.Points({3}, {4}, {1}); }, text::kYEqual},  // a single point
        {[](Picture &p) { p.Points({0, 1}, {0, 1}, {2, 2}); }, text::kZRangeBad},  // a constant field
        {[](Picture &p) { p.Set(Ctl::SEsize, "50"); }, text::kTooNarrow},
        {[](Picture &p) { p.Set(Ctl::EDv, "0.001"); }, text::kTooLow},
        {[](Picture &p) { p.Set(Ctl::EDh, "400"); }, text::kImageTooLarge},
    };
    for (const Case &k : cases) {
        Picture p;
        p.Points({0, 1}, {0, 1}, {0, 1});
        k.setup(p);
        try {
            PreparePicture(p.env);
            ADD_FAILURE() << k.message;
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), k.message);
        }
    }
}

TEST(PictureEmf, FrameInHundredthsOfAMillimetre)
{
    ASSERT_EQ(ScreenDpi(), 96);
    struct Case {
        int size;
        int32_t frameW, frameH;
    };
    // 360 x 210 and a 402-pixel-wide picture (SEsize 342: 342 x 171 area).
    for (const Case &k : {Case{300, 9472, 5503}, Case{342, 10583, -1}}) {
        Picture p;
        p.Points({0, 10, 0, 10}, {0, 0, 5, 5}, {0, 1, 2, 3});
        p.Check(Ctl::CBlegend, false);
        p.Set(Ctl::SEsize, std::to_string(k.size));
        PreparePicture(p.env);
        HENHMETAFILE emf = RenderToMetafile(p.env);
        ASSERT_NE(emf, nullptr);
        std::vector<uint8_t> bytes = MetafileBytes(emf);
        DeleteEnhMetaFile(emf);
        ASSERT_GT(bytes.size(), 88u);
        EXPECT_EQ(U32(bytes, 0), 1u);  // EMR_HEADER
        EXPECT_EQ(U32(bytes, 40), 0x464D4520u);  // " EMF"
        EXPECT_EQ(S32(bytes, 24 + 8) - S32(bytes, 24), k.frameW);
        if (k.frameH >= 0) {
            EXPECT_EQ(S32(bytes, 24 + 12) - S32(bytes, 24 + 4), k.frameH);
        }
    }
}

// The metafile plays back to the same picture: the raster's colours at the
// quadrant centres of a 2 x 2 panel.
TEST(PictureEmf, PlaysBackToTheRasterColours)
{
    Picture p;
    p.Panel({{0, 1}, {2, 3}});
    p.Check(Ctl::CBlegend, false);
    PreparePicture(p.env);
    HENHMETAFILE emf = RenderToMetafile(p.env);
    ASSERT_NE(emf, nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 360;
    bi.bmiHeader.biHeight = -360;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT all = {0, 0, 360, 360};
    EXPECT_TRUE(PlayEnhMetaFile(dc, emf, &all));
    GdiFlush();
    const uint32_t *px = static_cast<const uint32_t *>(bits);
    auto at = [&](int x, int y) { return px[y * 360 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(30 + 75, 30 + 75), Rgb(0, 0, 202));
    EXPECT_EQ(at(30 + 225, 30 + 225), Rgb(202, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    DeleteEnhMetaFile(emf);
}

// The default font rows select a face that is installed, so text sizes do
// not depend on the locale Wine runs in.
TEST(PictureFonts, DefaultRowsSelectInstalledFaces)
{
    ControlModel c;
    HDC dc = CreateCompatibleDC(nullptr);
    for (int row = 0; row < kFontRowCount; ++row) {
        FontSpec f = c.TakeFontRow(row);
        const std::string want = ResolveFace(f.face);
        SelectedFont sel(dc, f, 96);
        WCHAR got[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, got);
        std::vector<WCHAR> w = Utf16(want);
        w.push_back(0);
        if (row != kFontTick) {  // "terminal" has no face of its own here
            EXPECT_EQ(0, lstrcmpiW(got, w.data())) << f.face << " -> " << want;
        }
        EXPECT_GT(MeasureText(dc, "設定").height, 0);
    }
    DeleteDC(dc);
}

// The run-length encoded file holds the same pixels as the plain one.
TEST(PictureBmp, RunLengthEncodedSaveHasTheSamePixels)
{
    Picture p;
    std::vector<float> x, y, z;
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            x.push_back(float(i));
            y.push_back(float(j) / 2);
            z.push_back(float(i * j));
        }
    p.Points(x, y, z);
    p.Check(Ctl::CBtoko, true);
    p.Check(Ctl::CBaxis, true);
    PreparePicture(p.env);
    std::unique_ptr<PaletteDib> dib = RenderToDib(p.env);
    const std::string plain = TempPath("mirel_plain.bmp"), rle = TempPath("mirel_rle.bmp");
    dib->SaveBmp(plain);
    dib->SaveBmp(rle, true);
    Bmp a, b;
    ASSERT_TRUE(a.Load(plain));
    ASSERT_TRUE(b.Load(rle));
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.index == b.index);
    EXPECT_EQ(0, std::memcmp(a.rgb, b.rgb, sizeof a.rgb));
    DeleteFileA(plain.c_str());
    DeleteFileA(rle.c_str());
}
