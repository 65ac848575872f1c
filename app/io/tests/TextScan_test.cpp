// The one-pass scan and the number conversion against the former scanner
// (TxtReference.h) and against Python's float() of each token.
#include "ImportFixture.h"
#include "TxtReference.h"
#include "io/text/ImportText.h"
#include "io/text/TextScan.h"
#include "io/text/Txt.h"
#include "core/base/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Floats are compared by bit pattern, since == would fail on two equal NaNs and would not tell -0
// from 0.
static uint32_t bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

static std::string normalised(const std::string &bytes)
{
    int n = 0;
    char *t = TXT_FromBytes(bytes.data(), bytes.size(), &n);
    std::string s(t, static_cast<size_t>(n));
    std::free(t);
    return s;
}

// Every token after skip lines of a normalised text by the former scanner
// (NaN for a token that is not a number) and how many lead as numbers.
struct RefTokens {
    std::vector<float> values;
    size_t numbers = 0;
};

// The scanner returns 1 for a number, 0 for a refused token and -1 at the end of the text. A
// refused token still adds its NaN to values but ends the leading run for good: "1 2 x 3" gives
// four values and numbers 2.
static RefTokens ref_tokens(const std::string &text, int skip)
{
    const char *p = text.c_str();
    for (int i = 0; i < skip && *p; ++i)
        p = TXT_NextLine(p);
    RefTokens t;
    bool leading = true;
    float v;
    int r;
    while ((r = REF_ScanFloat(&p, &v, 1)) != -1) {
        t.values.push_back(v);
        if (leading && r == 1)
            ++t.numbers;
        else
            leading = false;
    }
    return t;
}

// Drops the two-character drive prefix and turns the backslashes round, so Z:\tmp\m.txt becomes
// /tmp/m.txt and a standard stream can open it. The path must have at least two characters, or
// substr throws.
static std::string unix_path(const std::string &windows_path)
{
    std::string p = windows_path.substr(2);
    for (char &c : p)
        if (c == '\\')
            c = '/';
    return p;
}

// ---- Tokens -----------------------------------------------------------------

static const char *const kOddTokens[] = {
    "nan", "NaN", "-nan", "NaN(ind)", "inf", "-Inf", "+inf", "Infinity", "inferior", "1inf", "1e", "1e+",
    "12abc", "-", "+", ".", "e5", "E5E", "1-2", "1..2", "--3", "+-3", "abc", "1.5.2", "0x1p3", "1e400",
    "-1e-400", "0", "-0", "+0.0e-7", "00012", "1d5", "1D-5", "2.5d+3", ".5", "5.", "-.5e-3", "1e5-", "5e2.5",
    "\xb5" "5", "5\xb5", "1e0000000000000000000000000007", "1e-99999999999", "12345678901234567890123",
    "0.000000000000000000000000000000000000000000000000000000000000000000000000000000001234", "+++1", "\v5",
    "5\v",
};

// Draws a value of magnitude up to 1e30 and spells it in one of nine formats, then sometimes adds
// a plus sign or another exponent letter. The widest case, %.3f near 1e30, takes about 36 of the
// 80 characters.
static std::string random_number(std::mt19937 &rng)
{
    static const char *const formats[] = {"%.7g", "%.6g", "%g", "%.9g", "%.17g", "%.4e", "%.3f", "%.0f", "%.8E"};
    std::uniform_int_distribution<int> pick(0, 8), exponent(-30, 30), coin(0, 9);
    std::uniform_real_distribution<double> unit(-1, 1);
    double v = unit(rng) * std::pow(10.0, exponent(rng));
    const char *f = formats[pick(rng)];
    char out[80];
    // Nine digits identify a float, so this format gets the value rounded to float first; the
    // token is then one that a float written with nine digits would give.
    if (std::strcmp(f, "%.9g") == 0)
        std::snprintf(out, sizeof out, f, static_cast<double>(static_cast<float>(v)));
    else
        std::snprintf(out, sizeof out, f, v);
    std::string s = out;
    int c = coin(rng);
    if (c == 0 && s[0] != '-')
        s = "+" + s;
    size_t e = s.find_first_of("eE");
    // With the drawn letter D, 1.5e+07 becomes 1.5D+07, a spelling that the scanner must read as
    // an exponent too.
    if (c == 1 && e != std::string::npos)
        s[e] = "dDeE"[rng() % 4];
    return s;
}

