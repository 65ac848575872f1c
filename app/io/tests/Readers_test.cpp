// The binary, image and scientific readers against fixtures made by the
// formats' own tools (netpbm, libtiff-tools, PIL, astropy, scipy, numpy,
// pyhdf, r8tohdf) and compared with what an independent reader of the same
// file finds (readers_fixtures.py writes both).
#include "ImportFixture.h"

#include "io/readers/HdfDataset.h"
#include "io/readers/Readers.h"
#include "macro/lang/Macro.h"

#include <mfhdf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// One manifest line. The expect field picks the comparison: "refuse=" with a message, "columns",
// "bytes" or "palvalues"; other values compare as floats. The position in arrays matters: entry k
// is checked against the reader's result k + 1 and the reference file numbered k.
struct FixtureCase {
    std::string name, file, settings, expect;
    int type = 0;
    struct Arr {
        std::string name;
        int x, y;
    };
    std::vector<Arr> arrays;
};

// Both are filled once by SetUpTestSuite and then only read by the tests.
std::string g_dir;
std::vector<FixtureCase> g_cases;

// Empty pieces are kept: "a||b" gives three pieces and an empty text gives one empty piece. The
// check for six manifest fields relies on this, since some fields may be blank.
std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Turns /tmp/a.hdf into Z:\tmp\a.hdf, the form in which the readers and macro lines are given
// their paths.
std::string windows_form(const std::string &p)
{
    std::string w = "Z:" + p;
    for (char &c : w)
        if (c == '/')
            c = '\\';
    return w;
}

// A file that cannot be opened gives an empty vector, not an error. The main test uses this for
// the .range and .pal files, which a case may lack.
std::vector<uint8_t> read_bytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Expects raw 8-byte doubles in the machine's own byte order; left-over bytes at the end are
// dropped.
std::vector<double> read_doubles(const std::string &path)
{
    std::vector<uint8_t> b = read_bytes(path);
    std::vector<double> d(b.size() / 8);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!d.empty())
        std::memcpy(d.data(), b.data(), d.size() * 8);
    return d;
}

}  // namespace

