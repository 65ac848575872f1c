// Project-file reading: the startup record, the marker and foreign-object
// test, the Edited question, running the record; notes in HDF files.
// HDF4 and GoogleTest both define FAIL and SUCCEED: HDF4's go first.
#include <hdf.h>
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"
#undef FAIL
#undef SUCCEED
// HDF4 reports failure as -1 under the name FAIL, and the #undef above has just removed that name
// so that GoogleTest can define its own. The HDF4 calls in these tests are compared with this
// constant instead.
enum { HDF_FAIL = -1 };

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/base/AppExit.h"
#include "core/symbols/Sym.h"
#include "macro/project/HdfMacro.h"
#include "macro/lang/MacroHost.h"

namespace {

// Counts the calls of ask. It is at file scope, like g_answer, because the question is installed
// as a plain function pointer and cannot carry state of its own.
int g_asked;
int g_answer;
// Stands in for the message box: it returns g_answer at once, and checks the caption and a
// fragment of the text on each call, so a test that triggers the question checks its wording as
// well.
int ask(const char *text, const char *caption)
{
    ++g_asked;
    EXPECT_STREQ(HDF_EDITED_CAPTION, caption);
    EXPECT_NE(nullptr, std::strstr(text, "no longer Veltrix specific"));
    return g_answer;
}

// Gives each test its own temporary directory and a newly initialised symbol table, so values such
// as q or currentfile come from that test's own record.
class HdfProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/vp_hdfmacro_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        // Only the counter is reset here. g_answer keeps its last value, so a test that expects
        // the question must set the answer first.
        g_asked = 0;
        HdfFile_SetEditedQuestion(ask);
    }
    void TearDown() override
    {
        // The installed pointer would otherwise stay in force after this test; null brings back
        // the state in which the question answers Cancel.
        HdfFile_SetEditedQuestion(nullptr);
        Macro_SetHost(nullptr);
        App_RunExitHandlers();
        ASSERT_EQ(0, std::system(("rm -rf '" + dir_ + "'").c_str()));
    }
    // A new HDF file holding the given startup records (tag 8000), and on
    // request a Vdata table or a lone Vgroup.
    std::string make(const char *name, std::initializer_list<const char *> records, bool vdata = false,
                     bool vgroup = false)
    {
        std::string path = dir_ + "/" + name;
        // DFACC_CREATE starts an empty file even if the name exists. The checks in this function
        // are EXPECT_ and not ASSERT_, because an ASSERT_ returns without a value and this
        // function returns a string.
        int32 fid = Hopen(path.c_str(), DFACC_CREATE, 0);
        EXPECT_NE(HDF_FAIL, fid);
        for (const char *r : records) {
            uint16 ref = Hnewref(fid);
            // The length is strlen, so the terminating NUL is not stored and HdfFile_ReadMacro has
            // to supply its own. Records are written in list order, which makes the first one in
            // the list the startup record.
            EXPECT_NE(HDF_FAIL, Hputelement(fid, HDF_TAG_STARTUP, ref, reinterpret_cast<const uint8 *>(r),
                                        static_cast<int32>(std::strlen(r))));
        }
        if (vdata || vgroup) {
            // The V interface has to be started before a Vdata or Vgroup is attached, and ended
            // before Hclose.
            EXPECT_NE(HDF_FAIL, Vstart(fid));
            if (vdata) {
                // Reference -1 with "w" creates a new Vdata. The field must be defined and
                // selected before VSwrite, which here stores two records of one int32 each.
                int32 vs = VSattach(fid, -1, "w");
                VSfdefine(vs, "v", DFNT_INT32, 1);
                VSsetfields(vs, "v");
                int32 values[2] = {1, 2};
                VSwrite(vs, reinterpret_cast<uint8 *>(values), 2, FULL_INTERLACE);
                VSdetach(vs);
            }
            if (vgroup) {
                // The new group is put into no other group, and that is what makes it a lone
                // Vgroup.
                int32 vg = Vattach(fid, -1, "w");
                Vsetname(vg, "group");
                Vdetach(vg);
            }
            Vend(fid);
        }
        EXPECT_NE(HDF_FAIL, Hclose(fid));
        return path;
    }
    std::string dir_;
};