static std::string random_token(std::mt19937 &rng)
{
    if (rng() % 8 == 0)
        return kOddTokens[rng() % (sizeof kOddTokens / sizeof kOddTokens[0])];
    return random_number(rng);
}

// Both scanners run over the same buffer, so their results, values and cursors can be compared
// directly.
TEST(TxtRounding, TokensScanAsTheFormerScannerBitForBit)
{
    std::mt19937 rng(7);
    std::string big = std::string(300, '1') + "e-250";
    // Three tokens longer than the 255 characters that the former scanner examines. In the last
    // one, 254 zeros and then 1e2, the 255th character is the 1, so the e2 is cut off before the
    // conversion.
    std::vector<std::string> tokens = {big, "0." + std::string(300, '0') + "1", std::string(254, '0') + "1e2"};
    for (int i = 0; i < 200000; ++i)
        tokens.push_back(random_token(rng));
    for (const std::string &t : tokens) {
        std::string text = " " + t + ",x";
        const char *p = text.c_str(), *q = p;
        // Different start values make a value that neither scanner writes show up as a mismatch.
        float a = 1, b = 2;
        int ra = TXT_ScanFloat(&p, &a, 1), rb = REF_ScanFloat(&q, &b, 1);
        ASSERT_EQ(rb, ra) << t;
        ASSERT_EQ(bits(b), bits(a)) << t;
        ASSERT_EQ(q, p) << t;
        // The second pass only checks the token: with convert 0 the reference gives 0 for an
        // accepted token instead of its value, and NaN for a refused one. Words that start with
        // nan or inf are converted all the same.
        p = q = text.c_str();
        ASSERT_EQ(REF_ScanFloat(&q, &b, 0), TXT_ScanFloat(&p, &a, 0)) << t;
        ASSERT_EQ(bits(b), bits(a)) << t;
    }
}

TEST(TxtRounding, FixedFieldsParseAsTheFloatParser)
{
    std::mt19937 rng(3);
    for (int i = 0; i < 100000; ++i) {
        std::string field = random_token(rng);
        if (rng() % 3 == 0)
            field = "  " + field;
        if (rng() % 3 == 0)
            field += rng() % 2 ? " \t" : " x";
        ASSERT_EQ(bits(parse_float_or_zero(field.c_str())), bits(TXT_ParseField(field.c_str()))) << field;
    }
    // Unlike the float parser, the field's value is correctly rounded.
    EXPECT_EQ(0x7f800000u, bits(TXT_ParseField(" 340282356779733661637539395458142568448 ")));
    // The number is the midpoint between the largest float, 0x7f7fffff, and 2^128.
    // Round-half-to-even takes that tie up to infinity, 0x7f800000, while the float parser stays
    // at the largest float.
    EXPECT_EQ(0x7f7fffffu, bits(parse_float_or_zero(" 340282356779733661637539395458142568448 ")));
}

// Tokens written by the Debian python with the float32 of Python's float()
// of each: halfway cases, subnormals, 9- and 17-digit tokens, the ends of
// the exponent range, double midpoints.
struct HardCase {
    std::string token, kind;
    uint32_t expected;
};

// Runs the generator script, then reads its output back as triples of token, hexadecimal bits and
// kind. Fields are split at white space, so a token must not hold any. An output that cannot be
// opened gives an empty list, which the caller's size check rejects.
static std::vector<HardCase> hard_cases()
{
    std::string out = ::testing::TempDir() + "/hard_floats.txt";
    std::string cmd = std::string("/usr/bin/python3 ") + VP_TEST_DATA + "/../hard_floats.py " + out;
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    std::vector<HardCase> cases;
    std::ifstream in(out);
    HardCase c;
    std::string hex;
    while (in >> c.token >> hex >> c.kind) {
        c.expected = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        cases.push_back(c);
    }
    return cases;
}

