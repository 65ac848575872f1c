// The column import: the grid rule and the placements against numpy (random
// columns through the whole engine), given and rounded scales, flips, the
// constant column, the fill copy and the settings it starts from.
#include "ImportFixture.h"

#include "io/columns/ColImport.h"
#include "io/import/HexDump.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Folder for the generated fixtures. SetUpTestSuite sets it before the first ColImportTest runs
// and the numpy comparison builds its paths from it, so it stays fixed for the whole suite.
std::string g_dir;

// Copies the raw bytes of a file into floats, so the file has to use this machine's byte order. A
// file that cannot be opened gives an empty vector and a tail of fewer than 4 bytes is dropped, so
// callers have to check the size.
std::vector<float> read_f32(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> v(b.size() / 4);
    if (!v.empty())
        std::memcpy(v.data(), b.data(), v.size() * 4);
    return v;
}

std::string windows_form(const std::string &unix_path)
{
    std::string p = "Z:" + unix_path;
    for (char &c : p)
        if (c == '/')
            c = '\\';
    return p;
}

}  // namespace

// Sits on top of ImportTest and adds the grid step of the column import. The python script runs
// once for the suite, while the hosts are set up again for each test.
class ColImportTest : public ImportTest {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps two runs of this test program at the same time out of each other's
        // folder.
        g_dir = ::testing::TempDir() + "vp_columns_" + std::to_string(getpid());
        // VP_TEST_DATA has to be a string literal, since it is joined to its neighbours at compile
        // time.
        const std::string cmd = "/usr/bin/python3 " VP_TEST_DATA "/columns_fixtures.py " + g_dir;
        ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + g_dir).c_str()); }

    // The base SetUp must run first: it installs the host that is copied here. Working on a copy
    // keeps its box recorder and busy callback and only adds grid_columns.
    void SetUp() override
    {
        ImportTest::SetUp();
        ImportHost h = *IMP_Host();
        h.grid_columns = IMP_GridColumns;
        IMP_SetHost(&h);
        ColImp_SetHost(nullptr);
    }

    // A non-interactive text-column import of cols columns and rows rows
    // after skip header lines (the last one the titles).
    static void set_columns(int cols, int rows, int skip, bool titles)
    {
        // One layer. The skip count includes the titles line, so a file with nothing but titles
        // above its data passes 1.
        set_layout(IMP_TYPE_TEXT_COLUMNS, cols, rows, 1, skip);
        Sym_SetBool("import_coltitles", titles);
        Sym_SetInt("import_delimiter", DELIM_TAB_SPACE);
    }
    // Given scales of the grid: x0..x1 in nx intervals, y0..y1 in ny.
    static void set_grid(float x0, float x1, int nx, float y0, float y1, int ny)
    {
        Sym_SetBool("import_colautoscale", false);
        Sym_SetFloat("import_colxmin", x0);
        Sym_SetFloat("import_colxmax", x1);
        // The target settings count grid points, not intervals, hence the + 1: 0..10 in 20
        // intervals gives 21 points, 0.5 apart.
        Sym_SetInt("import_coltargetx", nx + 1);
        Sym_SetFloat("import_colymin", y0);
        Sym_SetFloat("import_colymax", y1);
        Sym_SetInt("import_coltargety", ny + 1);
    }
};

// The expected index is the distance from first in steps, plus 0.5, truncated toward zero. An
// index outside 0..n gives -1: 10.49 becomes 10.99 and so 10, while 10.5 becomes 11 and is off the
// grid. On the descending axis the step is -1, so 7 lies 3 steps from 10.
TEST(ColImpCellIndex, GridRule)
{
    struct Row {
        double v, first, last;
        int n, want;
    } rows[] = {
        {4.5, 0, 10, 10, 5},      // halfway between 4 and 5 lands on 5
        {4.49, 0, 10, 10, 4},
        {-0.5, 0, 10, 10, 0},
        {-1.49, 0, 10, 10, 0},    // truncated toward zero: -0.99 is still point 0
        {-1.5, 0, 10, 10, -1},
        {10.49, 0, 10, 10, 10},
        {10.5, 0, 10, 10, -1},
        {7.0, 10, 0, 10, 3},      // a descending axis
        {1e30, 0, 1, 100, -1},    // far off: no conversion overflow
        {NAN, 0, 1, 10, -1},
        {INFINITY, 0, 1, 10, -1},
        {3.0, 3, 3, 100, 0},      // no extent: one point
        {3.5, 3, 3, 100, -1},     // off the one point
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.want, ColImp_CellIndex(r.v, r.first, r.last, r.n)) << r.v << " on " << r.first << ".." << r.last;
}

