// Window records: instance numbers and names, closing in order with the
// save question, pixel buffers, scroll ranges and the colour scaling.
#include "PlanFixture.h"

#include "core/model/Display.h"
#include "core/base/Num.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using PlanListTest = PlanTest;

TEST_F(PlanListTest, InstanceNumbersAreOneMoreThanTheHighestOpen)
{
    // The text window and each image hold one reference, hence 3 with two images.
    Dataset *d = make("d", 2, 2);
    ASSERT_TRUE(d);
    Plan *i1 = image_of(d);
    Plan *i2 = image_of(d);
    ASSERT_TRUE(i1 && i2);
    EXPECT_EQ("d.image1", title(i1));
    EXPECT_EQ("d.image2", title(i2));
    EXPECT_EQ(3, d->refcount);
    EXPECT_EQ(d->text_window->next, i2) << "a derived window goes right after its source";
    // Number 1 is free after this, but the highest open number is 2, so the next image becomes 3
    // and the gap is not filled.
    ASSERT_EQ(0, Plan_close(i1));
    Plan *i3 = image_of(d);
    EXPECT_EQ("d.image3", title(i3));
    EXPECT_EQ(3, d->refcount);
}

TEST_F(PlanListTest, FormatAndFindByName)
{
    Dataset *d = make("d", 2, 2);
    ASSERT_TRUE(d);
    Plan *i1 = image_of(d);
    Plan *i2 = image_of(d);
    Plan *i3 = image_of(d);
    // The list now runs text window, image3, image1, since each new image went in right after the
    // text window. The lookups below depend on that order.
    ASSERT_EQ(0, Plan_close(i2));
    char name[PLAN_NAME_MAX];
    EXPECT_STREQ("d.image3", Plan_FormatName(name, i3, 1));
    EXPECT_STREQ("d.image", Plan_FormatName(name, i3, 0));
    EXPECT_STREQ("d", Plan_FormatName(name, d->text_window, 1));
    // This record is never put in the window list; its name comes from kind, dataset and instance
    // alone, and a null dataset reads as "Unknown".
    Plan note = {};
    note.kind = PK_NOTE;
    note.dataset = d;
    EXPECT_STREQ("d.notebook", Plan_FormatName(name, &note, 1));
    note.dataset = nullptr;
    note.kind = PK_CONT;
    note.instance = 2;
    EXPECT_STREQ("Unknown.contour2", Plan_FormatName(name, &note, 1));

    // Without a number the first image in list order is found, which is the newest. The number of
    // a closed window, 2, leads to the same one.
    EXPECT_EQ(i3, Plan_FindByName("d.image"));
    EXPECT_EQ(i3, Plan_FindByName("d.image2"));
    // Names match without regard to case, and "simple" is accepted as another word for an image
    // window.
    EXPECT_EQ(i1, Plan_FindByName("d.IMAGE1"));
    EXPECT_EQ(i1, Plan_FindByName("D.simple1"));
    EXPECT_EQ(d->text_window, Plan_FindByName("D"));
    EXPECT_EQ(d->text_window, Plan_FindByName("d.text"));
    EXPECT_EQ(d->text_window, Plan_FindByName("d."));
    EXPECT_EQ(nullptr, Plan_FindByName("d.contour"));
    EXPECT_EQ(nullptr, Plan_FindByName("e"));
    // The digit belongs to the dataset's name here and must not be taken for an instance number.
    Dataset *data2 = make("data2", 1, 1);
    EXPECT_EQ(data2->text_window, Plan_FindByName("data2"));
    std::string longname(400, 'x');
    EXPECT_EQ(nullptr, Plan_FindByName(longname.c_str()));
}

