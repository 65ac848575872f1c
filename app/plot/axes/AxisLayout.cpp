/*
 * Computes where axes, ticks, labels, titles, the colour bar and the reference arrow go, without
 * drawing: the results are appended to an AxisOps list. AXIS_LayoutAll drives the pass, shifting
 * the plan's image rectangle by the scroll offset and handing one bounds rectangle from step to
 * step. Each step places its items relative to the image or to the bounds so far and then enlarges
 * the bounds, so the order of the calls decides what lies outside what. Layout also writes back to
 * the AxisSettings, which leave it with bounded counts and adjusted ranges.
 */
#include "plot/axes/AxisLayout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/Font.h"
#include "core/base/Num.h"
#include "core/model/AxisSettings.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisTicks.h"
#include "plot/create/Geom.h"

// Decides whether a contour plot gets a colour bar. While it is null, contour plots have none.
static bool (*g_contour_by_level)(const Plan *) = nullptr;

void AXIS_SetContourColorTest(bool (*by_level)(const Plan *plan)) { g_contour_by_level = by_level; }

const char *AXIS_Caption(int n)
{
    static const char *const captions[] = {"Column Axis (X)", "Row Axis (Y)", "Data Axis (Z)", "Colorbar Axis",
                                           "Histogram Axis"};
    return n >= 1 && n <= 5 ? captions[n - 1] : "#ERROR!";
}

// Never below 1, so stacked characters still advance and boxes keep a height when the font has no
// metrics.
int AXIS_LineHeight(const Plan *plan)
{
    int h = plan ? plan->font.metrics.tmHeight : 0;
    return h > 0 ? h : 1;
}

int AXIS_TextWidth(const Plan *plan, const char *text) { return plan ? FONT_TextWidth(&plan->font, text) : 0; }

static int px(double v) { return Geom_Pixel(v); }

// Grows r to reach the point and never shrinks it. The right and bottom edges become the point's
// own coordinates, not one past them.
static void include_point(RECT *r, int x, int y)
{
    if (x < r->left) r->left = x;
    if (x > r->right) r->right = x;
    if (y < r->top) r->top = y;
    if (y > r->bottom) r->bottom = y;
}

// Two opposite corners are enough, even for a reversed rectangle, because include_point tests each
// coordinate against both sides.
static void include_rect(RECT *r, const RECT &b)
{
    include_point(r, b.left, b.top);
    include_point(r, b.right, b.bottom);
}

static void add_line(AxisOps *ops, int pen, int x0, int y0, int x1, int y1)
{
    AxisOp op = {};
    op.kind = AXOP_LINE;
    op.pen = pen;
    op.a = {x0, y0};
    op.b = {x1, y1};
    ops->push_back(op);
}

