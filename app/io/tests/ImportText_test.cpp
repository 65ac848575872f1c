/*
 * Checks the text readers and the estimators that work out a file's layout. Most tests build a
 * request, pass it with a path to read(), compare the arrays or columns of the returned job with
 * expected numbers, and free the job. The estimators and recognisers are called directly on a text
 * or a path instead. Boxes recorded by the fixture show which message a failed read gave.
 */
#include "ImportFixture.h"

#include "io/text/ImportText.h"
#include "io/text/Txt.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

// A slow obvious reading of whitespace-separated numbers, independent of
// the scanners.
static std::vector<float> numbers_of(const std::string &text)
{
    std::vector<float> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok)
        out.push_back(std::strtof(tok.c_str(), nullptr));
    return out;
}

// Takes the data to be floats, so an array of another number type has to go through
// IMP_ArrayToFloat first.
static std::vector<float> data_of(const ImportedArray *a)
{
    const float *f = static_cast<const float *>(a->data);
    return std::vector<float>(f, f + a->count);
}

// Axis 0 runs along the columns, 1 along the rows and 2 along the layers. The axis must have a
// scale, since the pointer is not tested here.
static std::vector<float> scale_of(const ImportedArray *a, int axis)
{
    int n = axis == 0 ? a->x : axis == 1 ? a->y : a->z;
    return std::vector<float>(a->axis[axis].scale, a->axis[axis].scale + n);
}

TEST_F(ImportTest, EstimatesEachTextLayout)
{
    struct Case {
        const char *file;
        int type, x, y, skip;
    } cases[] = {
        {"m.txt", IMP_TYPE_TEXT_MATRIX, 4, 3, 2},
        {"special.txt", IMP_TYPE_ASCII_SPECIAL, 3, 2, 0},
        {"scaled.txt", IMP_TYPE_TEXT_SCALED, 3, 2, 0},
    };
    for (const Case &c : cases) {
        // Type and sizes start at 0, so whatever is checked below was worked out from the text.
        ImportRequest r = request(0, 0, 0, 0, 0);
        std::snprintf(r.path, sizeof r.path, "%s", data_path(c.file).c_str());
        char *text = IMP_ReadWholeText(&r);
        ASSERT_NE(nullptr, text) << c.file;
        IMP_EstimateText(&r, text);
        EXPECT_EQ(uint32_t(c.type), r.file_type) << c.file;
        EXPECT_EQ(c.x, r.x) << c.file;
        EXPECT_EQ(c.y, r.y) << c.file;
        EXPECT_EQ(c.skip, r.skip) << c.file;
        // The length includes the terminating zero.
        EXPECT_EQ(int(std::strlen(text)) + 1, r.length);
        std::free(text);
    }
}

TEST_F(ImportTest, AsciiSpecialNeedsExactlyItsCount)
{
    // The first two numbers are rows and columns, then come two for the display range, the row
    // scale, the column scale and the data. For 2 by 3 that is 2 + 2 + 2 + 3 + 6 = 15 numbers, and
    // one more or one fewer is refused.
    EXPECT_EQ(1, IMP_IsAsciiSpecial("2 3\n0 10\n1 2\n1 2 3\n1 2 3\n4 5 6\n", 0));
    EXPECT_EQ(0, IMP_IsAsciiSpecial("2 3\n0 10\n1 2\n1 2 3\n1 2 3\n4 5 6 7\n", 0));   // one more
    EXPECT_EQ(0, IMP_IsAsciiSpecial("2 3\n0 10\n1 2\n1 2 3\n1 2 3\n4 5\n", 0));       // one fewer
    EXPECT_EQ(0, IMP_IsAsciiSpecial("2 3 4\n", 0));
    // With one header line skipped, a 1 by 1 matrix needs 2 + 2 + 1 + 1 + 1 = 7 numbers.
    EXPECT_EQ(1, IMP_IsAsciiSpecial("head\n1 1\n0 0\n5\n6\n7\n", 1));
    // 99999 x 99999 is close to 10^10, more than 32 bits hold, so the count must not wrap round to
    // a small number that could match.
    EXPECT_EQ(0, IMP_IsAsciiSpecial("99999 99999\n1 2 3\n", 0));
}

