// The array built-ins: their rules and statuses as macro lines against the
// in-memory host, the fast FFT against the plain line-by-line transform bit
// for bit, and the results against numpy/scipy on random inputs.
#include "core/base/AppExit.h"
#include "core/symbols/Sym.h"
#include "macro/lang/MacroHost.h"
#include "macro/host/MacroMemHost.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/FFT.h"
#include "macro/numerics/NumWorkers.h"
#include "core/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Macro text goes in through run(), arrays go in through fill(), and results come back as text
// through var() or as floats through values(). Datasets and variables outlive a single run() call,
// so later lines of a test build on earlier ones; SetUp and TearDown keep tests apart.
class NumericsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        // A fatal failure here makes gtest skip the test body, so no macro runs on a half-built
        // symbol table; TearDown still runs.
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        MemHost_Install();
        Numerics_Register();
    }
    void TearDown() override
    {
        // The datasets go first, while the host is still installed; then the interpreter loses its
        // host, and the exit handlers run last.
        MemHost_Clear();
        Macro_SetHost(nullptr);
        App_RunExitHandlers();
    }
    // The length is passed explicitly, and one string may hold several macro lines separated by
    // newlines. The result is the macro status, 0 for success.
    static int run(const std::string &text) { return Macro_ExecBuffer(text.data(), text.size()); }
    // A missing symbol becomes a visible word, because building a std::string from a null pointer
    // is undefined.
    static std::string var(const char *name)
    {
        const char *v = Sym_GetString(name);
        return v ? v : "(undefined)";
    }
    // Copies the array row by row, so column c of row r is element r * cols + c. A missing dataset
    // gives an empty vector, which is why tests assert the status of run() before they compare.
    static std::vector<float> values(const char *name)
    {
        const MemDataset *d = MemHost_FindDataset(name);
        if (!d)
            return {};
        return std::vector<float>(d->data, d->data + static_cast<size_t>(d->cols) * d->rows);
    }
    // Takes the column count first, then the row count, with v in row order. The returned pointer
    // lets a test overwrite colscale or rowscale; otherwise the scales stay as the host made them.
    static MemDataset *fill(const char *name, int cols, int rows, const std::vector<float> &v)
    {
        MemDataset *d = MemHost_AddDataset(name, cols, rows);
        // The copy length comes from v, not from cols * rows, so v must hold no more than the
        // dataset's element count.
        std::memcpy(d->data, v.data(), v.size() * sizeof(float));
        return d;
    }
};

// Lines run after "a = c(zeros(3,1)) + 1" (a row 1 2 3) and with b a 2 x 5
// array of its row indexes; each names what x must hold or the status.
struct Case {
    const char *text;
    int status;
    const char *x;  // x as text when status is 0 (null: not checked)
};

// Runs a table of single macro lines against the shared arrays a and b, with x assigned anew by
// each case.
TEST_F(NumericsTest, RulesAndStatuses)
{
    ASSERT_EQ(0, run("a = c(zeros(3,1)) + 1\nb = r(zeros(2,5))"));
    // The // operator joins values as text: zeros(3,2) has 6 points and 3 columns, hence "63". The
    // sdev of 1 2 3 is 1 because the squared deviations, 2 in total, are divided by n - 1 = 2;
    // with one element that is 0 / 0, so NaN with status 0. FFT widths count floats, so 6 columns
    // are 3 complex ones, not a power of two.
    const Case cases[] = {
        {"x = max(a)", 0, "3"},
        {"x = min(a)", 0, "1"},
        {"x = sum(a)", 0, "6"},
        {"x = mean(a)", 0, "2"},
        {"x = sdev(a)", 0, "1"},
        {"x = sdev(ones(1,1))", 0, "NaN"},
        {"x = pts(zeros(3,2)) // cols(zeros(3,2))", 0, "63"},
        {"x = zeros(0,5)", MS_CANNOT_COMPLETE, nullptr},
        {"x = zeros(1e30 * 1e30 * 0, 5)", MS_CANNOT_COMPLETE, nullptr},  // NaN columns
        {"x = rotrows(b, 0)", MS_OUT_OF_RANGE, nullptr},
        {"x = rotrows(b, -5)", MS_OUT_OF_RANGE, nullptr},
        {"x = rotrows(b, 5)", MS_OUT_OF_RANGE, nullptr},
        {"x = rotcols(a, 0)", MS_OUT_OF_RANGE, nullptr},
        {"x = coldup(a, -1)", MS_OUT_OF_RANGE, nullptr},
        {"x = coldup(a, 3)", MS_OUT_OF_RANGE, nullptr},
        {"x = frequency(a, 0.5)", MS_BAD_PARAMETERS, nullptr},
        {"x = real(zeros(3,2))", MS_BAD_PARAMETERS, nullptr},
        {"x = cols(complex(zeros(2,3), ones(2,3))) // rows(complex(zeros(2,3), ones(2,3)))", 0, "43"},
        {"x = colsdev(zeros(2,3))", MS_CANNOT_COMPLETE, nullptr},
        {"x = fft(zeros(6,4), 1)", MS_FFT_SIZE, nullptr},
        {"x = fft(zeros(4,1), 1)", MS_FFT_SIZE, nullptr},
        {"x = cols(fft(zeros(4,4), 1))", 0, "4"},
        {"x = fftcols(zeros(4,3), 1)", MS_FFT_SIZE, nullptr},
        {"x = fftrows(zeros(6,3), 1)", MS_FFT_SIZE, nullptr},
        {"x = ddx(zeros(2,4))", MS_CANNOT_COMPLETE, nullptr},
        {"x = lap9(zeros(3,2))", MS_CANNOT_COMPLETE, nullptr},
        {"x = kernel(zeros(4,4), zeros(2,3))", MS_CANNOT_COMPLETE, nullptr},
        {"x = interleave(zeros(2,2), zeros(3,2))", MS_DIMENSIONS, nullptr},
    };
    for (const Case &k : cases) {
        // The cases share the same check lines, so a failure message needs the macro text to tell
        // which case it came from.
        SCOPED_TRACE(k.text);
        EXPECT_EQ(k.status, run(k.text));
        // After a failing line x says nothing about this case, so its text is compared only on
        // success.
        if (k.status == 0 && k.x) {
            EXPECT_EQ(k.x, var("x"));
        }
    }
}

