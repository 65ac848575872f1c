/*
 * Checks the import engine from its small helpers up to whole files. The plain TEST cases call the
 * byte, conversion and list helpers directly. The ImportTest cases put a layout into the import
 * variables first, then run IMP_AutoIdentify or IMP_OpenFile and look up the resulting dataset by
 * a name made from the file's, such as m_txt for m.txt. Messages collect in boxes, so a test that
 * counts them clears it between calls. Where dialogs or colour tables matter, a test copies the
 * current host table, replaces single callbacks and sets it before importing.
 */
#include "ImportFixture.h"

#include "io/text/ImportText.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

TEST(ImportCodes, ErrorTextsTakeThePath)
{
    // Each row pairs a status code with its whole text, because punctuation differs: code 7 has no
    // newline at its end. Codes 0 and 11 give an empty string, while 12, 13 and 15 fall to the
    // unknown text, which carries the number as well as the path.
    struct Case {
        int code;
        const char *text;
    } cases[] = {
        {0, ""},
        {1, "Data format in File: P does not match the specified format.\n"},
        {2, "No useful data found in file: P\n"},
        {3, "Insufficient memory to import data: P\n"},
        {4, "Error reading file: P\n"},
        {5, "Unable to open file: P\n"},
        {6, "Attempting to read past end of file: P\n"},
        {7, "File contains fewer data than were requested to read: P"},
        {8, "The storage option encountered is currently not supported: P\n"},
        {9, "File contains an inconsistent number of columns, missing entries are stored as NaN's: P\n"},
        {10, "Unable to read all requested records in file: P\n"},
        {11, ""},
        {12, "Unknown import error: 12, P\n"},
        {13, "Unknown import error: 13, P\n"},
        {14, "Unable to access file: P\n"},
        {15, "Unknown import error: 15, P\n"},
    };
    for (const Case &c : cases) {
        char out[300];
        IMP_ErrorText(c.code, "P", out, sizeof out);
        EXPECT_STREQ(c.text, out) << c.code;
    }
    EXPECT_STREQ("VAX Float", IMP_NumberTypeName(8));
    // Name lookups are bounded: 8 is the last number type with a name, and 9 gives null, so a
    // caller must test the result before printing it.
    EXPECT_EQ(nullptr, IMP_NumberTypeName(9));
    EXPECT_STREQ("Tabs, Commas, and Spaces", IMP_DelimiterName(6));
    EXPECT_STREQ("Fixed Field", IMP_DelimiterName(7));
    // Indexed by number type, 0 to 10. Sizes are in bytes and are not in rising order, so
    // inserting a type in the middle would shift the later entries.
    const int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8, 4, 3, 3};
    for (int t = 0; t <= 10; ++t)
        EXPECT_EQ(sizes[t], IMP_TypeSize(t)) << t;
}

TEST(ImportBytes, SwapsAndVaxFloats)
{
    uint8_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    IMP_Swap16(b);
    EXPECT_EQ(2, b[0]);
    // The swap works at an offset inside the buffer and touches four bytes only: 5 6 7 8 becomes 8
    // 7 6 5.
    IMP_Swap32(b + 4);
    EXPECT_EQ(8, b[4]);
    EXPECT_EQ(5, b[7]);
    uint8_t c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    IMP_Swap64(c);
    EXPECT_EQ(8, c[0]);
    EXPECT_EQ(1, c[7]);

    // VAX F-float of a value: IEEE bits with exponent + 2, halves exchanged.
    for (float want : {1.0f, -2.5f, 1234.5f, 3.0e-5f}) {
        uint32_t ieee;
        std::memcpy(&ieee, &want, 4);
        // Builds the VAX form by undoing what the conversion must do. For 1.0 the IEEE bits
        // 0x3F800000 become 0x40800000 with the exponent raised by two, and 0x00004080 once the
        // halves are exchanged. The values chosen are exact under this, so the comparison needs no
        // tolerance.
        uint32_t vax = ieee + (2u << 23);
        vax = (vax << 16) | (vax >> 16);
        IMP_VaxToIeee(&vax);
        float got;
        std::memcpy(&got, &vax, 4);
        EXPECT_EQ(want, got);
    }
    // Zero needs its own case, since taking two from an exponent field of zero would wrap into a
    // huge or negative number.
    uint32_t zero = 0;
    IMP_VaxToIeee(&zero);
    EXPECT_EQ(0u, zero);
}