// Text at (x, y) with align; returns its box.
static RECT add_text(const Plan *plan, AxisOps *ops, const char *text, int x, int y, int align)
{
    int w = AXIS_TextWidth(plan, text), h = AXIS_LineHeight(plan);
    // The full-mask test for centre comes first, so a centre value that shares a bit with
    // AXA_RIGHT is not taken for right alignment. With x = 100 and a text 31 wide, left becomes 85
    // when centred and 69 when right-aligned.
    int left = x;
    if ((align & AXA_CENTER) == AXA_CENTER)
        left = x - w / 2;
    else if (align & AXA_RIGHT)
        left = x - w;
    int top = (align & AXA_BOTTOM) ? y - h : y;
    AxisOp op = {};
    op.kind = AXOP_TEXT;
    // The op keeps the anchor point and the alignment, while box holds the resulting extent; the
    // two must describe the same placement.
    op.a = {x, y};
    op.align = align;
    op.text = text;
    op.box = {left, top, left + w, top + h};
    ops->push_back(op);
    return op.box;
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The label format of an axis, checked again before it reaches printf.
static const char *label_format(const AxisSettings *axis)
{
    // A format that format_is_float_conversion rejects is replaced by "%6.1f", since settings can
    // hold text unfit for a float argument.
    char buf[sizeof axis->format + 1];
    std::memcpy(buf, axis->format, sizeof axis->format);
    buf[sizeof axis->format] = 0;
    return format_is_float_conversion(buf) ? axis->format : "%6.1f";
}

// Drops the leading blanks that a field width adds: 2.5 under "%6.1f" is formatted as "   2.5" and
// returned as "2.5". Otherwise the padding would count in the text width and push centred labels
// off their ticks.
static void format_label(const AxisSettings *axis, float v, char *out, size_t size)
{
    char buf[128];
    char fmt[sizeof axis->format + 1];
    std::snprintf(fmt, sizeof fmt, "%s", label_format(axis));
    format_float(buf, sizeof buf, fmt, v);
    const char *p = buf;
    while (*p == ' ')
        ++p;
    std::snprintf(out, size, "%s", p);
}

// Lays out one axis in three stages: settle the value range and the tick counts, choose the pixel
// geometry for the side, then emit ticks and labels. Placement 0 is the colour bar strip, 1 the
// top, 2 the right, 3 the bottom and 4 the left. The settled values stay in axis, and bounds grows
// by what is placed.
void AXIS_LayoutAxis(Plan *plan, AxisSettings *axis, int upward, RECT *bounds, AxisOps *ops)
{
    if (!plan || !axis || !axis->shown || !bounds || !ops)
        return;
    int major_pen = AXIS_PenWidth(axis->majorwidth), minor_pen = AXIS_PenWidth(axis->minorwidth);
    // Counts from macros, dialogs and files are raised to 1 and bounded.
    axis->intervals = int16_t(clamp(axis->intervals, 1, AXIS_INTERVALS_MAX));
    axis->majorticks = int16_t(clamp(axis->majorticks, 1, AXIS_TICKS_MAX));
    axis->minorticks = int16_t(clamp(axis->minorticks, 1, AXIS_TICKS_MAX));
    int placement = axis->placement;
    // The colour bar and the bottom axis of a histogram show data values, so they take the plan's
    // display range in place of their own.
    if (placement == 0 || (placement == 3 && plan->kind == PK_HIST)) {
        axis->min = plan->display_min;
        axis->max = plan->display_max;
    }
    if (!std::isfinite(axis->min) || !std::isfinite(axis->max))
        return;   // nothing to place ticks on
    // Equal bounds get a width relative to their size, so that it survives
    // in single precision (a constant 5000 dataset included).
    float mag = std::fmax(std::fabs(axis->min), std::fabs(axis->max));
    // The range is a divisor below and must not be zero. A constant 5000 has a nudge of 0.5 and
    // becomes 5000 to 5000.5; a constant 0 uses the floor and becomes 0 to 0.0001.
    if (std::fabs(axis->max - axis->min) <= 0.0001f * mag || axis->max == axis->min) {
        float nudge = std::fmax(0.0001f, mag * 0.0001f);
        axis->max = axis->min + nudge;
    }
    double range = double(axis->max) - double(axis->min);
    // Starts again from the axis range and the requested labelinterval each time, so an earlier
    // fit does not feed into the next. AXIS_TickStep works on the label range, step and interval
    // count in place.
    if (axis->autorange) {
        axis->labelmin = axis->min;
        axis->labelmax = axis->max;
        axis->intervals = int16_t(clamp(axis->labelinterval, 1, AXIS_INTERVALS_MAX));
        float step = axis->labelspacing;
        AXIS_TickStep(&axis->labelmin, &axis->labelmax, &step, &axis->intervals, axis->format, 1);
        axis->labelspacing = step;
        axis->autospacing = 1;
    } else if (axis->autospacing) {
        // The clamp above guarantees at least one interval for this division. Labels from 0 to 10
        // in 5 intervals are 2 apart.
        axis->labelspacing = (axis->labelmax - axis->labelmin) / axis->intervals;
    } else {
        // With a fixed spacing the interval count is rounded up and labelmax moved to match: 0 to
        // 10 by 3 gives q = 3.33, 4 intervals and a labelmax of 12. The label positions then agree
        // with the printed values, and a label past the axis end is skipped later.
        double q = std::fabs((double(axis->labelmax) - axis->labelmin) / axis->labelspacing);
        // A zero, tiny or unusable spacing gives one interval (no inner ticks).
        int k = std::isfinite(q) ? (q > AXIS_INTERVALS_MAX ? AXIS_INTERVALS_MAX : int(std::ceil(q))) : 1;
        axis->intervals = int16_t(clamp(k, 1, AXIS_INTERVALS_MAX));
        if (std::isfinite(q))
            axis->labelmax = axis->labelmin + axis->intervals * axis->labelspacing;
    }
    // AXIS_TickStep may have changed the count, which is a divisor from here on.
    axis->intervals = int16_t(clamp(axis->intervals, 1, AXIS_INTERVALS_MAX));
    // Ticks of one axis stay within AXIS_TICKS_TOTAL_MAX: first fewer minor
    // ticks, then fewer major ones.
    int total_major = AXIS_TICKS_TOTAL_MAX / axis->intervals;
    if (axis->majorticks > total_major)
        axis->majorticks = int16_t(total_major < 1 ? 1 : total_major);
    // Uses the majorticks just bounded, so the product of intervals, major and minor ticks is held
    // to the cap. Both factors of the divisor are at least 1.
    int per_major = AXIS_TICKS_TOTAL_MAX / (axis->intervals * axis->majorticks);
    if (axis->minorticks > per_major)
        axis->minorticks = int16_t(per_major < 1 ? 1 : per_major);
    const RECT &im = plan->image_rect;
    // Tick lengths also set label and title distances, so a non-finite length counts as 0 and the
    // rest are held to 1000 pixels either way.
    double ml = axis->majorlength, nl = axis->minorlength;
    if (!std::isfinite(ml)) ml = 0;
    if (!std::isfinite(nl)) nl = 0;
    ml = std::fmax(-1000.0, std::fmin(1000.0, ml));
    nl = std::fmax(-1000.0, std::fmin(1000.0, nl));
    bool horizontal = placement == 0 || placement == 1 || placement == 3;
    // Here from and to are the pixel ends along the axis; base, label and grid are measured across
    // it: the axis line, the label anchor and the far image edge. The sign points away from the
    // image, -1 for top and left and 1 otherwise.
    double from, to, base, label, grid;
    int sign;
    RECT strip = {0, 0, 0, 0};
    switch (placement) {
    case 0: {
        // The strip is centred under the image and hangs 4 major tick lengths below everything
        // placed so far. Its frame lies 1 pixel outside it, and bounds takes in 2.
        int w = clamp(plan->colorbar_w, 1, 8191), h = clamp(plan->colorbar_h, 1, 8191);
        int centre = (im.left + im.right) / 2;
        int left = centre - w / 2;
        int top = px(bounds->bottom + 4 * ml);
        strip = {left, top, left + w, top + h};
        AxisOp op = {};
        op.kind = AXOP_STRIP;
        op.box = strip;
        ops->push_back(op);
        op.kind = AXOP_STRIP_FRAME;
        op.box = {left - 1, top - 1, left + w + 1, top + h + 1};
        ops->push_back(op);
        include_rect(bounds, {left - 2, top - 2, left + w + 2, top + h + 2});
        from = strip.left, to = strip.right, base = strip.bottom, label = strip.bottom + ml, grid = strip.top;
        sign = 1;
        break;
    }
    // The base lies just beyond the image: one pixel before the left or top edge, but on the right
    // or bottom coordinate itself. Labels start a quarter of a major tick length further out.
    case 1: from = im.left, to = im.right, base = im.top - 1, label = im.top - 1 - ml / 4, grid = im.bottom, sign = -1; break;
    case 2: from = im.top, to = im.bottom, base = im.right, label = im.right + ml / 4, grid = im.left, sign = 1; break;
    case 3: from = im.left, to = im.right, base = im.bottom, label = im.bottom + ml / 4, grid = im.top, sign = 1; break;
    case 4: from = im.top, to = im.bottom, base = im.left - 1, label = im.left - 1 - ml / 4, grid = im.right, sign = -1; break;
    default: return;
    }
    double maj0 = base, maj1 = base, min0 = base, min1 = base;
    // Bit 2 sends ticks outward and moves the label by a major tick length to clear them; bit 1
    // extends them into the image. For a bottom axis at 200 with length 8 and both bits set, major
    // ticks run from 192 to 208 and labels start at 210.
    if (axis->tickinout & 2) {
        label += sign * ml;
        maj1 += sign * ml;
        min1 += sign * nl;
    }
    if (axis->tickinout & 1) {
        maj0 -= sign * ml;
        min0 -= sign * nl;
    }
    // Replaces the inward end set above, so a major tick becomes a line across the whole image.
    // Minor ticks keep their length.
    if (axis->gridlines)
        maj0 = grid;
    double length = placement == 0 ? strip.right - strip.left : horizontal ? plan->image_w : plan->image_h;
    // Maps a value to a pixel along the axis; upward affects vertical axes only. With from = 100,
    // length = 200 and a range of 0 to 10, the value 2.5 lands at 150, or at 250 when upward.
    auto position = [&](double v) {
        if (!horizontal && upward)
            return from + length * (double(axis->max) - v) / range;
        return from + length * (v - double(axis->min)) / range;
    };
    double p1 = position(axis->labelmin), p2 = position(axis->labelmax);
    // The steps are negative when positions fall as values rise, and the loops work either way. If
    // p1 = 300, p2 = 100 and there are 5 intervals with 2 major and 5 minor ticks, the steps are
    // -40, -20 and -4.
    double label_step = (p2 - p1) / axis->intervals;
    double major_step = label_step / axis->majorticks, minor_step = major_step / axis->minorticks;
    auto tick = [&](double c, int pen, double a, double b) {
        // Drops ticks beyond the axis ends, which occur when the label range is wider than the
        // axis. Written as a negated test so that a NaN position is dropped as well.
        if (!(c >= from && c <= to))
            return;
        int cc = px(c), ia = px(a), ib = px(b);
        if (horizontal) {
            add_line(ops, pen, cc, ia, cc, ib);
            include_point(bounds, cc, ia);
            include_point(bounds, cc, ib);
        } else {
            add_line(ops, pen, ia, cc, ib, cc);
            include_point(bounds, ia, cc);
            include_point(bounds, ib, cc);
        }
    };
    // Starts at labelmin and emits a major tick followed by minorticks - 1 minor ones, as k = 0
    // would fall on the major tick. With 5 intervals, 2 major and 5 minor ticks that is 10 major
    // and 40 minor.
    double c = p1;
    for (int i = 0; i < axis->intervals; ++i) {
        for (int j = 0; j < axis->majorticks; ++j) {
            tick(c, major_pen, maj0, maj1);
            for (int k = 1; k < axis->minorticks; ++k)
                tick(c + k * minor_step, minor_pen, min0, min1);
            c += major_step;
        }
    }
    // Closes the last interval, which the loop leaves without its end tick.
    tick(c, major_pen, maj0, maj1);
    int lh = AXIS_LineHeight(plan);
    // Runs to intervals inclusive, as n intervals have n + 1 labelled ends. The position is
    // computed from p1 each time, so rounding does not build up.
    for (int i = 0; i <= axis->intervals; ++i) {
        double p = p1 + i * label_step;
        if (!(p >= from && p <= to))
            continue;
        char text[128];
        format_label(axis, axis->labelmin + float(i) * axis->labelspacing, text, sizeof text);
        RECT box;
        // Text is set away from the image: above a top axis, below a bottom one or the colour bar,
        // right-aligned on the left side. Vertical axes raise it by half a line to centre it on
        // the tick.
        if (horizontal)
            box = add_text(plan, ops, text, px(p), px(label), AXA_CENTER | (placement == 1 ? AXA_BOTTOM : AXA_TOP));
        else
            box = add_text(plan, ops, text, px(label), px(p) - lh / 2, placement == 4 ? AXA_RIGHT : AXA_LEFT);
        include_rect(bounds, box);
    }
}

void AXIS_LayoutVerticalText(const Plan *plan, const char *text, int x, int y, RECT *box, AxisOps *ops)
{
    if (!plan || !text || !ops)
        return;
    int lh = AXIS_LineHeight(plan);
    RECT r;
    // Bit 4 of type_bits selects a single AXOP_VTEXT op, whose box is one line wide and as tall as
    // the text is long. Other fonts get upright characters stacked one per line.
    if (plan->font.type_bits & 4) {
        int w = AXIS_TextWidth(plan, text);
        AxisOp op = {};
        op.kind = AXOP_VTEXT;
        op.a = {x, y};
        op.text = text;
        r = {x, y - w / 2, x + lh, y + w / 2};
        op.box = r;
        ops->push_back(op);
    } else {
        int n = int(std::strlen(text)), widest = 0;
        for (int i = 0; i < n; ++i) {
            char ch[2] = {text[i], 0};
            int w = AXIS_TextWidth(plan, ch);
            if (w > widest)
                widest = w;
        }
        // The stack is centred on y, and its characters are centred within the widest one. Five
        // characters of line height 16 around y = 200 start at 160, and the box ends at 240.
        int top = y - n * lh / 2;
        for (int i = 0; i < n; ++i) {
            char ch[2] = {text[i], 0};
            add_text(plan, ops, ch, x + widest / 2, top + i * lh, AXA_CENTER | AXA_TOP);
        }
        r = {x, y - n * lh / 2, x + widest, y + n * lh / 2};
    }
    if (box)
        *box = r;
}

// Places a title relative to bounds, so the axes it has to clear must be laid out first. Sides 0
// and 3 put it below and side 4 to the left; an axis at the top or right gets none.
void AXIS_LayoutTitle(Plan *plan, const AxisSettings *axis, RECT *bounds, AxisOps *ops)
{
    if (!plan || !axis || !bounds || !ops || !axis->title[0])
        return;
    char title[sizeof axis->title + 1];
    // A title may fill its array without a terminator, so it is copied into a buffer one byte
    // longer.
    std::memcpy(title, axis->title, sizeof axis->title);
    title[sizeof axis->title] = 0;
    double ml = std::isfinite(axis->majorlength) ? std::fmax(-1000.0, std::fmin(1000.0, double(axis->majorlength))) : 0;
    const RECT &im = plan->image_rect;
    RECT box;
    if (axis->placement == 0 || axis->placement == 3) {
        box = add_text(plan, ops, title, (im.left + im.right) / 2, px(bounds->bottom + 2 * ml), AXA_CENTER | AXA_TOP);
    } else if (axis->placement == 4) {
        AXIS_LayoutVerticalText(plan, title, px(bounds->left - 4 * ml), (im.top + im.bottom) / 2, &box, ops);
    } else {
        return;
    }
    include_rect(bounds, box);
}

void Vect_LayoutReferenceArrow(Plan *plan, RECT *bounds, AxisOps *ops)
{
    if (!plan || !plan->vect || !bounds || !ops || Sym_GetBool("_pref_noarrow"))
        return;
    const VectorSettings *vs = plan->vect;
    int across = vs->arrows_across > 0 ? vs->arrows_across : 1;
    // The cell width is kept in hundredths of a pixel, in 64 bits so that the multiplication
    // cannot overflow. An image 300 wide with 8 arrows across gives 3750, or 37.5 pixels: the
    // arrow's cx is 18 pixels in from the left, cy is 37 below bounds, and a scale of 1 gives a
    // length of 37.5.
    int64_t cell = int64_t(plan->image_w) * 100 / across;
    if (cell < 1)
        cell = 1;
    int cx = plan->image_rect.left + int(cell / 200);
    int cy = int(cell / 100) + bounds->bottom;
    float length = float(cell) * vs->scale / 100.0f;
    if (!std::isfinite(length))
        length = 0;
    AxisOp op = {};
    op.kind = AXOP_GLYPH;
    op.pen = Plan_LineWidthPx(plan);
    Vect_GlyphGeometry(vs->style, cx, cy, length, 0.0f, int(cell / 100), &op.glyph);
    RECT gb;
    Vect_GlyphBounds(&op.glyph, &gb);
    gb.bottom += 1;
    op.box = gb;
    ops->push_back(op);
    include_rect(bounds, gb);
    char num[64], text[80];
    // The fixed width pads short numbers on the left, and the loop removes those blanks so that
    // one space follows the equals sign.
    format_float(num, sizeof num, "%11.4e", vs->max_magnitude);
    const char *p = num;
    while (*p == ' ')
        ++p;
    std::snprintf(text, sizeof text, "= %s", p);
    RECT tb = add_text(plan, ops, text, gb.right + int(cell / 100), cy - AXIS_LineHeight(plan) / 2, AXA_LEFT | AXA_TOP);
    include_rect(bounds, tb);
}

// Subtracts the scroll offset itself, so image_rect must be unscrolled; a call while
// AXIS_LayoutAll has it shifted would count the scroll twice.
void Plan_ImageFrameOutline(const Plan *plan, RECT *outline, int *pen)
{
    if (!plan || !outline)
        return;
    int w = Plan_LineWidthPx(plan), d = w / 2, e = d ? d : 1;
    int left = plan->image_rect.left - plan->scroll_x, top = plan->image_rect.top - plan->scroll_y;
    RECT r = {left - e, top - e, left + plan->image_w + d, top + plan->image_h + d};
    // Odd pens wider than 1 need one more pixel at the left and top. A pen of 3 has d = 1 and its
    // left edge at left - 2, so a stroke centred there covers left - 3 to left - 1 and stays off
    // the image.
    if (w % 2 == 1 && w != 1) {
        r.left -= 1;
        r.top -= 1;
    }
    *outline = r;
    if (pen)
        *pen = w;
}

// One axis and, with mirror, its copy on the opposite side.
static void axis_and_mirror(Plan *plan, AxisSettings *axis, int upward, int mirror_upward, RECT *bounds, AxisOps *ops)
{
    if (!axis->shown)
        return;
    AXIS_LayoutAxis(plan, axis, upward, bounds, ops);
    if (axis->mirror) {
        // AXIS_LayoutAxis reads the side from the settings, so the placement is swapped for the
        // second pass and put back. Titles laid out later then still follow the axis's own side.
        uint8_t saved = axis->placement;
        axis->placement = uint8_t(AXIS_OppositeSide(saved));
        AXIS_LayoutAxis(plan, axis, mirror_upward, bounds, ops);
        axis->placement = saved;
    }
}

void AXIS_LayoutAll(Plan *plan, int keep_bounds, AxisOps *ops)
{
    if (!plan || !ops)
        return;
    // Hidden axes emit no ops, and the drawn area is then just the image.
    if (plan->axes_hidden) {
        if (keep_bounds)
            plan->drawn_bounds = plan->image_rect;
        return;
    }
    // The layout functions read plan->image_rect directly, so it is moved into scrolled
    // coordinates for the pass: with scroll_x = 30 a left edge of 50 becomes 20. Every path from
    // here must reach the restore at the end, or the shift would remain in the plan.
    RECT saved_image = plan->image_rect, saved_bounds = plan->drawn_bounds;
    plan->image_rect.left -= plan->scroll_x;
    plan->image_rect.right -= plan->scroll_x;
    plan->image_rect.top -= plan->scroll_y;
    plan->image_rect.bottom -= plan->scroll_y;
    RECT bounds = plan->image_rect;
    if (plan->image_frame) {
        bounds.left -= 1;
        bounds.top -= 1;
        bounds.right += 1;
        bounds.bottom += 1;
    }
    AxisSettings *ax = plan->axes;
    const Dataset *d = plan->dataset;
    bool surface = plan->kind == PK_SURF;
    if (!surface) {
        // An automatic axis follows the dataset's own edges. Without a dataset it keeps the range
        // it has.
        if (ax[AXIS_COLUMN].autorange && d) {
            ax[AXIS_COLUMN].min = d->x_left;
            ax[AXIS_COLUMN].max = d->x_right;
        }
        if (ax[AXIS_ROW].autorange && d) {
            ax[AXIS_ROW].min = d->y_first;
            ax[AXIS_ROW].max = d->y_last;
        }
        for (int i : {int(AXIS_DATA), int(AXIS_COLORBAR)}) {
            if (ax[i].autorange) {
                ax[i].min = plan->display_min;
                ax[i].max = plan->display_max;
            }
        }
        axis_and_mirror(plan, &ax[AXIS_COLUMN], 0, 0, &bounds, ops);
        axis_and_mirror(plan, &ax[AXIS_ROW], 0, 0, &bounds, ops);
        AxisSettings &z = ax[AXIS_DATA];
        // The data axis rises upward when it is on the left, and its mirror does so when the
        // opposite side is the right.
        axis_and_mirror(plan, &z, z.placement == 4, AXIS_OppositeSide(z.placement) == 2, &bounds, ops);
        axis_and_mirror(plan, &ax[AXIS_COUNT], 1, 1, &bounds, ops);
        // Titles wait until the axes and mirrors are done, so that they clear the tick labels on
        // their side.
        for (int i : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA), int(AXIS_COUNT)})
            if (ax[i].shown)
                AXIS_LayoutTitle(plan, &ax[i], &bounds, ops);
    }
    bool colour_bar = false;
    switch (plan->kind) {
    case PK_VECT: Vect_LayoutReferenceArrow(plan, &bounds, ops); break;
    case PK_CONT: colour_bar = g_contour_by_level && g_contour_by_level(plan); break;
    case PK_IMAGE:
    case PK_INTERP: colour_bar = true; break;
    default: break;   // line, histogram; the surface draws its own decorations
    }
    if (colour_bar && ax[AXIS_COLORBAR].shown) {
        // The strip hangs from the bottom of bounds, so it comes after the axes and their titles.
        // The placement is forced to 0 because AXIS_LayoutAxis draws the strip for that value
        // alone.
        ax[AXIS_COLORBAR].placement = 0;
        AXIS_LayoutAxis(plan, &ax[AXIS_COLORBAR], 0, &bounds, ops);
        AXIS_LayoutTitle(plan, &ax[AXIS_COLORBAR], &bounds, ops);
    }
    if (plan->title[0] && !surface) {
        char title[sizeof plan->title + 1];
        std::memcpy(title, plan->title, sizeof plan->title);
        title[sizeof plan->title] = 0;
        // The plot title takes its gap from the column axis's major tick length, even if that axis
        // is not shown. With bounds.top = 60 and a length of 8 the text starts at 28.
        double ml = std::isfinite(ax[AXIS_COLUMN].majorlength) ? ax[AXIS_COLUMN].majorlength : 0;
        ml = std::fmax(-1000.0, std::fmin(1000.0, ml));
        RECT box = add_text(plan, ops, title, (plan->image_rect.left + plan->image_rect.right) / 2,
                            px(bounds.top - 4 * ml), AXA_CENTER | AXA_TOP);
        include_rect(&bounds, box);
    }
    if (!surface)
        include_rect(&bounds, plan->image_rect);
    plan->image_rect = saved_image;
    // Undoes the scroll shift, so drawn_bounds is kept in the same unscrolled coordinates as
    // image_rect. When keep_bounds is 0 the caller gets the ops and the earlier bounds stay.
    bounds.left += plan->scroll_x;
    bounds.right += plan->scroll_x;
    bounds.top += plan->scroll_y;
    bounds.bottom += plan->scroll_y;
    plan->drawn_bounds = keep_bounds ? bounds : saved_bounds;
}