TEST_F(ImportTest, HardTokensRoundAsPythonFloat)
{
    std::vector<HardCase> cases = hard_cases();
    ASSERT_GT(cases.size(), 100000u);
    // Read as a file: one token a line, as a text matrix of one column.
    std::string content;
    for (const HardCase &c : cases)
        content += c.token + "\n";
    std::string path = write_temp("hard.txt", content);
    int result = -1;
    ImportJob *job = read(path, request(IMP_TYPE_TEXT_MATRIX, 1, static_cast<int>(cases.size()), 1, 0), &result);
    ASSERT_EQ(0, result);
    const float *v = static_cast<const float *>(job->array->data);
    size_t former_differs_9_17 = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(cases[i].expected, bits(v[i])) << cases[i].token << " (" << cases[i].kind << ")";
        const char *p = cases[i].token.c_str();
        float old;
        REF_ScanFloat(&p, &old, 1);
        if ((cases[i].kind == "digits9" || cases[i].kind == "digits17") && bits(old) != cases[i].expected)
            ++former_differs_9_17;
    }
    // The former scanner rounded 9- and 17-digit tokens right as well; it
    // differed on exact and near halfway tokens only.
    EXPECT_EQ(0u, former_differs_9_17);
    IMP_FreeJob(job);
}

// ---- The scan against the whole text --------------------------------------

static void expect_same_scan(const TextScan &a, const TextScan &b, const std::string &what)
{
    EXPECT_EQ(a.skip, b.skip) << what;
    EXPECT_EQ(a.length, b.length) << what;
    EXPECT_EQ(a.rest, b.rest) << what;
    // A null header compares equal to an empty one; a std::string must not be built from null.
    EXPECT_EQ(std::string(a.header ? a.header : ""), std::string(b.header ? b.header : "")) << what;
    EXPECT_EQ(a.count, b.count) << what;
    EXPECT_EQ(a.numbers, b.numbers) << what;
    // This one is an ASSERT because stored bounds the loop below: with different counts the
    // shorter array would be read past its end.
    ASSERT_EQ(a.stored, b.stored) << what;
    for (int64_t i = 0; i < a.stored; ++i)
        ASSERT_EQ(bits(a.values[i]), bits(b.values[i])) << what << " value " << i;
    EXPECT_EQ(a.first_numbers, b.first_numbers) << what;
    EXPECT_EQ(a.first_blank_tokens, b.first_blank_tokens) << what;
    EXPECT_EQ(a.lines, b.lines) << what;
    EXPECT_EQ(a.same, b.same) << what;
    EXPECT_EQ(a.scaled_rows, b.scaled_rows) << what;
    EXPECT_EQ(a.plain_pnm, b.plain_pnm) << what;
}

// A small random text: header-like lines, number lines, odd tokens, every
// kind of line end, NUL bytes and no final line end.
static std::string random_text(std::mt19937 &rng)
{
    static const char *const ends[] = {"\n", "\r\n", "\r", "\f", "\n\n", "\r\r\n", "\n\r"};
    // \v is not a separator to the former scanner, so " \v " puts a refused token between two
    // others.
    static const char *const seps[] = {" ", "\t", ",", ", ", "  ", " \v "};
    std::string t;
    int lines = static_cast<int>(rng() % 8);
    for (int l = 0; l < lines; ++l) {
        if (rng() % 4 == 0)
            t += rng() % 2 ? "# a header line" : "x y";
        int n = static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i)
            t += (i ? seps[rng() % 6] : "") + random_token(rng);
        // A NUL ends the normalised text, so what follows it must not reach the scan of the file
        // either.
        if (rng() % 30 == 0)
            t += std::string(1, '\0');
        if (l + 1 < lines || rng() % 2)
            t += ends[rng() % 7];
    }
    if (rng() % 10 == 0)
        t = (rng() % 2 ? "\n\r" : "P2 ") + t;
    return t;
}

