// Save As and the picture writers in the running program, each file read
// by the format's own tools: the picture list of an image window (HDF
// image, appended image, TIFF, metafile, BMP, with the extension of the
// chosen filter), the data list of a spreadsheet window (data set, text,
// raw floats), the pixel buffer as HDF image and TIFF alike, a picture at
// the size of a file's first image, the overwrite question, the dialog's
// filter lists, and a failed write that keeps the old file.
#include "vp_gtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestProgram.h"
#include "ProgramFiles.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "io/export/win/ExpRender.h"
#include "io/export/win/ExpWin.h"
#include "io/project/win/DlgSave.h"
#include "macro/lang/Macro.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "vp_boxes.h"

namespace {

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The third-party check: empty when the tool accepted the file.
std::string check(const std::string &args)
{
    char out[] = "/tmp/saveascheckXXXXXX";
    int fd = mkstemp(out);
    if (fd >= 0)
        close(fd);
    std::string cmd = std::string("/usr/bin/python3 ") + VP_TEST_DATA + "/../saveas_check.py " + args + " >" + out +
                      " 2>&1";
    int rc = std::system(cmd.c_str());
    std::string said = read_file(out);
    unlink(out);
    return rc == 0 ? "" : said;
}

class SaveAs : public ProgramWindowsTest {
protected:
    std::string dir;
    Plan *img = nullptr, *sheet = nullptr;
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        char d[] = "/tmp/saveasXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(d));
        dir = d;
        Sym_SetString("file_savedirectory", windows_form(dir).c_str());
        Sym_SetBool("user_interactive", false);
        Dataset *ds = make_waves();
        ASSERT_NE(nullptr, ds);
        TestProgram_Pump();
        sheet = ds->text_window;
        uint8_t rgb[768];
        for (int i = 0; i < 256; ++i) {
            rgb[3 * i] = static_cast<uint8_t>(i);
            rgb[3 * i + 1] = static_cast<uint8_t>(255 - i);
            rgb[3 * i + 2] = static_cast<uint8_t>((7 * i) % 256);
        }
        CLR_AddTable("saveas_sea", rgb, 0);
        Sym_SetString("color_table", "saveas_sea");
        ASSERT_EQ(0, Macro_ExecText("w = image(\"waves\")"));
        img = Plan_FindByName(Sym_GetString("w"));
        ASSERT_NE(nullptr, img);
        TestProgram_Pump();
        UpdateWindow(img->window);
        // The window's own table, as the checks compare with it.
        std::ofstream(dir + "/table.raw", std::ios::binary)
            .write(reinterpret_cast<const char *>(&img->colors.rgb[0][0]), 768);
        std::ofstream(dir + "/values.raw", std::ios::binary)
            .write(reinterpret_cast<const char *>(ds->values), 24 * sizeof(float));
        g_boxes.clear();
    }
    void TearDown() override
    {
        Sym_SetString("color_table", "Rainbow");
        ProgramWindowsTest::TearDown();
        std::system(("rm -rf " + dir).c_str());
    }
    std::string at(const char *name) const { return dir + "/" + name; }
    std::string win(const char *name) const { return windows_form(at(name)); }
};

}  // namespace

