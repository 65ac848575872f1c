// Contour levels, search, tracing, smoothing and dashes: the level grammar
// and its fallbacks, lines against contourpy's serial algorithm on the same
// field, circles that close at their radii, the saddle and NaN rules, the
// dash walk and the Bezier arcs, labels.
#include "PlotFixture.h"
#include "PlotRecord.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/symbols/Sym.h"
#include "plot/contour/ContDialog.h"
#include "plot/contour/ContLabels.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContSearch.h"
#include "plot/contour/ContSetup.h"
#include "plot/contour/ContState.h"

namespace {

// Drives contouring from the level text to the drawn pieces. contour() puts the list in the
// contour_list symbol, makes a plot and runs Cont_Init, whose text, levels and traced lines then
// hang off p->contour, where the tests read them. The drawing tests pass hand-made lines to the
// Cont_Draw functions, with a Recorder as the sink that collects the emitted polylines. Symbols
// are shared settings, so a test sets them before it makes the plot that depends on them. Random
// fields use fixed seeds, and the trace of one is compared with contourpy through a numpy script.
class ContourTest : public PlotTest {
protected:
    // A contour record on d (image w x h) with the levels text list.
    Plan *contour(Dataset *d, const char *list, int w = 200, int h = 200)
    {
        // Cont_Init takes no list argument. The text reaches it through this symbol, which
        // therefore has to be set first.
        Sym_SetString("contour_list", list);
        Plan *p = plot_of(d, PK_CONT, w, h);
        // Null stands for a plot that could not be made as well as for a Cont_Init that failed, so
        // a caller needs one ASSERT_NE for both.
        if (p && Cont_Init(p) != 0)
            return nullptr;
        return p;
    }
    std::vector<float> levels(const Plan *p)
    {
        std::vector<float> v;
        // The list runs from the last level to the first, so each value goes in at the front: for
        // "5, 7:9@2" the nodes hold 9, 7, 5 and the vector 5, 7, 9.
        for (const ContourLevel *l = p->contour->levels; l; l = l->next)
            v.insert(v.begin(), l->value);
        return v;
    }
    // A dataset filled from f(c, r), scales 0, 1, ...
    template <typename F> Dataset *field(const char *name, int cols, int rows, F f)
    {
        Dataset *d = make(name, cols, rows);
        if (d)
            PlotRecord_FillDataset(d, f);
        return d;
    }
};

// Takes the place of a drawing target: each polyline handed to the sink becomes one entry of
// calls, so a test can count the pieces and compare their ends. The sink holds a plain pointer to
// the recorder, which must outlive it and stay where it is.
struct Recorder {
    std::vector<std::vector<ContPixel>> calls;
    ContSink sink()
    {
        // The lambda captures nothing and finds its recorder through ctx. The points are copied,
        // so the drawing code may reuse its buffer after the call.
        return {this, [](void *ctx, const ContPixel *pts, int n) {
                    static_cast<Recorder *>(ctx)->calls.emplace_back(pts, pts + n);
                }};
    }
};

// Builds a line from (row, column) pairs, row first, without linking it into a plot's list.
// Whoever calls it frees the result with free_line.
ContourLine *make_line(std::vector<std::pair<float, float>> pts, float level)
{
    ContourLine *l = Cont_NewLine(nullptr);
    for (auto &p : pts) {
        // rows and cols are read through l after the append has returned, so an append that moves
        // the arrays does no harm.
        int i = Cont_AppendPoint(l);
        l->rows[i] = p.first;
        l->cols[i] = p.second;
    }
    l->level = level;
    return l;
}

// The arrays go first, because their pointers are lost once the struct is freed.
void free_line(ContourLine *l)
{
    std::free(l->rows);
    std::free(l->cols);
    std::free(l);
}

} // namespace