// The two skipped lines are not lost: they become the notes of the array, each with its line end.
TEST_F(ImportTest, TextMatrixKeepsHeaderAsNotes)
{
    int result;
    ImportJob *job = read(data_path("m.txt"), request(15, 4, 3, 1, 2), &result);
    ASSERT_EQ(0, result);
    ASSERT_EQ(1, job->count);
    ImportedArray *a = job->array;
    EXPECT_EQ(4, a->x);
    EXPECT_EQ(3, a->y);
    EXPECT_EQ(2, a->ndims);
    EXPECT_EQ(NT_FLOAT, a->num_type);
    EXPECT_STREQ("m.txt", a->name);
    EXPECT_STREQ("# weather station\n# 4 columns by 3 rows\n", a->notes);
    EXPECT_EQ(numbers_of("1 2 3 4 5 6 7 8 9 10 11 12.5"), data_of(a));
    EXPECT_EQ(1.0f, a->display_min);
    EXPECT_EQ(12.5f, a->display_max);
    IMP_FreeJob(job);
}

TEST_F(ImportTest, AsciiSpecialScalesAndDisplayRange)
{
    int result;
    // The sizes are passed as 0 and come from the file's first two numbers, rows before columns.
    // In the same way the row scale precedes the column scale.
    ImportJob *job = read(data_path("special.txt"), request(16, 0, 0, 0, 0), &result);
    ASSERT_EQ(0, result);
    ImportedArray *a = job->array;
    EXPECT_EQ(3, a->x);
    EXPECT_EQ(2, a->y);
    EXPECT_EQ(numbers_of("100 200"), scale_of(a, 1));
    EXPECT_EQ(numbers_of("0.5 1.5 2.5"), scale_of(a, 0));
    EXPECT_EQ(numbers_of("1 2 3 4 5 6"), data_of(a));
    EXPECT_EQ(10.0f, a->display_max);   // from the file
    EXPECT_EQ(1.0f, a->display_min);    // the file's 0 is ignored: the data's minimum
    EXPECT_EQ(1.0f, a->data_min);
    IMP_FreeJob(job);
}

TEST_F(ImportTest, MatrixWithScales)
{
    int result;
    // The sizes 3 and 2 count data only. The line of column scales and the leading number of each
    // row come on top of them.
    ImportJob *job = read(data_path("scaled.txt"), request(17, 3, 2, 1, 0), &result);
    ASSERT_EQ(0, result);
    ImportedArray *a = job->array;
    EXPECT_EQ(numbers_of("10 20 30"), scale_of(a, 0));
    EXPECT_EQ(numbers_of("1 2"), scale_of(a, 1));
    EXPECT_EQ(numbers_of("1.5 2.5 3.5 4 5 6"), data_of(a));
    // No header lines were skipped, so there is nothing to keep as notes.
    EXPECT_EQ(nullptr, a->notes);
    IMP_FreeJob(job);
}

// The slices of a 4 x 3 x 2 volume v(layer, row, col) = 100 layer + 10 row + col.
TEST_F(ImportTest, SlicesOfEachPlane)
{
    // The list picks slices by number from 0. The yz plane has one slice for each of the 4
    // columns, so 9 in "0,2,9" is dropped without an error, and an empty list gives slice 0.
    struct Case {
        int plane;
        const char *list;
        std::vector<std::string> names;
        int cols, rows;
    } cases[] = {
        {0, "all", {"cube.txt_xy_0", "cube.txt_xy_1"}, 4, 3},
        {1, "1", {"cube.txt_xz_1"}, 4, 2},
        {2, "0,2,9", {"cube.txt_yz_0", "cube.txt_yz_2"}, 3, 2},
        {2, "", {"cube.txt_yz_0"}, 3, 2},
    };
    for (const Case &c : cases) {
        ImportRequest r = request(15, 4, 3, 2, 0);
        r.is_3d = 1;
        r.slice_plane = static_cast<uint8_t>(c.plane);
        std::snprintf(r.slices, sizeof r.slices, "%s", c.list);
        int result;
        ImportJob *job = read(data_path("cube.txt"), r, &result);
        ASSERT_EQ(0, result);
        ASSERT_EQ(int(c.names.size()), job->count) << c.list;
        for (int k = 0; k < job->count; ++k) {
            // Arrays are numbered from 1, the expected names from 0.
            ImportedArray *a = IMP_NthArray(job, k + 1);
            EXPECT_EQ(c.names[k], a->name);
            ASSERT_EQ(c.cols, a->x);
            ASSERT_EQ(c.rows, a->y);
            // The slice number is read back from the name, after its last underscore. The names
            // were compared just before, so the reference uses the slice that was asked for.
            int s = std::atoi(std::strrchr(a->name, '_') + 1);
            for (int row = 0; row < a->y; ++row) {
                for (int col = 0; col < a->x; ++col) {
                    // Reference: the plane's axes over the volume.
                    int layer = c.plane == 0 ? s : row;
                    // In the xy plane the slice fixes the layer, in xz the volume's row and in yz
                    // its column. For cube.txt_yz_2 the point at row 1, column 1 is layer 1, row
                    // 1, column 2, so 112 is expected.
                    int vrow = c.plane == 0 ? row : c.plane == 1 ? s : col;
                    int vcol = c.plane == 2 ? s : col;
                    float want = float(100 * layer + 10 * vrow + vcol);
                    EXPECT_EQ(want, static_cast<float *>(a->data)[row * a->x + col]) << a->name;
                }
            }
        }
        IMP_FreeJob(job);
    }
}