TEST_F(PlanListTest, CreateWindowOfAKindNotBuiltYetFails)
{
    // Three ways to fail are told apart: a kind with no operations at all, a kind without a create
    // routine, and a kind number out of range.
    Dataset *d = make("d", 2, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(nullptr, open_plan_of_kind(d->text_window, PK_CONT)) << "no contour kind registered";
    Plan *p = plan_new(d->text_window);
    ASSERT_TRUE(p);
    p->kind = PK_VECT;   // registered with an open routine but no window yet
    EXPECT_EQ(0, Plan_CreateWindow(p));
    ASSERT_EQ(1u, g_fake.boxes.size());
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xff01)\n--No Error Message Text Available--", g_fake.boxes[0]);
    // The message for an unknown kind carries the number itself, so the text ends in [8].
    p->kind = 8;
    EXPECT_EQ(0, Plan_CreateWindow(p));
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xffff)\ncreate_window type [8]", g_fake.boxes[1]);
    // The kind is set back to a registered one before closing. The plan's reference goes with it,
    // which leaves only the text window's.
    p->kind = PK_VECT;
    EXPECT_EQ(0, Plan_close(p));
    EXPECT_EQ(1, d->refcount);
}

TEST_F(PlanListTest, ClosingTheTextWindowClosesEveryDependent)
{
    Dataset *a = make("a", 2, 2);
    Dataset *b = make("b", 2, 2);
    ASSERT_TRUE(a && b);
    Plan *ai1 = image_of(a);
    Plan *ai2 = image_of(a);
    Plan *bi = image_of(b);
    Plan *bv = image_of(b);
    ASSERT_TRUE(ai1 && ai2 && bi && bv);
    // Ownership alone would spare this window, since it belongs to b. The partner link makes it a
    // dependent of a as well, so it has to close with a.
    bv->partner = a->text_window;   // b's plot uses a as its second component
    Sym_SetBool("user_interactive", false);
    ASSERT_EQ(0, Plan_close(a->text_window));
    // The newest dataset stands first in the list, and so does the newest image within its group,
    // which is why b.image2 comes before a.image2 and a.image1.
    EXPECT_EQ((std::vector<std::string>{"b.image2", "a.image2", "a.image1", "a"}), g_fake.closed)
        << "dependents close in list order, the text window last";
    EXPECT_EQ(nullptr, find_text_window("a"));
    EXPECT_EQ(2, count_windows());
    // What is left of b is its text window and its first image, one reference each.
    EXPECT_EQ(2, b->refcount);
    char name[256];
    // The name comes back without a suffix only if no dataset called "a" is registered any more.
    unique_dataset_name(name, "a", nullptr);
    EXPECT_STREQ("a", name) << "the name is free again";
    ASSERT_EQ(0, Plan_close(bi));
    EXPECT_EQ(1, b->refcount) << "closing a plot leaves the dataset";
}

TEST_F(PlanListTest, SaveQuestionOnClose)
{
    Dataset *d = make("d", 1, 1);
    ASSERT_TRUE(d);
    Sym_SetBool("user_interactive", true);
    // A return of 1 means the close was refused; the window and its dataset stay usable for the
    // next attempts below.
    g_fake.answers = {PLAN_ANSWER_CANCEL};
    EXPECT_EQ(1, Plan_close(d->text_window));
    EXPECT_EQ(1, count_windows());
    g_fake.answers = {PLAN_ANSWER_YES};
    g_fake.save_result = 1;   // the save failed: nothing is lost
    EXPECT_EQ(1, Plan_close(d->text_window));
    EXPECT_EQ(1, d->modified);
    EXPECT_EQ(1, count_windows());
    // The third attempt succeeds because the failed save left both the window and the modified
    // flag in place.
    g_fake.answers = {PLAN_ANSWER_YES};
    g_fake.save_result = 0;
    EXPECT_EQ(0, Plan_close(find_text_window("d")));
    // The log covers all three attempts: the cancelled one only asks, the other two ask and then
    // save.
    EXPECT_EQ((std::vector<std::string>{"ask d", "ask d", "save d", "ask d", "save d"}), g_fake.events);
    EXPECT_EQ(0, count_windows());

    Dataset *e = make("e", 1, 1);
    ASSERT_TRUE(e);
    g_fake.events.clear();
    // No closes the window without a save, so the log holds the question alone.
    g_fake.answers = {PLAN_ANSWER_NO};
    EXPECT_EQ(0, Plan_close(e->text_window));
    EXPECT_EQ((std::vector<std::string>{"ask e"}), g_fake.events);
}