TEST(ContourLevelItem, GrammarAcceptsAndRefusesItems)
{
    // Type 1 is a lone number, 2 the form a:b and 3 the form a:b@s. "0:10@2" must give type 3 with
    // a = 0, b = 10, s = 2.
    struct Case {
        const char *text;
        int type;   // 0 invalid
        float a, b, s;
    } cases[] = {
        {"5", 1, 5, 0, 0},
        {" 1 : 2 ", 2, 1, 2, 0},
        {"0:10@2", 3, 0, 10, 2},
        {"2:2", 2, 2, 2, 0},
        {"10:0", 0, 0, 0, 0},          // b below a
        {"0:1000@1", 0, 0, 0, 0},      // more than 100 steps
        {"0:100@1", 3, 0, 100, 1},     // exactly 100
        {"3:3@0", 0, 0, 0, 0},         // a step of 0 names no finite series
        {"0:1@-1", 0, 0, 0, 0},
        {"inf:inf@1", 0, 0, 0, 0},     // a step count that is not a number
        {"-inf:inf@1", 0, 0, 0, 0},
        {"x", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"1:", 0, 0, 0, 0},
        {"1:2@", 0, 0, 0, 0},
        {"1:2@3@4", 0, 0, 0, 0},
        {"nan", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // -7 is no valid type, so a refused item that wrote its type anyway would show.
        int type = -7;
        float a = -7, b = -7, s = -7;
        int ok = Cont_ParseLevelItem(c.text, std::strlen(c.text), &type, &a, &b, &s);
        EXPECT_EQ(c.type != 0, ok == 1) << c.text;
        if (c.type) {
            EXPECT_EQ(c.type, type) << c.text;
            EXPECT_EQ(c.a, a) << c.text;
            // The number of outputs that count grows with the type: a lone value sets a, a pair
            // adds b, a series adds s. The zeros in the other columns of the table are not
            // compared.
            if (c.type > 1)
                EXPECT_EQ(c.b, b) << c.text;
            if (c.type > 2)
                EXPECT_EQ(c.s, s) << c.text;
        } else {
            EXPECT_EQ(-7, type) << c.text;   // outputs untouched
        }
    }
    // A series whose step cannot move its float stops after the bound.
    int n = 0;
    // Near 1e8 neighbouring floats lie 8 apart, so 1e8 + 1 rounds back to 1e8. A loop that added
    // the step and waited for the value to pass the bound would never end. The callback just
    // counts the values.
    Cont_ItemValues(3, 1e8f, 1e8f + 64, 1, [](void *ctx, float) { ++*static_cast<int *>(ctx); }, &n);
    // A series includes both its ends, hence one value more than it has steps: 0:10@2 has 5 steps
    // and 6 values.
    EXPECT_LE(n, CONT_ITEM_MAX_STEPS + 1);
    char out[64];
    // The width of 8 would pad 0.00 with blanks. None are in the expected text, so the padding is
    // dropped from each number.
    Cont_FormatLevelItem(out, sizeof out, "%8.2f", 3, 0, 100, 20);
    EXPECT_STREQ("0.00:100.00@20.00", out);
    // A leading blank and the case of the letters do not matter, but the whole word must match.
    EXPECT_TRUE(Cont_IsAutoText(" AUTO"));
    EXPECT_TRUE(Cont_IsAutoText("auto"));
    EXPECT_FALSE(Cont_IsAutoText("autox"));
    EXPECT_FALSE(Cont_IsAutoText("0:10"));
}

TEST_F(ContourTest, AutoLevelsAndFallbacks)
{
    Dataset *d = field("d", 11, 11, [](int c, int r) { return float(r * 10 + c) * 100.0f / 110.0f; });
    ASSERT_NE(nullptr, d);
    // Index 120 is the last of the 11 x 11 values. With both ends pinned, the data spans exactly
    // the display range set next.
    d->values[0] = 0;
    d->values[120] = 100;
    d->display_min = 0;
    d->display_max = 100;
    // The step is the range over one less than this number: 100 / (6 - 1) = 20 here, and 100 / (5
    // - 1) = 25 at the end of the test.
    Sym_SetInt("contour_autolevels", 6);
    // The refused lists "10:0", "0:1000@1" and "3:3@0" end up with the same series as "auto".
    // 0:100@20 names six values, but 100 equals the display maximum and is not among the levels,
    // whereas 0:10@2 keeps its upper bound 10, which lies inside the range.
    struct Case {
        const char *list, *text;
        std::vector<float> levels;
    } cases[] = {
        {"auto", "0:100@20", {0, 20, 40, 60, 80}},
        {" AUTO", "0:100@20", {0, 20, 40, 60, 80}},
        {"10:0", "0:100@20", {0, 20, 40, 60, 80}},
        {"0:1000@1", "0:100@20", {0, 20, 40, 60, 80}},
        {"3:3@0", "0:100@20", {0, 20, 40, 60, 80}},
        {"0:10@2", "0:10@2", {0, 2, 4, 6, 8, 10}},
        {"5, 500, -1", "5, 500, -1", {5}},   // outside the display range: kept in the text only
        {"", "", {}},
    };
    for (const Case &c : cases) {
        Plan *p = contour(d, c.list);
        ASSERT_NE(nullptr, p);
        EXPECT_STREQ(c.text, p->contour->levels_text) << c.list;
        EXPECT_EQ(c.levels, levels(p)) << c.list;
        EXPECT_EQ(int(c.levels.size()), p->contour->level_count) << c.list;
        // auto_levels is 5, the number of levels kept, and not the 6 of the symbol.
        if (std::string(c.text) == "0:100@20")
            EXPECT_EQ(5, p->contour->auto_levels);
        // An empty text is valid and means no levels. It does not fall back to the automatic
        // series, and there is nothing to trace.
        if (c.levels.empty())
            EXPECT_EQ(nullptr, p->contour->lines);
        Cont_Free(p);
    }
    Sym_SetInt("contour_autolevels", 5);
    Plan *p = contour(d, "auto");
    EXPECT_STREQ("0:100@25", p->contour->levels_text);
    EXPECT_EQ((std::vector<float>{0, 25, 50, 75}), levels(p));
}

TEST_F(ContourTest, NewLevelsKeepTheLinesOfLevelsThatStay)
{
    // The half keeps whole levels off the grid values: level 5 falls midway between column 4 (4.5)
    // and column 5 (5.5) and gives one straight line.
    Dataset *d = field("d", 20, 20, [](int c, int) { return float(c) + 0.5f; });
    Plan *p = contour(d, "5");
    ASSERT_NE(nullptr, p->contour->lines);
    ContourLine *five = p->contour->lines;
    EXPECT_EQ(0, Cont_ParseLevels(p, "5, 10:0"));   // all or nothing
    EXPECT_EQ((std::vector<float>{5}), levels(p));
    // Parsing leaves 7 pending, and contour_search then traces it beside the line of 5 that is
    // already there. If 5 were traced again, n5 below would be 2.
    ASSERT_EQ(1, Cont_ParseLevels(p, "5, 7"));
    EXPECT_EQ(0, contour_search(p));
    int n5 = 0, n7 = 0;
    for (ContourLine *l = p->contour->lines; l; l = l->next)
        (l->level == 5 ? n5 : n7) += 1;
    EXPECT_EQ(1, n5);
    EXPECT_EQ(1, n7);
    // Dropping 5 from the text removes its line during the parse itself, before another search
    // runs.
    ASSERT_EQ(1, Cont_ParseLevels(p, "7"));
    ASSERT_NE(nullptr, p->contour->lines);
    EXPECT_EQ(7, p->contour->lines->level);
    EXPECT_EQ(nullptr, p->contour->lines->next);
    (void)five;
    // -1 means that no level was waiting, against 0 for a search that did its work.
    EXPECT_EQ(-1, contour_search(p));   // nothing pending
}

TEST(ContourDialogText, EmptyItemsBlankedFirstBadItemNamed)
{
    // The comma that closes an empty item becomes a blank in place. The length does not change, so
    // an offset into the edited text also fits the typed one. In ",, 3:3@0 ,4" both leading commas
    // turn blank, and the bad item is reported at offset 3 with length 6: the blanks before it are
    // skipped, the one after it counts.
    const struct {
        const char *in, *out;
        int valid;
        const char *bad;
    } cases[] = {
        {"1,,2", "1, 2", 1, ""},
        {",1", " 1", 1, ""},
        {"1,  ,  2,,", "1,     2, ", 1, ""},
        {"", "", 1, ""},
        {"1, 10:0, 3", "1, 10:0, 3", 0, "10:0"},
        {",, 3:3@0 ,4", "   3:3@0 ,4", 0, "3:3@0 "},
        {"0:1000@1", "0:1000@1", 0, "0:1000@1"},
        {"2, x", "2, x", 0, "x"},
    };
    for (const auto &c : cases) {
        // The check edits its argument, hence the writable copy.
        char text[64];
        std::strcpy(text, c.in);
        size_t at = 99, len = 99;
        EXPECT_EQ(c.valid, Cont_ValidateLevelText(text, &at, &len)) << c.in;
        EXPECT_STREQ(c.out, text) << c.in;
        if (!c.valid) {
            EXPECT_EQ(std::string(c.bad), std::string(text + at, len)) << c.in;
        }
    }
}

TEST(ContourDialogText, PreviewRowSetsOnePixelPerLevel)
{
    // Width 10 over 0..100: 0, 0:30@10 give pixels 0-3, 50 pixel 5, the
    // maximum pixel 10 (kept inside the row), -20 and the bad item nothing.
    std::vector<uint8_t> row(Cont_PreviewRowBytes(10), 0xFF);
    // A row has room for one pixel more than its width, rounded up to words of 32 bits: 11 bits
    // need one word or 4 bytes, and the 65 bits of the wide row below need three or 12 bytes.
    ASSERT_EQ(4u, row.size());
    Cont_PreviewRow("0, 50, 100, 0:30@10, bad, -20, 130", 0, 100, 10, row.data());
    // The leftmost pixel is the top bit: pixels 0 to 3 give 0xF0, pixel 5 adds 0x04, and pixel 10
    // is 0x20 of the second byte. The row began as all 0xFF, so the zero bits show that it is
    // cleared first.
    EXPECT_EQ(0xF4, row[0]);
    EXPECT_EQ(0x20, row[1]);
    EXPECT_EQ(0, row[2] | row[3]);
    // A width of a whole number of DIB words: the level at the maximum
    // lands in the extra word instead of past the row.
    std::vector<uint8_t> wide(Cont_PreviewRowBytes(64));
    ASSERT_EQ(12u, wide.size());
    Cont_PreviewRow("100", 0, 100, 64, wide.data());
    // Level 100 maps to pixel 64, the top bit of the ninth byte.
    EXPECT_EQ(0x80, wide[8]);
    // No range, no pixels.
    Cont_PreviewRow("5", 5, 5, 10, row.data());
    // The row still held the bits of the first call, so zeros here mean that it is cleared even
    // when no level can be placed.
    EXPECT_EQ(0, row[0] | row[1]);
}

TEST_F(ContourTest, AcceptedLevelTextReplacesLevelsAndSearches)
{
    Dataset *d = field("d", 20, 20, [](int c, int) { return float(c) + 0.5f; });
    Plan *p = contour(d, "5");
    ASSERT_NE(nullptr, p);
    // Reset, so that the checks below see what Cont_ApplyLevelText alone does to the flag.
    p->recompute = 0;
    // A return of 0 covers two cases, a text equal to the current one and a refused one. In both,
    // the text, the levels and recompute stay as they were.
    EXPECT_EQ(0, Cont_ApplyLevelText(p, "5"));         // unchanged text
    EXPECT_EQ(0, Cont_ApplyLevelText(p, "5, 10:0"));   // refused
    EXPECT_STREQ("5", p->contour->levels_text);
    EXPECT_EQ((std::vector<float>{5}), levels(p));
    EXPECT_EQ(0, p->recompute);
    ASSERT_EQ(1, Cont_ApplyLevelText(p, "5, 7:9@2"));
    EXPECT_STREQ("5, 7:9@2", p->contour->levels_text);
    EXPECT_EQ((std::vector<float>{5, 7, 9}), levels(p));
    EXPECT_EQ(1, p->recompute);
    int lines = 0;
    for (ContourLine *l = p->contour->lines; l; l = l->next)
        ++lines;
    // One line each for 5, 7 and 9 with no contour_search called here: the function has traced the
    // new levels itself, and the loop below finds none pending.
    EXPECT_EQ(3, lines);
    for (ContourLevel *l = p->contour->levels; l; l = l->next)
        EXPECT_EQ(0, l->pending);
    char text[32];
    Cont_RangeText(p, 19.5f, text, sizeof text);
    EXPECT_EQ('1', text[0]);   // leading blanks of the data format removed
}

TEST_F(ContourTest, AddLevelAppendsOnceAndSqueezesALongText)
{
    Dataset *d = field("d", 20, 20, [](int c, int) { return float(c); });
    // The percent sign is doubled for snprintf, so the stored format is "%7.1f". It pads 7 to
    // seven characters, yet the text gains just "7.0".
    std::snprintf(d->data_format, sizeof d->data_format, "%%7.1f");
    Plan *p = contour(d, "5.0");
    // Level 5 is already in the list, written as 5.0, so nothing is appended and the result is 0.
    EXPECT_EQ(0, Cont_AddLevel(p, 5, 1, 1));
    EXPECT_EQ(1, Cont_AddLevel(p, 7, 1, 1));
    EXPECT_STREQ("5.0, 7.0", p->contour->levels_text);
    EXPECT_EQ((std::vector<float>{5, 7}), levels(p));
    EXPECT_EQ(0, Cont_AddLevel(p, 7, 1, 1));
    // 995 characters with blanks: squeezed, then appended.
    std::string text = "1";
    // Each pass adds five characters, three of them blanks, to the single one at the start, so the
    // loop stops at 996. Without its 597 blanks the text is 399 long, which leaves room for ",
    // 9.0".
    while (text.size() < 995)
        text += " ,  1";
    // The text is overwritten without a parse. The level list still holds 5 and 7, so this part is
    // about the text alone.
    std::snprintf(p->contour->levels_text, CONT_TEXT_MAX, "%s", text.c_str());
    EXPECT_EQ(1, Cont_AddLevel(p, 9, 0, 0));
    std::string squeezed = p->contour->levels_text;
    ASSERT_GT(squeezed.size(), 5u);
    EXPECT_EQ(", 9.0", squeezed.substr(squeezed.size() - 5));
    EXPECT_EQ(std::string::npos, squeezed.substr(0, squeezed.size() - 5).find(' '));
    // Without blanks to squeeze: refused with the message, text unchanged.
    std::string full(997, '1');
    std::snprintf(p->contour->levels_text, CONT_TEXT_MAX, "%s", full.c_str());
    // Emptied, so that the one box counted below comes from this call.
    boxes.clear();
    EXPECT_EQ(0, Cont_AddLevel(p, 3, 0, 0));
    EXPECT_EQ(full, p->contour->levels_text);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("Insufficient space in string."));
}