TEST_F(ImportTest, TextColumnsWithTitles)
{
    // The one skipped line is the titles line, which supplies the column titles.
    ImportRequest r = request(18, 3, 3, 1, 1);
    r.delimiter = DELIM_COMMA;
    r.col_titles = 1;
    int result;
    ImportJob *job = read(data_path("cols.csv"), r, &result);
    ASSERT_EQ(0, result);
    ASSERT_EQ(3, job->count);
    const char *titles[] = {"x", "y", "value"};
    const std::vector<float> values[] = {numbers_of("1 4 7"), numbers_of("2 5 8"), numbers_of("3.5 6 -12")};
    for (int k = 0; k < 3; ++k) {
        ImportColumn *c = IMP_NthColumn(job, k + 1);
        EXPECT_STREQ(titles[k], c->title);
        ASSERT_EQ(3, c->rows);
        EXPECT_EQ(values[k], std::vector<float>(c->values, c->values + 3));
    }
    EXPECT_EQ(0.0f, IMP_NthColumn(job, 1)->fill);
    EXPECT_EQ(-20.0f, IMP_NthColumn(job, 3)->fill);   // -12 rounded down to a multiple of 10
    // The text of each field is kept beside its number, so 6 stays as written in the file.
    EXPECT_STREQ("6", IMP_NthColumn(job, 3)->row_texts[1]);
    IMP_FreeJob(job);
}

// A short line leaves the rest of its row missing; the next line is the
// next row (fields never move between rows).
TEST_F(ImportTest, TextColumnsShortLinesGiveNaN)
{
    // Only the middle line differs between the two cases. The last line must read 7, 8, 9 in both,
    // which shows that a missing field does not pull numbers up from the next line.
    struct Case {
        int strict;
        std::vector<float> row1;
    } cases[] = {
        {1, {4, NAN, 6}},   // two commas in a row: an empty field
        {0, {4, 6, NAN}},   // without strict they are one separator
    };
    std::string path = write_temp("short.csv", "1,2,3\n4,,6\n7,8,9\n");
    for (const Case &c : cases) {
        ImportRequest r = request(18, 3, 3, 1, 0);
        r.delimiter = DELIM_COMMA;
        r.strict_delim = static_cast<uint8_t>(c.strict);
        int result;
        ImportJob *job = read(path, r, &result);
        ASSERT_EQ(0, result);
        for (int k = 0; k < 3; ++k) {
            ImportColumn *col = IMP_NthColumn(job, k + 1);
            ASSERT_EQ(3, col->rows);
            float got = col->values[1];
            // NaN is not equal to itself, so a missing value needs its own check.
            if (std::isnan(c.row1[k]))
                EXPECT_TRUE(std::isnan(got)) << "strict " << c.strict << " column " << k;
            else
                EXPECT_EQ(c.row1[k], got) << "strict " << c.strict << " column " << k;
            EXPECT_EQ(float(7 + k), col->values[2]);
        }
        IMP_FreeJob(job);
    }
}