TEST_F(NumericsTest, MovesMasksAndNaNRules)
{
    const float nan = std::nanf("");
    ASSERT_EQ(0, run("a = c(zeros(3,1)) + 1"));
    // Shifts do not wrap: the vacated end repeats its edge element, so 1 2 3 gives 2 3 3 to the
    // left and 1 1 2 to the right. A single column has no neighbour and keeps its value.
    ASSERT_EQ(0, run("s = shl(a)\nt = shr(a)\nu = shl(zeros(1,3) + 7)"));
    EXPECT_EQ((std::vector<float>{2, 3, 3}), values("s"));
    EXPECT_EQ((std::vector<float>{1, 1, 2}), values("t"));
    EXPECT_EQ((std::vector<float>{7, 7, 7}), values("u"));

    fill("five", 1, 5, {0, 1, 2, 3, 4});
    // On five rows, -1 and 4 are the same rotation: row i takes the old row i + 1, and the old
    // first row wraps to the end.
    ASSERT_EQ(0, run("p = rotrows(five, -1)\nq = rotrows(five, 4)"));
    EXPECT_EQ(values("p"), values("q"));
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 0}), values("p"));

    fill("m", 3, 2, {1, 2, 3, 4, 5, 6});
    // The column index is truncated toward zero, not rounded: 2.9 picks column 2, and -0.5 picks
    // column 0 instead of failing as -1 does.
    ASSERT_EQ(0, run("d1 = coldup(m, 2.9)\nd2 = coldup(m, -0.5)"));
    EXPECT_EQ((std::vector<float>{3, 3, 3, 6, 6, 6}), values("d1"));
    EXPECT_EQ((std::vector<float>{1, 1, 1, 4, 4, 4}), values("d2"));

    fill("z", 4, 1, {0.0000001f, 0.0f, -0.0f, nan});
    // Only exact zeros are replaced. Negative zero counts as zero, while 1e-7 and NaN pass through
    // unchanged; NaN needs isnan because it never equals itself.
    ASSERT_EQ(0, run("rc = recode(z, 5)"));
    std::vector<float> rc = values("rc");
    EXPECT_EQ(0.0000001f, rc[0]);
    EXPECT_EQ(5.0f, rc[1]);
    EXPECT_EQ(5.0f, rc[2]);
    EXPECT_TRUE(std::isnan(rc[3]));

    // Against 0 a NaN element gives 0 for GT, GE, NE and 1 for LT, LE, EQ.
    fill("n", 1, 1, {nan});
    // Taking max of a one-element mask turns it into a number, so the six results join into one
    // string in the order GT, GE, NE, LT, LE, EQ.
    ASSERT_EQ(0, run("g = max(GTmask(n,0)) // max(GEmask(n,0)) // max(NEmask(n,0)) // max(LTmask(n,0)) // max(LEmask(n,0)) // max(EQmask(n,0))"));
    EXPECT_EQ("000111", var("g"));

    // The running-value rules of max and min, NaN quirks included.
    fill("m1", 3, 1, {1, nan, 3});
    fill("m2", 3, 1, {1, 3, nan});
    fill("m3", 4, 1, {5, nan, 7, 9});
    // A NaN replaces the running value, and the next number replaces the NaN. So min over 5, NaN,
    // 7, 9 forgets the 5, restarts at 7 and ends at 7, while a NaN in last place stays as the
    // result.
    ASSERT_EQ(0, run("x1 = max(m1)\nx2 = max(m2)\nx3 = min(m3)"));
    EXPECT_EQ("3", var("x1"));
    EXPECT_EQ("NaN", var("x2"));
    EXPECT_EQ("7", var("x3"));

    // frequency of a constant array: range 2 .. 3, all in bin 0.
    ASSERT_EQ(0, run("f = frequency(ones(8,1) * 2, 4)"));
    const MemDataset *f = MemHost_FindDataset("f");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ((std::vector<float>{8, 0, 0, 0}), values("f"));
    // The column scale holds bin centres: range 2 to 3 in four bins gives a width of 0.25, so the
    // first centre is 2 + 0.125.
    EXPECT_EQ((std::vector<float>{2.125f, 2.375f, 2.625f, 2.875f}),
              std::vector<float>(f->colscale, f->colscale + 4));

    // Three rows from 0 to 1 are spaced 0.5 apart. Only the row scale changes; the columns keep
    // the default scale 0, 1.
    ASSERT_EQ(0, run("rs = rowscales(zeros(2,3), 0, 1)"));
    const MemDataset *rs = MemHost_FindDataset("rs");
    EXPECT_EQ((std::vector<float>{0, 0.5f, 1}), std::vector<float>(rs->rowscale, rs->rowscale + 3));
    EXPECT_EQ((std::vector<float>{0, 1}), std::vector<float>(rs->colscale, rs->colscale + 2));

    // transfer: a 4 x 4 a with b's first four columns over its first two rows.
    fill("ta", 4, 4, std::vector<float>(16, 9));
    std::vector<float> bv(12);
    for (int i = 0; i < 12; ++i)
        bv[i] = static_cast<float>(i);
    // The source rows are 0 to 5 and 6 to 11. Cutting each to four columns gives 0 1 2 3 and 6 7 8
    // 9, so 4, 5, 10 and 11 must not show up in the result.
    fill("tb", 6, 2, bv);
    ASSERT_EQ(0, run("tt = transfer(ta, tb)"));
    EXPECT_EQ((std::vector<float>{0, 1, 2, 3, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9}), values("tt"));

    fill("tr", 3, 2, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(0, run("tp = transpose(tr)\ncr = cols(tp) // rows(tp)"));
    EXPECT_EQ("23", var("cr"));
    EXPECT_EQ((std::vector<float>{1, 4, 2, 5, 3, 6}), values("tp"));
}