// Points of all lines of level, densified to 0.02 cells, as row, col pairs.
static std::vector<float> dense_points(const ContourState *cs, float level)
{
    // The comparison measures from point to point. With the vertices alone, the middle of a long
    // segment would seem far from a curve that in fact runs along it.
    std::vector<float> out;
    for (const ContourLine *l = cs->lines; l; l = l->next) {
        if (l->level != level)
            continue;
        for (int i = 0; i < l->length; ++i) {
            out.push_back(l->rows[i]);
            out.push_back(l->cols[i]);
            if (i + 1 < l->length) {
                float dr = l->rows[i + 1] - l->rows[i], dc = l->cols[i + 1] - l->cols[i];
                // A segment 0.51 cells long gives k = 25 and gains 24 inner points. Below 0.04
                // cells k is 0 or 1, the loop does not run and nothing is divided by k.
                int k = int(std::hypot(dr, dc) / 0.02f);
                for (int j = 1; j < k; ++j) {
                    out.push_back(l->rows[i] + dr * j / k);
                    out.push_back(l->cols[i] + dc * j / k);
                }
            }
        }
    }
    return out;
}

TEST_F(ContourTest, RandomFieldLiesWithinHalfACellOfContourpy)
{
    const int n = 200;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 100);
    std::vector<float> vals(size_t(n) * n);
    for (float &v : vals)
        v = u(rng);
    // The values are stored row by row, the order in which the script reshapes them, so row and
    // column mean the same on both sides.
    Dataset *d = field("d", n, n, [&](int c, int r) { return vals[size_t(r) * n + c]; });
    Plan *p = contour(d, "12.5, 50, 81.25");
    ASSERT_NE(nullptr, p);
    // These levels are exact in binary, so the values parsed from the text equal them and
    // dense_points can pick its lines by plain comparison.
    for (float level : {12.5f, 50.0f, 81.25f}) {
        std::vector<float> ours = dense_points(p->contour, level);
        ASSERT_FALSE(ours.empty());
        std::string error;
        char script[2048];
        // contourpy returns points as x, y, that is column, row, so the script reverses them to
        // match ours. The distance is taken both ways: d1 finds points of ours that lie off the
        // reference, d2 parts of the reference that ours lacks. "%.9g" is enough digits to carry a
        // float without loss.
        std::snprintf(script, sizeof script,
                      "import contourpy\n"
                      "from scipy.spatial import cKDTree\n"
                      "v = np.fromfile('in0.bin', dtype='<f4').reshape(%d, %d)\n"
                      "ours = np.fromfile('in1.bin', dtype='<f4').reshape(-1, 2).astype(np.float64)\n"
                      "ref = []\n"
                      "gen = contourpy.contour_generator(z=v, name='serial', corner_mask=False)\n"
                      "for c in gen.lines(%.9g):\n"
                      "    c = c[:, ::-1]\n"
                      "    for a, b in zip(c[:-1], c[1:]):\n"
                      "        k = max(1, int(np.hypot(*(b - a)) / 0.02))\n"
                      "        t = np.arange(k)[:, None] / k\n"
                      "        ref.append(a + (b - a) * t)\n"
                      "    ref.append(c[-1:])\n"
                      "ref = np.vstack(ref)\n"
                      "d1 = cKDTree(ref).query(ours)[0].max()\n"
                      "d2 = cKDTree(ours).query(ref)[0].max()\n"
                      "np.array([d1, d2, len(ref)], dtype=np.float64).tofile('out.bin')\n",
                      n, n, double(level));
        std::vector<double> r = run_numpy(script, {vals, ours}, &error);
        // A script that fails does not deliver three numbers, and its error text is then printed.
        ASSERT_EQ(3u, r.size()) << error;
        EXPECT_LE(r[0], 0.5) << "level " << level;
        EXPECT_LE(r[1], 0.5) << "level " << level;
    }
}