TEST(ImportConvert, RgbToCube)
{
    const uint8_t rgb[] = {255, 255, 255, 0, 0, 0, 255, 0, 128};
    uint8_t out[3];
    // Starts null so that the first call supplies the palette; the test owns it afterwards and
    // frees it at the end.
    uint8_t *palette = nullptr;
    ASSERT_EQ(0, IMP_RgbToCube(3, 1, rgb, out, &palette, 1));
    EXPECT_EQ(253, out[0]);
    EXPECT_EQ(2, out[1]);
    // The cube has 6 red, 7 green and 6 blue levels, placed from index 2 on: index = 2 + 42 * red
    // + 6 * green + blue. Here red is 5, green 0 and blue 128 * 5 / 255 = 2, giving 214. White is
    // 2 + 210 + 36 + 5 = 253, and black is 2.
    EXPECT_EQ(2 + 42 * 5 + 0 + 128 * 5 / 255, out[2]);
    // The palette entry of an index is the cube colour.
    EXPECT_EQ(255, palette[3 * 253]);
    EXPECT_EQ(0, palette[3 * 2]);
    EXPECT_EQ(255, palette[0]);       // entry 0 white
    EXPECT_EQ(0, palette[3 * 255]);   // entry 255 black
    // With the last argument 0 the input is read plane by plane, so the two pixels are pure red
    // and pure green, not 255,0,0 twice. They give 212 and 38.
    const uint8_t planes[] = {255, 0, 0, 255, 0, 0};   // R plane, G plane, B plane
    uint8_t out2[2];
    IMP_RgbToCube(2, 1, planes, out2, &palette, 0);
    EXPECT_EQ(2 + 42 * 5, out2[0]);
    EXPECT_EQ(2 + 6 * 6, out2[1]);
    std::free(palette);
}

TEST(ImportConvert, ArrayToBytesAndFloat)
{
    ImportJob *job = IMP_NewJob();
    ASSERT_EQ(0, IMP_AddArray(job));
    ImportedArray *a = job->array;
    a->x = 4;
    a->count = 4;
    a->num_type = NT_FLOAT;
    // The buffer comes from malloc because the array takes it over: it is released through
    // IMP_FreeArrayData or IMP_FreeJob, not by the test.
    float *v = static_cast<float *>(std::malloc(4 * sizeof(float)));
    v[0] = 10; v[1] = 20; v[2] = 15; v[3] = 30;
    a->data = v;
    uint8_t out[4];
    IMP_ArrayToBytes(a, out, 10, 20, 0);
    EXPECT_EQ(1, out[0]);     // low -> 1
    EXPECT_EQ(254, out[1]);   // high -> 254
    // The scale is 253 / (20 - 10) = 25.3 and the offset 1 - 10 * 25.3 = -252, so 15 gives 127.5,
    // cut to 127. The value 30 lies above the range and gives 507, of which the low byte, 251, is
    // kept.
    EXPECT_EQ(int(253.0f / 10 * 15 + (1 - 10 * 25.3f)), out[2]);
    EXPECT_EQ(int(253.0f / 10 * 30 + (1 - 10 * 25.3f)) & 0xFF, out[3]);   // not clamped: wraps
    // A last argument of 1 bypasses the scaling: 10 and 30 come through as they are, although both
    // lie far outside the range 0 to 1.
    IMP_ArrayToBytes(a, out, 0, 1, 1);
    EXPECT_EQ(10, out[0]);
    EXPECT_EQ(30, out[3]);
    // Low equal to high: nothing is converted.
    IMP_ArrayToBytes(a, nullptr, 5, 5, 0);
    // The null output above is acceptable because the equal limits end the call before any write,
    // which also avoids dividing by zero.
    EXPECT_EQ(NT_FLOAT, a->num_type);

    // Signed shorts in place to floats, with the ranges.
    IMP_FreeArrayData(a);
    int16_t *s = static_cast<int16_t *>(std::malloc(3 * sizeof(int16_t)));
    s[0] = -300; s[1] = 7; s[2] = 32767;
    a->data = s;
    a->count = 3;
    a->num_type = NT_INT16;
    // Three shorts take 6 bytes and three floats 12, so the data may move. Read it through a->data
    // after the call, as below, and not through the old pointer s.
    IMP_ArrayToFloat(a, nullptr);
    EXPECT_EQ(NT_FLOAT, a->num_type);
    EXPECT_EQ(-300.0f, static_cast<float *>(a->data)[0]);
    // The conversion also fills in the data range and the display range, here from -300 to 32767.
    EXPECT_EQ(32767.0f, a->data_max);
    EXPECT_EQ(-300.0f, a->display_min);
    IMP_FreeJob(job);
}