TEST_F(PlanListTest, CloseAllAsksEachModifiedDatasetInListOrder)
{
    ASSERT_TRUE(make("a", 1, 1));
    ASSERT_TRUE(make("b", 1, 1));
    ASSERT_TRUE(make("c", 1, 1));
    // The list runs c, b, a, newest first. With b unmodified the questions go to c and a, so No
    // belongs to c and Cancel to a.
    find_text_window("b")->dataset->modified = 0;
    Sym_SetBool("user_interactive", true);
    g_fake.answers = {PLAN_ANSWER_NO, PLAN_ANSWER_CANCEL};
    EXPECT_EQ(1, close_all_plans());
    EXPECT_EQ(3, count_windows()) << "Cancel keeps every window";
    EXPECT_EQ((std::vector<std::string>{"ask c all", "ask a all"}), g_fake.events);
    // The flag stays cleared although the later Cancel stopped the whole close, so c is not asked
    // about again in the next round.
    EXPECT_EQ(0, find_text_window("c")->dataset->modified) << "No clears the flag";

    g_fake.events.clear();
    // Both b and a are modified now. No to All is given at b and covers a too, so a single answer
    // is enough for the round.
    find_text_window("b")->dataset->modified = 1;
    g_fake.answers = {PLAN_ANSWER_NO_TO_ALL};
    EXPECT_EQ(0, close_all_plans());
    EXPECT_EQ((std::vector<std::string>{"ask b all"}), g_fake.events) << "No to All stops asking";
    EXPECT_EQ(0, count_windows());
}

TEST_F(PlanListTest, CloseAllWithAFailedSaveKeepsTheWindows)
{
    ASSERT_TRUE(make("a", 1, 1));
    Sym_SetBool("user_interactive", true);
    g_fake.answers = {PLAN_ANSWER_YES};
    // A negative result counts as a failure just like the 1 used in the single close test; only 0
    // means saved.
    g_fake.save_result = -1;
    EXPECT_EQ(1, close_all_plans());
    EXPECT_EQ(1, count_windows());
    EXPECT_EQ(1, find_text_window("a")->dataset->modified);
}

TEST_F(PlanListTest, NotebookGuardsRefuseClosing)
{
    // Static so that the callback, which captures nothing, can reach it; it is cleared because it
    // outlives one run of the test.
    static std::vector<std::string> lines;
    lines.clear();
    Plan_SetNotebookGuard([](Plan *) { return false; }, [](const char *l) { lines.push_back(l); });
    ASSERT_TRUE(make("a", 1, 1));
    EXPECT_EQ(1, close_all_plans());
    EXPECT_EQ((std::vector<std::string>{"* call closeall is not allowed from within a notebook."}), lines);
    // The guard has to go before TearDown, whose close_all_plans would otherwise be refused and
    // leave the window in the list.
    Plan_SetNotebookGuard(nullptr, nullptr);
}

TEST_F(PlanListTest, PixelsAndScrollRanges)
{
    Dataset *d = make("d", 2, 2);
    Plan *p = image_of(d);
    ASSERT_TRUE(p);
    p->image_w = 5;
    p->image_h = 3;
    ASSERT_EQ(1, Plan_AllocPixels(p));
    // Rows are padded to a multiple of 4 bytes, so 3 rows of 5 pixels take 24 bytes, not 15.
    // Writing all of them touches the padding as well.
    std::memset(p->pixels, 7, 3 * 8);   // stride (5 + 3) & ~3 = 8
    // 2^20 by 2^20 pixels are 2^40 bytes, more than 32 bits can count. The call must report the
    // failure and leave no pointer to the earlier, smaller buffer.
    p->image_w = 1 << 20;
    p->image_h = 1 << 20;
    EXPECT_EQ(0, Plan_AllocPixels(p));
    EXPECT_EQ(nullptr, p->pixels);
    EXPECT_NE(std::string::npos, g_fake.boxes.back().find("0xff08"));

    Sym_SetInt("image_canvash", 300);
    Sym_SetInt("image_canvasv", 200);
    // Each canvas side is the larger of the setting and the rectangle's far edge: 500 beats 300
    // across, while 200 beats 150 down. It is the edge at 500 that counts, not the width of 490.
    p->image_rect = {10, 10, 500, 150};
    Plan_UpdateScrollRange(p);
    EXPECT_EQ(0, p->canvas_w) << "only when asked";
    p->new_scroll_ranges = 1;
    Plan_UpdateScrollRange(p);
    EXPECT_EQ(500, p->canvas_w);
    EXPECT_EQ(200, p->canvas_h);
    // The request flag is used up by the update, so a later call changes nothing until it is set
    // again.
    EXPECT_EQ(0, p->new_scroll_ranges);
}