TEST_F(ContourTest, CircleContoursCloseAtTheirRadii)
{
    // The centre off the grid points, so that no level meets a grid value.
    const float r0 = 50.3f, c0 = 50.6f;
    // The field is the squared distance from the centre, so levels 100, 400 and 900 are circles of
    // radius 10, 20 and 30. The largest still fits in the grid, so each of them can close.
    Dataset *d = field("d", 101, 101, [&](int c, int r) { return (r - r0) * (r - r0) + (c - c0) * (c - c0); });
    Plan *p = contour(d, "100,400,900");
    ASSERT_NE(nullptr, p);
    int count = 0;
    for (const ContourLine *l = p->contour->lines; l; l = l->next, ++count) {
        float radius = std::sqrt(l->level);
        ASSERT_GT(l->length, 10);
        // Compared exactly: the last point has to repeat the first, not just come close to it.
        EXPECT_EQ(l->rows[0], l->rows[l->length - 1]) << l->level;   // closed
        EXPECT_EQ(l->cols[0], l->cols[l->length - 1]) << l->level;
        // Linear interpolation along a cell edge misses the parabola by up to 0.25. Divided by the
        // slope 2r, that is about 0.0125 at radius 10 and less further out, well within 0.05.
        for (int i = 0; i < l->length; ++i)
            EXPECT_NEAR(radius, std::hypot(l->rows[i] - r0, l->cols[i] - c0), 0.05) << l->level;
    }
    EXPECT_EQ(3, count);   // each circle traced once
}