// The ranges count characters from 1 and include both ends, while first_char counts from 0: 1:5
// becomes first_char 0 and width 5. The number of columns comes from the ranges, as the request
// gives 0.
TEST_F(ImportTest, FixedFieldColumns)
{
    std::string path = write_temp("fixed.txt", "  1.5abc 20\n 12.0xyz  3\n");
    ImportRequest r = request(18, 0, 2, 1, 0);
    r.delimiter = DELIM_FIXED;
    // The last range runs far past the end of both lines and simply takes what is there, " 20" and
    // "  3".
    std::snprintf(r.fixed_ranges, sizeof r.fixed_ranges, "1:5,6:8,9:99");
    int result;
    ImportJob *job = read(path, r, &result);
    ASSERT_EQ(0, result);
    ASSERT_EQ(3, job->count);
    ImportColumn *c1 = IMP_NthColumn(job, 1), *c3 = IMP_NthColumn(job, 3);
    EXPECT_EQ(0, c1->first_char);
    EXPECT_EQ(5, c1->width);
    EXPECT_EQ(1.5f, c1->values[0]);
    EXPECT_EQ(12.0f, c1->values[1]);
    EXPECT_EQ(0.0f, IMP_NthColumn(job, 2)->values[0]);   // "abc" reads as 0
    EXPECT_EQ(20.0f, c3->values[0]);
    EXPECT_EQ(3.0f, c3->values[1]);
    IMP_FreeJob(job);
}

// Without titles, "x,y,v" counts as a row because it has three fields like the data, so only the
// first line is header. The request is then used again with titles switched on, and that line
// moves from the rows to the header: skip goes from 1 to 2 and rows from 3 to 2.
TEST_F(ImportTest, EstimateColumnsFindsHeaderRowsAndColumns)
{
    ImportRequest r = request(18, 0, 0, 1, 0);
    r.delimiter = DELIM_COMMA;
    const char *text = "title line\nx,y,v\n1,2,3\n4,5,6\n";
    EXPECT_EQ(0, IMP_EstimateColumns(nullptr, &r, text));
    EXPECT_EQ(1, r.skip);
    EXPECT_EQ(3, r.y);
    EXPECT_EQ(3, r.x);
    r.col_titles = 1;
    EXPECT_EQ(0, IMP_EstimateColumns(nullptr, &r, text));
    EXPECT_EQ(2, r.skip);   // the titles line moves to the header
    EXPECT_EQ(2, r.y);
}

TEST_F(ImportTest, PlainPnm)
{
    int result;
    ImportJob *job = read(data_path("a.pgm"), request(19, 0, 0, 0, 0), &result);
    ASSERT_EQ(0, result);
    ImportedArray *a = job->array;
    EXPECT_EQ(NT_UINT16, a->num_type);   // maximum 1023 keeps 16-bit values
    EXPECT_EQ(3, a->x);
    EXPECT_EQ(2, a->y);
    // Compared as 16-bit values in file order. Cutting them to 8 bits would turn 512 into 0.
    const uint16_t want[] = {0, 512, 1023, 7, 8, 1000};
    EXPECT_EQ(0, std::memcmp(want, a->data, sizeof want));
    EXPECT_EQ(1023.0f, a->data_max);
    IMP_FreeJob(job);

    job = read(write_temp("big.ppm", "P3 1 1 1023\n1023 0 512\n"), request(19, 0, 0, 0, 0), &result);
    ASSERT_EQ(0, result);
    // Colours are scaled to 0..255 with integer division: 512 x 255 / 1023 is 127.6 and gives 127.
    const uint8_t rgb[] = {255, 0, 512 * 255 / 1023};
    EXPECT_EQ(NT_RGB, job->array->num_type);
    EXPECT_EQ(0, std::memcmp(rgb, job->array->data, 3));
    IMP_FreeJob(job);

    // The comment after the size is skipped and four pixels follow, as 2 by 2 requires. The next
    // text has only three.
    EXPECT_EQ(1, IMP_IsPlainPnm("P1 2 2 # c\n0 1\n1 0\n"));
    EXPECT_EQ(0, IMP_IsPlainPnm("P1 2 2\n0 1\n1\n"));
    EXPECT_EQ(0, IMP_IsPlainPnm("P2 2 2\n0 1\n1 0\n"));   // no maximum: the 0 after the size is refused
}