TEST_F(ImportTest, ScanOfTheFileInBlocksOfAnySizeIsTheScanOfItsText)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 600; ++round) {
        std::string bytes = random_text(rng);
        std::string text = normalised(bytes);
        std::string path = write_temp("scan.txt", bytes);
        int flags = static_cast<int>(rng() % 4);
        int skip = static_cast<int>(rng() % 3);
        TextScan whole;
        ASSERT_EQ(0, TXS_ScanText(text.c_str(), static_cast<int64_t>(text.size()), flags, skip, &whole));
        // Blocks of one byte put a block boundary inside each CR LF pair and each longer token; 1
        // << 21 is far larger than these texts, so the file fits in one block.
        for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), size_t(1) << 21}) {
            TextScan part;
            ASSERT_EQ(0, TXS_ScanFileBlocks(path.c_str(), flags, skip, block, &part));
            if (!whole.plain_pnm)
                expect_same_scan(whole, part, "block " + std::to_string(block) + " of " + ::testing::PrintToString(bytes));
            else
                EXPECT_EQ(1, part.plain_pnm);
            TXS_Free(&part);
        }
        // The values are the former scanner's tokens.
        if (!whole.plain_pnm) {
            // The reference skips the number of lines in the scan's result, not the number asked
            // for, so both start at the same line.
            RefTokens ref = ref_tokens(text, whole.skip);
            ASSERT_EQ(static_cast<int64_t>(ref.values.size()), whole.count);
            ASSERT_EQ(static_cast<int64_t>(ref.numbers), whole.numbers);
            for (int64_t i = 0; i < whole.stored; ++i)
                ASSERT_EQ(bits(ref.values[static_cast<size_t>(i)]), bits(whole.values[i]));
            // And the estimate is the whole text's.
            if (flags & TXS_ESTIMATE) {
                // Both requests start from the same sizes of 7, so a field that just one of the
                // two estimates changes shows up in memcmp.
                ImportRequest a = request(0, 7, 7, 7, 0), b = a;
                // length counts the ending NUL, hence the + 1.
                a.length = b.length = static_cast<int32_t>(text.size() + 1);
                IMP_EstimateText(&a, text.c_str());
                IMP_EstimateFromScan(&b, &whole);
                EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << ::testing::PrintToString(bytes);
            }
        }
        TXS_Free(&whole);
    }
}

// ---- Files of every layout --------------------------------------------------

static std::string join_line(const std::vector<std::string> &tokens, std::mt19937 &rng)
{
    static const char *const seps[] = {" ", "\t", ",", ", ", "   "};
    std::string s;
    const char *sep = seps[rng() % 5];
    for (size_t i = 0; i < tokens.size(); ++i)
        s += (i ? sep : "") + tokens[i];
    return s;
}

// Builds a file of known layout. A matrix is y * z lines of x numbers. The scaled layout is a line
// of x scales, then y lines of a row scale and x values. The special one is y and x, two more
// numbers, y scales, x scales and y lines of x values; with x 3 and y 2 it holds 4 + 2 + 3 + 6 =
// 15 numbers.
static std::string layout_file(int layout, int x, int y, int z, std::mt19937 &rng, bool odd)
{
    static const char *const ends[] = {"\n", "\r\n", "\r"};
    const char *end = ends[rng() % 3];
    // Odd tokens come from the first sixteen entries, "nan" to ".". The former scanner returns 1
    // for each of them, so an odd file keeps its count of numbers even where a value is NaN or 0.
    auto token = [&] { return odd && rng() % 10 == 0 ? std::string(kOddTokens[rng() % 16]) : random_number(rng); };
    auto line = [&](int n) {
        std::vector<std::string> t;
        for (int i = 0; i < n; ++i)
            t.push_back(token());
        return join_line(t, rng) + end;
    };
    std::string s;
    int header = static_cast<int>(rng() % 3);
    for (int i = 0; i < header && layout != IMP_TYPE_ASCII_SPECIAL; ++i)
        s += std::string("# header ") + std::to_string(i) + end;
    if (layout == IMP_TYPE_TEXT_MATRIX) {
        for (int i = 0; i < y * z; ++i)
            s += line(x);
    } else if (layout == IMP_TYPE_TEXT_SCALED) {
        s += line(x);
        for (int i = 0; i < y; ++i)
            s += line(x + 1);
    } else {
        s += std::to_string(y) + " " + std::to_string(x) + end + random_number(rng) + " " + random_number(rng) + end;
        s += line(y) + line(x);
        for (int i = 0; i < y; ++i)
            s += line(x);
    }
    // CR LF goes as a pair, since dropping the LF alone would leave a CR that is a line end
    // itself. The size test covers a volume with no layers and no header, which is empty.
    if (rng() % 2 && s.size() > 1)
        s.resize(s.size() - (s.back() == '\n' && s[s.size() - 2] == '\r' ? 2 : 1));   // no final line end
    return s;
}

