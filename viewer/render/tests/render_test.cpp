// Picture side, portable part: palette and bands, levels, panel and point
// rasters, contours, land view, geometry and its refusals, ticks, vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "BmpFile.h"
#include "MirelText.h"
#include "RenderText.h"
#include "TriMeshMake.h"
#include "render_fixture.h"

using namespace mirel;

// Checks the picture side from the palette to the encoded bitmap file. Many tests build a Picture,
// draw it and compare single pixels or slots with values worked out by hand; Prepare has to come
// before Raster there. Others call one function directly, such as the tick, label and arrow
// helpers. Colours are compared as integers with red in the low byte, the form RGB3 builds.
// Refusals are compared by their message text, which tells one check from another.
static int32_t RGB3(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// ------------------------------------------------------------ palette

TEST(Palette, SlotTableOfTheDefaults)
{
    Picture p;
    p.controls.SetColor(Ctl::SPtokocolor, RGB3(1, 2, 3));
    p.controls.SetColor(Ctl::SPvectorcolor, RGB3(4, 5, 6));
    p.controls.SetColor(Ctl::SPvectorheadcolor, RGB3(7, 8, 9));
    Palette pal;
    BuildPalette(p.controls, p.bands, &pal);
    EXPECT_EQ(pal[0], RGB3(0, 0, 202));    // smooth colors-1 at 0
    EXPECT_EQ(pal[199], RGB3(202, 0, 0));  // and at 1
    // Dividing by 199, not 200, makes slot 0 the colour of fraction 0 and slot 199 that of
    // fraction 1.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(pal[i], GradientColour(p.controls, float(i) / 199.0f)) << i;
    EXPECT_EQ(pal[200], 0);
    EXPECT_EQ(pal[201], 0xFFFFFF);  // SPBGcolor default white
    EXPECT_EQ(pal[202], 0);         // SPFGcolor default black
    EXPECT_EQ(pal[203], RGB3(1, 2, 3));
    EXPECT_EQ(pal[204], RGB3(4, 5, 6));
    EXPECT_EQ(pal[205], RGB3(7, 8, 9));
    // The slots after the last named colour must be set to 0, not left as the local array happened
    // to hold them.
    for (int i = 206; i < 256; ++i)
        EXPECT_EQ(pal[i], 0) << i;
}

TEST(Palette, SchemesAndTheirEnds)
{
    Picture p;
    p.controls.SetItemIndex(Ctl::CBtype, 6);  // spectral colors-1
    EXPECT_EQ(GradientColour(p.controls, 0), RGB3(0, 0, 255));
    EXPECT_EQ(GradientColour(p.controls, 1), RGB3(255, 0, 0));
    p.controls.SetChecked(Ctl::CBreverse, true);
    EXPECT_EQ(GradientColour(p.controls, 0), RGB3(255, 0, 0));
    p.controls.SetChecked(Ctl::CBreverse, false);
    p.controls.SetItemIndex(Ctl::CBtype, 5);  // gray-3
    for (int i = 0; i <= 100; ++i) {
        int32_t c = GradientColour(p.controls, i / 100.0f);
        // The scheme stays at 80 or brighter down to its dark end. Comparing the colour with its
        // low byte repeated three times proves that red, green and blue are equal.
        EXPECT_GE(c & 0xFF, 80);
        EXPECT_EQ(c, RGB3(c & 0xFF, c & 0xFF, c & 0xFF));
    }
    EXPECT_EQ(GradientColour(p.controls, 1), RGB3(255, 255, 255));
    p.controls.SetItemIndex(Ctl::CBtype, -1);
    EXPECT_THROW(GradientColour(p.controls, 0.5f), ezurierror);
    // EXPECT_THROW checks the type; this second call reads the message. Without the check above, a
    // call that did not throw would pass here unnoticed.
    try {
        GradientColour(p.controls, 0.5f);
    } catch (const ezurierror &e) {
        EXPECT_STREQ(e.what(), text::kGet24bitRGB);
    }
}

TEST(Palette, FoldedBandsRiseAndFall)
{
    ColourBands b;
    BuildLevelColours(b, 2, true);
    ASSERT_EQ(b.bandCount, 3);
    EXPECT_EQ(b.bandToSlot[0], 0);
    EXPECT_EQ(b.bandToSlot[1], 1);
    EXPECT_EQ(b.bandToSlot[2], 0);
    // Folding n colours gives 2n - 1 bands, because the middle one is not repeated: 2 * 200 - 1 =
    // 399, with slot 199 at index 199 and slot 0 again at index 398.
    BuildLevelColours(b, 200, true);
    EXPECT_EQ(b.bandCount, 399);
    EXPECT_EQ(b.bandToSlot[199], 199);
    EXPECT_EQ(b.bandToSlot[398], 0);
    // With the fold and n = 2 the middle band (slot 1, fraction 1/2 of three
    // bands) takes the unfolded colour of fraction 0; both ends that of 1.
    Picture p;
    p.controls.SetChecked(Ctl::CBfold, true);
    BuildLevelColours(p.bands, 2, true);
    Palette pal;
    BuildPalette(p.controls, p.bands, &pal);
    EXPECT_EQ(pal[1], RGB3(0, 0, 202));
    EXPECT_EQ(pal[0], RGB3(202, 0, 0));
}

TEST(Palette, LegendBarRunsThroughEveryBand)
{
    Picture p;
    p.layout.plotWidth = 300;
    p.layout.plotHeight = 150;
    p.layout.margin = 30;
    Raster8 bar;
    LegendPlace at = DrawLegendBar(p.controls, p.bands, p.layout, &bar, 15, 130);
    // The bar is centred in the plot plus two margins of 30, so left is 115; it starts below the
    // plot and both margins, at 210.
    EXPECT_EQ(at.left, (300 + 60 - 130) / 2);
    EXPECT_EQ(at.top, 60 + 150);
    for (int32_t x = 0; x < 130; ++x) {
        EXPECT_EQ(bar.At(x, 0), kSlotForeground);
        EXPECT_EQ(bar.At(x, 14), kSlotForeground);
    }
    // Columns 0 and 129 belong to the frame, so the slots are read between them. 130 pixels share
    // 200 slots: x = 1 shows slot 1, x = 2 slot 3 and x = 128 slot 196.
    for (int32_t x = 1; x < 129; ++x)
        EXPECT_EQ(bar.At(x, 7), x * 200 / 130) << x;
    EXPECT_EQ(bar.At(0, 7), kSlotForeground);
    EXPECT_EQ(bar.At(129, 7), kSlotForeground);
}

// ------------------------------------------------------- geometry

struct SizeCase {
    bool cylindrical;
    int size;
    float xMax, yMax;
    // The whole picture with a margin of 30 on both sides, so a plot of 300 becomes 360.
    int expectW, expectH;
};

TEST(Geometry, PictureSizes)
{
    const SizeCase cases[] = {
        {false, 300, 10, 5, 360, 210},
        {true, 300, 10, 5, 360, 360},
        {true, 301, 10, 5, 360, 360},
    };
    for (const SizeCase &k : cases) {
        Picture p;
        // A legend would add its own height to the expected picture.
        p.controls.SetChecked(Ctl::CBlegend, false);
        p.Set(Ctl::SEsize, std::to_string(k.size));
        // Four corner points fix the ranges. The Y range is half the X range, so a cartesian plot
        // 300 wide is 150 high.
        p.Points({0, k.xMax, 0, k.xMax}, {0, 0, k.yMax, k.yMax}, {0, 1, 2, 3});
        p.data.cylindrical = k.cylindrical;
        p.Prepare();
        EXPECT_EQ(p.layout.PictureWidth(), k.expectW) << k.size;
        EXPECT_EQ(p.layout.PictureHeight(), k.expectH) << k.size;
        // Size 301 must give the same disc as 300: half of it, without the fraction, is the radius
        // of 150.
        if (k.cylindrical) {
            EXPECT_EQ(p.layout.radius, 150);
            EXPECT_EQ(p.layout.gridWidth, 600);
            EXPECT_EQ(p.layout.gridHeight, 300);
        } else {
            EXPECT_EQ(p.layout.plotWidth, 300);
            EXPECT_EQ(p.layout.plotHeight, 150);
        }
    }
}

TEST(Geometry, LegendAndTitleBands)
{
    Picture p;
    p.Points({0, 10, 0, 10}, {0, 0, 5, 5}, {0, 1, 2, 3});
    p.controls.SetChecked(Ctl::CBaxis, true);
    p.controls.SetChecked(Ctl::CBaxistitle, true);
    p.Prepare();
    // 16 is the text height that Picture::Measure reports. The title width below is 8, the measure
    // of a single byte, plus 5. The whole picture then comes to 373 x 261.
    EXPECT_EQ(p.layout.legendHeight, 16 + 15 + 4);
    EXPECT_EQ(p.layout.titleHeight, 16);
    EXPECT_EQ(p.layout.titleWidth, 8 + 5);
    EXPECT_EQ(p.layout.PictureWidth(), 300 + 60 + 13);
    EXPECT_EQ(p.layout.PictureHeight(), 150 + 60 + 35 + 16);
}

TEST(Geometry, SizeQuestion)
{
    // With 60 for the margins the squares are 2048 and 4000 pixels wide. 2048 * 2048 is exactly 4
    // * 1024 * 1024 bytes, which does not exceed the limit of 4 M byte and raises no question;
    // 4000 * 4000 does.
    for (int side : {2048 - 60, 4000 - 60}) {
        Picture p;
        p.controls.SetChecked(Ctl::CBlegend, false);
        p.Set(Ctl::SEsize, std::to_string(side));
        p.Points({0, 1}, {0, 1}, {0, 1});
        p.answer = Answer::No;
        if (side + 60 > 2048) {
            try {
                p.Prepare();
                ADD_FAILURE() << "no question";
            } catch (const Exception &e) {
                EXPECT_STREQ(e.what(), text::kSizeAborted);
            }
            ASSERT_EQ(p.questions.size(), 1u);
            EXPECT_EQ(p.questions[0], "ビットマップのサイズが 4M byte を超えます。続けますか？");
        } else {
            p.Prepare();
            EXPECT_TRUE(p.questions.empty());
        }
    }
}

TEST(Geometry, Refusals)
{
    struct Case {
        const char *what;
        std::function<void(Picture &)> setup;
        const char *message;
    };
    // The message shows which check fired first, so the cases also fix the order of the checks:
    // the first one has both ranges empty and must report Y.
    const Case cases[] = {
        {"equal Y (before X)", [](Picture &p) { p.Points({1, 1}, {2, 2}, {0, 1}); }, text::kYEqual},
        {"equal X", [](Picture &p) { p.Points({1, 1}, {0, 2}, {0, 1}); }, text::kXEqual},
        {"narrow", [](Picture &p) { p.Set(Ctl::SEsize, "99"); }, text::kTooNarrow},
        {"low", [](Picture &p) { p.Points({0, 1000}, {0, 1}, {0, 1}); }, text::kTooLow},
        {"zero EDv", [](Picture &p) { p.Set(Ctl::EDv, "0"); }, text::kTooLow},
        {"huge EDh", [](Picture &p) { p.Set(Ctl::EDh, "1e30"); }, text::kImageTooLarge},
        {"wide", [](Picture &p) { p.Set(Ctl::SEsize, "40000"); p.Set(Ctl::EDh, "2"); }, text::kImageTooLarge},
        // Within the side limit but more than one bitmap can hold: refused
        // before the size question and before any allocation.
        {"50000 a side", [](Picture &p) { p.Set(Ctl::SEsize, "50000"); }, text::kImageTooLarge},
        {"nodata", [](Picture &p) { p.data.fileName = "nodata"; }, text::kNothingToDraw},
        {"constant Z", [](Picture &p) { p.Points({0, 1}, {0, 1}, {5, 5}); }, text::kZRangeBad},
        {"all Z missing", [](Picture &p) { p.Points({0, 1}, {0, 1}, {MissingValue(), MissingValue()}); },
         text::kZRangeBad},
        {"Z max below data",
         [](Picture &p) {
             // Both limits lie below the data's 0..1, with the minimum under the maximum. The
             // range itself is therefore valid, and the check against the data has to refuse it.
             p.controls.SetChecked(Ctl::CBenZmax, true);
             p.Set(Ctl::EDenZmax, "-5");
             p.controls.SetChecked(Ctl::CBenZmin, true);
             p.Set(Ctl::EDenZmin, "-10");
         },
         text::kZMaxOut},
        {"Z min above data",
         [](Picture &p) {
             // The same on the other side: 5..10 is a valid range that lies above the data.
             p.controls.SetChecked(Ctl::CBenZmin, true);
             p.Set(Ctl::EDenZmin, "5");
             p.controls.SetChecked(Ctl::CBenZmax, true);
             p.Set(Ctl::EDenZmax, "10");
         },
         text::kZMinOut},
        {"missing X", [](Picture &p) { p.Points({0, MissingValue()}, {0, 1}, {0, 1}); }, text::kBadXY},
        {"UV ref 0",
         [](Picture &p) {
             // With both vectors zero the largest magnitude is 0, which cannot serve as the
             // reference length.
             p.data.hasUV = true;
             p.data.u = {0, 0};
             p.data.v = {0, 0};
         },
         text::kUVRefBad},
    };
    for (const Case &k : cases) {
        Picture p;
        // A No turns a size question into kSizeAborted, so a case that expects kImageTooLarge also
        // proves that the question was not reached. The valid points set next are the base which
        // each setup then spoils.
        p.answer = Answer::No;
        p.Points({0, 1}, {0, 1}, {0, 1});
        k.setup(p);
        try {
            p.Prepare();
            ADD_FAILURE() << k.what << ": no failure";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), k.message) << k.what;
        }
    }
}