TEST_F(NumericsTest, StencilsOnKnownFields)
{
    // ddx of x^2 sampled at 0, 1, 3: 2 at the inner point, repeated outward.
    MemDataset *q = fill("q", 3, 1, {0, 1, 9});
    // The uneven spacing matters: the slopes are 1 on the left and 4 on the right, and weighting
    // each by the opposite interval gives (1 * 2 + 4 * 1) / 3 = 2. A plain difference of the outer
    // points would give 9 / 3 = 3.
    q->colscale[0] = 0;
    q->colscale[1] = 1;
    q->colscale[2] = 3;
    ASSERT_EQ(0, run("dq = ddx(q)"));
    EXPECT_EQ((std::vector<float>{2, 2, 2}), values("dq"));

    // Both Laplacians of x^2 + y^2 on unit scales are 4 everywhere.
    std::vector<float> f(25);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            f[r * 5 + c] = static_cast<float>(c * c + r * r);
    fill("f", 5, 5, f);
    ASSERT_EQ(0, run("l5 = lap5(f)\nl9 = lap9(f)"));
    // Exact comparison works because the inputs are small integers, and the border elements are
    // included since they repeat their inner neighbours.
    EXPECT_EQ(std::vector<float>(25, 4.0f), values("l5"));
    EXPECT_EQ(std::vector<float>(25, 4.0f), values("l9"));

    // The identity kernel keeps the inner elements and copies them outward.
    fill("k", 3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    ASSERT_EQ(0, run("kf = kernel(f, k)"));
    // In a 5 x 5 array element 6 is row 1, column 1, the inner value nearest the first corner;
    // element 18 is its counterpart at the opposite corner. The centre, element 12, must be
    // unchanged.
    const std::vector<float> kf = values("kf");
    EXPECT_EQ(f[6], kf[0]);
    EXPECT_EQ(f[12], kf[12]);
    EXPECT_EQ(f[18], kf[24]);

    // u = 1, v = 0 on unit scales: psi = r - jc in every column.
    ASSERT_EQ(0, run("ps = streamfunction(zeros(4,5) + 1, zeros(4,5))"));
    const std::vector<float> ps = values("ps");
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(static_cast<float>(r - 2), ps[r * 4 + c]) << r << "," << c;
}

TEST_F(NumericsTest, FftDirectionAndRoundTrip)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> v(16 * 8);
    for (float &x : v)
        x = u(gen);
    // The 16 float columns are 8 complex ones, with real and imaginary parts side by side, and
    // both parts carry the same scale value.
    MemDataset *z = fill("z", 16, 8, v);
    for (int k = 0; k < 8; ++k)
        z->colscale[2 * k] = z->colscale[2 * k + 1] = 3.0f + 0.5f * k;
    ASSERT_EQ(0, run("f = fft(z, 1)\nb = fft(f, -1)\nh = fft(z, -0.5)\ni = fft(z, -1)"));
    EXPECT_EQ(values("h"), values("i"));  // -0.5 is the inverse for fft
    // The forward transform is unscaled, so this round trip only closes if the inverse divides by
    // the 8 * 8 = 64 complex points.
    const std::vector<float> back = values("b");
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(v[i], back[i], 1e-5) << i;
    const MemDataset *b = MemHost_FindDataset("b");
    // A round trip restores the spacing of the scale but not its origin: the input started at 3.0,
    // the result starts at 0. Index 2 is the second complex column, one step of 0.5 along.
    EXPECT_EQ(0.0f, b->colscale[0]);
    EXPECT_NEAR(0.5f, b->colscale[2], 1e-6);

    ASSERT_EQ(0, run("c1 = fftcols(z, -0.5)\nc2 = fftcols(z, 1)"));
    EXPECT_EQ(values("c1"), values("c2"));  // fftcols truncates: -0.5 runs forward

    // A constant real array: the whole sum at column N / 2, row M / 2.
    ASSERT_EQ(0, run("k = fft(complex(ones(4,4) * 2, zeros(4,4)), 1)"));
    const MemDataset *k = MemHost_FindDataset("k");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) {
            const float want = (r == 2 && c == 4) ? 32.0f : 0.0f;
            EXPECT_NEAR(want, k->data[r * 8 + c], 1e-5) << r << "," << c;
        }
    EXPECT_EQ(0.0f, k->colscale[4]);
}