// Identification as File > Open runs it, from the file (one pass) and from
// its whole text (as the engine did before); the requests must agree.
static ImportJob *identify(const std::string &path, bool from_text, ImportRequest *r)
{
    // The whole struct is zeroed, padding too, because callers compare two requests with memcmp.
    std::memset(r, 0, sizeof *r);
    std::snprintf(r->path, sizeof r->path, "%s", path.c_str());
    r->delimiter = DELIM_TAB_SPACE;
    r->slices_wanted = 1;
    std::strcpy(r->slices, "all");
    ImportJob *job = IMP_NewJob();
    std::snprintf(job->path, sizeof job->path, "%s", path.c_str());
    // The text is put into the job before identification, which otherwise has just the path to go
    // by. r->length is zero until the text is read; it counts the ending NUL, so text_length is
    // one less.
    if (from_text) {
        job->text = IMP_ReadWholeText(r);
        job->text_length = r->length - 1;
    }
    EXPECT_LE(0, IMP_Identify(job, r));
    return job;
}

// The values the layout's reader must produce, assembled from the former
// scanner's tokens; false when the tokens run short.
static bool expected_values(const ImportRequest &r, const RefTokens &t, std::vector<float> *data,
                            std::vector<float> *sx, std::vector<float> *sy)
{
    size_t x = static_cast<size_t>(r.x), y = static_cast<size_t>(r.y), z = static_cast<size_t>(r.z < 1 ? 1 : r.z);
    size_t i = 0;
    // Copies the next n values and moves i past them. A range that reaches beyond the leading
    // numbers is refused and leaves i as it was.
    auto take = [&](std::vector<float> *out, size_t n) {
        if (t.numbers < i + n)
            return false;
        out->assign(t.values.begin() + static_cast<long>(i), t.values.begin() + static_cast<long>(i + n));
        i += n;
        return true;
    };
    // A matrix has no scales: sx and sy stay empty, which callers use to skip the axis checks.
    if (r.file_type == IMP_TYPE_TEXT_MATRIX)
        return take(data, x * y * z);
    if (r.file_type == IMP_TYPE_ASCII_SPECIAL) {
        // The first four numbers are the two sizes and the two numbers on the line after them.
        i = 4;
        return take(sy, y) && take(sx, x) && take(data, x * y);
    }
    // The scaled layout interleaves row scales with data: from 10 20 1 5 6 2 7 8 with x 2 and y 2,
    // sx is 10 20, sy is 1 2 and data is 5 6 7 8.
    if (!take(sx, x))
        return false;
    std::vector<float> row, scale;
    sy->clear();
    data->clear();
    for (size_t k = 0; k < y; ++k) {
        if (!take(&scale, 1) || !take(&row, x))
            return false;
        sy->push_back(scale[0]);
        data->insert(data->end(), row.begin(), row.end());
    }
    return true;
}

// got must hold at least want.size() values, since its length is not checked here. A failed ASSERT
// leaves just this helper, so the calling test goes on.
static void expect_floats(const std::vector<float> &want, const float *got, const std::string &what)
{
    ASSERT_NE(nullptr, got) << what;
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(bits(want[i]), bits(got[i])) << what << " value " << i;
}

