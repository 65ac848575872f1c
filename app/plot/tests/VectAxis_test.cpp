// The vector grid and glyphs, and the axis layout.
#include "PlotFixture.h"

#include <cmath>
#include <set>

#include "core/symbols/Sym.h"
#include "plot/axes/AxisLayout.h"
#include "plot/axes/AxisPrefs.h"
#include "plot/axes/AxisTicks.h"
#include "plot/create/PlotSetup.h"
#include "plot/vector/Vect.h"

// These tests run the vector and axis layout code on plans built by the fixture and check the
// lists it returns (arrows, glyph points, axis drawing operations) rather than pixels. A vector
// test prepares its datasets and symbols first, because Vect_Init then settles the plan's partner,
// and only after that asks for arrows or the scale. An axis test fixes the font before the layout,
// since the expected positions are sums of its line height and character width. The layout calls
// also write back into the axis settings and the bounds passed to them, so several checks read
// those after the call.
class VectAxisTest : public PlotTest {
protected:
    // Fills an n by n dataset with one value and sets the display range by hand, since constant
    // data has no spread to take one from.
    Dataset *uniform(const char *name, int n, float value)
    {
        Dataset *d = make(name, n, n);
        for (int i = 0; i < n * n; ++i)
            d->values[i] = value;
        d->display_min = -10;
        d->display_max = 10;
        return d;
    }
    // A font of fixed advance 6 and line height 12, TrueType when turned.
    void fixed_font(Plan *p, bool truetype)
    {
        for (int &w : p->font.widths)
            w = 6;
        p->font.metrics.tmHeight = 12;
        p->font.type_bits = truetype ? 4 : 1;
    }
};

TEST_F(VectAxisTest, GridOfRightPointingArrows)
{
    Dataset *u = uniform("u", 20, 1), *v = uniform("v", 20, 0);
    Sym_SetFloat("vector_max", 1);
    // Names the dataset that supplies the vertical component; it has to be set before Vect_Init,
    // which picks the partner.
    Sym_SetString("priv_vectortandem", "v");
    Plan *p = plot_of(u, PK_VECT, 200, 200);
    ASSERT_EQ(0, Vect_Init(p));
    EXPECT_EQ(v->text_window, p->partner);
    std::vector<VectArrow> arrows;
    ASSERT_EQ(23 * 23, Vect_FieldArrows(p, &arrows));
    std::set<int> xs, ys;
    for (const VectArrow &a : arrows) {
        xs.insert(a.x);
        ys.insert(a.y);
        // The magnitude equals vector_max, 1, and such an arrow gets the length 9.
        EXPECT_FLOAT_EQ(9, a.length);
        EXPECT_FLOAT_EQ(0, a.angle);
    }
    EXPECT_EQ(23u, xs.size());
    EXPECT_EQ(4, *xs.begin());
    EXPECT_EQ(1u, xs.count(13));
    EXPECT_EQ(1u, xs.count(22));
    // The step is slightly over 9 pixels: 22 steps of exactly 9 from 4 would end at 202, not 203.
    EXPECT_EQ(203, *xs.rbegin());   // drawn beyond the edge and clipped
    EXPECT_EQ(xs, ys);
    // The image starts at 0, so the x values above are also offsets within the image.
    EXPECT_EQ(0, p->image_rect.left);
}

