// The project-file writer: the file read back by pyhdf, hdp and hdftor8 and
// by the program's own project reader; backups and failed saves.
#include "io/project/ProjectFile.h"

#include <gtest/gtest.h>

#include "TempFiles.h"
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model/Dataset.h"
#include "macro/project/HdfMacro.h"

namespace {

// The dataset holds raw pointers into this object's own vectors and notes, and content points at
// ds. A copied or moved Fixture would still refer to the first one's memory, and resizing cols,
// rows or values would leave ds dangling. The tests therefore keep it as a local and change
// elements in place.
struct Fixture {
    Dataset ds{};
    std::vector<float> cols, rows, values;
    std::string notes = "first line\nsecond line";
    ProjectContent content;
    Fixture(int nc = 30, int nr = 20) : cols(nc), rows(nr), values(static_cast<size_t>(nc) * nr)
    {
        ds.ncols = nc;
        ds.nrows = nr;
        for (int i = 0; i < nc; ++i) cols[i] = 10.0f * i;
        for (int i = 0; i < nr; ++i) rows[i] = 0.5f + i;
        // A rising ramp in steps of 0.5 from -7. With the default 600 values the last is 599 * 0.5
        // - 7 = 292.5, so the display range set below (-7 to 100) is narrower than the data.
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.5f - 7.0f;
        ds.col_scale = cols.data();
        ds.row_scale = rows.data();
        ds.values = values.data();
        ds.display_max = 100;
        ds.display_min = -7;
        std::strcpy(ds.name, "waves");
        std::strcpy(ds.xname, "time");
        std::strcpy(ds.yname, "depth");
        std::strcpy(ds.scale_format, "%6.1f");
        std::strcpy(ds.data_format, "%8.3f");
        ds.notes = &notes[0];
        content.dataset = &ds;
        content.sheet_fonts.push_back("Courier New,NoBold,10,NoItalic,NoUnderline");
        int sel[4] = {0, 0, 2, 1};
        std::memcpy(content.selection, sel, sizeof sel);
        ProjectWindow w{};
        w.name = "waves:Image1";
        w.width = 30;
        w.height = 20;
        // Row by row with x fastest. The largest value is 3 * 29 + 5 * 19 = 182, so the modulo
        // never wraps at this size.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) w.pixels.push_back(static_cast<uint8_t>((3 * x + 5 * y) % 256));
        // Integer division gives each grey level three equal components: 0,0,0, 1,1,1, up to
        // 255,255,255.
        for (int i = 0; i < 768; ++i) w.rgb.push_back(static_cast<uint8_t>(i / 3));
        // The quotes inside the palette name make the writer escape them; the startup record must
        // show them as \".
        w.user_table = "my \"sea\"";
        w.user_rgb.assign(768, 9);
        w.macro = "currentplot=image(prompt(\"Generate raster image for which dataset?\",currentdataset))\r\n";
        ProjectOverlay o{};
        o.mapping = 8;
        o.wmf = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
        w.overlays.push_back(o);
        int rect[4] = {1, 2, 30, 40};
        std::memcpy(w.overlay_rect, rect, sizeof rect);
        // The window is copied here, so anything PROJ_Write fills in is found in
        // content.windows[0].
        content.windows.push_back(w);
    }
};

}  // namespace

// The script's exit status decides the result; its output is kept in a file only to explain a
// failure.
TEST(ProjectFile, ThirdPartyToolsReadEveryElement)
{
    Fixture f;
    std::string d = TempFiles_Dir("project_tools"), path = d + "/run.hdf", error;
    ASSERT_EQ(0, PROJ_Write(&f.content, path.c_str(), "Z:\\data\\run.hdf", &error)) << error;
    // The numbers 30 and 20 are the Fixture's default columns and rows and must change with them.
    // Standard error joins standard output in out.txt, so a Python traceback shows up in the
    // failure message too.
    std::string cmd = std::string("/usr/bin/python3 ") + VP_TEST_DATA + "/../project_check.py '" + path +
                      "' 30 20 >'" + d + "/out.txt' 2>&1";
    EXPECT_EQ(0, std::system(cmd.c_str())) << TempFiles_Read(d + "/out.txt");
}

// Compares the whole startup record as one text, so the order of its lines counts as well as their
// wording.
TEST(ProjectFile, StartupRecordAndNotesReadBackByTheProjectReader)
{
    Fixture f;
    std::string d = TempFiles_Dir("project_record"), path = d + "/run.hdf", error;
    ASSERT_EQ(0, PROJ_Write(&f.content, path.c_str(), "Z:\\data\\run.hdf", &error)) << error;
    // Looked at only after the save: the fixture sets neither reference, and the expected record
    // below is built from the numbers found here.
    const ProjectWindow &w = f.content.windows[0];
    ASSERT_GT(w.palette_reference, 0);
    ASSERT_GT(w.overlays[0].reference, 0);
    char *record = HdfFile_ReadMacro(path.c_str());
    ASSERT_NE(nullptr, record);
    // The file line carries the third argument of PROJ_Write, not the path really written. The 2
    // in the dataset and notes calls is the same reference that HdfNotes_Read gets further down.
    std::string want = "* Veltrix\n"
                       "*# Veltrix 3.1\n"
                       "* Dataset waves, saved to file Z:\\data\\run.hdf\n"
                       "user_interactive = false\n"
                       "text_w32font=\"Courier New,NoBold,10,NoItalic,NoUnderline\"\n"
                       "call loadhdfdataset(currentfile,2)\n"
                       "call setselection(currentdataset,0,0,2,1)\n"
                       "call loadhdfnotes(currentfile,currentdataset,2)\n" +
                       std::string("call loadhdfpalette(currentfile, ") + std::to_string(w.palette_reference) +
                       ", \"my \\\"sea\\\"\")\n"
                       "call exechdfmacro(\"waves:Image1.macro\",currentfile)\n"
                       "call loadhdfoverlay(currentplot,currentfile," + std::to_string(w.overlays[0].reference) + ")\n"
                       "call setoverlayrect(currentplot, 1,2,30,40)\n"
                       "* End of startup record\n";
    // A non-fatal check, so the record is still freed when the texts differ.
    EXPECT_EQ(want, record);
    std::free(record);
    int length = 0;
    char *notes = HdfNotes_Read(path.c_str(), 2, &length);
    ASSERT_NE(nullptr, notes);
    EXPECT_EQ(f.notes, std::string(notes, length));
    std::free(notes);
}