TEST(ColImpPlace, LastSumAverageOnOnePoint)
{
    // One X interval and no Y interval, which makes two points at x = 0 and x = 1. The samples at
    // 0.1 and 0.2 both fall on the first and 0.9 on the second. The last sample would also land on
    // the first point if its value were not NaN.
    ColumnGrid g = {1, 0, 0.0f, 1.0f, 0.0f, 0.0f};
    const float x[] = {0.1f, 0.2f, 0.9f, 0.0f}, y[] = {0, 0, 0, 0}, v[] = {2.0f, 6.0f, 5.0f, NAN};
    struct Row {
        int placement;
        // From 2 and then 6 on the same point: the last is 6, the sum 8 and the average 4. The
        // second point holds only one sample, so it is 5 under each placement.
        float first;
    } rows[] = {{COLIMP_LAST, 6.0f}, {COLIMP_SUM, 8.0f}, {COLIMP_AVERAGE, 4.0f}};
    for (const Row &r : rows) {
        float values[2];
        int32_t counts[2];
        ColImp_Place(&g, x, y, v, 4, r.placement, -1.0f, 0.0f, 10.0f, values, counts);
        EXPECT_EQ(r.first, values[0]) << r.placement;
        EXPECT_EQ(5.0f, values[1]) << r.placement;
        EXPECT_EQ(2, counts[0]);   // the NaN sample is skipped
    }
}

TEST(ColImpAcceptRange, DisplayRangeWidenedByAThousandth)
{
    struct Row {
        float lo, hi, want_lo, want_hi;
    } rows[] = {{10, 20, 9.99f, 20.02f}, {-20, -10, -20.02f, -9.99f}, {0, 0, 0, 0}, {-5, 5, -5.005f, 5.005f}};
    for (const Row &r : rows) {
        ImportColumn c = {};
        c.display_min = r.lo;
        c.display_max = r.hi;
        float lo, hi;
        ColImp_AcceptRange(&c, &lo, &hi);
        EXPECT_FLOAT_EQ(r.want_lo, lo) << r.lo;
        EXPECT_FLOAT_EQ(r.want_hi, hi) << r.hi;
    }
}

// Imports the same file three times and compares each grid with the one numpy wrote. The datasets
// of earlier passes stay open, which is why the second import of the column titled level comes out
// as level2. Data column 0 stands for no column at all and gives the number of samples on each
// point.
TEST_F(ColImportTest, GridsEqualNumpy)
{
    struct Row {
        const char *kind;
        const char *datacols;
        int placement;
        const char *name;
    } rows[] = {{"count", "0", 3, "cols_txt_0"}, {"sum", "3", 2, "level"}, {"mean", "3", 3, "level2"}};
    std::string path = windows_form(g_dir + "/cols.txt");
    set_columns(3, 600, 1, true);
    // 20 intervals of 0.5 along X and 10 of 1 along Y, hence the 21 by 11 points checked below.
    set_grid(0, 10, 20, -5, 5, 10);
    Sym_SetFloat("fill_value", -99);
    for (const Row &r : rows) {
        Sym_SetString("import_coldatacols", r.datacols);
        Sym_SetInt("import_colplacement", r.placement);
        ASSERT_EQ(0, IMP_AutoIdentify(path.c_str())) << r.kind;
        Dataset *d = dataset(r.name);
        ASSERT_NE(nullptr, d) << r.kind;
        ASSERT_EQ(21, d->ncols);
        ASSERT_EQ(11, d->nrows);
        std::vector<float> want = read_f32(g_dir + "/" + r.kind + ".f32");
        // Checked before the loop, because a missing or cut-off reference file would otherwise
        // leave fewer points to compare, or none.
        ASSERT_EQ(want.size(), size_t(21 * 11));
        // The tolerance is relative for large values and absolute near zero: at 0 it allows 1e-5,
        // at 99 it allows 1e-3.
        for (size_t k = 0; k < want.size(); ++k)
            ASSERT_LE(std::fabs(want[k] - d->values[k]), 1e-5f * (1 + std::fabs(want[k]))) << r.kind << " point " << k;
        EXPECT_FLOAT_EQ(0.0f, d->col_scale[0]);
        EXPECT_FLOAT_EQ(0.5f, d->col_scale[1]);
        EXPECT_FLOAT_EQ(5.0f, d->row_scale[10]);
        EXPECT_STREQ("east", d->xname);
        EXPECT_STREQ("north", d->yname);
        if (r.datacols[0] == '0') {
            float most = 0;
            for (float c : want)
                most = c > most ? c : most;
            // For counts the display range is expected to run from 0 to the fullest point, so the
            // reference maximum is taken from numpy's grid.
            EXPECT_EQ(0.0f, d->display_min);
            EXPECT_EQ(most, d->display_max);
        }
    }
    // The text after << is evaluated only when the check fails, so boxes[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
}