// A record with the marker on its second line. The assignment q = 4 has no other purpose than to
// show afterwards whether the record ran.
const char kRecord[] = "*\n* # Veltrix 3.1\nuser_interactive = false\nq = 4\nuser_interactive = true\n";

} // namespace

TEST_F(HdfProject, ReadMacroGivesTheFirstStartupRecord)
{
    std::string path = make("a.hdf", {"first", "second"});
    char *text = HdfFile_ReadMacro(path.c_str());
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("first", text);
    std::free(text);
    // No tag-8000 element, no file at all and a file that is not HDF give the same result, null,
    // so a caller cannot tell them apart by it.
    EXPECT_EQ(nullptr, HdfFile_ReadMacro(make("none.hdf", {}).c_str()));
    EXPECT_EQ(nullptr, HdfFile_ReadMacro((dir_ + "/missing.hdf").c_str()));
    FILE *f = std::fopen((dir_ + "/text.hdf").c_str(), "wb");
    std::fputs("not an HDF file", f);
    std::fclose(f);
    EXPECT_EQ(nullptr, HdfFile_ReadMacro((dir_ + "/text.hdf").c_str()));
}

TEST_F(HdfProject, MarkersAndForeignObjectsDecide)
{
    // One record with the objects put beside it. answer matters only in rows where the question is
    // asked, and asked is the number of times it must appear: 0 when the marker or the foreign
    // objects settle the matter alone.
    struct Row {
        const char *record;
        bool vdata, vgroup;
        int answer;
        int expect;
        int asked;
    } rows[] = {
        {"*\n* # Veltrix 3.1\n", false, false, 0, 1, 0},
        {"*#Veltrix 3.0\n", false, false, 0, 1, 0},
        {"* #Skelvar Veltrix 3.0\n", false, false, 0, 1, 0},
        {"*\n* # Veltrix 3.1\n", true, false, 0, -1, 0},    // a Vdata table: import
        {"*\n* # Veltrix 3.1\n", false, true, 0, -1, 0},    // a lone Vgroup: import
        {"* Veltrix 3.1\n", false, false, 0, -1, 0},        // no marker
        {"* #  Edited  \n", false, false, 6, 1, 1},
        {"* #  Edited  \n", false, false, 7, -1, 1},
        {"* #  Edited  \n", false, false, 2, -2, 1},
        {"* # Edited\n", false, false, 6, -1, 0},             // one blank: no marker
    };
    int n = 0;
    for (const Row &r : rows) {
        // n++ gives each row a new file, f0.hdf, f1.hdf and so on, so a Vdata from one row cannot
        // affect the next.
        std::string path = make(("f" + std::to_string(n++) + ".hdf").c_str(), {r.record}, r.vdata, r.vgroup);
        g_asked = 0;
        g_answer = r.answer;
        EXPECT_EQ(r.expect, HdfFile_Classify(path.c_str(), r.record)) << r.record << r.vdata << r.vgroup;
        EXPECT_EQ(r.asked, g_asked) << r.record;
    }
    HdfFile_SetEditedQuestion(nullptr);   // a question that cannot be shown cancels
    // The file holds "x" while the edited text is passed in, so the marker is looked for in the
    // record argument and not in the file.
    EXPECT_EQ(-2, HdfFile_Classify(make("g.hdf", {"x"}).c_str(), "* #  Edited  \n"));
}

