/*
 * Keeps the level labels of a contour window in a linked list and ties each one to a point of a
 * contour line. A click first tests the stored text boxes and removes the label it hits; otherwise
 * the data value under it picks the enclosing levels, whose lines are searched for an anchor.
 * Anchors are data coordinates and boxes are image pixels, so a box goes out of date when its
 * anchor or the view moves. Painting is left to two optional hooks.
 */
#include "plot/contour/ContLabels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/Num.h"
#include "core/feedback/MSG.h"
#include "core/model/Plan.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContState.h"

static ContLabelHooks g_hooks{nullptr, nullptr};

// The struct is copied, so the caller need not keep it; null takes both hooks away.
void Cont_SetLabelHooks(const ContLabelHooks *hooks) { g_hooks = hooks ? *hooks : ContLabelHooks{nullptr, nullptr}; }

void Cont_LabelText(const Plan *plan, float level, char *out, size_t out_size)
{
    char buf[128];
    format_float(buf, sizeof buf, plan->contour->label_format, level);
    const char *s = buf;
    while (*s == ' ' || *s == '\t')
        ++s;
    std::snprintf(out, out_size, "%s", s);
}

void Cont_SetLabelBox(ContourLabel *label, int cx, int cy, int w, int h)
{
    // A text 20 wide at cx 50 gets 39 to 61; one 21 wide gets 39 to 62, the extra pixel falling on
    // the right.
    label->box_left = cx - (w / 2 + 1);
    label->box_top = cy - (h / 2 + 1);
    label->box_right = label->box_left + w + 2;
    label->box_bottom = label->box_top + h + 2;
}

void Cont_RemoveLabel(Plan *plan, ContourLabel *label)
{
    ContourState *cs = plan->contour;
    for (ContourLabel **p = &cs->labels; *p; p = &(*p)->next)
        if (*p == label) {
            *p = label->next;
            // Called after the unlinking, so that a repaint does not meet the label in the list,
            // but before the free, so that the hook can still read its box.
            if (g_hooks.removed)
                g_hooks.removed(plan, label);
            std::free(label);
            return;
        }
}

// The nearest point (squared data distance) to (r, c) on the lines whose
// level is a or b (exactly); the first nearest in list and point order.
static bool nearest(const ContourState *cs, bool use_a, float a, bool use_b, float b, float r, float c,
                    float *out_r, float *out_c, float *out_level)
{
    bool found = false;
    double best = 0;
    for (const ContourLine *l = cs->lines; l; l = l->next) {
        if (!((use_a && l->level == a) || (use_b && l->level == b)))
            continue;
        for (int i = 0; i < l->length; ++i) {
            double dr = double(l->rows[i]) - r, dc = double(l->cols[i]) - c, d = dr * dr + dc * dc;
            if (!found || d < best) {
                found = true;
                best = d;
                *out_r = l->rows[i];
                *out_c = l->cols[i];
                *out_level = l->level;
            }
        }
    }
    return found;
}

void Cont_PlaceLabel(Plan *plan, int x, int y)
{
    ContourState *cs = plan ? plan->contour : nullptr;
    if (!cs)
        return;
    x -= plan->image_rect.left;
    y -= plan->image_rect.top;
    for (ContourLabel *l = cs->labels; l; l = l->next)
        if (x >= l->box_left && x <= l->box_right && y >= l->box_top && y <= l->box_bottom) {
            Cont_RemoveLabel(plan, l);
            return;
        }
    float r, c;
    Cont_PixelToData(plan, float(x), float(y), &r, &c);
    // NaN when the dataset has no cell to interpolate in; both tests below then fail, no level is
    // chosen and no label is made.
    float v = Cont_ValueAt(plan, r, c);
    bool has_up = false, has_down = false;
    float up = 0, down = 0;
    // With levels 10, 20 and 30 a value of 25 picks 30 and 20, and a value of exactly 20 picks 20
    // and 10.
    for (const ContourLevel *l = cs->levels; l; l = l->next) {
        if (l->value >= v && (!has_up || l->value < up))
            up = l->value, has_up = true;
        if (l->value < v && (!has_down || l->value > down))
            down = l->value, has_down = true;
    }
    float ar = 0, ac = 0, level = 0;
    if (!nearest(cs, has_up, up, has_down, down, r, c, &ar, &ac, &level))
        return;
    auto *label = static_cast<ContourLabel *>(std::calloc(1, sizeof(ContourLabel)));
    if (!label) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return;
    }
    label->row = ar;
    label->col = ac;
    label->level = level;
    label->next = cs->labels;
    cs->labels = label;
    if (g_hooks.draw)
        g_hooks.draw(plan, label);
}

void Cont_RemapLabels(Plan *plan)
{
    ContourState *cs = plan ? plan->contour : nullptr;
    if (!cs)
        return;
    for (ContourLabel *l = cs->labels; l; l = l->next) {
        float r = 0, c = 0, level = 0;
        // Searching from the old anchor moves the label no farther than the new lines require.
        if (nearest(cs, true, l->level, false, 0, l->row, l->col, &r, &c, &level)) {
            l->row = r;
            l->col = c;
        } else {
            MSG_SystemError(0, MSG_LITERAL, "Label [value %f] at [%f,%f] not remapped.", double(l->level),
                            double(l->col), double(l->row));
        }
    }
}
