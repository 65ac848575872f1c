// The project save in the running program: a dataset with an image window,
// a user colour table, an overlay and notes saved, read by hdp and pyhdf,
// closed and reopened; the backup of a second save; a save onto a full
// disk that fails in the program's words and keeps the dataset modified.
#include "vp_gtest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mount.h>
#include <unistd.h>
#include <windows.h>

#include "TestProgram.h"
#include "ProgramFiles.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/Macro.h"
#include "macro/project/HdfMacro.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "plot/windows/win/Overlay.h"
#include "io/project/win/SaveProject.h"
#include "vp_boxes.h"

namespace {

// Takes the first match in list order; null when the dataset has no window of that kind.
Plan *find_kind(const Dataset *d, int kind)
{
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p->dataset == d && p->kind == kind)
            return p;
    return nullptr;
}

// Datasets are reached through their spreadsheet windows, so one without such a window is not
// found. The reopen test relies on this to see that waves is gone after closing.
Dataset *find_dataset(const char *name)
{
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p->kind == PK_TEXT && p->dataset && std::strcmp(p->dataset->name, name) == 0)
            return p->dataset;
    return nullptr;
}

class SaveProject : public ::testing::Test {
protected:
    // The message box hook that was active before the test, put back by TearDown.
    MsgBoxHook old = nullptr;
    std::string dir;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = BoxCapture_Start();
        Sym_SetBool("user_interactive", false);
        // The process id keeps parallel runs apart. Tests of one run share the folder, so it is
        // emptied first.
        dir = "/tmp/vp_saveproject_" + std::to_string(getpid());
        std::string cmd = "rm -rf " + dir + " && mkdir -p " + dir;
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }
    void TearDown() override
    {
        Sym_SetBool("user_interactive", false);
        // The windows are closed and their messages handled while the box hook is still in place,
        // so a box raised on closing is captured instead of waiting for a click.
        close_all_plans();
        TestProgram_Pump();
        MSG_SetBoxHook(old);
    }
    // The dataset waves (6 x 4) with notes, an image window with a user
    // colour table and an overlay.
    static Plan *make_waves()
    {
        // The :: is needed: inside the class the plain name means this member and would call
        // itself.
        Dataset *d = ::make_waves();
        if (!d)
            return nullptr;
        const char *notes = "measured at the pier";
        // The capacity set below must be the size allocated here, not the length of the text.
        d->notes = static_cast<char *>(std::malloc(64));
        std::snprintf(d->notes, 64, "%s", notes);
        d->notes_capacity = 64;
        TestProgram_Pump();
        if (Macro_ExecText("w = image(\"waves\")") != 0)
            return nullptr;
        Plan *img = Plan_FindByName(Sym_GetString("w"));
        if (!img)
            return nullptr;
        uint8_t rgb[768];
        // Integer division gives the three bytes of an entry the same value, a grey ramp from 255
        // down to 0: bytes 765 to 767 give 255 - 255 = 0. The reopen test checks both ends.
        for (int i = 0; i < 768; ++i)
            rgb[i] = static_cast<uint8_t>(255 - i / 3);
        // The table is registered before the window can select it by name.
        CLR_AddTable("mysea", rgb, 0);
        CLR_SetTable(img, "mysea");
        HDC mdc = CreateMetaFileA(nullptr);
        Rectangle(mdc, 0, 0, 50, 50);
        METAFILEPICT pict = {};
        pict.mm = MM_ANISOTROPIC;
        pict.hMF = CloseMetaFile(mdc);
        Overlay_Add(img, &pict);
        // This handle is gone before the project is saved, so the overlay's drawing has to survive
        // without it.
        DeleteMetaFile(pict.hMF);
        TestProgram_Pump();
        return img;
    }
};

}  // namespace