// The fast transforms give the bits of the plain one applied line by line.
TEST(FftBits, FastEqualsReferenceBitForBit)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-1000, 1000);
    // Each pair is complex columns by rows, both powers of two. Narrow, tall, wide and square
    // shapes are mixed so that neither direction is tested at one length only.
    const int sizes[][2] = {{2, 2}, {4, 2}, {2, 8}, {16, 16}, {64, 4}, {8, 128}, {256, 32}};
    for (const auto &s : sizes) {
        const int n = s[0], rows = s[1];
        std::vector<float> v(static_cast<size_t>(n) * rows * 2);
        for (float &x : v)
            x = u(gen);
        for (int dir : {FFT_FORWARD, FFT_INVERSE}) {
            // The transforms overwrite their input, so each side starts from its own copy of the
            // same values.
            std::vector<float> fast = v, ref = v;
            ASSERT_EQ(0, FFT_MultiDim(fast.data(), n, rows, dir));
            // Rows are done before columns. Mathematically the order is free, but it changes the
            // rounding, and the comparison below is on bits. A row's points are adjacent, hence
            // stride 1.
            for (int r = 0; r < rows; ++r)
                FFT_Reference1D(ref.data() + static_cast<size_t>(r) * n * 2, n, 1, dir);
            // Column c starts 2 * c floats in, and its points lie n complex values apart, which is
            // the stride passed here.
            for (int c = 0; c < n; ++c)
                FFT_Reference1D(ref.data() + 2 * c, rows, n, dir);
            // Comparing bytes is stricter than comparing floats: it also tells 0 from -0, which ==
            // treats as equal.
            EXPECT_EQ(0, std::memcmp(fast.data(), ref.data(), v.size() * sizeof(float)))
                << n << " x " << rows << " direction " << dir;
        }
    }
}

// ---- numpy / scipy as the reference ---------------------------------------

const char *kPython = "/usr/bin/python3";