TEST_F(VectAxisTest, VerticalComponentFollowsTheRowScale)
{
    Dataset *u = uniform("u", 10, 0), *v = uniform("v", 10, 1);
    Sym_SetFloat("vector_max", 2);
    Sym_SetString("priv_vectortandem", "v");
    Plan *p = plot_of(u, PK_VECT, 100, 100);
    ASSERT_EQ(0, Vect_Init(p));
    std::vector<VectArrow> arrows;
    ASSERT_GT(Vect_FieldArrows(p, &arrows), 0);
    EXPECT_FLOAT_EQ(1.5707964f, arrows[0].angle);   // down the screen
    // The row scale now falls from 10 to 1, so a positive component points up the screen and the
    // angle changes sign.
    for (int r = 0; r < 10; ++r)
        v->row_scale[r] = float(10 - r);
    dataset_update_extents(v);
    // The vector is not cleared first, so the next check holds only if the call replaces the old
    // arrows instead of appending to them.
    Vect_FieldArrows(p, &arrows);
    EXPECT_FLOAT_EQ(-1.5707964f, arrows[0].angle);
    // Zero image size and zero scale from macros: no division, no arrows lost.
    p->image_w = 0;
    p->image_h = 0;
    p->vect->scale = 0;
    // Far more arrows than there are pixels; the call must still return, with at least one arrow.
    p->vect->arrows_across = 1000000;
    EXPECT_GE(Vect_FieldArrows(p, &arrows), 1);
}

TEST_F(VectAxisTest, ScaleAndPairing)
{
    Dataset *u = make("u", 2, 1), *v = make("v", 2, 1);
    // The pairs are (3, 4) and (6, 8), so the magnitudes are 5 and 10.
    u->values[0] = 3, u->values[1] = 6;
    v->values[0] = 4, v->values[1] = 8;
    for (Dataset *d : {u, v})
        d->display_min = 0, d->display_max = 10;
    Sym_SetString("priv_vectortandem", "");
    Plan *p = plot_of(u, PK_VECT, 100, 100);
    ASSERT_EQ(0, Vect_Init(p));
    EXPECT_EQ(v->text_window, p->partner);   // the same-size dataset, unasked
    Vect_Scale(p);
    EXPECT_FLOAT_EQ(5, p->vect->min_magnitude);
    EXPECT_FLOAT_EQ(10, p->vect->max_magnitude);
    // Both pairs are now (3, 4). With least and greatest magnitude equal at 5, the greatest is
    // raised by 0.001 so that the range is not zero.
    v->values[1] = 4, u->values[1] = 3;
    Vect_Scale(p);
    EXPECT_FLOAT_EQ(5.001f, p->vect->max_magnitude);
    // No other dataset here is 3 by 3, so the plan falls back to its own dataset as partner.
    Dataset *lone = make("lone", 3, 3);
    Plan *q = plot_of(lone, PK_VECT, 100, 100);
    ASSERT_EQ(0, Vect_Init(q));
    EXPECT_EQ(lone->text_window, q->partner);
}

TEST_F(VectAxisTest, GlyphFigures)
{
    VectGlyph g;
    // The glyph is centred on the point: half of the length 12 lies on each side of x 50, giving
    // 44 to 56.
    Vect_GlyphGeometry(1, 50, 50, 12, 0, 9, &g);
    EXPECT_EQ(44, g.shaft[0].x);
    EXPECT_EQ(56, g.shaft[1].x);
    EXPECT_EQ(4, g.head_points);
    // The barbs lie 2 pixels either side of the shaft at y 50, and the tip shares the shaft's end
    // at x 56.
    EXPECT_EQ(48, g.head[0].y);
    EXPECT_EQ(52, g.head[1].y);
    EXPECT_EQ(56, g.head[2].x);
    // Style 3: the head does not scale with the length.
    VectGlyph a, b;
    // The two calls differ only in length, 4 against 20. The head points must match in position as
    // well as size, while the end of the shaft still moves.
    Vect_GlyphGeometry(3, 50, 50, 4, 0, 24, &a);
    Vect_GlyphGeometry(3, 50, 50, 20, 0, 24, &b);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.head[i].x, b.head[i].x);
        EXPECT_EQ(a.head[i].y, b.head[i].y);
    }
    EXPECT_NE(a.shaft[1].x, b.shaft[1].x);
    Vect_GlyphGeometry(4, 50, 50, 20, 0, 30, &g);
    EXPECT_TRUE(g.has_circle);
    EXPECT_EQ(47, g.circle.left);
    Vect_GlyphGeometry(9, 50, 50, 20, 1.5707964f, 30, &g);   // unknown styles draw 6
    EXPECT_EQ(5, g.polyline_points);
    // At a quarter turn the length 20 runs down the screen, so this end is at 50 + 10, and the
    // bounds below run from 40 to 60.
    EXPECT_EQ(60, g.polyline[1].y);
    RECT r;
    Vect_GlyphBounds(&g, &r);
    EXPECT_EQ(40, r.top);
    EXPECT_EQ(60, r.bottom);
}