TEST(Geometry, RangesWrittenBack)
{
    Picture p;
    p.Points({0, 10}, {-1.5f, 123456.7f}, {0.1f, 2});
    // The ranges step alone is enough here: it writes what it found back to the edit fields with
    // five significant digits, so 123456.7 appears as 1.2346E5.
    ComputeDataRanges(p.data, p.controls);
    EXPECT_EQ(p.controls.Text(Ctl::EDenXmax), "10");
    EXPECT_EQ(p.controls.Text(Ctl::EDenYmin), "-1.5");
    EXPECT_EQ(p.controls.Text(Ctl::EDenYmax), "1.2346E5");
    EXPECT_EQ(p.controls.Text(Ctl::EDenZmin), "0.1");
    EXPECT_FLOAT_EQ(p.data.spanMax, 2);
}

TEST(Geometry, GeneralFormat)
{
    // Rounding to five digits comes before the choice of form: 99999.9 becomes 100000 and prints
    // as 1E5, while 12345 still fits. On the small side 0.00001 stays plain and 1.5e-7 takes an
    // exponent.
    const std::pair<double, const char *> cases[] = {
        {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1234567, "0.12346"}, {12345, "12345"},
        {123456, "1.2346E5"}, {99999.9, "1E5"}, {0.00001, "0.00001"}, {1.5e-7, "1.5E-7"},
        {1e20, "1E20"}, {INFINITY, "INF"},
    };
    for (auto &k : cases)
        EXPECT_EQ(FormatGeneral(k.first, 5), k.second) << k.first;
    EXPECT_EQ(FormatTick(1.5e20), "1.5e20");
}