// The fixture files are made once for the whole suite. Each test then calls run() on a case and
// compares the returned job with the reference files, or looks for a refusal among the collected
// boxes.
class ReadersTest : public ImportTest {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        g_dir = ::testing::TempDir() + "vp_readers_" + std::to_string(getpid());
        const std::string cmd = "/usr/bin/python3 " VP_TEST_DATA "/readers_fixtures.py " + g_dir;
        ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
        std::ifstream m(g_dir + "/manifest.txt");
        std::string line;
        while (std::getline(m, line)) {
            // The texts of refusals hold "\n" written as two characters.
            std::vector<std::string> f = split(line, '|');
            // Lines of another shape are passed over silently; the count check in the first test
            // notices if too many are lost.
            if (f.size() != 6)
                continue;
            FixtureCase c;
            c.name = f[0];
            c.file = f[1];
            c.type = std::atoi(f[2].c_str());
            c.settings = f[3];
            c.expect = f[4];
            // Each entry is name:x:y, with the sizes taken from the end: "temp:4:3" gives x 4 and
            // y 3. An empty field splits into a single piece and adds no array.
            for (const std::string &a : split(f[5], ';')) {
                std::vector<std::string> p = split(a, ':');
                if (p.size() >= 3)
                    c.arrays.push_back({p[0], std::atoi(p[p.size() - 2].c_str()), std::atoi(p.back().c_str())});
            }
            g_cases.push_back(c);
        }
    }
    static void TearDownTestSuite()
    {
        std::string cmd = "rm -rf " + g_dir;
        std::system(cmd.c_str());
    }

    // Runs the engine's steps up to the reader on the case's file.
    ImportJob *run(const FixtureCase &c, int *result)
    {
        // Starts from a plain request; the case's settings then replace single fields, so a case
        // names only what differs from the defaults.
        ImportRequest r = request(c.type, 1, 1, 1, 0);
        std::map<std::string, std::string> kv;
        // Settings look like "x=4,skip=16"; a piece without '=' is ignored, which also covers an
        // empty field.
        for (const std::string &s : split(c.settings, ',')) {
            size_t eq = s.find('=');
            if (eq != std::string::npos)
                kv[s.substr(0, eq)] = s.substr(eq + 1);
        }
        // Gives the default when the key is absent; a value that is not a number becomes 0 through
        // atoi.
        auto num = [&](const char *k, int d) { return kv.count(k) ? std::atoi(kv[k].c_str()) : d; };
        r.x = num("x", 1);
        r.y = num("y", 1);
        r.z = num("z", 1);
        r.skip = num("skip", 0);
        r.num_type = num("num", 1);
        r.byte_swap = uint8_t(num("swap", 0));
        r.column_major = uint8_t(num("cm", 0));
        r.slice_plane = uint8_t(num("plane", 0));
        r.record = int16_t(num("record", 1));
        if (kv.count("slices"))
            std::snprintf(r.slices, sizeof r.slices, "%s", kv["slices"].c_str());
        const std::string path = windows_form(c.file);
        std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
        ImportJob *job = IMP_NewJob();
        std::snprintf(job->path, sizeof job->path, "%s", path.c_str());
        *result = 0;
        // Type 0 leaves the format to be found by IMP_Identify; otherwise the type is taken from
        // the request. Each later step but IMP_Find3D runs only while the result is still 0, so
        // the first refusal is the one returned.
        if (c.type == 0) {
            *result = IMP_Identify(job, &r);
        } else {
            job->file_type = r.file_type;
        }
        if (*result == 0)
            *result = IMP_ScanRecords(job, &r);
        // A record is chosen only if the scan counted some; without a "record" setting it is the
        // first.
        if (*result == 0 && r.records_found > 0)
            *result = IMP_SelectRecord(job, &r);
        IMP_Find3D(job, &r);
        if (*result == 0)
            *result = IMP_ReadByType(job, &r);
        // Handed back after a refusal too, so the caller can look into it, and the caller must
        // release it with IMP_FreeJob.
        return job;
    }

    // Looks for the text as a part of any box, so a case need not give the full message.
    bool boxes_hold(const std::string &text)
    {
        for (const ImportBox &b : boxes)
            if (b.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// Each pass shortens the text by one character, and an inserted line break cannot form a new
// match, so the loop ends.
static std::string unescape(std::string s)
{
    for (size_t i; (i = s.find("\\n")) != std::string::npos;)
        s.replace(i, 2, "\n");
    return s;
}

// For each case, runs the reader and then takes one of the comparisons chosen by expect. The job
// is freed at the end of the loop body, so the branches that continue inside the array loop must
// not free it.
TEST_F(ReadersTest, FilesOfTheFormatsToolsReadAsTheirReferenceReadersSee)
{
    // Guards against passing with nothing tested when the manifest is short or its lines were
    // skipped.
    ASSERT_GT(g_cases.size(), 40u);
    for (const FixtureCase &c : g_cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        int result = 0;
        ImportJob *job = run(c, &result);
        // A prefix test: rfind from position 0 can match only at the start. The 7 used below is
        // the length of "refuse=".
        if (c.expect.rfind("refuse=", 0) == 0) {
            EXPECT_EQ(-1, result);
            EXPECT_TRUE(boxes_hold(unescape(c.expect.substr(7)))) << (boxes.empty() ? "no box" : boxes[0].text);
            EXPECT_EQ(nullptr, IMP_NthArray(job, 1));
            IMP_FreeJob(job);
            continue;
        }
        ASSERT_EQ(0, result) << (boxes.empty() ? "" : boxes[0].text);
        for (size_t k = 0; k < c.arrays.size(); ++k) {
            SCOPED_TRACE(k);
            const FixtureCase::Arr &want = c.arrays[k];
            // For example, array 0 of the case hdf_sds is compared with hdf_sds.0.ref.
            const std::string ref = g_dir + "/" + c.name + "." + std::to_string(k) + ".ref";
            // Column results count from 1, so k = 0 asks for column 1. The row count is asserted
            // first because the loop indexes the column's values by the reference's length.
            if (c.expect == "columns") {
                ImportColumn *col = IMP_NthColumn(job, int(k) + 1);
                ASSERT_NE(nullptr, col);
                EXPECT_EQ(want.name, col->title);
                std::vector<double> v = read_doubles(ref);
                ASSERT_EQ(int(v.size()), col->rows);
                for (size_t i = 0; i < v.size(); ++i)
                    EXPECT_FLOAT_EQ(float(v[i]), col->values[i]) << i;
                continue;
            }
            ImportedArray *a = IMP_NthArray(job, int(k) + 1);
            ASSERT_NE(nullptr, a);
            // A name starting with '/' is a path in the manifest; the reader was given the Windows
            // form, so that form is expected back.
            EXPECT_EQ(want.name[0] == '/' ? windows_form(want.name) : want.name, a->name);
            ASSERT_EQ(want.x, a->x);
            ASSERT_EQ(want.y, a->y);
            const size_t n = size_t(a->x) * size_t(a->y);
            // Raw colour data, three bytes a pixel; the size is asserted before memcmp so that it
            // cannot run past the reference.
            if (c.expect == "bytes") {
                std::vector<uint8_t> b = read_bytes(ref);
                ASSERT_EQ(NT_RGB, a->num_type);
                ASSERT_EQ(3 * n, b.size());
                EXPECT_EQ(0, std::memcmp(b.data(), a->data, b.size()));
                continue;
            }
            std::vector<float> got(n);
            if (c.expect == "palvalues") {
                // Indexes through the palette give the reference's colours
                // (or grey levels).
                ASSERT_NE(nullptr, a->palette);
                ASSERT_EQ(NT_UINT8, a->num_type);
                std::vector<double> v = read_doubles(ref);
                // The reference's length tells its kind: 3 * n values are colours, n values are
                // grey levels. For grey only the first component is compared; a pixel of 5 is then
                // looked up at palette[15].
                const bool rgb = v.size() == 3 * n;
                ASSERT_TRUE(rgb || v.size() == n);
                const uint8_t *px = static_cast<const uint8_t *>(a->data);
                for (size_t i = 0; i < n; ++i)
                    for (int ch = 0; ch < (rgb ? 3 : 1); ++ch)
                        EXPECT_EQ(v[rgb ? 3 * i + ch : i], a->palette[3 * px[i] + ch]) << i;
                continue;
            }
            // Converting to float first lets one loop check arrays of differing number types.
            IMP_ArrayToFloat(a, got.data());
            std::vector<double> v = read_doubles(ref);
            ASSERT_EQ(n, v.size());
            for (size_t i = 0; i < n; ++i) {
                // NaN equals nothing, itself included, so missing values need their own test.
                if (std::isnan(v[i]))
                    EXPECT_TRUE(std::isnan(got[i])) << i;
                else
                    EXPECT_FLOAT_EQ(float(v[i]), got[i]) << i;
            }
            const std::vector<double> range = read_doubles(g_dir + "/" + c.name + "." + std::to_string(k) + ".range");
            // Only a case with a .range file of exactly two doubles, minimum then maximum, has its
            // data range checked.
            if (range.size() == 2) {
                EXPECT_FLOAT_EQ(float(range[0]), a->data_min);
                EXPECT_FLOAT_EQ(float(range[1]), a->data_max);
            }
            const std::vector<uint8_t> pal = read_bytes(g_dir + "/" + c.name + "." + std::to_string(k) + ".pal");
            // A palette is compared only where a .pal file exists; 768 bytes are 256 entries of
            // three components.
            if (!pal.empty()) {
                ASSERT_NE(nullptr, a->palette);
                EXPECT_EQ(0, std::memcmp(pal.data(), a->palette, 768));
            }
        }
        IMP_FreeJob(job);
    }
}

// loadhdfdataset: a pyhdf-made data set loaded by a macro line becomes a
// dataset with pyhdf's values, its dimension scales and names and its
// stored range; a second load under a name already taken gives -114 and
// loads nothing.
// A path as a quoted text of a macro line.
static std::string macro_text(const std::string &unix_path)
{
    std::string out;
    for (char c : windows_form(unix_path)) {
        out += c;
    }
    return "'" + out + "'";
}

TEST_F(ReadersTest, LoadHdfDatasetBuiltIn)
{
    const std::string file = g_dir + "/sds.hdf";
    char native[1024];
    std::snprintf(native, sizeof native, "%s", file.c_str());
    intn rank = 0;
    int32 sizes[8];
    // Rewinds the library to the file's first data set. DFSDgetdims then steps onto it, and only
    // after that does DFSDlastref give the reference the macro line needs.
    DFSDrestart();
    ASSERT_EQ(SUCCEED, DFSDgetdims(native, &rank, sizes, 8));
    const int ref = DFSDlastref();
    // Has to come before the macro line runs, which calls the built-in by name.
    HdfDataset_Register();
    const std::string line = "call loadhdfdataset(" + macro_text(file) + ", " + std::to_string(ref) + ")";
    ASSERT_EQ(0, Macro_ExecText(line.c_str())) << line << ": " << (boxes.empty() ? "" : boxes[0].text);
    Dataset *d = dataset("sds_hdf");   // pyhdf writes no data label: the file names it
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(4, d->ncols);
    ASSERT_EQ(3, d->nrows);
    const std::vector<double> want = read_doubles(g_dir + "/hdf_sds.0.ref");
    ASSERT_EQ(12u, want.size());
    // Exact equality is meant: the reference doubles are narrowed to float, the type the dataset
    // stores. The 12 is 4 columns by 3 rows.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(float(want[size_t(i)]), d->values[i]) << i;
    const float rows[3] = {10.0f, 20.0f, 30.5f}, cols[4] = {1, 2, 4, 8};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i], d->row_scale[i]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cols[i], d->col_scale[i]);
    EXPECT_STREQ("Latitude", d->yname);
    EXPECT_STREQ("%6.2f", d->scale_format);
    EXPECT_EQ(-50.0f, d->display_min);
    EXPECT_EQ(90.0f, d->display_max);

    // A data set labelled through the library's own data-set interface.
    const std::string labelled = g_dir + "/labelled.hdf";
    float v[6] = {1, 2, 3, 4, 5, 6};
    int32 dims[2] = {2, 3};
    // The library keeps its settings between calls, so they are cleared before this file is
    // described and again after it is written.
    DFSDclear();
    DFSDsetdims(2, dims);
    DFSDsetNT(DFNT_FLOAT32);
    // The label becomes the dataset's name, and the Fortran format F8.3 is expected back as the C
    // format %8.3f.
    DFSDsetdatastrs("heights", "m", "F8.3", "");
    ASSERT_EQ(SUCCEED, DFSDputdata(labelled.c_str(), 2, dims, v));
    DFSDclear();
    char lnative[1024];
    std::snprintf(lnative, sizeof lnative, "%s", labelled.c_str());
    // Needed again, so that the reference read next belongs to the first data set of the new file.
    DFSDrestart();
    ASSERT_EQ(SUCCEED, DFSDgetdims(lnative, &rank, sizes, 8));
    const std::string again = "call loadhdfdataset(" + macro_text(labelled) + ", " + std::to_string(DFSDlastref()) + ")";
    ASSERT_EQ(0, Macro_ExecText(again.c_str()));
    d = dataset("heights");
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("%8.3f", d->data_format);
    EXPECT_EQ(6.0f, d->values[5]);
    boxes.clear();
    EXPECT_EQ(-114, Macro_ExecText(again.c_str()));
    // The refused load must not have slipped in under a changed name either.
    EXPECT_EQ(nullptr, find_text_window("heights_2"));
    EXPECT_EQ(-112, Macro_ExecText(("call loadhdfdataset(" + macro_text("/no/such.hdf") + ", 2)").c_str()));
}