// The x axis of a 0..10 column scale: labels 0..10 by 2, ticks 8 px long
// below the image at left + W (v - min) / range.
TEST_F(VectAxisTest, ColumnAxisLayout)
{
    // Eleven columns across 110 pixels from x 40 make 10 pixels a column; the image spans y 30 to
    // 80.
    Dataset *d = make("d", 11, 5);
    Plan *p = plot_of(d, PK_IMAGE, 110, 50, 40, 30);
    fixed_font(p, true);
    Sym_SetBool("user_interactive", true);
    Plan_InitAxes(p);
    AxisSettings &x = p->axes[AXIS_COLUMN];
    EXPECT_EQ(3, x.placement);
    EXPECT_EQ(1, x.shown);
    AxisOps ops;
    // A copy, because the layout enlarges the rectangle it is given to take in the labels.
    RECT bounds = p->image_rect;
    AXIS_LayoutAxis(p, &x, 0, &bounds, &ops);
    // The range reaches half a column past the values 0 and 10, because each column is centred on
    // its value. The label 2 therefore falls at 40 + 110 * 2.5 / 11 = 65.
    EXPECT_FLOAT_EQ(-0.5f, x.min);
    EXPECT_FLOAT_EQ(10.5f, x.max);
    EXPECT_EQ(0, x.labelmin);
    EXPECT_EQ(10, x.labelmax);
    EXPECT_EQ(2, x.labelspacing);
    EXPECT_EQ(5, x.intervals);
    EXPECT_STREQ("%1.0f", x.format);
    std::vector<int> ticks;
    std::vector<std::string> labels;
    for (const AxisOp &op : ops) {
        if (op.kind == AXOP_LINE) {
            EXPECT_EQ(80, op.a.y);
            EXPECT_EQ(88, op.b.y);
            ticks.push_back(op.a.x);
        } else if (op.kind == AXOP_TEXT) {
            labels.push_back(op.text);
            EXPECT_EQ(90, op.a.y);   // label line: bottom + 8/4 + 8
        }
    }
    EXPECT_EQ((std::vector<int>{45, 65, 85, 105, 125, 145}), ticks);
    EXPECT_EQ((std::vector<std::string>{"0", "2", "4", "6", "8", "10"}), labels);
    EXPECT_EQ(90 + 12, bounds.bottom);
    // Mirrored: the copy above the image, labels aligned on their bottom.
    x.mirror = 1;
    x.autorange = 1;
    ops.clear();
    AXIS_LayoutAll(p, 1, &ops);
    // The image top is 30, so the mirrored ticks start at 29, the row just above it, one for each
    // of the six labels.
    int above = 0;
    for (const AxisOp &op : ops)
        if (op.kind == AXOP_LINE && op.a.y == 29)
            ++above;
    EXPECT_EQ(6, above);
    // The mirrored copy must not alter the stored placement.
    EXPECT_EQ(3, x.placement);
}