TEST(ImportLists, NodesInOrderOfAppending)
{
    ImportJob *job = IMP_NewJob();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(0, IMP_AddArray(job));
        std::snprintf(job->array->name, sizeof job->array->name, "a%d", i);
    }
    // The count is set by hand here, as the engine's callers keep it beside the list. Positions
    // run from 1 to this count, so 0 and 4 both give null.
    job->count = 3;
    char name[IMP_NAME_MAX];
    IMP_ArrayName(IMP_NthArray(job, 2), name);
    EXPECT_STREQ("a1", name);
    EXPECT_EQ(nullptr, IMP_NthArray(job, 0));
    EXPECT_EQ(nullptr, IMP_NthArray(job, 4));
    // Each append leaves job->array at the newest node, and its first pointer leads back to the
    // head, so the list can be walked from the current node.
    EXPECT_EQ(job->array->first, IMP_NthArray(job, 1));
    IMP_ArrayName(nullptr, name);
    EXPECT_STREQ("", name);
    EXPECT_EQ(-1, IMP_AddArray(nullptr));
    // Starting at the largest float lets the first value examined become the minimum without a
    // special case.
    EXPECT_EQ(1.0f, job->array->data_min > 1e38f ? 1.0f : 0.0f);   // new arrays start at +FLT_MAX
    IMP_FreeJob(job);
}

TEST_F(ImportTest, NonInteractiveTextMatrixBecomesADataset)
{
    // Four columns, three rows and two lines to skip. Without dialogs the layout has to be given
    // in full, since a text file is not identified in that mode.
    set_layout(IMP_TYPE_TEXT_MATRIX, 4, 3, 1, 2);
    ASSERT_EQ(0, IMP_AutoIdentify(data_path("m.txt").c_str()));
    Dataset *d = dataset("m_txt");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(4, d->ncols);
    EXPECT_EQ(3, d->nrows);
    const float want[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.5f};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(want[i], d->values[i]) << i;
    // The file has no scales of its own, so columns and rows are numbered from 0: the fourth
    // column is 3.
    EXPECT_EQ(3.0f, d->col_scale[3]);
    EXPECT_EQ(2.0f, d->row_scale[2]);
    EXPECT_EQ(1.0f, d->display_min);
    EXPECT_EQ(12.5f, d->display_max);
    // The skipped lines are not lost: they become the dataset's notes, with CR LF line ends.
    EXPECT_STREQ("# weather station\r\n# 4 columns by 3 rows\r\n", d->notes);
    EXPECT_EQ(data_path("m.txt"), d->path);
    ASSERT_NE(nullptr, d->import_settings);
    EXPECT_EQ(uint32_t(IMP_TYPE_TEXT_MATRIX), d->import_settings->file_type);
    EXPECT_NE(nullptr, find_plan_of_kind(d->text_window, PK_NOTE));   // its notebook
    EXPECT_TRUE(boxes.empty());

    // A second import of the same file gets a unique name.
    ASSERT_EQ(0, IMP_AutoIdentify(data_path("m.txt").c_str()));
    EXPECT_NE(nullptr, dataset("m_txt2"));
}