TEST_F(ContourTest, SaddlesNanAndInfinityTraceWithoutFault)
{
    // Corners 0, 1, 0, 1 clockwise: below the mean 0.5 the lines cut off the
    // low corners (0, 0) and (1, 1), at or above it the high corners (0, 1)
    // and (1, 0); at 0.5 itself they meet in the centre.
    Dataset *d = field("d", 2, 2, [](int c, int r) { return float((r + c) % 2); });
    for (float level : {0.4f, 0.5f, 0.6f}) {
        char list[16];
        std::snprintf(list, sizeof list, "%g", double(level));
        Plan *p = contour(d, list);
        ASSERT_NE(nullptr, p);
        int lines = 0;
        for (const ContourLine *l = p->contour->lines; l; l = l->next, ++lines) {
            ASSERT_GE(l->length, 2);
            for (int i = 0; i < l->length; ++i) {
                float r = l->rows[i], c = l->cols[i];
                // At 0.4 the crossings near (0, 0) have r + c = 0.4 and those near (1, 1) 1.6,
                // both 0.6 away from the diagonal. At 0.6 the lines round the high corners have c
                // - r of 0.6 and -0.6. At 0.5 the bound of -0.01 admits points in the centre,
                // where c - r is 0.
                if (level < 0.5f)
                    EXPECT_GT(std::fabs(r + c - 1), 0.1f) << level << ": " << r << "," << c;
                else
                    EXPECT_GT(std::fabs(c - r), level > 0.5f ? 0.1f : -0.01f) << level << ": " << r << "," << c;
            }
        }
        EXPECT_EQ(2, lines) << level;
        Cont_Free(p);
    }

    const float inf = INFINITY, nan = NAN;
    // The arguments are row, column and value of one end, the same for the other end, then the
    // level. With 0 at column 1 and 10 at column 3, level 5 gives 1 + 2 * 5 / 10 = 2. An infinite
    // level lands on the infinite end, and if one end is NaN the result is the column of the
    // other.
    EXPECT_EQ(3, Cont_CrossCol(0, 1, 0, 0, 3, inf, inf));
    EXPECT_EQ(1, Cont_CrossCol(0, 1, inf, 0, 3, 0, inf));
    EXPECT_EQ(1, Cont_CrossCol(0, 1, 0, 0, 3, nan, 5));
    EXPECT_EQ(3, Cont_CrossCol(0, 1, nan, 0, 3, 0, 5));
    EXPECT_EQ(2, Cont_CrossCol(0, 1, 0, 0, 3, 10, 5));
    EXPECT_EQ(1, Cont_CrossRow(1, 0, 4, 1, 9, 4, 4));   // equal values: no division

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 10);
    // About a tenth of the cells become NaN and a twentieth each plus and minus infinity, so the
    // trace often meets them next to finite values.
    Dataset *e = field("e", 40, 30, [&](int, int) {
        float v = u(rng);
        return v < 1 ? nan : v < 1.5f ? inf : v < 2 ? -inf : v;
    });
    Plan *q = contour(e, "2.5, 5, 7.5, inf");
    ASSERT_NE(nullptr, q);
    for (const ContourLine *l = q->contour->lines; l; l = l->next)
        for (int i = 0; i < l->length; ++i) {
            // Both comparisons are false for NaN, so this also refuses a NaN coordinate. 29 and 39
            // are the last row and column of the 40 x 30 field.
            EXPECT_TRUE(l->rows[i] >= 0 && l->rows[i] <= 29);
            EXPECT_TRUE(l->cols[i] >= 0 && l->cols[i] <= 39);
        }
}