TEST_F(ColImportTest, ConstantColumnGivesOneGridColumn)
{
    // X is 3 on each line and Y runs 0..3, so each grid row receives exactly one sample and the
    // values come out as 1 to 4.
    std::string path = write_temp("const_x.txt", "3 0 1\n3 1 2\n3 2 3\n3 3 4\n");
    set_columns(3, 4, 0, false);
    set_grid(3, 3, 10, 0, 3, 3);   // given scales without extent along X
    Sym_SetString("import_coldatacols", "3");
    Sym_SetInt("import_colplacement", 1);
    ASSERT_EQ(0, IMP_AutoIdentify(path.c_str()));
    Dataset *d = dataset("const_x_txt_3");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(1, d->ncols);
    ASSERT_EQ(4, d->nrows);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(float(j + 1), d->values[j]);
    EXPECT_EQ(3.0f, d->col_scale[0]);
}

TEST_F(ColImportTest, GivenScalesFlipAndBackground)
{
    // x = 4.5 lands on column 5 of 0..10 by 1; flipped, the column scale runs
    // from 10 down and the same rule puts it on column 6 (scale 4).
    std::string path = write_temp("flip.txt", "4.5 0 7\n0 0 1\n");
    set_columns(3, 2, 0, false);
    // Y has no extent, so the grid is a single row and an index into values is also the column
    // number.
    set_grid(0, 10, 10, 0, 0, 1);
    Sym_SetString("import_coldatacols", "3");
    Sym_SetFloat("fill_value", -5);
    struct Row {
        bool flip;
        float first_scale;
        int column_of_7;
    } rows[] = {{false, 0.0f, 5}, {true, 10.0f, 6}};
    for (const Row &r : rows) {
        Sym_SetBool("import_flipcols", r.flip);
        ASSERT_EQ(0, IMP_AutoIdentify(path.c_str()));
        // The unflipped dataset is still open during the second pass, so the flipped one gets a 2
        // appended to its name.
        Dataset *d = dataset(r.flip ? "flip_txt_32" : "flip_txt_3");
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(11, d->ncols);
        EXPECT_EQ(r.first_scale, d->col_scale[0]);
        EXPECT_EQ(7.0f, d->values[r.column_of_7]);
        EXPECT_EQ(r.flip ? 4.0f : 5.0f, d->col_scale[r.column_of_7]);
        // Flipping mirrors the columns: the empty point at scale 1 moves from column 1 to 9, and
        // the sample at x = 0 from column 0 to 10.
        EXPECT_EQ(-5.0f, d->values[r.flip ? 9 : 1]);   // a point without a sample
        EXPECT_EQ(1.0f, d->values[r.flip ? 10 : 0]);
    }
    Sym_SetBool("import_flipcols", false);
}

TEST_F(ColImportTest, RoundedScalesAndFillCopy)
{
    std::string path = write_temp("round.txt", "0.3 1.2 1\n9.7 8.9 2\n5 5 3\n");
    set_columns(3, 3, 0, false);
    Sym_SetBool("import_colautoscale", true);
    Sym_SetInt("import_coltargetx", 11);
    Sym_SetInt("import_coltargety", 11);
    Sym_SetString("import_coldatacols", "3");
    Sym_SetInt("fill_method", 1);
    ASSERT_EQ(0, IMP_AutoIdentify(path.c_str()));
    Sym_SetInt("fill_method", 0);
    Dataset *d = dataset("round_txt_3");
    ASSERT_NE(nullptr, d);
    // Automatic scales have to enclose the samples, whose X values run from 0.3 to 9.7. The exact
    // limits are left open here apart from a whole-number start.
    EXPECT_LE(d->col_scale[0], 0.3f);
    EXPECT_GE(d->col_scale[d->ncols - 1], 9.7f);
    EXPECT_EQ(0.0f, std::fmod(d->col_scale[0], 1.0f));   // widened to round numbers
    Dataset *md = dataset("round_txt_3_md");
    ASSERT_NE(nullptr, md);
    // The samples are 1, 2 and 3, so a value below 1 means that the fill did not reach that point.
    for (int k = 0; k < md->ncols * md->nrows; ++k)
        EXPECT_GE(md->values[k], 1.0f) << "point " << k << " left unfilled";
}