TEST_F(ImportTest, OrientationTransposesThenFlips)
{
    // The layout describes the file as it is stored, 3 columns by 2 rows; the dataset comes out as
    // 2 by 3.
    set_layout(IMP_TYPE_TEXT_MATRIX, 3, 2, 1, 0);
    Sym_SetBool("import_transpose", true);
    Sym_SetBool("import_flipcols", true);
    Sym_SetBool("import_fliprows", true);
    std::string path = write_temp("o.txt", "1 2 3\n4 5 6\n");
    ASSERT_EQ(0, IMP_AutoIdentify(path.c_str()));
    Dataset *d = dataset("o_txt");
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(2, d->ncols);
    ASSERT_EQ(3, d->nrows);
    // Reference: B = A transposed, then columns and rows reversed.
    const float a[2][3] = {{1, 2, 3}, {4, 5, 6}};
    // The transpose gives 1 4 / 2 5 / 3 6, and reversing both directions gives 6 3 / 5 2 / 4 1.
    // For r = 0, c = 0 the formula reads a[1][2], which is 6.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(a[1 - c][2 - r], d->values[r * 2 + c]) << r << "," << c;
    // Scales travel with the data they label, so after the flips they run downward: the first row
    // was column 2 of the file.
    EXPECT_EQ(2.0f, d->row_scale[0]);
    EXPECT_EQ(1.0f, d->col_scale[0]);
}

TEST_F(ImportTest, UnknownFormatWithoutDialogs)
{
    // The length is passed explicitly because the data holds a zero byte, which would otherwise
    // end the string after two characters.
    std::string path = write_temp("noise.bin", std::string("\x01\x02\x00\xff\xfe", 5));
    Sym_SetBool("import_autoidentify", true);
    EXPECT_EQ(-1, IMP_OpenFile(path.c_str(), nullptr));
    // Two boxes come from two levels: the identification names the cause, then IMP_OpenFile
    // reports the failed import. Calling IMP_AutoIdentify directly, as below, gives the first
    // only.
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("File Import", boxes[0].caption);
    EXPECT_EQ("Unable to identify file format", boxes[0].text);
    EXPECT_EQ("Veltrix", boxes[1].caption);
    EXPECT_EQ("Unable to import file", boxes[1].text);
    EXPECT_EQ(nullptr, Plan_ListHead());

    // A text file is not identified without dialogs either.
    boxes.clear();
    EXPECT_EQ(-1, IMP_AutoIdentify(data_path("m.txt").c_str()));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unable to identify file format", boxes[0].text);
}

TEST_F(ImportTest, OpenFileRefusesBadPaths)
{
    // A path without a file name is refused at once with a single box; a missing file goes further
    // and gets the general message too.
    EXPECT_EQ(-1, IMP_OpenFile("Z:\\data\\", nullptr));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("The filename specified is invalid", boxes[0].text);
    boxes.clear();
    EXPECT_EQ(-1, IMP_OpenFile("Z:\\no\\such.txt", nullptr));
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Unable to open the specified file.", boxes[0].text);
    EXPECT_EQ("Unable to import file", boxes[1].text);
    // A project file opened by its own loader skips the import.
    boxes.clear();
    EXPECT_EQ(0, IMP_OpenFile(data_path("m.txt").c_str(), [](const char *) { return 0; }));
    EXPECT_TRUE(boxes.empty());
    // A loader that returns 0 has taken the file, so the path is recorded as the current file
    // although nothing was imported.
    EXPECT_STREQ(data_path("m.txt").c_str(), Sym_GetString("currentfile"));
    EXPECT_EQ(nullptr, Plan_ListHead());
}