// The process id keeps test processes running in parallel from overwriting each other's files; the
// tag separates files within one process.
std::string temp_path(const char *tag)
{
    return std::string(::testing::TempDir()) + "vp_numref_" + std::to_string(getpid()) + "_" + tag;
}

// Writes bare floats in native byte order with no header, so the dimensions must reach the reader
// separately. It returns void because gtest's ASSERT macros need that.
void write_f32(const std::string &path, const float *v, size_t n)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(n, std::fwrite(v, sizeof(float), n, f));
    std::fclose(f);
}

// Runs the reference script on values (cols x rows) and reads its doubles.
std::vector<double> reference(const char *op, const std::vector<float> &v, int cols, int rows,
                              const std::string &extra = "")
{
    // These two names are the same for each call within a process, so calls must follow one
    // another, and both files are removed before returning.
    const std::string in = temp_path("in"), out = temp_path("out");
    write_f32(in, v.data(), v.size());
    // The arguments are operation, input file, columns, rows, output file, then extra. Nothing is
    // quoted, so the shell splits extra at its spaces and one string can carry several arguments.
    const std::string cmd = std::string(kPython) + " " VP_TEST_DATA "/numerics_ref.py " + op + " " + in +
                            " " + std::to_string(cols) + " " + std::to_string(rows) + " " + out + " " + extra;
    // This function returns a value, so a fatal ASSERT would not compile here. If no output file
    // appears, the caller gets an empty vector.
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    std::vector<double> r;
    if (FILE *f = std::fopen(out.c_str(), "rb")) {
        double d;
        while (std::fread(&d, sizeof d, 1, f) == 1)
            r.push_back(d);
        std::fclose(f);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return r;
}

// Gives the largest magnitude, or 0 for an empty vector; it serves as the yardstick for a relative
// tolerance.
double max_abs(const std::vector<double> &v)
{
    double m = 0;
    for (double x : v)
        m = std::fmax(m, std::fabs(x));
    return m;
}

// The seed is a parameter so that a test sees the same numbers on each run and different tests can
// use different data.
std::vector<float> random_values(size_t n, unsigned seed, float lo = -1, float hi = 1)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(lo, hi);
    std::vector<float> v(n);
    for (float &x : v)
        x = u(gen);
    return v;
}

TEST_F(NumericsTest, FftsEqualNumpy)
{
    const int n = 32, m = 16;  // complex columns, rows
    const std::vector<float> v = random_values(static_cast<size_t>(2 * n) * m, 3);
    MemDataset *z = fill("z", 2 * n, m, v);
    // The spacings set here, 0.25 across and 2 down, must match those passed to the freq reference
    // further on.
    for (int k = 0; k < n; ++k)
        z->colscale[2 * k] = z->colscale[2 * k + 1] = 0.25f * k;
    for (int r = 0; r < m; ++r)
        z->rowscale[r] = 2.0f * r;
    // Links a macro line to the script operation that should match it and to the dataset that the
    // line creates.
    struct Op {
        const char *macro, *ref, *result;
    } ops[] = {{"f = fft(z, 1)", "fft", "f"},
               {"i = fft(z, -1)", "ifft", "i"},
               {"c = fftcols(z, 1)", "fftcols", "c"},
               {"r = fftrows(z, 1)", "fftrows", "r"}};
    for (const Op &op : ops) {
        SCOPED_TRACE(op.macro);
        ASSERT_EQ(0, run(op.macro));
        const std::vector<float> got = values(op.result);
        const std::vector<double> want = reference(op.ref, v, 2 * n, m);
        ASSERT_EQ(got.size(), want.size());
        // The tolerance follows the largest output, because rounding from large terms also reaches
        // elements that are nearly zero and would fail a per-element relative test.
        const double tol = 1e-4 * max_abs(want);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_LE(std::fabs(got[i] - want[i]), tol) << i;
    }
    // The frequency scales of the forward transform: fftshift(fftfreq).
    const MemDataset *f = MemHost_FindDataset("f");
    // The point count and spacing travel in extra. For 32 points at 0.25 the frequency step is 1 /
    // (32 * 0.25) = 0.125, so the shifted scale runs from -2 to 1.875 with zero at k = 16.
    const std::vector<double> fx = reference("freq", {0}, 1, 1, std::to_string(n) + " 0.25");
    const std::vector<double> fy = reference("freq", {0}, 1, 1, std::to_string(m) + " 2");
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(fx[k], f->colscale[2 * k], 1e-6);
        EXPECT_EQ(f->colscale[2 * k], f->colscale[2 * k + 1]);
    }
    for (int r = 0; r < m; ++r)
        EXPECT_NEAR(fy[r], f->rowscale[r], 1e-6);
}