// Each layout read from LF, CR LF and unterminated text gives the same data.
TEST_F(ImportTest, LineEndsDoNotChangeTheData)
{
    struct Layout {
        const char *text;
        ImportRequest r;
    } layouts[] = {
        {"# h\n1 2 3\n4 5 6\n", request(15, 3, 2, 1, 1)},
        {"1 2\n0 9\n5\n6 7\n1 2\n", request(16, 0, 0, 0, 0)},
        {"\t1\t2\n3\t4\t5\n6\t7\t8\n", request(17, 2, 2, 1, 0)},
        {"a b\n1 2\n3 4\n", request(18, 2, 2, 1, 1)},
        {"P2\n2 1\n9\n4 5\n", request(19, 0, 0, 0, 0)},
    };
    // Only the column layout has a titles line, which its skip count of 1 already covers.
    layouts[3].r.col_titles = 1;
    int n = 0;
    for (Layout &l : layouts) {
        // The last character of each layout is its line end, so cutting it off leaves the final
        // number right at the end of the text.
        std::string lf = l.text, crlf, bare = lf.substr(0, lf.size() - 1);
        for (char ch : lf)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        std::vector<std::vector<float>> got;
        for (const std::string &variant : {lf, crlf, bare}) {
            int result;
            // The counter gives each variant a file of its own, ends0.txt to ends14.txt for five
            // layouts in three variants.
            ImportJob *job = read(write_temp("ends" + std::to_string(n++) + ".txt", variant), l.r, &result);
            ASSERT_EQ(0, result) << l.text;
            std::vector<float> v;
            // Column imports keep their result in a linked list of columns, the other layouts in
            // an array. Both are flattened into one vector so that the variants can be compared
            // whole.
            if (job->column) {
                for (ImportColumn *c = job->column->first; c; c = c->next)
                    v.insert(v.end(), c->values, c->values + c->rows);
            } else {
                ImportedArray *a = job->array;
                // The PNM layout may arrive as integers, and data_of reads floats only.
                IMP_ArrayToFloat(a, nullptr);
                v = data_of(a);
                for (int k = 0; k < 2; ++k)
                    if (a->axis[k].scale)
                        for (float s : scale_of(a, k))
                            v.push_back(s);
            }
            got.push_back(v);
            IMP_FreeJob(job);
        }
        // Three empty results would equal each other, so the first one has to hold something.
        EXPECT_FALSE(got[0].empty()) << l.text;
        EXPECT_EQ(got[0], got[1]) << l.text;
        EXPECT_EQ(got[0], got[2]) << l.text;
    }
}