TEST_F(ContourTest, PixelMappingAndBilinearValue)
{
    Dataset *d = field("d", 11, 6, [](int c, int r) { return float(r * 10 + c); });
    // An empty list still gives a contour state with a window, which is all that the mappings
    // need.
    Plan *p = contour(d, "");
    const float *w = p->contour->window;
    // window holds the first row and column, then the last ones. These corners must land on the
    // corners of the 200 x 200 image.
    ContPixel a = Cont_DataToPixel(p, w[0], w[1]), b = Cont_DataToPixel(p, w[2], w[3]);
    EXPECT_EQ(0, a.x);
    EXPECT_EQ(0, a.y);
    EXPECT_EQ(200, b.x);
    EXPECT_EQ(200, b.y);
    float r, c;
    Cont_PixelToData(p, 100, 100, &r, &c);
    EXPECT_FLOAT_EQ((w[0] + w[2]) / 2, r);
    EXPECT_FLOAT_EQ((w[1] + w[3]) / 2, c);
    // Row 2 has 23.5 at column 3.5 and row 3 has 10 more, so a quarter of the way down the value
    // is 26.
    EXPECT_FLOAT_EQ(23.5f + 0.25f * 10, Cont_ValueAt(p, 2.25f, 3.5f));
    EXPECT_FLOAT_EQ(-5, Cont_ValueAt(p, 0, -5));   // extrapolated from the first cell
    // Converting NaN to an integer is undefined in C++, so the mapping has to catch it first. A
    // NaN row comes out as pixel 0.
    ContPixel nan_px = Cont_DataToPixel(p, NAN, INFINITY);
    EXPECT_EQ(0, nan_px.y);
}