// --------------------------------------------------------- rasters

TEST(Raster, PanelQuadrantsFirstRowOnTop)
{
    Picture p;
    p.Panel({{0, 1}, {2, 3}});
    p.Prepare();
    ASSERT_EQ(p.layout.plotWidth, 300);
    ASSERT_EQ(p.layout.plotHeight, 300);
    Raster8 r;
    p.Raster(&r);
    // Z 0..3 spreads over 200 bands: 1 * 200 / 3 gives 66 and 2 * 200 / 3 gives 133. The maximum
    // would reach 200 and takes the last band, 199.
    EXPECT_EQ(r.At(10, 10), 0);
    EXPECT_EQ(r.At(289, 10), 66);
    EXPECT_EQ(r.At(10, 289), 133);
    EXPECT_EQ(r.At(289, 289), 199);
    // Taken over the whole raster, the set shows that no pixel between the panels was left at the
    // background slot.
    std::set<int> slots(r.pixels.begin(), r.pixels.end());
    EXPECT_EQ(slots, (std::set<int>{0, 66, 133, 199}));
}

TEST(Raster, MissingCellsShowBackground)
{
    Picture p;
    p.Panel({{0, MissingValue()}, {2, 3}});
    p.Prepare();
    Raster8 r;
    p.Raster(&r);
    // The missing panel is the top right one. That 2 still gets slot 133 shows that the missing
    // value did not enter the Z range.
    EXPECT_EQ(r.At(289, 10), kSlotBackground);
    EXPECT_EQ(r.At(10, 289), 133);
}