TEST_F(SaveProject, SaveCloseReopenKeepsDataWindowsTableNotesAndBacksUp)
{
    Plan *img = make_waves();
    ASSERT_NE(nullptr, img);
    Dataset *d = img->dataset;
    // Copied now, because closing the windows below takes the dataset away.
    std::string values(reinterpret_cast<char *>(d->values), 24 * sizeof(float));
    std::string path = "Z:" + dir + "/waves.hdf";
    for (char &c : path)
        if (c == '/')
            c = '\\';
    ASSERT_EQ(0, HDF_SaveProject(img, path.c_str())) << (g_boxes.empty() ? "" : g_boxes.back());
    EXPECT_EQ(0, d->modified);
    EXPECT_EQ(1, d->project);
    // Third-party readers: the element tags and the data set.
    std::string cmd = "hdp list -l " + dir + "/waves.hdf > " + dir + "/list.txt";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    std::string list = read_file(dir + "/list.txt");
    // The spaces around each tag keep 802 from matching inside a longer number such as 8020.
    for (const char *tag : {" 8000 ", " 8005 ", " 802 ", " 301 ", " 700 "})
        EXPECT_NE(std::string::npos, list.find(tag)) << tag << "\n" << list;
    // pyhdf also lists the dimension scales, named fakeDim, so they are filtered out. The shape
    // has the rows first: 6 columns by 4 rows read back as (4, 6).
    cmd = "/usr/bin/python3 -c \"from pyhdf.SD import SD; s=SD('" + dir +
          "/waves.hdf'); n=[k for k in s.datasets() if not k.startswith('fakeDim')]; "
          "a=s.select(n[0]); assert a.attributes()['long_name']=='waves', a.attributes(); "
          "assert a.get().shape==(4,6)\"";
    EXPECT_EQ(0, std::system(cmd.c_str()));

    // A second save keeps the first file as the backup.
    std::string first = read_file(dir + "/waves.hdf");
    // The contents were read before this save, which replaces waves.hdf and moves the earlier
    // version to waves.BAK.
    ASSERT_EQ(0, HDF_SaveProject(img, path.c_str()));
    EXPECT_TRUE(first == read_file(dir + "/waves.BAK")) << "backup differs";

    // Close everything and reopen: needs the HDF data-set reader's
    // loadhdfdataset and exechdfmacro, which come with the readers.
    if (!Builtin_GetWorker(831) || !Builtin_GetWorker(828))
        GTEST_SKIP() << "loadhdfdataset or exechdfmacro is not built yet: the reopen is not checked";
    close_all_plans();
    TestProgram_Pump();
    // Shows that the dataset found after the reopen comes from the file and not from memory.
    ASSERT_EQ(nullptr, find_dataset("waves"));
    ASSERT_EQ(0, HdfFile_OpenOwn(path.c_str())) << (g_boxes.empty() ? "" : g_boxes.back());
    TestProgram_Pump();
    Dataset *back = find_dataset("waves");
    ASSERT_NE(nullptr, back);
    // Compared byte by byte, so the floats must come back exactly, without rounding.
    EXPECT_TRUE(values == std::string(reinterpret_cast<char *>(back->values), 24 * sizeof(float)));
    Plan *img2 = find_kind(back, PK_IMAGE);
    ASSERT_NE(nullptr, img2);
    char table[256];
    CLR_GetWindowTableName(img2, table);
    EXPECT_STREQ("mysea", table);
    const uint8_t *rgb = CLR_TableRGB("mysea");
    ASSERT_NE(nullptr, rgb);
    EXPECT_EQ(255, rgb[0]);
    EXPECT_EQ(0, rgb[767]);
    EXPECT_EQ(1, Overlay_Count(img2));
    ASSERT_NE(nullptr, back->notes);
    EXPECT_STREQ("measured at the pier", back->notes);
}

TEST_F(SaveProject, FullDiskFailsInTheProgramsWordsAndKeepsTheOldFileAndModifiedFlag)
{
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // The old file has to be written before the disk is filled, as there is no room for it
    // afterwards.
    std::ofstream(dir + "/waves.hdf") << "previous";
    // Fill the disk.
    std::string cmd = "dd if=/dev/zero of=" + dir + "/fill bs=1k count=200 2>/dev/null";
    // The exit status is ignored because dd is meant to fail: 200 KB do not fit into the 64 KB
    // file system.
    std::system(cmd.c_str());
    Plan *img = make_waves();
    ASSERT_NE(nullptr, img);
    // Set by hand so that the check at the end shows that the failed save did not clear it.
    img->dataset->modified = 1;
    std::string path = "Z:" + dir + "/waves.hdf";
    for (char &c : path)
        if (c == '/')
            c = '\\';
    // Drops boxes from the preparation, so that the last one belongs to the save.
    g_boxes.clear();
    EXPECT_EQ(-1, HDF_SaveProject(img, path.c_str()));
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_NE(std::string::npos, g_boxes.back().find("Save Failed")) << g_boxes.back();
    EXPECT_EQ("previous", read_file(dir + "/waves.hdf"));
    EXPECT_EQ(1, img->dataset->modified);
    // MNT_DETACH takes the mount out of the tree even if a file on it is still open.
    umount2(dir.c_str(), MNT_DETACH);
}