TEST_F(ContourTest, DashesSmoothingAndSplit)
{
    Dataset *d = field("d", 101, 101, [](int c, int) { return float(c); });
    Plan *p = contour(d, "", 101, 101);
    ContourState *cs = p->contour;
    // The window maps one data unit to one pixel.
    cs->window[0] = 0, cs->window[1] = 0, cs->window[2] = 101, cs->window[3] = 101;
    // The line runs along row 10, so with the window above each dash must lie on pixel row 10,
    // whatever its length.
    ContourLine *line = make_line({{10, 0}, {10, 60}}, -1);
    struct Case {
        int dash;
        size_t calls;
    } cases[] = {{0, 1}, {-4, 1}, {1, 30}, {3, 10}};
    for (const Case &c : cases) {
        cs->dash_length = c.dash;
        Recorder rec;
        ContSink sink = rec.sink();
        Cont_DrawDashed(p, line, &sink);
        // Dash d of hypot(d, d) data units: 60 / (2 * 1.414 d) drawn dashes.
        size_t want = c.dash < 1 ? 1 : size_t(std::ceil(60 / (2 * std::sqrt(2.0) * c.dash)));
        // Dash 1 gives 60 / 2.83 = 21.2, so 22 pieces, and dash 3 gives 7.07, so 8. The last piece
        // is cut short by the end of the line. Lengths below 1 draw the line as one solid piece.
        EXPECT_EQ(want, rec.calls.size()) << c.dash;
        for (auto &call : rec.calls)
            EXPECT_EQ(10, call.front().y);
    }
    // Dash split 0: level -1 dashed, level 0 solid.
    cs->dashed = 1;
    cs->dash_split = 0;
    cs->dash_length = 3;
    for (float level : {-1.0f, 0.0f}) {
        line->level = level;
        Recorder rec;
        ContSink sink = rec.sink();
        Cont_DrawLine(p, line, &sink);
        // Level -1 shows the same 8 pieces as dash length 3 above. Level 0 equals the split and
        // counts as not below it.
        EXPECT_EQ(level < 0 ? 8u : 1u, rec.calls.size()) << level;
    }
    free_line(line);

    // Arcs: an open line of 3 points is one quadratic arc, a closed one of 4
    // points (3 distinct) three; dashed off draws each arc as its own piece.
    cs->dashed = 0;
    ContourLine *open3 = make_line({{0, 0}, {0, 40}, {40, 40}}, 1);
    ContourLine *closed4 = make_line({{0, 0}, {0, 40}, {40, 40}, {0, 0}}, 1);
    Recorder r1, r2;
    ContSink s1 = r1.sink(), s2 = r2.sink();
    Cont_DrawSmoothed(p, open3, &s1);
    Cont_DrawSmoothed(p, closed4, &s2);
    ASSERT_EQ(1u, r1.calls.size());
    EXPECT_EQ(3u, r2.calls.size());
    // m = 2 samples for 3 control points: P0, B(1/2) = P0/4 + P1/2 + P2/4, P2.
    ASSERT_EQ(3u, r1.calls[0].size());
    // From the points (0, 0), (0, 40), (40, 40), row first: x = 0/4 + 40/2 + 40/4 = 30 and y = 0/4
    // + 0/2 + 40/4 = 10.
    EXPECT_EQ(30, r1.calls[0][1].x);
    EXPECT_EQ(10, r1.calls[0][1].y);
    free_line(open3);
    free_line(closed4);

    // These are the weights of the arcs: 2 over 1 is 2, which makes the share of P1 at the
    // midpoint 2 * 1/2 * 1/2 = 1/2, as in the sample above.
    struct Bin {
        int n, i, want;
    } bins[] = {{3, 0, 1}, {3, 1, 3}, {3, 2, 3}, {3, 3, 1}, {2, 1, 2}, {4, 2, 6}, {6, 3, 20}};
    for (const Bin &b : bins)
        EXPECT_EQ(b.want, Bez_Binomial(b.n, b.i)) << b.n << "," << b.i;
}