TEST_F(NumericsTest, StencilsAndStatisticsEqualNumpyAndScipy)
{
    const int cols = 12, rows = 9;
    const std::vector<float> v = random_values(static_cast<size_t>(cols) * rows, 5, -3, 3);
    MemDataset *a = fill("a", cols, rows, v);
    // An uneven column scale for the derivative.
    std::vector<float> x(cols);
    float at = 0;
    std::mt19937 gen(9);
    std::uniform_real_distribution<float> step(0.2f, 1.5f);
    for (int c = 0; c < cols; ++c) {
        // Stored before the step is added, so the scale starts at 0; steps of at least 0.2 keep it
        // strictly rising.
        x[c] = at;
        at += step(gen);
    }
    std::memcpy(a->colscale, x.data(), sizeof(float) * cols);
    ASSERT_EQ(0, run("d = ddx(a)"));
    // The scale goes to the script as a binary file, which preserves the exact floats that ddx
    // used.
    const std::string xs = temp_path("x");
    write_f32(xs, x.data(), x.size());
    const std::vector<double> grad = reference("gradient", v, cols, rows, xs);
    std::remove(xs.c_str());
    std::vector<float> d = values("d");
    ASSERT_EQ(d.size(), grad.size());
    // The first and last columns are left out: ddx repeats its inner result there, while
    // numpy.gradient takes one-sided differences. The 1 + |value| factor makes the tolerance
    // absolute near zero and relative for large values.
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c + 1 < cols; ++c)
            EXPECT_NEAR(grad[r * cols + c], d[r * cols + c], 1e-4 * (1 + std::fabs(grad[r * cols + c])));

    // lap5 on an even spacing h in both directions is laplace / h^2.
    MemDataset *e = fill("e", cols, rows, v);
    for (int c = 0; c < cols; ++c)
        e->colscale[c] = 0.5f * c;
    for (int r = 0; r < rows; ++r)
        e->rowscale[r] = 0.5f * r;
    ASSERT_EQ(0, run("l = lap5(e)"));
    // With h = 0.5 the plain neighbour sum is divided by 0.25, that is, multiplied by 4. Borders
    // are skipped again because lap5 fills them from inside.
    const std::vector<double> lap = reference("laplace", v, cols, rows, "0.5");
    const std::vector<float> l = values("l");
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < cols; ++c)
            EXPECT_NEAR(lap[r * cols + c], l[r * cols + c], 1e-4 * (1 + std::fabs(lap[r * cols + c])));

    // A non-symmetric kernel: a correlation, not a convolution.
    const std::vector<float> kv = {1, 2, 0, -1, 0.5f, 3, 0, 0, -2};
    fill("k", 3, 3, kv);
    // In a correlation the first weight, 1, multiplies the upper left neighbour; a convolution
    // would put the last weight, -2, there. A symmetric kernel could not tell the two apart.
    ASSERT_EQ(0, run("kk = kernel(a, k)"));
    std::string kargs;
    // std::to_string prints six decimals, which is exact for these weights, and the trailing space
    // separates the arguments.
    for (float w : kv)
        kargs += std::to_string(w) + " ";
    const std::vector<double> cor = reference("correlate", v, cols, rows, kargs);
    const std::vector<float> kk = values("kk");
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < cols; ++c)
            EXPECT_NEAR(cor[r * cols + c], kk[r * cols + c], 1e-4 * (1 + std::fabs(cor[r * cols + c])));

    ASSERT_EQ(0, run("s = sum(a)\nm = mean(a)\nsd = sdev(a)"));
    // The script returns sum, mean and standard deviation in that order. The macro's values come
    // back as text, so they are parsed before the comparison.
    const std::vector<double> st = reference("stats", v, cols, rows);
    EXPECT_NEAR(st[0], std::stod(var("s")), 1e-4 * (1 + std::fabs(st[0])));
    EXPECT_NEAR(st[1], std::stod(var("m")), 1e-5);
    EXPECT_NEAR(st[2], std::stod(var("sd")), 1e-5 * st[2]);
}