// Interactive imports without dialogs identify the layout, read it and
// store the settings they used, which repeat the import without dialogs.
TEST_F(ImportTest, InteractiveImportsIdentifyAndStoreSettings)
{
    Sym_SetBool("user_interactive", true);
    ASSERT_EQ(0, IMP_AutoIdentify(data_path("m.txt").c_str()));
    // The settings are written back in the form in which they are read, so the second import below
    // can run from them alone.
    EXPECT_EQ(15, Sym_GetInt("import_filetype"));
    EXPECT_EQ(4, Sym_GetInt("import_dimcolumns"));
    EXPECT_EQ(3, Sym_GetInt("import_dimrows"));
    EXPECT_EQ(2, Sym_GetInt("import_skip"));
    EXPECT_EQ(1, Sym_GetInt("import_record"));
    Sym_SetBool("user_interactive", false);
    Sym_SetInt("import_dimlayers", 0);   // the default: one layer
    ASSERT_EQ(0, IMP_AutoIdentify(data_path("m.txt").c_str()));
    // The first dataset still exists, so the repeated import is found under the numbered name.
    ASSERT_NE(nullptr, dataset("m_txt2"));
    EXPECT_EQ(4, dataset("m_txt2")->ncols);
    EXPECT_EQ(3, dataset("m_txt2")->nrows);

    Sym_SetBool("user_interactive", true);
    struct Case {
        const char *file, *dataset;
        int type, ncols, nrows;
    } cases[] = {
        {"special.txt", "special_txt", 16, 3, 2},
        {"scaled.txt", "scaled_txt", 17, 3, 2},
        {"a.pgm", "a_pgm", 19, 3, 2},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(0, IMP_AutoIdentify(data_path(c.file).c_str())) << c.file;
        Dataset *d = dataset(c.dataset);
        ASSERT_NE(nullptr, d) << c.file;
        EXPECT_EQ(c.ncols, d->ncols) << c.file;
        EXPECT_EQ(c.nrows, d->nrows) << c.file;
        EXPECT_EQ(c.type, Sym_GetInt("import_filetype")) << c.file;
    }
    // This format carries its own scales, which replace the numbering from 0.
    EXPECT_EQ(10.0f, dataset("scaled_txt")->col_scale[0]);
    // Samples above 255 are kept at full value and are not reduced to a byte.
    EXPECT_EQ(1023.0f, dataset("a_pgm")->values[2]);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImportTest, PlainPpmBecomesColourCubeIndexes)
{
    ImportHost host = *IMP_Host();
    // Static because the callback is a plain function pointer: the lambda can capture nothing and
    // has to leave its result here.
    static std::string table;
    host.add_color_table = [](const char *name, const uint8_t *) {
        table = name;
        return 0;
    };
    IMP_SetHost(&host);
    set_layout(IMP_TYPE_PLAIN_PNM, 0, 0, 0, 0);
    ASSERT_EQ(0, IMP_AutoIdentify(data_path("c.ppm").c_str()));
    Dataset *d = dataset("c_ppm");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(253.0f, d->values[0]);
    EXPECT_EQ(2.0f, d->values[1]);
    // The display range is that of the indexes found, 2 to 253, not the full 0 to 255.
    EXPECT_EQ(2.0f, d->display_min);
    EXPECT_EQ(253.0f, d->display_max);
    EXPECT_EQ(1, d->scale_method);   // only HDF, TIFF, GIF and DIB palettes give index data
    EXPECT_EQ("c_ppm", table);
    // The new table goes under the dataset's name, and that name also becomes the current colour
    // table.
    EXPECT_STREQ("c_ppm", Sym_GetString("color_table"));
}

TEST_F(ImportTest, RecordsAndThreeD)
{
    ImportJob *job = IMP_NewJob();
    ImportRequest r = request(0, 4, 3, 2, 0);
    r.records_found = 2;
    // Records are numbered from 1, so 0 is refused even though two were found, and record 2 is
    // entry 1 of the array.
    r.record = 0;
    EXPECT_EQ(-1, IMP_SelectRecord(job, &r));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Invalid record number chosen", boxes[0].text);
    r.record = 2;
    job->records[1].z = 5;
    job->records[1].x = 7;
    EXPECT_EQ(0, IMP_SelectRecord(job, &r));
    EXPECT_EQ(1, job->records[1].selected);
    // With records present, the dimensions are taken from the selected one, so the request's 4
    // columns and 2 layers are replaced by 7 and 5. Without records the request's own layer count
    // decides, and one layer is not 3-D.
    IMP_Find3D(job, &r);
    EXPECT_EQ(1, r.is_3d);
    EXPECT_EQ(7, r.x);
    EXPECT_EQ(5, r.z);
    r.records_found = 0;
    r.z = 1;
    IMP_Find3D(job, &r);
    EXPECT_EQ(0, r.is_3d);
    IMP_FreeJob(job);
}