TEST_F(ImportTest, RandomFilesOfEveryLayoutReadAsTheFormerScanner)
{
    std::mt19937 rng(5);
    const int layouts[] = {IMP_TYPE_TEXT_MATRIX, IMP_TYPE_TEXT_SCALED, IMP_TYPE_ASCII_SPECIAL};
    for (int round = 0; round < 240; ++round) {
        int layout = layouts[round % 3];
        int x = 1 + static_cast<int>(rng() % 9), y = 1 + static_cast<int>(rng() % 7);
        // 3 and 4 share no factor, so each layout gets odd tokens in 20 of its 80 rounds.
        bool odd = round % 4 == 3;
        std::string bytes = layout_file(layout, x, y, 1, rng, odd);
        std::string path = write_temp("layout.txt", bytes);
        std::string what = ::testing::PrintToString(bytes);
        ImportRequest ra, rb;
        ImportJob *a = identify(path, false, &ra);
        ImportJob *b = identify(path, true, &rb);
        ASSERT_EQ(0, std::memcmp(&ra, &rb, sizeof ra)) << what;
        int result_a = IMP_ReadByType(a, &ra);
        ASSERT_EQ(result_a, IMP_ReadByType(b, &rb)) << what;
        RefTokens t = ref_tokens(normalised(bytes), ra.skip);
        std::vector<float> data, sx, sy;
        bool enough = expected_values(ra, t, &data, &sx, &sy);
        // Reading must succeed exactly when leading numbers cover the sizes in the request; a file
        // that runs short has to fail both ways.
        ASSERT_EQ(enough, result_a == 0) << what;
        // Odd tokens can make a file look like another layout, so the type is checked on the plain
        // files only.
        if (!odd) {
            EXPECT_EQ(layout, static_cast<int>(ra.file_type)) << what;
        }
        if (enough) {
            for (ImportJob *job : {a, b}) {
                expect_floats(data, static_cast<const float *>(job->array->data), what);
                if (!sx.empty()) {
                    expect_floats(sx, job->array->axis[0].scale, what);
                    expect_floats(sy, job->array->axis[1].scale, what);
                }
            }
        }
        IMP_FreeJob(a);
        IMP_FreeJob(b);
    }
}

TEST_F(ImportTest, RandomVolumesReadInSlicesAsTheFormerScanner)
{
    std::mt19937 rng(9);
    for (int round = 0; round < 90; ++round) {
        int x = 1 + static_cast<int>(rng() % 5), y = 1 + static_cast<int>(rng() % 4), z = 1 + static_cast<int>(rng() % 4);
        // Sometimes a layer short, so the last slices run out of values.
        int written_z = round % 5 == 4 ? z - 1 : z;
        std::string bytes = layout_file(IMP_TYPE_TEXT_MATRIX, x, y, written_z, rng, true);
        char name[64];
        // The content is just y * z lines of x numbers, so the layer count has to come from the
        // name, slices first and columns last: vol(2x3x4).txt has z 2, y 3 and x 4.
        std::snprintf(name, sizeof name, "vol(%dx%dx%d).txt", z, y, x);
        std::string path = write_temp(name, bytes);
        std::string what = ::testing::PrintToString(bytes);
        ImportRequest r;
        ImportJob *job = identify(path, false, &r);
        ASSERT_EQ(1, r.is_3d);
        r.file_type = IMP_TYPE_TEXT_MATRIX;   // a 3-D set's type comes from the format dialog
        r.slice_plane = static_cast<uint8_t>(round % 3);
        int result = IMP_ReadByType(job, &r);
        RefTokens t = ref_tokens(normalised(bytes), r.skip);
        size_t volume = static_cast<size_t>(x) * y * z;
        // All tokens count here, not just the leading numbers as in expected_values: a refused one
        // still fills its place in the volume as NaN.
        bool complete = t.values.size() >= volume;
        ASSERT_EQ(complete ? 0 : -1, result) << what;
        if (complete) {
            int extent = r.slice_plane == 0 ? z : r.slice_plane == 1 ? y : x;
            ASSERT_EQ(extent, job->count) << what;
            for (int n = 0; n < extent; ++n) {
                std::vector<float> want;
                for (int layer = 0; layer < z; ++layer)
                    for (int row = 0; row < y; ++row)
                        for (int col = 0; col < x; ++col) {
                            bool in = r.slice_plane == 0 ? layer == n : r.slice_plane == 1 ? row == n : col == n;
                            // The index counts whole layers, then rows: with x 4 and y 3, layer 1,
                            // row 2, column 3 is (1 * 3 + 2) * 4 + 3 = 23, the last value of two
                            // layers.
                            if (in)
                                want.push_back(t.values[static_cast<size_t>((layer * y + row) * x + col)]);
                        }
                expect_floats(want, static_cast<const float *>(IMP_NthArray(job, n + 1)->data), what);
            }
        }
        IMP_FreeJob(job);
    }
}