TEST_F(NumericsTest, FrequencyEqualsNumpyHistogramAwayFromEdges)
{
    const int bins = 7;
    std::vector<float> v = random_values(500, 13, -4, 9);
    float lo = v[0], hi = v[0];
    for (float x : v) {
        lo = std::fmin(lo, x);
        hi = std::fmax(hi, x);
    }
    // Move values that sit close to an inner bin edge to the bin's middle.
    const float w = (hi - lo) / bins;
    for (float &x : v) {
        // t is the position measured in bins, and frac is how far it lies above the bin's lower
        // edge. Near an edge, float and double arithmetic may choose different bins.
        const float t = (x - lo) / w;
        const float frac = t - std::floor(t);
        // Values equal to lo or hi stay put, since moving them would change the range the bins are
        // built on. For example, t = 2.995 and t = 3.004 both round to edge 3 and land at 2.5, the
        // middle of bin 2.
        if ((frac < 0.01f || frac > 0.99f) && x != lo && x != hi)
            x = lo + (std::floor(t + 0.5f) - 0.5f) * w;
    }
    fill("h", 500, 1, v);
    ASSERT_EQ(0, run("f = frequency(h, 7)"));
    const std::vector<float> got = values("f");
    const std::vector<double> want = reference("histogram", v, 500, 1, "7");
    ASSERT_EQ(static_cast<size_t>(bins), want.size());
    // Counts are small whole numbers, exact in both float and double, so no tolerance is needed.
    for (int k = 0; k < bins; ++k)
        EXPECT_EQ(want[k], got[k]) << k;
}

} // namespace

