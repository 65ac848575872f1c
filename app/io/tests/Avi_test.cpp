// The film writer and the HDF rasters to film: films checked with ffprobe
// and decoded with ffmpeg, sources made with r8tohdf and HDF4.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <hdf.h>
#include <unistd.h>

#include "core/feedback/MSG.h"
#include "io/avi/Avi.h"
#include "io/avi/AviHdf.h"

namespace {

// Unequal sides make a swap of width and height show up, and a width divisible by 4 means the
// film's rows need no padding.
enum { W = 100, H = 80 };

// A file that can't be opened gives an empty vector, the same as an empty file, so callers compare
// sizes or contents.
std::vector<uint8_t> read_all(const std::string &path)
{
    std::vector<uint8_t> out;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// Returns void because the ASSERT macros leave the function with a plain return. A failure here is
// recorded but doesn't stop the calling test.
void write_all(const std::string &path, const std::vector<uint8_t> &data)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(data.size(), std::fwrite(data.data(), 1, data.size(), f));
    std::fclose(f);
}

// Returns what the command prints on standard output; its exit status is not looked at, so callers
// judge the text alone.
std::string capture(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    // The top byte is cast before shifting, since a value of 128 or more moved up 24 bits would
    // not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class AviTest : public ::testing::Test {
protected:
    std::string dir;
    std::vector<uint8_t> palette = std::vector<uint8_t>(768);
    std::vector<std::vector<uint8_t>> images;

    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char tmpl[] = "/tmp/avitestXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
        for (int i = 0; i < 256; ++i) {
            // Red rises, green falls and blue wraps modulo 256, so entries differ and swapped
            // channels are noticed. Entry 40 is 40, 215, 24.
            palette[3 * i] = static_cast<uint8_t>(i);
            palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
            palette[3 * i + 2] = static_cast<uint8_t>(i * 7);
        }
        for (int k = 0; k < 3; ++k) {
            std::vector<uint8_t> img(W * H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    img[y * W + x] = static_cast<uint8_t>(x + 3 * y + 50 * k);
            images.push_back(img);
        }
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string path(const char *name) const { return dir + "/" + name; }

    // Three W x H images with the palette, written by r8tohdf.
    std::string r8_file()
    {
        std::string cmd = "r8tohdf " + std::to_string(W) + " " + std::to_string(H) + " '" + path("in.hdf") +
                          "' -p '" + path("pal.raw") + "' -r";
        // r8tohdf reads its palette file as 256 reds, 256 greens, 256 blues.
        std::vector<uint8_t> planes(768);
        // Turns the interleaved palette into planes: the green of entry 2 moves from byte 7 to
        // byte 258.
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                planes[256 * c + i] = palette[3 * i + c];
        write_all(path("pal.raw"), planes);
        for (int k = 0; k < 3; ++k) {
            std::string name = "img" + std::to_string(k) + ".raw";
            write_all(path(name.c_str()), images[k]);
            cmd += " '" + path(name.c_str()) + "'";
        }
        // EXPECT rather than ASSERT, since a function that returns a string can't use the fatal
        // form. The command's output is dropped, but the command itself is printed on failure.
        EXPECT_EQ(0, std::system((cmd + " >/dev/null 2>&1").c_str())) << cmd;
        return path("in.hdf");
    }
};

TEST_F(AviTest, RasterFileBecomesAFilmFfmpegReads)
{
    std::string hdf = r8_file(), avi = path("out.avi");
    ASSERT_EQ(1, AVI_MakeFromHdf(hdf.c_str(), avi.c_str()));
    std::string probe = capture("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=codec_name,pix_fmt,width,height,nb_read_frames,r_frame_rate "
                                "-of default=nw=1 '" + avi + "'");
    EXPECT_NE(std::string::npos, probe.find("codec_name=rawvideo")) << probe;
    EXPECT_NE(std::string::npos, probe.find("pix_fmt=pal8")) << probe;
    // The newline is part of the match, so a width of 1000 would not pass as 100.
    EXPECT_NE(std::string::npos, probe.find("width=100\n")) << probe;
    EXPECT_NE(std::string::npos, probe.find("height=80\n")) << probe;
    EXPECT_NE(std::string::npos, probe.find("nb_read_frames=3\n")) << probe;
    // 66666 microseconds a frame: ffprobe's rate 1000000/66666 reduced.
    EXPECT_NE(std::string::npos, probe.find("r_frame_rate=500000/33333\n")) << probe;

    std::string rgb = path("frames.rgb");
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y -i '" + avi + "' -f rawvideo -pix_fmt rgb24 '" + rgb + "'").c_str()));
    std::vector<uint8_t> decoded = read_all(rgb);
    // Three frames of 8000 pixels at 3 bytes make 72000. The size is asserted first because the
    // loops below index decoded without a check.
    ASSERT_EQ(static_cast<size_t>(3 * W * H * 3), decoded.size());
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < W * H; ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(palette[3 * images[k][i] + c], decoded[(static_cast<size_t>(k) * W * H + i) * 3 + c])
                    << "frame " << k << " pixel " << i;

    // The fixed layout: the movie list at M - 12 = 4084, frames of 100 x 80
    // padded rows (stride 100) from 4096, an index of 3 absolute entries.
    std::vector<uint8_t> b = read_all(avi);
    // Each frame is an 8-byte chunk header and 8000 pixels, and the index is an 8-byte header and
    // three entries of 16, so the file is 4096 + 24024 + 56 = 28176 bytes.
    ASSERT_EQ(4096u + 3 * 8008 + 8 + 48, b.size());
    EXPECT_EQ(0, std::memcmp(&b[4084], "LIST", 4));
    EXPECT_EQ(0, std::memcmp(&b[4092], "movi", 4));
    EXPECT_EQ(0, std::memcmp(&b[4096], "00db", 4));
    EXPECT_EQ(8000u, le32(b, 4100));
    size_t idx = 4096 + 3 * 8008;
    EXPECT_EQ(0, std::memcmp(&b[idx], "idx1", 4));
    EXPECT_EQ(48u, le32(b, idx + 4));
    // The first 8 skips the index chunk's header, the second reaches the offset field within the
    // entry. Offsets count from the start of the file: 4096 for the first frame, 12104 for the
    // second.
    EXPECT_EQ(4096u, le32(b, idx + 8 + 8));
    EXPECT_EQ(4096u + 8008, le32(b, idx + 8 + 16 + 8));
    // The RIFF size leaves out its own 8-byte header, so it is 28168 here.
    EXPECT_EQ(b.size() - 8, le32(b, 4));
}

TEST_F(AviTest, NoFilmLeavesNoFileAndKeepsAnOldOne)
{
    // A palette alone, a text file and a missing file: no raster images.
    write_all(path("pal.raw"), palette);
    ASSERT_EQ(0, std::system(("paltohdf '" + path("pal.raw") + "' '" + path("pal.hdf") + "' >/dev/null 2>&1").c_str()));
    write_all(path("text.hdf"), std::vector<uint8_t>(100, 'x'));
    for (const char *name : {"pal.hdf", "text.hdf", "missing.hdf"}) {
        std::string avi = path("none.avi");
        EXPECT_EQ(0, AVI_MakeFromHdf(path(name).c_str(), avi.c_str())) << name;
        // access must fail, which shows that the refused conversion left no file under the
        // requested name.
        EXPECT_NE(0, access(avi.c_str(), F_OK)) << name;
    }
    write_all(path("old.avi"), std::vector<uint8_t>(10, 'o'));
    EXPECT_EQ(0, AVI_MakeFromHdf(path("pal.hdf").c_str(), path("old.avi").c_str()));
    // The old film has to keep its bytes, not just its name, so opening the target for writing
    // before images are found would fail here.
    EXPECT_EQ(std::vector<uint8_t>(10, 'o'), read_all(path("old.avi")));
    EXPECT_EQ("old.avi\npal.hdf\npal.raw\ntext.hdf\n", capture("ls '" + dir + "'"));  // no temporary left
}

TEST_F(AviTest, FramesOfAnotherSizeAreSkipped)
{
    std::string hdf = path("mixed.hdf");
    // The HDF library keeps this palette for the images written after it, so the call has to come
    // before the first DFR8putimage.
    ASSERT_NE(FAIL, DFR8setpalette(palette.data()));
    std::vector<uint8_t> small(50 * 40, 7);
    // DFR8putimage starts the file anew and the DFR8addimage calls append to it; the odd-sized
    // image goes in the middle so that a frame after it must still be taken.
    ASSERT_NE(FAIL, DFR8putimage(hdf.c_str(), images[0].data(), W, H, 0));
    ASSERT_NE(FAIL, DFR8addimage(hdf.c_str(), small.data(), 50, 40, 0));
    ASSERT_NE(FAIL, DFR8addimage(hdf.c_str(), images[2].data(), W, H, 0));
    std::string avi = path("mixed.avi");
    // Static, so that the lambda can reach it without a capture and still convert to a plain
    // function pointer. It outlives the test, hence the clear before use.
    static std::vector<std::string> boxes;
    boxes.clear();
    MSG_SetCapture([](const char *caption, const char *text, unsigned) {
        boxes.push_back(std::string(caption) + "|" + text);
        return 1;
    });
    int made = AVI_MakeFromHdf(hdf.c_str(), avi.c_str());
    // Taken off before the assertion, because a failing ASSERT_EQ returns at once and would leave
    // the capture set for later tests.
    MSG_SetCapture(nullptr);
    ASSERT_EQ(1, made);
    EXPECT_EQ(std::vector<std::string>{"Warning!|1 of the images differ in size from the first and were left out "
                                       "of the film."},
              boxes);
    std::string probe = capture("ffprobe -v error -count_frames -show_entries stream=width,height,nb_read_frames "
                                "-of default=nw=1 '" + avi + "'");
    EXPECT_EQ("width=100\nheight=80\nnb_read_frames=2\n", probe);
}

// A sink that fails its writes after a number of bytes.
struct FailSink {
    size_t left;
    int64_t pos;
};

TEST(AviWriter, ErrorsOfTheWriter)
{
    static FailSink fs;
    AviSink sink = {&fs,
                    [](void *h, const void *, size_t n) {
                        FailSink *s = static_cast<FailSink *>(h);
                        // A write that doesn't fit fails whole and leaves both counters alone.
                        // Seeking back doesn't restore the budget, so left limits the total bytes
                        // written, rewrites included.
                        if (n > s->left)
                            return -1;
                        s->left -= n;
                        s->pos += static_cast<int64_t>(n);
                        return 0;
                    },
                    [](void *h, int64_t p) { static_cast<FailSink *>(h)->pos = p; return 0; },
                    [](void *h) { return static_cast<FailSink *>(h)->pos; },
                    [](void *) { return 0; }, [](void *) { return 0; }};
    uint8_t pal[768] = {}, px[4 * 3] = {};
    uint8_t *dib = DIB_FromRaster8(4, 3, px, pal);
    ASSERT_NE(nullptr, dib);
    // A 40-byte header, 256 colours of 4 bytes and 3 rows of 4 pixels: 1076 bytes.
    EXPECT_EQ(40u + 1024 + 12, DIB_PackedSize(dib));   // stride 4

    // A film closed before any frame fails (no movie position yet).
    AviWriter *w = nullptr;
    fs = {1 << 20, 0};
    ASSERT_EQ(0, AVI_CreateVideo(&w, &sink, dib, 0));
    // A raw chunk is refused with its own code, -6, as long as no frame has been written.
    EXPECT_EQ(-6, AVI_WriteChunk(w, 1, px, 4, "db", 0));
    EXPECT_EQ(-10, AVI_Close(w));

    // A write error in a frame, and one in the headers.
    fs = {4, 0};
    // Creating the video succeeds even with room for 4 bytes, so the failure appears only with the
    // first frame, whose 12 pixels alone exceed it. Closing then reports the error as well.
    ASSERT_EQ(0, AVI_CreateVideo(&w, &sink, dib, 0));
    EXPECT_EQ(-10, AVI_WriteFrame(w, dib, nullptr, AVIIF_KEYFRAME));
    EXPECT_EQ(-10, AVI_Close(w));
    // 100 bytes are enough for the small frame but not for what closing writes, so the same code
    // now comes from AVI_Close alone.
    fs = {100, 0};
    ASSERT_EQ(0, AVI_CreateVideo(&w, &sink, dib, 0));
    EXPECT_EQ(0, AVI_WriteFrame(w, dib, nullptr, AVIIF_KEYFRAME));
    EXPECT_EQ(-10, AVI_Close(w));

    // The index grows past its first 256 entries.
    fs = {1 << 24, 0};
    ASSERT_EQ(0, AVI_CreateVideo(&w, &sink, dib, 0));
    // 600 frames go beyond both 256 and 512 entries, while their few bytes stay far below the
    // sink's 16 MiB, so only the index is under strain.
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(0, AVI_WriteFrame(w, dib, nullptr, AVIIF_KEYFRAME));
    EXPECT_EQ(600u, w->index_count);
    EXPECT_EQ(0, AVI_Close(w));
    // The picture belongs to the test and is shared by all the writers above, so it is freed only
    // after the last one is closed.
    std::free(dib);
}

} // namespace