TEST(Raster, CylindricalCornersStayBackground)
{
    Picture p;
    std::vector<float> x, y, z;
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 8; ++i) {
            // X is the angle, 0..360 in steps of 45, and Y the distance from the centre.
            x.push_back(i * 45.0f);
            y.push_back(float(j));
            z.push_back(float(i + j));
        }
    p.Points(x, y, z);
    p.data.cylindrical = true;
    p.Prepare();
    Raster8 r;
    p.Raster(&r);
    ASSERT_EQ(r.width, 301);
    // A corner is about 212 pixels from the centre at (150, 150), beyond the radius of 150, while
    // the pixel 100 to the right of the centre lies inside.
    EXPECT_EQ(r.At(0, 0), kSlotBackground);
    EXPECT_EQ(r.At(300, 300), kSlotBackground);
    EXPECT_EQ(r.At(300, 0), kSlotBackground);
    EXPECT_NE(r.At(150, 150), kSlotBackground);  // the centre is data
    EXPECT_NE(r.At(150 + 100, 150), kSlotBackground);
}

// z = x over a 300 x 150 grid: SEtoko lines stand at k / (n + 1) of the width.
static std::vector<int> ContourColumns(Picture &p, int row)
{
    // Draws the picture anew, so this can be called again after a change to the contour fields.
    // Prepare must have run before.
    Raster8 r;
    p.Raster(&r);
    std::vector<int> cols;
    for (int32_t x = 0; x < r.width; ++x)
        if (r.At(x, row) == kSlotContour)
            cols.push_back(x);
    return cols;
}

static void RampData(Picture &p, int n = 11)
{
    std::vector<float> x, y, z;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            x.push_back(float(i));
            // Halving Y makes the ranges 10 and 5, which gives the plot of 300 x 150. z depends on
            // X alone, so the contours are vertical lines and a single row is enough to find them.
            y.push_back(float(j) / 2);
            z.push_back(float(i));
        }
    p.Points(x, y, z);
    p.controls.SetChecked(Ctl::CBtoko, true);
}

TEST(Contours, CountModePlacesColumns)
{
    Picture p;
    RampData(p);
    p.Set(Ctl::SEtoko, "9");
    p.Prepare();
    std::vector<int> cols = ContourColumns(p, 75);
    ASSERT_EQ(cols.size(), 9u);
    // Value k lies at column k * 299 / 10. One pixel of tolerance covers the rounding and the rule
    // that the lower cell of a pair is marked.
    for (int k = 1; k <= 9; ++k)
        EXPECT_LE(std::abs(cols[k - 1] - k * 299 / 10.0), 1.0) << k;
    EXPECT_TRUE(p.notices.empty());
    // An upper limit of 5: cells at or above it neither mark nor change the
    // tracked band, so only the lines 1..4 remain.
    p.controls.SetChecked(Ctl::CBentokomax, true);
    // DrawContours reads this field while drawing, so no new Prepare is needed.
    p.Set(Ctl::EDtokomax, "5");
    cols = ContourColumns(p, 75);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_LE(std::abs(cols[3] - 4 * 29.9), 1.0);
}