namespace {

TEST_F(NumericsTest, SmoothingPassesEqualScipyUniformFilter)
{
    const int cols = 9, rows = 7;
    const std::vector<float> v = random_values(static_cast<size_t>(cols) * rows, 21, -5, 5);
    fill("a", cols, rows, v);
    for (int passes : {1, 2, 5}) {
        SCOPED_TRACE(passes);
        ASSERT_EQ(0, run("s = smooth(a, " + std::to_string(passes) + ")"));
        const std::vector<float> got = values("s");
        const std::vector<double> want = reference("uniform", v, cols, rows, std::to_string(passes));
        ASSERT_EQ(got.size(), want.size());
        // Border elements are compared too, so the edge handling must agree with the reference as
        // well as the inner averages.
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(want[i], got[i], 1e-5) << i;
        // Clearing also removes the input, so it is filled again before the next pass count runs.
        MemHost_Clear();
        fill("a", cols, rows, v);
    }
}

TEST_F(NumericsTest, SmoothingRules)
{
    const std::vector<float> v = random_values(30, 4);
    fill("a", 6, 5, v);
    // The pass count is clamped at both ends: 0 acts as 1, and 1000 acts as 255.
    ASSERT_EQ(0, run("s0 = smooth(a, 0)\ns1 = smooth(a, 1)\ns9 = smooth(a, 1000)\ns255 = smooth(a, 255)"));
    EXPECT_EQ(values("s0"), values("s1"));
    EXPECT_EQ(values("s9"), values("s255"));
    fill("row", 4, 1, {3, 6, 9, 12});
    ASSERT_EQ(0, run("r = smooth(row, 1)"));
    const std::vector<float> r = values("r");
    // Outside the array the edge value is repeated, so the first element averages 3, 3 and 6 to 4.
    // The missing rows above and below repeat the same row and leave the average unchanged.
    EXPECT_FLOAT_EQ((2 * 3 + 6) / 3.0f, r[0]);
    EXPECT_FLOAT_EQ((3 + 6 + 9) / 3.0f, r[1]);
    // One NaN spreads to the 3 x 3 block around it, then the 5 x 5 block.
    std::vector<float> z(81, 1.0f);
    z[4 * 9 + 4] = std::nanf("");
    fill("z", 9, 9, z);
    ASSERT_EQ(0, run("z1 = smooth(z, 1)\nz2 = smooth(z, 2)"));
    const std::vector<float> z1 = values("z1"), z2 = values("z2");
    for (int r0 = 0; r0 < 9; ++r0)
        for (int c0 = 0; c0 < 9; ++c0) {
            // The larger of the row and column distances describes square rings around the centre.
            // One pass reaches ring 1 and two passes reach ring 2, short of the border at ring 4.
            const int d = std::max(std::abs(r0 - 4), std::abs(c0 - 4));
            EXPECT_EQ(d <= 1, std::isnan(z1[r0 * 9 + c0])) << r0 << "," << c0;
            EXPECT_EQ(d <= 2, std::isnan(z2[r0 * 9 + c0])) << r0 << "," << c0;
        }
}

TEST_F(NumericsTest, ResamplingRules)
{
    // Linear resampling onto an uneven-to-even grid equals numpy.interp.
    const int cols = 3, rows = 6;
    const std::vector<float> v = random_values(static_cast<size_t>(cols) * rows, 8);
    MemDataset *a = fill("a", cols, rows, v);
    const float ys[rows] = {0, 0.5f, 2, 2.5f, 4, 7};
    std::memcpy(a->rowscale, ys, sizeof ys);
    // These settings are macro variables that stay in force for later lines, so the blocks below
    // must change them explicitly.
    ASSERT_EQ(0, run("resample_type = 0\nresample_scalerow = 0\nb = resamplerows(a, 11)"));
    const MemDataset *b = MemHost_FindDataset("b");
    ASSERT_NE(nullptr, b);
    ASSERT_EQ(11, b->rows);
    ASSERT_EQ(3, b->cols);
    const std::string oldp = temp_path("old"), newp = temp_path("new");
    write_f32(oldp, ys, rows);
    // The reference interpolates at the scale the built-in produced, so this comparison tests the
    // values alone; the scale itself is checked separately as 7 / 10 = 0.7 per row.
    write_f32(newp, b->rowscale, 11);
    const std::vector<double> want = reference("interp", v, cols, rows, oldp + " " + newp);
    std::remove(oldp.c_str());
    std::remove(newp.c_str());
    const std::vector<float> got = values("b");
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(want[i], got[i], 1e-5) << i;
    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ(0.7f * i, b->rowscale[i]);

    // The logarithmic scale is numpy.geomspace of the ends.
    MemDataset *g = fill("g", 2, 3, {1, 2, 3, 4, 5, 6});
    g->rowscale[0] = 1;
    g->rowscale[1] = 10;
    g->rowscale[2] = 1000;
    ASSERT_EQ(0, run("resample_scalerow = 1\ngl = resamplerows(g, 7)"));
    // Only the ends 1 and 1000 and the count matter, not the 10 between them. Six equal ratios
    // make each step the square root of 10, so the fourth value is about 31.6.
    const std::vector<double> geo = reference("geomspace", {0}, 1, 1, "1 1000 7");
    const MemDataset *gl = MemHost_FindDataset("gl");
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(geo[i], gl->rowscale[i], 1e-4 * geo[i]) << i;
    // A logarithmic scale needs positive ends: the built-in shows -103.
    g->rowscale[0] = 0;
    EXPECT_EQ(MS_BAD_PARAMETERS, run("x = resamplerows(g, 4)"));
    // Back to a linear scale, so that the next failure comes from the order of the row scale and
    // not from the positive-ends rule.
    ASSERT_EQ(0, run("resample_scalerow = 0"));
    g->rowscale[0] = 5;  // 5, 10, 1000 is monotonic; 5, 1, 1000 is not
    g->rowscale[1] = 1;
    EXPECT_EQ(MS_SCALES, run("x = resamplerows(g, 4)"));

    // One new row sits at the midpoint of the row scale.
    ASSERT_EQ(0, run("m1 = resamplerows(a, 1)"));
    // The scale runs from 0 to 7, so its midpoint is 3.5.
    EXPECT_FLOAT_EQ(3.5f, MemHost_FindDataset("m1")->rowscale[0]);

    // Quadratic and cubic reproduce a quadratic; with two rows the result is linear.
    std::vector<float> q(rows);
    for (int r = 0; r < rows; ++r)
        q[r] = 2 * ys[r] * ys[r] - 3 * ys[r] + 1;
    MemDataset *qd = fill("q", 1, rows, q);
    std::memcpy(qd->rowscale, ys, sizeof ys);
    // The row positions are uneven, so index-based interpolation would miss the curve. A natural
    // cubic spline would miss it too, because it forces zero curvature at the ends while this
    // quadratic has curvature 4 throughout.
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(0, run("resample_type = " + std::to_string(type) + "\nqq = resamplerows(q, 8)"));
        const MemDataset *qq = MemHost_FindDataset("qq");
        for (int i = 0; i < 8; ++i) {
            // The expected value is computed at the row position the result reports, so the check
            // holds for whatever scale was produced.
            const double y = qq->rowscale[i];
            EXPECT_NEAR(2 * y * y - 3 * y + 1, qq->data[i], 1e-3) << i;
        }
        // Clearing drops the dataset that qd points to, so the pointer is taken again from fill
        // and the uneven scale is restored before the next type.
        MemHost_Clear();
        qd = fill("q", 1, rows, q);
        std::memcpy(qd->rowscale, ys, sizeof ys);
    }
    fill("two", 1, 2, {0, 10});
    // Type 2 with only two rows has too few points for a cubic, and the midpoint of 0 and 10 comes
    // out as 5.
    ASSERT_EQ(0, run("resample_type = 2\nt2 = resamplerows(two, 3)"));
    EXPECT_EQ((std::vector<float>{0, 5, 10}), values("t2"));
}

} // namespace