// Asks for Y from column 5 of a file with two. Two boxes are expected in this order: first the
// reason, then the general failure of the import.
TEST_F(ColImportTest, MissingColumnIsRefused)
{
    std::string path = write_temp("two.txt", "1 2\n3 4\n");
    set_columns(2, 2, 0, false);
    Sym_SetInt("import_coly", 5);
    EXPECT_EQ(-1, IMP_OpenFile(path.c_str(), nullptr));
    // Set back before the ASSERT below, which leaves the test at once when it fails.
    Sym_SetInt("import_coly", 2);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("No data exists for the selected x and/or y column numbers.", boxes[0].text);
    EXPECT_EQ("Unable to import file", boxes[1].text);
}

TEST(HexDump, WholeAndPartialLines)
{
    uint8_t b[40];
    // Three kinds of bytes: 16 letters that print as themselves, 16 control codes and then values
    // from 0xF0 up. The last two kinds show as dots in the text part.
    for (int i = 0; i < 40; ++i)
        b[i] = static_cast<uint8_t>(i < 16 ? 'A' + i : i < 32 ? i - 16 : 0xF0 + i - 32);
    char *t = IMP_HexDump(b, 32);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(std::string("000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP\r\n"
                          "010: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ................\r\n"),
              t);
    std::free(t);
    t = IMP_HexDump(b, 34);
    ASSERT_NE(nullptr, t);
    // A full line is 71 characters: 5 for the offset, 16 x 3 for the bytes, 16 for the text and 2
    // for the line end. Skipping two of them leaves the partial line, whose 14 absent bytes are
    // padded with blanks so that the text column stays aligned.
    std::string last = std::string(t).substr(2 * 71);
    EXPECT_EQ("020: F0 F1" + std::string(14 * 3 + 1, ' ') + "..\r\n", last);
    std::free(t);
    std::vector<uint8_t> big(5000, 0x20);
    t = IMP_HexDump(big.data(), big.size());
    // 4096 bytes make 256 lines of 16, so the last one starts at offset FF0 and the other 904
    // bytes are not shown.
    EXPECT_EQ(size_t(256 * 71), std::strlen(t));   // 4096 bytes at most
    EXPECT_EQ(0, std::strncmp(t + 255 * 71, "FF0: ", 5));
    std::free(t);
}

// Kriging instead of placement: the grid is computed from the samples (an
// exact interpolator at a sample's own grid point without nugget), and the
// variance flag adds "<name>_var" beside it.
TEST_F(ColImportTest, KrigingWithVariances)
{
    std::string path = write_temp("krig.txt", "0 0 1\n4 0 2\n0 4 3\n4 4 4\n2 2 5\n");
    set_columns(3, 5, 0, false);
    set_grid(0, 4, 4, 0, 4, 4);
    Sym_SetString("import_coldatacols", "3");
    Sym_SetInt("fill_method", 5);
    Sym_SetBool("fill_krigvarmatrix", true);
    Sym_SetBool("user_interactive", false);
    // The result is kept and checked only after the fill settings are put back, since a failing
    // ASSERT would return before that.
    int result = IMP_AutoIdentify(path.c_str());
    Sym_SetInt("fill_method", 0);
    Sym_SetBool("fill_krigvarmatrix", false);
    ASSERT_EQ(0, result);
    Dataset *d = dataset("krig_txt_3");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(5, d->ncols);
    EXPECT_NEAR(1.0f, d->values[0], 1e-3);
    // Row 2, column 2 of the 5 by 5 grid, where the sample (2, 2) has the value 5. Index 24 is the
    // far corner (4, 4).
    EXPECT_NEAR(5.0f, d->values[2 * 5 + 2], 1e-3);
    EXPECT_NEAR(4.0f, d->values[24], 1e-3);
    EXPECT_EQ(0.0f, d->col_scale[0]);
    EXPECT_EQ(4.0f, d->col_scale[4]);
    EXPECT_EQ(d->data_min, d->display_min);
    Dataset *var = dataset("krig_txt_3_var");
    ASSERT_NE(nullptr, var);
    EXPECT_NEAR(0.0f, var->values[0], 1e-3);
    // Point (1, 0) has no sample, so its variance must be above zero, unlike that of the sampled
    // corner before it.
    EXPECT_GT(var->values[1], 0.0f);
}