TEST(Contours, IntervalModeAndItsMessages)
{
    struct Case {
        const char *dt;
        const char *zmin, *zmax;
        // Used as a number only when it is 11. A drawn case with 0 here just has to show some
        // columns, since hundreds of lines over 300 columns run together.
        size_t lines;
        const char *notice;
    };
    const Case cases[] = {
        {"1", nullptr, nullptr, 11, nullptr},  // 0..10: eleven values; the top one draws nothing
        {"20", "0.5", "9.5", 0, text::kNoContourInRange},
        {"0.01", "0.005", "9.995", 0, nullptr},   // 999 + 1 = 1000 values: drawn
        {"0.01", "0", "10.005", 0, text::kTooManyContours},  // 1001 values
    };
    for (const Case &k : cases) {
        Picture p;
        RampData(p);
        p.controls.SetChecked(Ctl::RBctmode2, true);
        p.Set(Ctl::EDdt, k.dt);
        if (k.zmin) {
            p.controls.SetChecked(Ctl::CBenZmin, true);
            p.Set(Ctl::EDenZmin, k.zmin);
            p.controls.SetChecked(Ctl::CBenZmax, true);
            p.Set(Ctl::EDenZmax, k.zmax);
        }
        p.Prepare();
        std::vector<int> cols = ContourColumns(p, 75);
        if (k.notice) {
            ASSERT_EQ(p.notices.size(), 1u) << k.dt;
            EXPECT_EQ(p.notices[0], k.notice);
            EXPECT_TRUE(cols.empty());
        } else {
            EXPECT_TRUE(p.notices.empty()) << k.dt << " " << (k.zmin ? k.zmin : "");
            if (k.lines == 11) {
                // The value 0 marks the lowest cells (column 0); 10 is the top
                // level, whose cells end the tracked band and mark nothing.
                ASSERT_EQ(cols.size(), 10u);
                for (int v = 0; v < 10; ++v)
                    EXPECT_LE(std::abs(cols[v] - v * 29.9), 1.0) << v;
            } else
                EXPECT_FALSE(cols.empty());
        }
    }
    Picture p;
    RampData(p);
    p.controls.SetChecked(Ctl::RBctmode2, true);
    p.Set(Ctl::EDdt, "0");
    p.Prepare();
    Raster8 r;
    // Prepare accepts an interval of 0; the refusal comes from DrawContours, which Raster calls
    // last.
    EXPECT_THROW(p.Raster(&r), Exception);
}

// Every raster layer on awkward data: missing values, a chosen range
// around a constant field, a single panel cell; flat and land, cartesian and
// cylindrical, columns and surfaces, linear and spline. Run under the
// sanitizers this is the overrun check of the painters.
TEST(Raster, EveryLayerOnAwkwardData)
{
    // The fixed seed gives each run the same values, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3, 3);
    for (int dataset = 0; dataset < 3; ++dataset)
        for (int mode = 0; mode < 8; ++mode) {
            // The bits of mode stand for cylindrical, land view and surface, so 0..7 covers their
            // combinations. A new Picture each time keeps the settings of one mode out of the
            // next.
            Picture p;
            std::vector<float> x, y, z;
            const int n = dataset == 2 ? 1 : 12;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    x.push_back(float(i) * 30);
                    y.push_back(float(j));
                    float v = dataset == 1 ? 2.0f : u(rng);
                    if (dataset == 0 && (i * 7 + j) % 5 == 0)
                        v = MissingValue();
                    z.push_back(v);
                }
            if (dataset == 2)
                p.Panel({{2.0f}});
            else
                p.Points(x, y, z);
            // The range is set by hand because the constant field and the single cell have Zmax =
            // Zmin and would be refused with a range taken from the data.
            p.controls.SetChecked(Ctl::CBenZmin, true);
            p.Set(Ctl::EDenZmin, "-4");
            p.controls.SetChecked(Ctl::CBenZmax, true);
            p.Set(Ctl::EDenZmax, "4");
            p.data.cylindrical = mode & 1;
            p.data.landView = mode & 2;
            p.controls.SetChecked(Ctl::CBsurface, mode & 4);
            p.controls.SetChecked(Ctl::CBSpline, dataset == 1);
            p.controls.SetPosition(Ctl::TBphi, 85);
            // The two signs send the cartesian land view through both branches of its sideways
            // shift.
            p.controls.SetPosition(Ctl::TBeta, mode & 4 ? -45 : 45);
            if (dataset != 2)
                p.controls.SetChecked(Ctl::CBtoko, true);
            p.Set(Ctl::SElandheight, "40");
            p.Prepare();
            Raster8 r;
            p.Raster(&r);
            // This leaves modes 0 and 4. The disc has background in its corners anyway, and a land
            // view can have it around the terrain, so finding it there would prove nothing about
            // missing values.
            if (!p.data.landView && dataset == 0 && !p.data.cylindrical) {
                std::set<int> slots(r.pixels.begin(), r.pixels.end());
                EXPECT_TRUE(slots.count(kSlotBackground)) << mode;
            }
            auto vectors = ComputeVectors(p.env, p.state);  // no UV: empty arrays tolerated
            (void)vectors;
        }
}