TEST_F(ContourTest, PolylinePiecesJoin)
{
    Dataset *d = field("d", 4, 4, [](int c, int) { return float(c); });
    Plan *p = contour(d, "");
    std::vector<std::pair<float, float>> pts;
    // Row and column both change at every step, so a piece that began one point early or late
    // would not match at the joint.
    for (int i = 0; i < 600; ++i)
        pts.push_back({float(i % 3), float(i % 4) / 2});
    ContourLine *line = make_line(pts, 1);
    Recorder rec;
    ContSink sink = rec.sink();
    Cont_DrawPolyline(p, line, &sink);
    ASSERT_EQ(3u, rec.calls.size());   // 256 + 255 + 91 points sharing their joints
    EXPECT_EQ(256u, rec.calls[0].size());
    EXPECT_EQ(rec.calls[0].back().x, rec.calls[1].front().x);
    EXPECT_EQ(rec.calls[1].back().y, rec.calls[2].front().y);
    size_t total = 0;
    for (auto &c : rec.calls)
        total += c.size();
    // The two joints are counted twice, once in the piece that ends there and once in the one that
    // begins there.
    EXPECT_EQ(600u + 2, total);
    free_line(line);
}

TEST_F(ContourTest, LabelAnchorsOnTheNearestLineAndASecondClickRemovesIt)
{
    // Value 5c puts the line of 20 at column 4 and the line of 60 at column 12. The click at
    // column 5 is one column from the first and seven from the second.
    Dataset *d = field("d", 21, 21, [](int c, int) { return float(c * 5); });
    Plan *p = contour(d, "20, 60");
    ContourState *cs = p->contour;
    // A point at column 5.0 (value 25): nearest levels 60 above and 20 below.
    ContPixel at = Cont_DataToPixel(p, 10.0f, 5.0f);
    Cont_PlaceLabel(p, at.x, at.y);
    ASSERT_NE(nullptr, cs->labels);
    ContourLabel *l = cs->labels;
    EXPECT_EQ(20, l->level);
    EXPECT_FLOAT_EQ(4.0f, l->col);   // on the line of 20
    EXPECT_NEAR(10.0f, l->row, 0.51f);
    char text[64];
    Cont_LabelText(p, l->level, text, sizeof text);
    EXPECT_NE(' ', text[0]);
    ContPixel c = Cont_DataToPixel(p, l->row, l->col);
    Cont_SetLabelBox(l, c.x, c.y, 30, 12);
    // Half the text width plus a margin of one pixel: 30 / 2 + 1 = 16, and 30 + 2 = 32 for the
    // whole box.
    EXPECT_EQ(c.x - 16, l->box_left);
    EXPECT_EQ(l->box_left + 32, l->box_right);
    // This click falls inside the box just set, so it takes the label away instead of placing
    // another.
    Cont_PlaceLabel(p, c.x, c.y);
    EXPECT_EQ(nullptr, cs->labels);
    // Remapping moves a label to its own level's nearest point.
    Cont_PlaceLabel(p, at.x, at.y);
    ASSERT_NE(nullptr, cs->labels);
    // Moved off its line by hand. Remapping has to bring it back to column 4, where its level 20
    // runs.
    cs->labels->row = 3.3f;
    cs->labels->col = 7.0f;
    Cont_RemapLabels(p);
    EXPECT_FLOAT_EQ(4.0f, cs->labels->col);
    cs->labels->level = 33;   // no line of that level: stays, reported
    boxes.clear();
    Cont_RemapLabels(p);
    ASSERT_EQ(1u, boxes.size());
    // Column 4 in the message shows that the label stayed where the remap before had put it.
    EXPECT_NE(std::string::npos, boxes[0].find("Label [value 33.000000] at [4.000000,"));
}