TEST_F(VectAxisTest, ColourBarStripAndConstantData)
{
    Dataset *d = make("d", 4, 4);
    for (int i = 0; i < 16; ++i)
        d->values[i] = 5000;   // constant: no range to divide
    Plan *p = plot_of(d, PK_IMAGE, 300, 100, 10, 10);
    // An empty display range, which the layout has to widen before it can place ticks; the check
    // on max and min below confirms that it does.
    p->display_min = p->display_max = 5000;
    p->colorbar_w = 256;
    p->colorbar_h = 24;
    fixed_font(p, false);
    Sym_SetBool("user_interactive", true);
    Plan_InitAxes(p);
    p->axes[AXIS_COLORBAR].shown = 1;
    AxisOps ops;
    AXIS_LayoutAll(p, 1, &ops);
    // Points into ops, so it holds only while ops is unchanged; its last use comes before the
    // clear below.
    const AxisOp *strip = nullptr;
    for (const AxisOp &op : ops) {
        if (op.kind == AXOP_STRIP)
            strip = &op;
        if (op.kind == AXOP_LINE) {
            // Dividing by an empty range would throw ticks far outside the 300 pixel image.
            EXPECT_GT(op.a.x, -1000);
            EXPECT_LT(op.a.x, 1000);
        }
        if (op.kind == AXOP_TEXT)
            EXPECT_EQ(std::string::npos, op.text.find("nan"));
    }
    ASSERT_NE(nullptr, strip);
    // The strip is centred under the image: 10 + 300 / 2 = 160, less half of its width of 256.
    EXPECT_EQ(160 - 128, strip->box.left);
    EXPECT_EQ(256, strip->box.right - strip->box.left);
    EXPECT_EQ(24, strip->box.bottom - strip->box.top);
    EXPECT_GT(p->axes[AXIS_COLORBAR].max, p->axes[AXIS_COLORBAR].min);
    EXPECT_GE(p->drawn_bounds.bottom, strip->box.bottom + 2);
    // Hidden axes: the bounds are the image.
    p->axes_hidden = 1;
    ops.clear();
    AXIS_LayoutAll(p, 1, &ops);
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(p->image_rect.bottom, p->drawn_bounds.bottom);
}

TEST_F(VectAxisTest, CountsAndSpacingsFromMacrosAreBounded)
{
    Dataset *d = make("d", 4, 4);
    Plan *p = plot_of(d, PK_IMAGE, 100, 100, 50, 50);
    fixed_font(p, false);
    AxisSettings a = {};
    Prefs_ApplyAxis(p, &a);
    a.placement = 4;
    // With both automatic modes off, the layout works from the limits and spacing given here
    // instead of choosing its own.
    a.autorange = 0;
    a.autospacing = 0;
    a.min = 0, a.max = 1, a.labelmin = 0, a.labelmax = 1;
    // Zero would divide by zero, 1e-30 would ask for 1e30 intervals, more than an int holds, and
    // the others give a negative or undefined count.
    for (float spacing : {0.0f, 1e-30f, -0.25f, NAN}) {
        a.labelspacing = spacing;
        // Set again in each round because the layout clamps the counts in place.
        a.majorticks = 32767;
        a.minorticks = -5;
        AxisOps ops;
        RECT bounds = p->image_rect;
        AXIS_LayoutAxis(p, &a, 1, &bounds, &ops);
        EXPECT_GE(a.intervals, 1);
        EXPECT_LE(a.intervals, AXIS_INTERVALS_MAX);
        EXPECT_LE(a.majorticks, AXIS_TICKS_MAX);
        EXPECT_EQ(1, a.minorticks);
        EXPECT_LT(ops.size(), 200000u) << spacing;
    }
    // Not auto, not autospacing: the count is rounded up, labelmax moved.
    a.labelmax = 1;
    a.labelspacing = 0.3f;
    a.majorticks = 1;
    AxisOps ops;
    RECT bounds = p->image_rect;
    AXIS_LayoutAxis(p, &a, 1, &bounds, &ops);
    EXPECT_EQ(4, a.intervals);
    // 1 / 0.3 is 3.33, rounded up to 4 intervals, and 4 * 0.3 moves the last label to 1.2.
    EXPECT_FLOAT_EQ(1.2f, a.labelmax);
    // A format from a file that is not one conversion never reaches printf.
    std::snprintf(a.format, sizeof a.format, "%%s%%n");
    ops.clear();
    AXIS_LayoutAxis(p, &a, 1, &bounds, &ops);
    // The stored text is %s%n, since snprintf turns each doubled sign into one. A label containing
    // a point must come from a numeric format used instead.
    for (const AxisOp &op : ops)
        if (op.kind == AXOP_TEXT)
            EXPECT_NE(std::string::npos, op.text.find('.'));
    EXPECT_STREQ("Column Axis (X)", AXIS_Caption(1));
    EXPECT_STREQ("Histogram Axis", AXIS_Caption(5));
    EXPECT_STREQ("#ERROR!", AXIS_Caption(6));
}