TEST(ProjectFile, SavingTwiceKeepsThePreviousFileAsBackup)
{
    Fixture f;
    std::string d = TempFiles_Dir("project_backup");
    // The folder name has a dot of its own, which shows that the cut for the backup name starts
    // after the last slash: run.v1.hdf becomes run.BAK inside my.dir.
    std::string cmd = "mkdir -p '" + d + "/my.dir'";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    std::string path = d + "/my.dir/run.v1.hdf", error;
    ASSERT_EQ(0, PROJ_Write(&f.content, path.c_str(), "run.v1.hdf", &error)) << error;
    std::string first = TempFiles_Read(path);
    // Changes the dataset through its pointer, so that the second save differs from the first and
    // the two comparisons below can tell them apart.
    f.values[0] = 42;
    ASSERT_EQ(0, PROJ_Write(&f.content, path.c_str(), "run.v1.hdf", &error)) << error;
    // The backup keeps the folder: only the file name is cut at its first '.'.
    EXPECT_TRUE(first == TempFiles_Read(d + "/my.dir/run.BAK")) << "backup differs from the first save";
    EXPECT_FALSE(first == TempFiles_Read(path));
}

TEST(ProjectFile, FullDiskFailsWithTheReasonAndKeepsThePreviousFile)
{
    std::string d = TempFiles_Dir("project_full");
    if (mount("tmpfs", d.c_str(), "tmpfs", 0, "size=96k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    Fixture small(4, 3);
    // Without windows the first save stays small enough for the 96 kB disk and leaves a file to
    // protect.
    small.content.windows.clear();
    std::string path = d + "/run.hdf", error;
    ASSERT_EQ(0, PROJ_Write(&small.content, path.c_str(), "run.hdf", &error)) << error;
    std::string before = TempFiles_Read(path);
    Fixture big(300, 100);   // 120 kB of values: the data set cannot be written
    EXPECT_EQ(-1, PROJ_Write(&big.content, path.c_str(), "run.hdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(before == TempFiles_Read(path)) << "previous file changed";
    // A window whose picture does not fit fails after the data set went in.
    Fixture mid(4, 3);
    // The 4 x 3 data set fits, but the picture's 400 * 300 = 120000 bytes exceed the disk's 98304.
    ProjectWindow &w = mid.content.windows[0];
    w.width = 400;
    w.height = 300;
    w.pixels.resize(120000);
    // Neighbouring pixels differ by 7, or by 8 where a new row of 400 starts, so no two in a row
    // are equal.
    for (size_t i = 0; i < w.pixels.size(); ++i)   // no runs: the compression cannot shrink it
        w.pixels[i] = static_cast<uint8_t>(i * 7 + i / 400);
    EXPECT_EQ(-1, PROJ_Write(&mid.content, path.c_str(), "run.hdf", &error));
    EXPECT_TRUE(before == TempFiles_Read(path)) << "previous file changed";
    // The lazy unmount detaches the folder even if something still holds it open.
    umount2(d.c_str(), MNT_DETACH);
}

TEST(ProjectFile, ReadOnlyFolderFails)
{
    // Root writes anywhere, so the folder is made immutable where the file
    // system allows it.
    std::string d = TempFiles_Dir("project_ro"), path = d + "/run.hdf", error;
    Fixture f;
    // The first save must come before the folder is locked, to leave a file whose bytes can be
    // compared.
    ASSERT_EQ(0, PROJ_Write(&f.content, path.c_str(), "run.hdf", &error)) << error;
    std::string before = TempFiles_Read(path);
    // The flag on a folder stops entries being created, renamed or removed, but not writing into a
    // file already there. The expected failure thus relies on the save needing a new or renamed
    // entry.
    std::string cmd = "chattr +i '" + d + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "chattr +i is not available on this file system";
    f.values[0] = 1;
    EXPECT_EQ(-1, PROJ_Write(&f.content, path.c_str(), "run.hdf", &error));
    EXPECT_FALSE(error.empty());
    // The flag has to come off again, or the folder could not be emptied or deleted later.
    cmd = "chattr -i '" + d + "'";
    EXPECT_EQ(0, std::system(cmd.c_str()));
    EXPECT_TRUE(before == TempFiles_Read(path)) << "previous file changed";
}