TEST(Raster, LandColumnsShadeUpwards)
{
    Picture p;
    p.Panel({{0, 10}, {10, 10}});
    p.controls.SetChecked(Ctl::CBland, true);
    p.controls.SetChecked(Ctl::CBsurface, false);
    // The fixture's Raster chooses the painter by data.landView, not by the control, so both are
    // set.
    p.data.landView = true;
    // With both angles at 0 the rows lie one pixel apart and are not shifted sideways, so grid row
    // n has its base at n + 50.
    p.controls.SetPosition(Ctl::TBeta, 0);
    p.controls.SetPosition(Ctl::TBphi, 0);
    p.Set(Ctl::SElandheight, "50");
    p.Prepare();
    EXPECT_EQ(p.layout.plotHeight, 50 + 300);
    Raster8 r;
    p.Raster(&r);
    // The front row (grid row 299, base 349) of the right column is lifted
    // by 50 and shaded from band 0 at its foot to band 50/51 of the top.
    ASSERT_EQ(r.height, 350);
    EXPECT_EQ(r.At(250, 349), 0);
    // 819199 * 25 / 208896 gives 98, and 50 in place of 25 gives 196. The top pixel stays short of
    // band 199 because the height is divided by 51, not 50.
    EXPECT_EQ(r.At(250, 349 - 25), 819199 * 25 / (51 * 4096));
    EXPECT_EQ(r.At(250, 349 - 50), 819199 * 50 / (51 * 4096));
    // The low cell (value 0, no lift) at the back left sits on its base row.
    EXPECT_EQ(r.At(10, 50), 0);
    EXPECT_EQ(r.At(10, 49), kSlotBackground);
}

// ----------------------------------------------------- pixel geometry

TEST(PictureMapTest, DataToPixelCorners)
{
    Picture p;
    p.Points({0, 10}, {0, 5}, {0, 1});
    p.controls.SetChecked(Ctl::CBlegend, false);
    p.Prepare();
    BeginPicture(p.env, &p.state);
    // The arguments are Y before X. The smallest values land at the bottom left: margin 30 across,
    // and 30 plus the last plot row, 149, down.
    EXPECT_EQ(DataToPixel(p.env, p.state, 0, 0), (PixelPoint{30, 30 + 149}));
    EXPECT_EQ(DataToPixel(p.env, p.state, 5, 10), (PixelPoint{30 + 299, 30}));
    p.data.cylindrical = true;
    // The disc has its own geometry, so both steps run again before the next look-up. The centre
    // is then at 30 + 150 = 180 both ways, and full radius upwards ends at 180 - 150 = 30.
    p.Prepare();
    BeginPicture(p.env, &p.state);
    EXPECT_EQ(DataToPixel(p.env, p.state, 0, 0), (PixelPoint{180, 180}));
    EXPECT_EQ(DataToPixel(p.env, p.state, 5, 2.5), (PixelPoint{180, 30}));  // a quarter turn: up
}

TEST(PictureMapTest, ArrowHeads)
{
    // A vector of no length draws nothing at all; a head length of 0, as in the next shape, still
    // draws the shaft.
    ArrowShape none = ArrowPoints(5, 5, 0.3, 10, 0, 0);
    EXPECT_FALSE(none.drawn);
    ArrowShape shaft = ArrowPoints(0, 0, 0.3, 0, 0, 20);
    EXPECT_TRUE(shaft.drawn);
    EXPECT_FALSE(shaft.head);
    // The head opens 45 degrees to each side and its strokes are 10 * sqrt(2) long, so from the
    // end at (20, 0) they run back 10 and out 10.
    ArrowShape a = ArrowPoints(0, 0, 3.14159265358979 / 4, 10 * std::sqrt(2.0), 0, 20);
    EXPECT_EQ(a.end, (PixelPoint{20, 0}));
    EXPECT_EQ(a.p1, (PixelPoint{10, 10}));
    EXPECT_EQ(a.p2, (PixelPoint{10, -10}));
}

TEST(PictureMapTest, VectorThinningAndZeroVectors)
{
    Picture p;
    std::vector<float> x, y, z;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 9; ++i) {
            x.push_back(float(i));
            y.push_back(float(j));
            z.push_back(0);
        }
    p.Points(x, y, {});
    p.data.hasUV = true;
    p.data.u.assign(x.size(), 1);
    p.data.v.assign(x.size(), 0);
    p.data.u[1] = 0;  // a zero vector draws nothing
    p.controls.SetChecked(Ctl::CBgraph, false);
    p.controls.SetChecked(Ctl::CBvector, true);
    p.Prepare();
    BeginPicture(p.env, &p.state);
    // Two rows of nine points make 18, less the one zero vector.
    EXPECT_EQ(ComputeVectors(p.env, p.state).size(), 17u);
    p.controls.SetChecked(Ctl::CBskipx, true);
    p.Set(Ctl::EDstepx, "3");
    auto arrows = ComputeVectors(p.env, p.state);
    ASSERT_EQ(arrows.size(), 6u);  // X 0, 3, 6 of each row
    // Y comes before X, so the second arrow must start at X = 3 in the row Y = 0. The zero vector
    // at X = 1 is already thinned out and does not affect the count.
    EXPECT_EQ(arrows[1].shape.from, DataToPixel(p.env, p.state, 0, 3));
    // L = round(100 * 300 / 2000) = 15 pixels for the reference magnitude 1.
    EXPECT_EQ(arrows[0].shape.end.x - arrows[0].shape.from.x, 15);
    p.Set(Ctl::EDstepx, "0");
    try {
        ComputeVectors(p.env, p.state);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), text::kBadVectorStep);
    }
}