// ---------------------------------------------------------------- colours

Plan scaled(float lo, float hi, int first, int last, int method = 1)
{
    Plan p = {};
    p.iScaleMethod = method;
    p.display_min = lo;
    p.display_max = hi;
    p.first_index = first;
    p.last_index = last;
    // With these two values, and again when they are swapped in the linear test, a value below the
    // range gives the number in high_outlier and one above it the number in low_outlier.
    p.low_outlier = 255;
    p.high_outlier = 0;
    return p;
}

// Slow reference for in-range values of method 1.
int reference_index(const Plan &p, double v)
{
    double t = (v - p.display_min) / (static_cast<double>(p.display_max) - p.display_min);
    // The range is cut into last - first + 1 equal bins. For 0 to 10 and indexes 1 to 254, the
    // value 5 gives 1 + 254 * 0.5 = 128. The maximum itself would land on 255, one past the end,
    // so it is pulled back to 254.
    int i = static_cast<int>(std::floor(p.first_index + (p.last_index - p.first_index + 1) * t));
    return i > p.last_index ? p.last_index : i;
}

TEST(ColourScaling, LinearMethodWithOutliers)
{
    Plan p = scaled(0, 10, 1, 254);
    const struct { float v; int index; } cases[] = {
        {10, 254}, {0, 1}, {5, 128}, {-1, 0}, {11, 255}, {float_nan(), 0},
        {INFINITY, 255}, {-INFINITY, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.index, value_to_colour_index(&p, c.v)) << c.v;
    // Steps of 0.01 over the whole range, both ends included, compare the function with the
    // reference near many bin edges.
    for (int k = 0; k <= 1000; ++k) {
        double v = k / 100.0;
        EXPECT_EQ(reference_index(p, v), value_to_colour_index(&p, static_cast<float>(v))) << v;
    }
    p.low_outlier = 0;
    p.high_outlier = 255;
    EXPECT_EQ(255, value_to_colour_index(&p, -1));
    EXPECT_EQ(0, value_to_colour_index(&p, 11));
    p.low_outlier = 17;
    EXPECT_EQ(17, value_to_colour_index(&p, float_nan()));
}

TEST(ColourScaling, ZeroWidthRangeMapsDefinedValuesToTheFirstIndex)
{
    // A width of 0 would be a division by zero. Every defined value gets the first index, even 4,
    // which lies above the range, while NaN keeps its outlier index.
    Plan p = scaled(3, 3, 1, 254);   // a constant dataset
    EXPECT_EQ(1, value_to_colour_index(&p, 3));
    EXPECT_EQ(1, value_to_colour_index(&p, 4));
    EXPECT_EQ(0, value_to_colour_index(&p, float_nan()));
    Plan inverted = scaled(5, 2, 10, 20);
    EXPECT_EQ(10, value_to_colour_index(&inverted, 3));
    // Any ordered comparison with NaN is false, so a test for max <= min alone would let this
    // range through.
    Plan nan_range = scaled(float_nan(), 1, 10, 20);
    EXPECT_EQ(10, value_to_colour_index(&nan_range, 0.5f));
}

TEST(ColourScaling, IndexBoundsAreClamped)
{
    // The bounds are limited to 0 and 255 before use; otherwise the results would not fit a table
    // of 256 colours.
    Plan p = scaled(0, 1000, -40, 999);
    EXPECT_EQ(255, value_to_colour_index(&p, 1000));
    EXPECT_EQ(0, value_to_colour_index(&p, 0));
    // When the last index lies below the first, the first one wins, even for the top of the range.
    Plan swapped = scaled(0, 10, 200, 100);
    EXPECT_EQ(200, value_to_colour_index(&swapped, 10));
}

TEST(ColourScaling, IndexMethod)
{
    // Under method 2 the value itself is the index, cut to a whole number and limited to 0 to 255.
    // The display range of 0 to 10 plays no part, so 17.9 gives 17.
    Plan p = scaled(0, 10, 1, 254, 2);
    const struct { float v; int index; } cases[] = {
        {300, 255}, {-4, 0}, {17.9f, 17}, {float_nan(), 0}, {INFINITY, 255}, {-INFINITY, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.index, value_to_colour_index(&p, c.v)) << c.v;
    EXPECT_EQ(42.0f, colour_index_to_value(&p, 42));
    EXPECT_FALSE(Plan_IsScaledColor(&p));
}

TEST(ColourScaling, BadMethodReports)
{
    static std::string text;
    // No fixture cleans up after this test, so the capture is removed at its end; the text is
    // static because the callback captures nothing.
    MSG_SetCapture([](const char *, const char *t, unsigned) { text = t; return 1; });
    Plan p = scaled(0, 10, 1, 254, 3);
    EXPECT_EQ(0, value_to_colour_index(&p, 5));
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xffff)\nBad value for vw->iScaleMethod", text);
    EXPECT_EQ(0.0f, colour_index_to_value(&p, 5));
    MSG_SetCapture(nullptr);
}

TEST(ColourScaling, IndexToValue)
{
    Plan p = scaled(0, 10, 1, 254);
    EXPECT_EQ(0.0f, colour_index_to_value(&p, 1));
    EXPECT_EQ(10.0f, colour_index_to_value(&p, 254));
    EXPECT_EQ(0.0f, colour_index_to_value(&p, 0)) << "clamped to the display range";
    EXPECT_EQ(10.0f, colour_index_to_value(&p, 255));
    // The way back has 253 steps between the first and last index, so both ends hit the display
    // range exactly. Index 127 gives 10 * 126 / 253, about 4.98; dividing by 254 would give 4.96
    // and miss the tolerance.
    EXPECT_NEAR(5.0, colour_index_to_value(&p, 1 + 253 / 2), 0.03);
    Plan one = scaled(2, 9, 50, 50);
    EXPECT_EQ(2.0f, colour_index_to_value(&one, 50)) << "first = last does not divide";
}

TEST(ColourScaling, ColorCountUnderTheIndexMethod)
{
    // The range is limited to 0 to 255, which makes 256 colours. The call also writes these bounds
    // into the plan, replacing 1 and 254.
    Plan p = scaled(-20, 1000, 1, 254, 2);
    EXPECT_EQ(256, Plan_ColorCount(&p));
    EXPECT_EQ(0, p.first_index);
    EXPECT_EQ(255, p.last_index);
    // A NaN minimum counts as 0 and 30.7 is cut to 30, so the indexes 0 to 30 make 31 colours.
    Plan q = scaled(float_nan(), 30.7f, 1, 254, 2);
    EXPECT_EQ(31, Plan_ColorCount(&q));
}

TEST(ColourMap, PaletteModeSpreadsOver236Slots)
{
    // DisplayDepth is shared by the whole program, so it is put back at the end for the tests that
    // follow.
    int saved = DisplayDepth;
    DisplayDepth = 8;
    Plan p = scaled(0, 10, 1, 254);
    Plan_BuildColorMap(&p);
    EXPECT_EQ(0, p.colors.map[0]);
    EXPECT_EQ(255, p.colors.map[255]);
    EXPECT_EQ(10, p.colors.map[1]);
    EXPECT_EQ(245, p.colors.map[254]);
    for (int i = 1; i <= 254; ++i) {
        // 254 indexes share the 236 slots from 10 to 245. Index 254 gives 10 + 235 = 245, since
        // 253 * 236 / 254 is just above 235. Some neighbours get the same slot, so the check below
        // allows equal values but no step back.
        int want = 10 + static_cast<int>((i - 1) * (236.0 / 254.0));
        EXPECT_EQ(want, p.colors.map[i]) << i;
        if (i > 1) {
            EXPECT_LE(p.colors.map[i - 1], p.colors.map[i]);
        }
    }
    Plan few = scaled(0, 10, 20, 29);
    // Filled with a pattern so that entries outside 20 to 29 show whether the map was really
    // cleared.
    std::memset(few.colors.map, 0x77, sizeof few.colors.map);
    Plan_BuildColorMap(&few);   // 10 indexes fit: one slot each from 10
    EXPECT_EQ(10, few.colors.map[20]);
    EXPECT_EQ(19, few.colors.map[29]);
    EXPECT_EQ(0, few.colors.map[30]) << "the map is cleared first";
    DisplayDepth = saved;
}

TEST(ColourMap, TrueColourIsTheIdentityOverTheRange)
{
    int saved = DisplayDepth;
    DisplayDepth = 32;
    Plan p = scaled(0, 10, 0, 255);
    Plan_BuildColorMap(&p);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(i, p.colors.map[i]);
    // Entries count from the first index, so 1 maps to 0 and 254 to 253. It is the identity only
    // when the range starts at 0; index 255 lies outside this range and keeps its own value.
    Plan q = scaled(0, 10, 1, 254);
    Plan_BuildColorMap(&q);
    EXPECT_EQ(0, q.colors.map[1]);
    EXPECT_EQ(253, q.colors.map[254]);
    EXPECT_EQ(255, q.colors.map[255]);
    DisplayDepth = saved;
}

TEST_F(PlanListTest, InitColorScalingFromSettingsOrDataset)
{
    Dataset *d = make("d", 2, 2);
    // Display range and data range differ on purpose, so that the checks below can tell which of
    // them was used.
    d->display_min = 0;
    d->display_max = 10;
    d->data_min = 0;
    d->data_max = 254;
    Plan *p = image_of(d);
    Sym_SetFloat("data_min", 2);
    Sym_SetFloat("data_max", 4);
    Sym_SetInt("color_min", -5);
    Sym_SetInt("color_max", 300);
    Plan_InitColorScaling(p, 0);
    EXPECT_EQ(2.0f, p->display_min);
    EXPECT_EQ(4.0f, p->display_max);
    EXPECT_EQ(0, p->first_index);
    EXPECT_EQ(255, p->last_index);
    EXPECT_EQ(1, p->iScaleMethod);
    // The span comes from the dataset's data range, 254, divided by the 256 indexes left after
    // limiting, and not from the display range of 2 to 4.
    EXPECT_FLOAT_EQ(254.0f / 256.0f, p->span_per_index);
    Sym_SetFloat("data_max", 2);   // empty range: taken from the dataset
    Plan_InitColorScaling(p, 0);
    EXPECT_EQ(0.0f, p->display_min);
    EXPECT_EQ(10.0f, p->display_max);
    d->scale_method = 2;
    Sym_SetInt("color_scaling", 1);
    // The second argument 1 takes the scaling from the dataset even where the settings say
    // otherwise, so method 2 beats the color_scaling of 1.
    Plan_InitColorScaling(p, 1);
    EXPECT_EQ(1, p->range_from_dataset);
    EXPECT_EQ(2, p->iScaleMethod) << "from the dataset, its own method";
}

TEST_F(PlanListTest, ByteValuedDatasets)
{
    Dataset *d = make("d", 2, 2);   // values 0 1 10 11
    d->display_min = 0;
    d->display_max = 255;
    EXPECT_TRUE(DS_IsByteValued(d));
    // Each change spoils one condition and is undone before the next: a fraction, then NaN, then a
    // display range that goes past 255.
    d->values[1] = 1.5f;
    EXPECT_FALSE(DS_IsByteValued(d));
    d->values[1] = float_nan();
    EXPECT_FALSE(DS_IsByteValued(d));
    d->values[1] = 1;
    d->display_max = 256;
    EXPECT_FALSE(DS_IsByteValued(d));
}

}  // namespace