// The HDF scan lists the data sets without their coordinate variables, then
// the images; a data set read whole keeps its dimension scales, their
// labels and formats, and its stored range as the display range.
TEST_F(ReadersTest, HdfRecordsScalesAndRange)
{
    for (const FixtureCase &c : g_cases) {
        if (c.name != "hdf_sds")
            continue;
        int result = 0;
        ImportJob *job = run(c, &result);
        ASSERT_EQ(0, result);
        // The request used by run() is local to it, so the file is listed again here to see the
        // record count.
        ImportRequest r = request(IMP_TYPE_HDF, 1, 1, 1, 0);
        std::snprintf(r.path, sizeof r.path, "%s", job->path);
        ASSERT_EQ(0, IMP_ListHdf(job, &r));
        ASSERT_EQ(3, r.records_found);   // temp, one, vol; not lat, lon, depth
        EXPECT_STREQ("temp", job->records[0].name);
        EXPECT_STREQ("one", job->records[1].name);
        EXPECT_EQ(4, job->records[2].z);
        ImportedArray *a = IMP_NthArray(job, 1);
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(-50.0f, a->display_min);
        EXPECT_EQ(90.0f, a->display_max);
        // Axis 0 runs along x with four scale values and axis 1 along y with three, so the indexes
        // 3 and 2 below are the last entries of each.
        ASSERT_NE(nullptr, a->axis[0].scale);
        ASSERT_NE(nullptr, a->axis[1].scale);
        EXPECT_EQ(8.0f, a->axis[0].scale[3]);
        EXPECT_EQ(30.5f, a->axis[1].scale[2]);
        EXPECT_STREQ("Latitude", a->axis[1].label);
        EXPECT_STREQ("%6.2f", a->axis[1].format);
        IMP_FreeJob(job);
        return;
    }
    // Reached only if no case has that name; without it the test would pass having checked
    // nothing.
    GTEST_FAIL() << "no hdf_sds case";
}