TEST(PictureMapTest, TickSteps)
{
    EXPECT_DOUBLE_EQ(NiceTickStep(10, 0), 1);      // a = 1, q = 10 > 5: a
    EXPECT_DOUBLE_EQ(NiceTickStep(60, 0), 10);     // q = 60 > 50: 10a
    EXPECT_DOUBLE_EQ(NiceTickStep(99.96, 4), 10);  // prints 1.00e+02: a = 10
    EXPECT_DOUBLE_EQ(NiceTickStep(99.96, 0), 10);  // q = 9.996 > 5: a
    EXPECT_DOUBLE_EQ(NiceTickStep(15, 0), 2);      // a = 1, q = 15 > 10: 2a
    EXPECT_DOUBLE_EQ(NiceTickStep(3, 7), 0.01);
    EXPECT_EQ(NiceTickStep(0, 0), 0);
    // The results are tick indexes, not angles: 360 / 45 = 8. On a full circle tick 8 would fall
    // on tick 0, so the last one is 7.
    TickRange t = TickIndexes(0, 360, 45, true);
    EXPECT_EQ(t.first, 0);
    EXPECT_EQ(t.last, 7);  // no tick at the end angle
    t = TickIndexes(0, 360, 45, false);
    EXPECT_EQ(t.last, 8);
}

TEST(PictureMapTest, LabelRows)
{
    LabelRow r = ParseLabelLine("10\t20\ttwo words");
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.text, "two words");
    // Tabs separate the fields, which is why the text above can hold a space; a line with spaces
    // alone is refused.
    EXPECT_THROW(ParseLabelLine("10 20 x"), ConvertError);
}

// ------------------------------------------------------------- BMP

static uint32_t Le32(const std::vector<uint8_t> &b, size_t at)
{
    // The top byte is cast before its shift: as an int, a byte of 128 or more moved up by 24 would
    // reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

TEST(Bmp, HeaderPaletteAndPaddedBottomUpRows)
{
    Raster8 r;
    r.width = 5;
    r.height = 2;
    r.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    r.palette.fill(0);
    r.palette[1] = RGB3(10, 20, 30);
    std::vector<uint8_t> b = EncodeBmp8(r);
    // Headers of 14 and 40 bytes, a palette of 256 * 4 bytes and two rows of 5 pixels, each padded
    // to 8. The pixels therefore start at 14 + 40 + 1024 = 1078.
    ASSERT_EQ(b.size(), 14u + 40 + 1024 + 16);
    EXPECT_EQ(b[0], 'B');
    // Header offsets: 2 holds the file size, 10 the start of the pixels, 18 and 22 the width and
    // height, and 28 the bits per pixel.
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 1078u);
    EXPECT_EQ(Le32(b, 18), 5u);
    EXPECT_EQ(Le32(b, 22), 2u);
    EXPECT_EQ(b[28], 8);
    EXPECT_EQ(b[54 + 4], 30);  // palette entry 1: blue, green, red
    EXPECT_EQ(b[54 + 6], 10);
    EXPECT_EQ(b[1078], 6);      // the bottom row comes first
    EXPECT_EQ(b[1078 + 8], 1);  // after 3 pad bytes
}

// An RLE8 decoder of the test's own: encoded runs, end of line, end of
// bitmap, delta and absolute runs.
static std::vector<uint8_t> DecodeRle8(const std::vector<uint8_t> &b, size_t at, int w, int h)
{
    // 0xEE is not a slot of the test picture, so a pixel that the stream skips shows up as a
    // difference. y starts at the last row because the file stores rows from the bottom up.
    std::vector<uint8_t> top(size_t(w) * h, 0xEE);
    int x = 0, y = h - 1;
    while (at + 1 < b.size()) {
        // Codes come in pairs. n > 0 repeats v n times; n = 0 makes v a command for 0, 1 and 2,
        // and a count of literal pixels from 3 up.
        uint8_t n = b[at++], v = b[at++];
        if (n > 0) {
            for (int i = 0; i < n && x < w; ++i)
                top[size_t(y) * w + x++] = v;
        } else if (v == 0) {
            x = 0;
            --y;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            // A delta moves right by the first byte and up by the second; up means a smaller y
            // here, as the result is stored from the top.
            x += b[at++];
            y -= b[at++];
        } else {
            for (int i = 0; i < v; ++i)
                top[size_t(y) * w + x++] = b[at++];
            // Literal runs are padded to an even length: 3 pixels are followed by one filler byte.
            at += v & 1;
        }
    }
    return top;
}