// Malformed files get their reader's message and make no array.
TEST_F(ImportTest, MalformedFilesGetTheirReadersStatus)
{
    // Each expected text is only the start of the message. The file's path follows it and is
    // checked separately.
    const std::string fewer = "File contains fewer data than were requested to read: ";
    const std::string format = "Data format in File: ";
    // The sizes above 32 bits are there to catch wrapped products: 65536 x 65536 x 65536 is 2^48,
    // which is 0 in 32 bits, and 2000000000 cubed does not fit in 64 bits either. Each must end in
    // a message, not in a small buffer. In spec2.txt the count of 12 numbers is right, so only the
    // x among them can cause the refusal.
    struct Case {
        const char *name, *text;
        ImportRequest r;
        std::string want;
    } cases[] = {
        {"short.txt", "1 2 3\n4 5\n", request(15, 3, 2, 1, 0), fewer},
        {"token.txt", "1 2 3\n4 1-2 6\n", request(15, 3, 2, 1, 0), fewer},
        {"huge.txt", "1 2 3\n", request(15, 100000, 100000, 1, 0), fewer},
        {"huge3d.txt", "1 2 3\n", request(15, 65536, 65536, 65536, 0), fewer},
        {"giant.txt", "1 2 3\n", request(15, 2000000000, 2000000000, 2000000000, 0), fewer},
        {"giant3d.txt", "1 2 3\n", request(15, 2000000000, 2000000000, 2000000000, 0), fewer},
        {"nodims.txt", "1 2 3\n", request(15, 0, 0, 1, 0), format},
        {"spec.txt", "2000000 2000000\n0 1\n5 6\n", request(16, 0, 0, 0, 0), format},
        {"spec2.txt", "2 2\n0 1\n5 6\n1 2\nx 2 3 4\n", request(16, 0, 0, 0, 0), format},
        {"scal.txt", "\t1\t2\n3\t4\n", request(17, 2, 2, 1, 0), fewer},
        {"scal2.txt", "\tx\t2\n3\t4\t5\n", request(17, 2, 1, 1, 0), format},
        {"cols.txt", "1 2\n", request(18, 2, 0, 1, 0), format},
        {"pnm.pgm", "P2\n100000 100000\n255\n1 2 3\n", request(19, 0, 0, 0, 0), fewer},
        {"pnm2.pgm", "P2\n-3 2\n255\n1 2 3\n", request(19, 0, 0, 0, 0), format},
        {"pnm3.pgm", "P2\n2 2\n255\n1 2 3\n", request(19, 0, 0, 0, 0), fewer},
        {"bin.txt", "1 2\n", request(14, 2, 1, 1, 0), "No useful data found in file: "},
    };
    for (Case &c : cases)
        if (std::strcmp(c.name, "giant3d.txt") == 0)
            c.r.is_3d = 1;   // read as slices
    for (const Case &c : cases) {
        // Emptied for each case, so that the single box expected below belongs to this file.
        boxes.clear();
        std::string path = write_temp(c.name, c.text);
        int result;
        ImportJob *job = read(path, c.r, &result);
        EXPECT_EQ(-1, result) << c.name;
        EXPECT_EQ(0, job->count) << c.name;
        ASSERT_EQ(1u, boxes.size()) << c.name;
        EXPECT_EQ("File Import", boxes[0].caption);
        EXPECT_EQ(0u, boxes[0].text.find(c.want)) << c.name << ": " << boxes[0].text;
        EXPECT_NE(std::string::npos, boxes[0].text.find(path)) << c.name;
        // A failed read makes no array but still returns a job to free.
        IMP_FreeJob(job);
    }
}

// Sizes stand in parentheses in the file name, slowest axis first: (10x20x30) is 10 layers, 20
// rows and 30 columns. Two numbers set rows and columns and leave the layers at 7. Parentheses in
// a folder name do not count, and without a match the request keeps 5, 6, 7.
TEST_F(ImportTest, DimensionsFromTheFileName)
{
    struct Case {
        const char *path;
        int found, x, y, z, is_3d;
    } cases[] = {
        {"Z:\\d\\data(10x20x30).bin", 1, 30, 20, 10, 1},
        {"Z:\\d\\data(20,30).txt", 1, 30, 20, 7, 0},
        {"Z:\\d(1)\\data.txt", 0, 5, 6, 7, 0},
        {"Z:\\d\\data.txt", 0, 5, 6, 7, 0},
    };
    for (const Case &c : cases) {
        ImportRequest r = request(0, 5, 6, 7, 0);
        std::snprintf(r.path, sizeof r.path, "%s", c.path);
        EXPECT_EQ(c.found, IMP_DimsFromName(&r)) << c.path;
        EXPECT_EQ(c.x, r.x) << c.path;
        EXPECT_EQ(c.y, r.y) << c.path;
        EXPECT_EQ(c.z, r.z) << c.path;
        EXPECT_EQ(c.is_3d, r.is_3d) << c.path;
    }
}

TEST_F(ImportTest, IsTextLooksAtTheFirst2000Bytes)
{
    EXPECT_EQ(1, IMP_IsText(data_path("m.txt").c_str()));
    EXPECT_EQ(1, IMP_IsText(write_temp("empty.txt", "").c_str()));
    // The explicit length of 5 keeps the zero byte and what follows it in the string.
    EXPECT_EQ(0, IMP_IsText(write_temp("bin.dat", std::string("ab\0cd", 5)).c_str()));
    // Bytes of 0x80 and above, here a UTF-8 letter, make a file count as not text.
    EXPECT_EQ(0, IMP_IsText(write_temp("hi.dat", "caf\xc3\xa9").c_str()));
    // The control byte is number 2001, just past the part that is looked at.
    EXPECT_EQ(1, IMP_IsText(write_temp("late.dat", std::string(2000, 'a') + '\x01').c_str()));
    EXPECT_EQ(0, IMP_IsText("Z:\\no\\such\\file"));
}