TEST_F(VectAxisTest, TitlesAndVerticalText)
{
    Dataset *d = make("d", 4, 4);
    Plan *p = plot_of(d, PK_IMAGE, 100, 100, 50, 50);
    fixed_font(p, false);
    AxisOps ops;
    RECT box;
    // Three lines of height 12 make 36, centred on y 100 as 82 to 118; the width is one character,
    // 10 to 16.
    AXIS_LayoutVerticalText(p, "abc", 10, 100, &box, &ops);
    ASSERT_EQ(3u, ops.size());   // stacked: one character a line
    EXPECT_EQ(82, box.top);
    EXPECT_EQ(118, box.bottom);
    EXPECT_EQ(16, box.right);
    fixed_font(p, true);
    ops.clear();
    // Turned text is a single operation. The line height becomes the width, 10 + 12 = 22, and the
    // three characters are 18 long, so the top is 100 - 9 = 91.
    AXIS_LayoutVerticalText(p, "abc", 10, 100, &box, &ops);
    ASSERT_EQ(1u, ops.size());
    EXPECT_EQ(AXOP_VTEXT, ops[0].kind);
    EXPECT_EQ(22, box.right);
    EXPECT_EQ(91, box.top);
    std::snprintf(p->title, sizeof p->title, "Title");
    p->axes[AXIS_COLUMN].majorlength = 8;
    ops.clear();
    AXIS_LayoutAll(p, 1, &ops);
    bool found = false;
    for (const AxisOp &op : ops)
        if (op.kind == AXOP_TEXT && op.text == "Title") {
            found = true;
            // The title is centred over the image, 50 + 100 / 2.
            EXPECT_EQ(100, op.a.x);
            EXPECT_EQ(50 - 32, op.a.y);
        }
    EXPECT_TRUE(found);
}

TEST_F(VectAxisTest, KindRecordsOfContourAndSurface)
{
    // Static so that the lambda below can count without a capture; it is reset because it keeps
    // its value if the test is repeated.
    static int calls;
    calls = 0;
    Dataset *d = make("d", 4, 4);
    Plan *c = plot_of(d, PK_CONT, 50, 50);
    // Turned on first, so that the zero checked below must come from the contour's initialisation.
    c->axes[AXIS_DATA].shown = 1;
    Plan_SetKindInit(PK_CONT, [](Plan *) { return ++calls, 0; });
    EXPECT_EQ(0, Plan_InitKindRecord(c));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, c->axes[AXIS_DATA].shown);
    Plan_SetKindInit(PK_CONT, [](Plan *) { return -1; });
    EXPECT_EQ(-1, Plan_InitKindRecord(c));
    // The function is registered for the plot kind, not for this plan, so it is removed before it
    // can affect later plots.
    Plan_SetKindInit(PK_CONT, nullptr);
    Sym_SetBool("user_interactive", true);
    Plan *s = plot_of(d, PK_SURF, 50, 50);
    EXPECT_EQ(0, Plan_InitKindRecord(s));
    // A surface plan is its own partner, whereas a vector plan's partner is the text window of a
    // dataset.
    EXPECT_EQ(s, s->partner);
    EXPECT_EQ(1, s->axes[AXIS_DATA].shown);
    EXPECT_STREQ("d", Sym_GetString("color_variable"));
    s->partner = nullptr;   // the record is freed with the list
}