TEST(Bmp, RunLengthEncodedRowsDecodeToThePixels)
{
    Raster8 r;
    r.width = 600;
    r.height = 3;
    // Rows 0 and 2 hold two runs of 300, more than a count byte can express, so the encoder has to
    // split them, as in 255 + 45. Row 1 changes at each pixel and offers no runs to compress.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 600; ++x)
            r.pixels.push_back(uint8_t(y == 1 ? x % 7 : (x < 300 ? 201 : 5)));
    std::vector<uint8_t> b = EncodeBmp8(r, true);
    EXPECT_EQ(Le32(b, 30), 1u);  // BI_RLE8
    // Offset 34 holds the size of the pixel data, which must be the compressed length here.
    EXPECT_EQ(Le32(b, 34), b.size() - 1078);
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(DecodeRle8(b, 1078, 600, 3), r.pixels);
    // 600 is a multiple of 4, so uncompressed rows would need no padding and take 600 * 3 bytes.
    EXPECT_LT(b.size(), 1078u + 600 * 3);
}

// With the mesh, the triangles alone fill the grid: no gap filling runs, so
// cells outside the mesh's hull stay unset and show the background. The
// hooks see the points in grid coordinates; the arrays are released after.
TEST(Raster, MeshFillLeavesTheOutsideBackground)
{
    Picture p;
    p.Points({0, 10, 0, 10, 5}, {0, 0, 10, 10, 5}, {0, 1, 2, 3, 1.5f});
    p.data.autoMesh = true;
    int made = 0, filled = 0;
    p.env.mesh.make = [&](PlotData &d) {
        ++made;
        d.triangles = {Triangle{{0, 1, 2}}};  // the lower-left half only
        // The hook has to set this itself: FillLevelGrid tests it before it calls make again.
        d.meshBuilt = true;
    };
    p.env.mesh.fill = [&](PlotData &d) {
        ++filled;
        ASSERT_EQ(d.meshX.size(), 5u);
        EXPECT_FLOAT_EQ(d.meshX[1], float(d.levelGrid.width() - 1));
        // Y is not flipped yet: the point with the largest Y has meshY = H - 1, although its grid
        // row is 0. Point 3 carries the largest Z, so it takes the top of the scale.
        EXPECT_FLOAT_EQ(d.meshY[2], float(d.levelGrid.height() - 1));
        EXPECT_FLOAT_EQ(d.meshZ[3], 65533.0f);
        const int32_t H = d.levelGrid.height();
        for (int32_t j = 0; j < H; ++j)  // the triangle (0,0) (W-1,0) (0,H-1), Y upwards
            for (int32_t k = 0; k + j < H; ++k)
                d.levelGrid.SetLevel(k, H - 1 - j, 100);
    };
    p.Set(Ctl::SEsize, "200");
    p.Prepare();
    Raster8 r;
    p.Raster(&r);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(p.data.meshX.empty());
    // Row 190 of 200 is j = 9 counted upwards, and 10 + 9 is below 200, so the pixel lies in the
    // triangle. The next two give 190 + 189 and 150 + 99, which are both outside.
    EXPECT_EQ(r.At(10, 190), p.lookup.levelToSlot[100]);  // inside, near the bottom left
    EXPECT_EQ(r.At(190, 10), kSlotBackground);            // outside the hull: top right
    EXPECT_EQ(r.At(150, 100), kSlotBackground);
    // A later picture of the same data reuses the mesh.
    p.Raster(&r);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(filled, 2);
}

// The real mesh of a ring of points: the corners outside its hull stay
// background, the inside is coloured, and the edge table serves the grid.
TEST(Raster, MeshOfARingLeavesItsCornersBackground)
{
    Picture p;
    std::vector<float> x, y, z;
    for (int a = 0; a < 9; ++a) {
        // The angles run from 0 to 5.6, short of a full turn, so the nine points are distinct. z =
        // x + y makes the field a plane, and the centre point (5, 5) with 10 fits it.
        x.push_back(float(5 + 4 * std::cos(a * 0.7)));
        y.push_back(float(5 + 4 * std::sin(a * 0.7)));
        z.push_back(x.back() + y.back());
    }
    x.push_back(5);
    y.push_back(5);
    z.push_back(10);
    p.Points(x, y, z);
    p.data.autoMesh = true;
    p.env.mesh.make = [](PlotData &d) { MakeTriangleMesh(d, nullptr); };
    p.env.mesh.fill = [](PlotData &d) { FillTriangles(d, nullptr); };
    p.Prepare();
    Raster8 r;
    p.Raster(&r);
    ASSERT_TRUE(p.data.meshBuilt);
    // Nine hull points and one inside make 2 * 10 - 2 - 9 = 9 triangles in a full triangulation;
    // the test accepts one less.
    EXPECT_GE(p.data.triangleCount(), 8);
    const int32_t w = r.width - 1, h = r.height - 1;
    // The probes sit two pixels in from each corner. The grid spans the bounding box of the ring,
    // so these pixels lie outside the circle.
    for (auto c : {std::pair<int, int>{2, 2}, {w - 2, 2}, {2, h - 2}, {w - 2, h - 2}})
        EXPECT_EQ(r.At(c.first, c.second), kSlotBackground) << c.first << "," << c.second;
    EXPECT_NE(r.At(w / 2, h / 2), kSlotBackground);
}