TEST_F(HdfProject, OpenOwnRunsTheRecordAndStopsAtAFailingLine)
{
    std::string path = make("own.hdf", {kRecord});
    EXPECT_EQ(0, HdfFile_OpenOwn(path.c_str()));
    EXPECT_EQ(4, Sym_GetInt("q"));
    EXPECT_STREQ(path.c_str(), Sym_GetString("currentfile"));

    // Set back to 0 so that a wrongly executed record would show: kRecord would make it 4 again,
    // and the edited record below would make it 9.
    Sym_SetInt("q", 0);
    EXPECT_EQ(-1, HdfFile_OpenOwn(make("foreign.hdf", {kRecord}, true).c_str()));
    EXPECT_EQ(0, Sym_GetInt("q"));   // imported instead: nothing ran

    g_answer = 2;
    EXPECT_EQ(-2, HdfFile_OpenOwn(make("edited.hdf", {"* #  Edited  \nq = 9\n"}).c_str()));
    EXPECT_EQ(0, Sym_GetInt("q"));

    // The fourth line reads an unknown name. Its status -110 becomes the result, the assignments
    // before it keep their effect, and the line after it is not reached, so a4 is never defined.
    const char failing[] = "* # Veltrix 3.1\na1 = 1\na2 = 2\na3 = nosuchname\na4 = 4\n";
    EXPECT_EQ(-110, HdfFile_OpenOwn(make("fails.hdf", {failing}).c_str()));
    EXPECT_EQ(1, Sym_GetInt("a1"));
    EXPECT_EQ(2, Sym_GetInt("a2"));
    EXPECT_EQ(nullptr, Sym_GetString("a4"));
    // A missing file gives the same -1 as a foreign one, so the caller goes on to the import.
    EXPECT_EQ(-1, HdfFile_OpenOwn((dir_ + "/missing.hdf").c_str()));
}

TEST_F(HdfProject, NotesRoundTripAndOldNotesLoseTheirHead)
{
    std::string path = make("notes.hdf", {kRecord});
    const char notes[] = "line one\r\nline two";
    // The length excludes the NUL, and the text contains CR LF, so the comparison below also shows
    // that line ends come back unchanged.
    ASSERT_EQ(0, HdfNotes_Write(path.c_str(), 3, notes, static_cast<int>(std::strlen(notes))));
    int len = 0;
    char *text = HdfNotes_Read(path.c_str(), 3, &len);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(std::string(notes), std::string(text, len));
    std::free(text);
    // Reference 4 has no notes, and those of reference 3 are not offered in their place.
    EXPECT_EQ(nullptr, HdfNotes_Read(path.c_str(), 4, &len));

    // An older file: a raw tag-105 element whose first 4 bytes are a head.
    int32 fid = Hopen(path.c_str(), DFACC_RDWR, 0);
    ASSERT_NE(HDF_FAIL, fid);
    // The head contains a zero byte, so strlen would stop after 2 bytes; sizeof old - 1 gives the
    // full 13. Taking off the 4 head bytes leaves the 9 characters expected below.
    const char old[] = "\x02\xbc\x00\x07old notes";
    ASSERT_NE(HDF_FAIL, Hputelement(fid, HDF_TAG_OLD_NOTES, 7, reinterpret_cast<const uint8 *>(old), sizeof old - 1));
    ASSERT_NE(HDF_FAIL, Hputelement(fid, HDF_TAG_OLD_NOTES, 8, reinterpret_cast<const uint8 *>("ab"), 2));
    ASSERT_NE(HDF_FAIL, Hclose(fid));
    text = HdfNotes_Read(path.c_str(), 7, &len);
    ASSERT_NE(nullptr, text);
    // The element was stored without a NUL, so this comparison also needs the reader to have added
    // one after the 9 bytes.
    EXPECT_STREQ("old notes", text);
    EXPECT_EQ(9, len);
    std::free(text);
    EXPECT_EQ(nullptr, HdfNotes_Read(path.c_str(), 8, &len));   // shorter than its head
}

TEST_F(HdfProject, WriteElementTakesANewReferenceEachTime)
{
    std::string path = make("w.hdf", {});
    int a = Hdf_WriteElement("abc", 3, path.c_str(), HDF_TAG_STARTUP);
    int b = Hdf_WriteElement("def", 3, path.c_str(), HDF_TAG_STARTUP);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    // The second write added an element and did not replace the first, so the startup record is
    // still "abc".
    char *text = HdfFile_ReadMacro(path.c_str());
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("abc", text);
    std::free(text);
    EXPECT_EQ(-1, Hdf_WriteElement("x", 1, (dir_ + "/missing.hdf").c_str(), HDF_TAG_STARTUP));
}
