// makeavi inside velplot3 under wine: the names resolved against the open
// and save folders, an r8tohdf file of three images becomes a film ffprobe
// reads; a file without raster images gives status -112 and no film.
#include "TestProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>
#include <windows.h>

#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"

namespace {

std::string windows_form(const std::string &unix_path)
{
    // Wine maps drive Z: to the Unix root, so "/tmp/a/b.hdf" becomes "Z:\tmp\a\b.hdf".
    std::string p = "Z:" + unix_path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

void write_file(const std::string &path, const std::vector<unsigned char> &data)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

std::string capture(const std::string &cmd)
{
    // A line longer than 255 characters arrives in several pieces, which are joined here; when the
    // command cannot be started the result stays empty.
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

class MakeAviTest : public ProgramTest {
protected:
    std::string in, out;
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Writable arrays, because mkdtemp puts the created name in place of the X's.
        char a[] = "/tmp/makeaviinXXXXXX", b[] = "/tmp/makeavioutXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(a));
        ASSERT_NE(nullptr, mkdtemp(b));
        in = a;
        out = b;
        // The macros below pass bare names, so three.hdf has to be found in one folder and
        // film.avi has to land in the other.
        Sym_SetString("file_directory", windows_form(in).c_str());
        Sym_SetString("file_savedirectory", windows_form(out).c_str());
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + in + "' '" + out + "'").c_str());
        ProgramTest::TearDown();
    }
};

TEST_F(MakeAviTest, FilmOfTheRasterImagesAndNoneWithout)
{
    // The palette has 256 entries of 3 bytes. The cast wraps at 256, so byte 52 holds 260 - 256 =
    // 4.
    std::vector<unsigned char> pal(768), img(100 * 80);
    for (int i = 0; i < 768; ++i)
        pal[i] = static_cast<unsigned char>(i * 5);
    // 251 is no divisor of the width 100, so the rows differ: row 1 starts at 100, row 3 at 300 -
    // 251 = 49.
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned char>(i % 251);
    write_file(in + "/pal.raw", pal);
    write_file(in + "/img.raw", img);
    // The second file, pal.hdf, gets a palette and no image, which is the input for the failing
    // call.
    ASSERT_EQ(0, std::system(("cd '" + in + "' && r8tohdf 100 80 three.hdf -p pal.raw -r img.raw img.raw img.raw"
                              " && paltohdf pal.raw pal.hdf").c_str()));

    EXPECT_EQ(0, Macro_ExecText("call makeavi('three.hdf', 'film.avi')"));
    // The whole output is compared, so the order of the fields matters too; 500000/33333 is about
    // 15 frames a second.
    EXPECT_EQ("codec_name=rawvideo\nwidth=100\nheight=80\npix_fmt=pal8\nr_frame_rate=500000/33333\nnb_read_frames=3\n",
              capture("ffprobe -v error -count_frames -show_entries "
                      "stream=codec_name,pix_fmt,width,height,nb_read_frames,r_frame_rate -of default=nw=1 '" +
                      out + "/film.avi'"));

    EXPECT_EQ(MS_FILE_ACCESS, Macro_ExecText("call makeavi('pal.hdf', 'none.avi')"));
    EXPECT_NE(0, access((out + "/none.avi").c_str(), F_OK));
    // Listing the folder also shows that neither call left another file behind.
    EXPECT_EQ("film.avi\n", capture("ls '" + out + "'"));
}

} // namespace