TEST_F(ImportTest, RequestFromTheImportVariables)
{
    Sym_SetInt("import_numtype", 7);
    Sym_SetInt("import_3daxis", 3);
    Sym_SetString("import_3dslices", "0,2");
    Sym_SetBool("import_coldelim", true);
    Sym_SetInt("import_delimiter", 2);
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    Prefs_ApplyImport(&r);
    // The number type and the slice axis count from 1 in the variables and from 0 in the request,
    // so 7 becomes 6 and 3 becomes 2. The delimiter is passed unchanged.
    EXPECT_EQ(6, r.num_type);
    EXPECT_EQ(2, r.slice_plane);
    EXPECT_STREQ("0,2", r.slices);
    EXPECT_EQ(1, r.strict_delim);
    EXPECT_EQ(2, r.delimiter);
    EXPECT_EQ(1, r.non_interactive);
}

// The dialogs and the column import are the host's; the engine hands them
// the job and follows their answers.
TEST_F(ImportTest, DialogsAndColumnImportThroughTheHost)
{
    static int asked_kind;
    static int grid_columns_seen;
    ImportHost host = *IMP_Host();
    host.ask_format = [](ImportJob *, ImportRequest *, int kind) {
        asked_kind = kind;
        return -2;   // cancelled
    };
    IMP_SetHost(&host);
    Sym_SetBool("user_interactive", true);
    // The cancel code of the callback is returned as it is, with no message box and no window, so
    // a caller can tell it from the failure code -1.
    EXPECT_EQ(-2, IMP_AutoIdentify(data_path("m.txt").c_str()));
    EXPECT_EQ(1, asked_kind);   // a text file
    EXPECT_EQ(-2, IMP_AutoIdentify(write_temp("b.dat", std::string("\x01\x02", 2)).c_str()));
    EXPECT_EQ(2, asked_kind);   // a binary file
    EXPECT_EQ(nullptr, Plan_ListHead());
    EXPECT_TRUE(boxes.empty());

    // Stands in for a user who fills in the dialog: it completes the request and returns 0 to go
    // on. The skipped line is the title row.
    host.ask_format = [](ImportJob *, ImportRequest *r, int) {
        r->file_type = IMP_TYPE_TEXT_COLUMNS;
        r->delimiter = DELIM_COMMA;
        r->col_titles = 1;
        r->skip = 1;
        r->x = 3;
        r->y = 3;
        return 0;
    };
    host.grid_columns = [](ImportJob *job, ImportRequest *) {
        grid_columns_seen = job->count;
        return 1;   // cancelled at its column choice
    };
    IMP_SetHost(&host);
    EXPECT_EQ(1, IMP_AutoIdentify(data_path("cols.csv").c_str()));
    // The columns have already been read, one array each, when the host is called, and its result
    // 1 is passed back to the caller.
    EXPECT_EQ(3, grid_columns_seen);
}

TEST_F(ImportTest, InconsistentColumnsTryTheOtherDelimiterRule)
{
    ImportRequest r = request(18, 0, 0, 1, 0);
    r.delimiter = DELIM_COMMA;
    // Consistent only when two commas make an empty field.
    EXPECT_EQ(0, IMP_EstimateColumns(nullptr, &r, "1,2,3\n4,5,6\n7,,9\n1,2,3\n"));
    // When runs of commas count as one, the third line has 2 fields against 3 elsewhere. The
    // strict rule makes it 3, so that rule is kept in the request along with 3 columns and 4 rows.
    EXPECT_EQ(1, r.strict_delim);
    EXPECT_EQ(3, r.x);
    EXPECT_EQ(4, r.y);
    // Inconsistent either way: status 9, the first pass's figures.
    r.strict_delim = 0;
    EXPECT_EQ(IMP_ERR_COLUMNS, IMP_EstimateColumns(nullptr, &r, "1,2,3\n4,5,6\n7,8\n1,2,3,4\n"));
    EXPECT_EQ(0, r.strict_delim);
    EXPECT_EQ(4, r.x);
    // A single box covers both calls: the retry that succeeded reported nothing, and the failing
    // one reports once rather than once per pass.
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].text.find("File contains an inconsistent number of columns"));
}