TEST_F(SaveAs, PictureListWritesEachFormatReadByItsTools)
{
    // No extension typed: the chosen filter's is added.
    ASSERT_EQ(0, DlgSave_Write(img, win("pic").c_str(), 4));
    ASSERT_TRUE(exists(at("pic.tif")));
    EXPECT_EQ(0, std::system(("tiffinfo " + at("pic.tif") + " >/dev/null 2>&1").c_str()));
    EXPECT_EQ("", check("palette " + at("pic.tif") + " " + at("table.raw")));

    ASSERT_EQ(0, DlgSave_Write(img, win("pic").c_str(), 6));
    ASSERT_TRUE(exists(at("pic.bmp")));
    EXPECT_EQ("", check("palette " + at("pic.bmp") + " " + at("table.raw")));

    ASSERT_EQ(0, DlgSave_Write(img, win("pic").c_str(), 5));
    std::string wmf = read_file(at("pic.wmf"));
    ASSERT_GT(wmf.size(), 22u);
    EXPECT_EQ(std::string("\xD7\xCD\xC6\x9A", 4), wmf.substr(0, 4));
    EXPECT_EQ(0, std::system(("wmf2svg -o " + at("pic.svg") + " " + at("pic.wmf") + " >/dev/null 2>&1").c_str()));
    EXPECT_NE(std::string::npos, read_file(at("pic.svg")).find("<svg"));

    // HDF image, then two appended ones, never asking.
    ASSERT_EQ(0, DlgSave_Write(img, win("pic.hdf").c_str(), 2));
    ASSERT_EQ(0, DlgSave_Write(img, win("pic.hdf").c_str(), 3));
    ASSERT_EQ(0, DlgSave_Write(img, win("pic.hdf").c_str(), 3));
    EXPECT_EQ("", check("count " + at("pic.hdf") + " 3"));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(SaveAs, DataListWritesDataSetTextAndRawFloats)
{
    ASSERT_EQ(0, DlgSave_Write(sheet, win("data").c_str(), 2));
    EXPECT_EQ("", check("sds " + at("data.hdf") + " waves " + at("values.raw")));
    EXPECT_STREQ(win("data.hdf").c_str(), sheet->dataset->path);
    EXPECT_EQ(0, sheet->dataset->project);   // a later Save asks for a file
    ASSERT_EQ(0, DlgSave_Write(sheet, win("data").c_str(), 4));
    EXPECT_EQ("", check("text " + at("data.txt") + " " + at("values.raw")));
    ASSERT_EQ(0, DlgSave_Write(sheet, win("data").c_str(), 5));
    EXPECT_EQ(read_file(at("values.raw")), read_file(at("data.bin")));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}

TEST_F(SaveAs, PixelBufferIsTheSameAsHdfImageAndTiffAndSizedAppendsKeepTheFirstSize)
{
    ASSERT_EQ(1, EXP_WriteRawImageTiff(img, win("raw.tif").c_str()));
    ASSERT_EQ(1, EXP_AppendRawImageHdf(img, win("raw.hdf").c_str()));
    EXPECT_EQ("", check("table " + at("raw.tif") + " " + at("table.raw")));
    EXPECT_EQ("", check("same " + at("raw.tif") + " " + at("raw.hdf") + " 1"));
    // The first image of raw.hdf is the data image; a sized append renders
    // the whole window at exactly that size.
    ASSERT_EQ(0, EXP_AppendHdfImageSized(img, win("raw.hdf").c_str()));
    EXPECT_EQ("", check("dims " + at("raw.hdf") + " 2 " + std::to_string(img->image_w) + " " +
                        std::to_string(img->image_h)));
    EXPECT_EQ(0, EXP_WriteRawImageTiff(sheet, win("sheet.tif").c_str()));
    EXPECT_FALSE(exists(at("sheet.tif")));
}

TEST_F(SaveAs, OverwriteQuestionKeepsABackupAndNoKeepsTheFile)
{
    std::ofstream(at("one.bin")) << "previous";
    g_box_answer = IDNO;
    EXPECT_EQ(-1, DlgSave_Write(sheet, win("one.bin").c_str(), 5));
    EXPECT_EQ("previous", read_file(at("one.bin")));
    g_box_answer = IDYES;
    ASSERT_EQ(0, DlgSave_Write(sheet, win("one.bin").c_str(), 5));
    EXPECT_EQ(read_file(at("values.raw")), read_file(at("one.bin")));
    EXPECT_EQ("previous", read_file(at("one.BAK")));
}

TEST_F(SaveAs, AFailedWriteSaysSaveFailedAndKeepsTheOldFile)
{
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    std::ofstream(at("full.tif")) << "previous";
    // Full but for a little room: the backup fits, the picture does not.
    std::system(("dd if=/dev/zero of=" + at("spare") + " bs=1k count=8 2>/dev/null").c_str());
    std::system(("dd if=/dev/zero of=" + at("fill") + " bs=1k count=200 2>/dev/null").c_str());
    unlink(at("spare").c_str());
    g_box_answer = IDYES;
    g_boxes.clear();
    EXPECT_EQ(0, DlgSave_Write(img, win("full.tif").c_str(), 4));
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ("Warning!|Save Failed", g_boxes.back());
    EXPECT_EQ("previous", read_file(at("full.tif")));
    EXPECT_FALSE(exists(at("full.tif.~vp")));
    umount2(dir.c_str(), MNT_DETACH);
}

TEST_F(SaveAs, DialogOffersTheDataListOnSheetsAndThePictureListOnPlots)
{
    for (Plan *p : {sheet, img}) {
        int filters = -1;
        DialogDriver_Drive([&](HWND dlg) {
            filters = static_cast<int>(SendMessageA(GetDlgItem(dlg, 0x470), CB_GETCOUNT, 0, 0));
            PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(-1, DlgSave_RunDialog(p));
        EXPECT_EQ(p == sheet ? 5 : 6, filters);
    }
    // A name typed under "TIFF Image (*.tif)" gets ".tif".
    std::string name = win("typed");
    DialogDriver_Drive([&](HWND dlg) {
        HWND types = GetDlgItem(dlg, 0x470);
        SendMessageA(types, CB_SETCURSEL, 3, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        HWND edit = GetDlgItem(dlg, 0x47c);
        if (!edit)
            edit = GetDlgItem(dlg, 0x480);
        SetWindowTextA(edit, name.c_str());
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    });
    EXPECT_EQ(0, DlgSave_RunDialog(img));
    EXPECT_TRUE(exists(at("typed.tif")));
    EXPECT_STREQ(windows_form(dir).c_str(), Sym_GetString("file_savedirectory"));
}

TEST_F(SaveAs, PlotsWithoutAPixelBufferDrawIntoTheMetafile)
{
    ASSERT_EQ(0, Macro_ExecText("ln = line(\"waves\")"));
    Plan *line = Plan_FindByName(Sym_GetString("ln"));
    ASSERT_NE(nullptr, line);
    UpdateWindow(line->window);
    const RECT before = line->image_rect;
    ASSERT_EQ(0, WritePlaceableMetafile(line, win("line.wmf").c_str()));
    EXPECT_TRUE(EqualRect(&before, &line->image_rect));   // put back after the scaled drawing
    ASSERT_EQ(0, std::system(("wmf2svg -o " + at("line.svg") + " " + at("line.wmf") + " >/dev/null 2>&1").c_str()));
    std::string svg = read_file(at("line.svg"));
    EXPECT_TRUE(svg.find("<polyline") != std::string::npos || svg.find("<line") != std::string::npos ||
                svg.find("<path") != std::string::npos)
        << svg.substr(0, 400);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
}