TEST_F(ImportTest, FixturesReadAsTheFormerScanner)
{
    struct Fixture {
        const char *name;
    } fixtures[] = {{"m.txt"}, {"scaled.txt"}, {"special.txt"}};
    for (const Fixture &f : fixtures) {
        std::string path = data_path(f.name);
        ImportRequest r;
        ImportJob *job = identify(path, false, &r);
        ASSERT_EQ(0, IMP_ReadByType(job, &r)) << f.name;
        std::ifstream in(unix_path(path), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        RefTokens t = ref_tokens(normalised(bytes.str()), r.skip);
        std::vector<float> data, sx, sy;
        ASSERT_TRUE(expected_values(r, t, &data, &sx, &sy)) << f.name;
        expect_floats(data, static_cast<const float *>(job->array->data), f.name);
        if (!sx.empty()) {
            expect_floats(sx, job->array->axis[0].scale, f.name);
            expect_floats(sy, job->array->axis[1].scale, f.name);
        }
        IMP_FreeJob(job);
    }
    // The volume, read in XY slices.
    std::string cube = data_path("cube.txt");
    ImportRequest r = request(IMP_TYPE_TEXT_MATRIX, 4, 3, 2, 0);
    r.is_3d = 1;
    std::strcpy(r.slices, "all");
    int result = -1;
    ImportJob *job = read(cube, r, &result);
    ASSERT_EQ(0, result);
    std::ifstream in(unix_path(cube), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    RefTokens t = ref_tokens(normalised(bytes.str()), 0);
    // A slice has 4 * 3 = 12 values, so n = 1 takes values 12 to 23.
    for (int n = 0; n < job->count; ++n)
        expect_floats(std::vector<float>(t.values.begin() + n * 12, t.values.begin() + n * 12 + 12),
                      static_cast<const float *>(IMP_NthArray(job, n + 1)->data), "cube.txt");
    IMP_FreeJob(job);
    // Text columns: each value is the former scanner's value of its field.
    ImportRequest c = request(IMP_TYPE_TEXT_COLUMNS, 0, 0, 1, 0);
    c.delimiter = DELIM_COMMA;
    std::string cols = data_path("cols.csv");
    job = IMP_NewJob();
    std::snprintf(job->path, sizeof job->path, "%s", cols.c_str());
    std::snprintf(c.path, sizeof c.path, "%s", cols.c_str());
    job->text = IMP_ReadWholeText(&c);
    job->text_length = c.length - 1;
    IMP_EstimateColumns(job, &c, job->text);
    ASSERT_EQ(0, IMP_ReadTextKinds(job, &c));
    int checked = 0;
    for (int i = 1; i <= job->count; ++i) {
        ImportColumn *col = IMP_NthColumn(job, i);
        for (int row = 0; row < col->rows; ++row) {
            const char *p = col->row_texts[row];
            float want;
            // An empty field gives -1 and a refused one 0; both are expected as NaN.
            if (REF_ScanFloat(&p, &want, 1) != 1)
                want = NAN;
            // NaNs are mapped to one pattern first, so their sign and payload do not matter; other
            // values must match bit for bit.
            EXPECT_EQ(std::isnan(want) ? bits(NAN) : bits(want), std::isnan(col->values[row]) ? bits(NAN) : bits(col->values[row]));
            ++checked;
        }
    }
    // Without this, a result with no columns or no rows would pass unchecked.
    EXPECT_GT(checked, 0);
    IMP_FreeJob(job);
}

// Follows one small file from identification through a later request for its text to the read. The
// request d, estimated again from the text, must come out the same as r, made by the scan.
TEST_F(ImportTest, JobTextAfterAOnePassIdentification)
{
    std::string bytes = "# head\r\n1 2 3\r\n4 5 6\r\n";
    std::string path = write_temp("jobtext.txt", bytes);
    ImportRequest r;
    ImportJob *job = identify(path, false, &r);
    EXPECT_EQ(nullptr, job->text);   // the scan was enough
    EXPECT_EQ(3, r.x);
    EXPECT_EQ(2, r.y);
    // A dialog that needs the text (Estimate Sizes, Text Columns) reads it.
    ImportRequest d = r;
    const char *text = IMP_JobText(job, &d);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(normalised(bytes), std::string(text));
    EXPECT_EQ(r.length, d.length);
    IMP_EstimateText(&d, text);
    EXPECT_EQ(0, std::memcmp(&r, &d, sizeof r));
    ASSERT_EQ(0, IMP_ReadByType(job, &d));
    EXPECT_EQ(6.0f, static_cast<const float *>(job->array->data)[5]);
    EXPECT_STREQ("# head\n", job->array->notes);
    IMP_FreeJob(job);
}
