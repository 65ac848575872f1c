/*
 * Turns the levels text of a contour window into its linked list of levels and keeps the lines and
 * labels in step with that list. The text is cut into items, each item is parsed and spread into
 * values, and the values go one by one to Cont_AddLevelValue. An edit is a mark and sweep: all
 * levels are flagged, values of the new text clear the flag of levels that already exist, and what
 * is still flagged is deleted. Surviving levels thus keep their lines and labels, while new ones
 * start as pending. Levels, lines and labels are matched by exact float equality, so they must
 * carry the very same float.
 */
#include "plot/contour/ContLevels.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/Num.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/axes/AxisTicks.h"
#include "plot/contour/ContSearch.h"
#include "plot/contour/ContState.h"

static bool is_space(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Parses text[0..n) as one number (a copy bounded by the item's length).
static bool parse_part(const char *text, size_t n, float *out)
{
    char buf[CONT_TEXT_MAX];
    // A length equal to the buffer size is refused too, because the terminator needs the last
    // byte.
    if (n >= sizeof buf)
        return false;
    std::memcpy(buf, text, n);
    buf[n] = 0;
    return parse_float(out, buf, 0) == 1;
}

int Cont_ParseLevelItem(const char *text, size_t length, int *type, float *a, float *b, float *s)
{
    if (!text)
        return 0;
    const char *end = text + length;
    const char *colon = static_cast<const char *>(std::memchr(text, ':', length));
    float va, vb = 0, vs = 0;
    if (!parse_part(text, size_t((colon ? colon : end) - text), &va))
        return 0;
    int t = 1;
    if (colon) {
        const char *from = colon + 1;
        const char *at = static_cast<const char *>(std::memchr(from, '@', size_t(end - from)));
        if (!parse_part(from, size_t((at ? at : end) - from), &vb) || vb < va)
            return 0;
        t = 2;
        if (at) {
            if (!parse_part(at + 1, size_t(end - at - 1), &vs))
                return 0;
            // A step of 0 or a step count that is not a number names no
            // finite series.
            float steps = (vb - va) / vs;
            if (!(vs > 0) || !(steps <= float(CONT_ITEM_MAX_STEPS)))
                return 0;
            t = 3;
        }
    }
    *type = t;
    *a = va;
    *b = vb;
    *s = vs;
    return 1;
}

int Cont_NextLevelItem(const char *text, const char **start, size_t *length, const char **rest)
{
    if (!text)
        return 0;
    while (is_space(*text))
        ++text;
    if (!*text)
        return 0;
    // The item may be empty: in "1,,2" the second call gives length 0 and a rest at "2". After a
    // trailing comma nothing is left, so "5," holds one item. Blanks before the comma stay part of
    // the length.
    const char *comma = std::strchr(text, ',');
    *start = text;
    *length = size_t((comma ? comma : text + std::strlen(text)) - text);
    *rest = comma ? comma + 1 : text + *length;
    return 1;
}

void Cont_FormatLevelItem(char *out, size_t out_size, const char *format, int type, float a, float b, float s)
{
    if (!out || out_size == 0)
        return;
    char pa[128], pb[128], ps[128], all[400];
    format_float(pa, sizeof pa, format, a);
    if (type == 1)
        std::snprintf(all, sizeof all, "%s", pa);
    else if (type == 2)
        std::snprintf(all, sizeof all, "%s : %s", pa, format_float(pb, sizeof pb, format, b));
    else
        std::snprintf(all, sizeof all, "%s : %s @ %s", pa, format_float(pb, sizeof pb, format, b),
                      format_float(ps, sizeof ps, format, s));
    // A format with a field width pads with blanks, which are dropped here together with those
    // around ':' and '@'. A result too long for out is cut but still terminated.
    size_t n = 0;
    for (const char *p = all; *p && n + 1 < out_size; ++p)
        if (!is_space(*p))
            out[n++] = *p;
    out[n] = 0;
}

void Cont_ItemValues(int type, float a, float b, float s, void (*add)(void *ctx, float value), void *ctx)
{
    // For 0, 10 and 2.5 the calls are 0, 2.5, 5, 7.5 and 10. A type 2 item with equal ends passes
    // the same value twice, so add must accept duplicates.
    add(ctx, a);
    if (type == 2) {
        add(ctx, b);
    } else if (type == 3 && s > 0) {
        // Bounded: a step too small to move a float would never pass b.
        float v = a + s;
        for (int k = 0; k < CONT_ITEM_MAX_STEPS && v <= b && v != a; ++k, v += s)
            add(ctx, v);
    }
}

bool Cont_IsAutoText(const char *text)
{
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    static const char word[] = "auto";
    // A text shorter than the word fails at its terminator, so nothing behind its end is read.
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    for (text += 4; *text; ++text)
        if (!is_space(*text))
            return false;
    return true;
}

int Cont_DefaultLevelSpec(float min, float max, int n, char *out, size_t out_size)
{
    if (out && out_size)
        out[0] = 0;
    if (!std::isfinite(min) || !std::isfinite(max))
        return 0;
    // Keeps the n - 1 passed on below from going negative.
    if (n < 1)
        n = 1;
    float first = 0, last = 0, step = 0;
    int count = 0;
    char format[AXIS_FORMAT_MAX] = "%g";
    AXIS_NiceTicks(min, max, n - 1, 0, 1, &first, &last, &step, &count, format);
    Cont_FormatLevelItem(out, out_size, format, 3, first, last, step);
    // count is taken as the number of steps between ticks: 4 steps have 5 ticks.
    return count + 1;
}

static ContourState *state_of(const Plan *plan) { return plan ? plan->contour : nullptr; }

static void free_node(void *node) { std::free(node); }

static void free_line(ContourLine *line)
{
    std::free(line->rows);
    std::free(line->cols);
    std::free(line);
}

// Frees every node of the list at *head, newest first, and empties it.
template <typename Node> static void free_list(Node **head, void (*free_one)(Node *))
{
    // The head moves on before the node is freed, since its next pointer is gone afterwards.
    while (Node *n = *head) {
        *head = n->next;
        free_one(n);
    }
}

void Cont_FreeLevels(ContourState *cs)
{
    if (!cs)
        return;
    free_list<ContourLevel>(&cs->levels, [](ContourLevel *l) { free_node(l); });
    cs->level_count = 0;
}

void Cont_FreeLines(ContourState *cs)
{
    if (cs)
        free_list<ContourLine>(&cs->lines, free_line);
}

void Cont_FreeLabels(ContourState *cs)
{
    if (cs)
        free_list<ContourLabel>(&cs->labels, [](ContourLabel *l) { free_node(l); });
}

void Cont_FlagAllLevels(ContourState *cs)
{
    for (ContourLevel *l = cs ? cs->levels : nullptr; l; l = l->next)
        l->remove = 1;
}

void Cont_ClearPending(ContourState *cs)
{
    for (ContourLevel *l = cs ? cs->levels : nullptr; l; l = l->next)
        l->pending = 0;
}

void Cont_RemoveLinesOfLevel(ContourState *cs, float value)
{
    // p points at the link to the current node, so the head needs no special case. After a removal
    // p stays put, because *p is already the next node to test.
    for (ContourLine **p = &cs->lines; *p;) {
        if ((*p)->level == value) {
            ContourLine *gone = *p;
            *p = gone->next;
            free_line(gone);
        } else {
            p = &(*p)->next;
        }
    }
}

// Frees the labels without calling the removed hook, unlike Cont_RemoveLabel, so repainting their
// boxes is up to the caller.
void Cont_RemoveLabelsOfLevel(ContourState *cs, float value)
{
    for (ContourLabel **p = &cs->labels; *p;) {
        if ((*p)->level == value) {
            ContourLabel *gone = *p;
            *p = gone->next;
            std::free(gone);
        } else {
            p = &(*p)->next;
        }
    }
}

void Cont_DeleteFlaggedLevels(ContourState *cs)
{
    if (!cs)
        return;
    for (ContourLevel **p = &cs->levels; *p;) {
        if ((*p)->remove) {
            ContourLevel *gone = *p;
            *p = gone->next;
            // Lines and labels go before the level is freed, as its value is needed to find them.
            Cont_RemoveLinesOfLevel(cs, gone->value);
            Cont_RemoveLabelsOfLevel(cs, gone->value);
            std::free(gone);
            --cs->level_count;
        } else {
            p = &(*p)->next;
        }
    }
}

int Cont_AddLevelValue(Plan *plan, float value)
{
    ContourState *cs = state_of(plan);
    // Written as a negated range test so that NaN, which fails every comparison, is turned away
    // too.
    if (!cs || !(value >= plan->display_min && value <= plan->display_max))
        return 0;
    bool found = false;
    for (ContourLevel *l = cs->levels; l; l = l->next)
        if (l->value == value) {
            // Saves the level from the sweep at the end of Cont_ParseLevels.
            l->remove = 0;
            found = true;
        }
    if (found)
        return 0;
    auto *l = static_cast<ContourLevel *>(std::calloc(1, sizeof(ContourLevel)));
    if (!l) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return -1;
    }
    l->value = value;
    l->pending = 1;
    // New levels go in front, so the list is not sorted by value and readers must scan all of it.
    l->next = cs->levels;
    cs->levels = l;
    ++cs->level_count;
    return 0;
}

// True when every item of text is valid.
static bool items_valid(const char *text)
{
    const char *start, *rest;
    size_t n;
    int type;
    float a, b, s;
    while (Cont_NextLevelItem(text, &start, &n, &rest)) {
        if (!Cont_ParseLevelItem(start, n, &type, &a, &b, &s))
            return false;
        text = rest;
    }
    return true;
}

static void add_value(void *ctx, float v) { Cont_AddLevelValue(static_cast<Plan *>(ctx), v); }

int Cont_ParseLevels(Plan *plan, const char *text)
{
    ContourState *cs = state_of(plan);
    // All items are checked before anything is flagged; a bad last item must not leave the list
    // half changed. An empty text is valid and ends up deleting every level.
    if (!cs || !text || std::strlen(text) >= CONT_TEXT_MAX || !items_valid(text))
        return 0;
    Cont_FlagAllLevels(cs);
    const char *start, *rest;
    size_t n;
    int type;
    float a, b, s;
    // With levels 10 and 20 and the text "20,30", 20 loses its flag, 30 is added as pending, and
    // 10 is deleted below with its lines and labels.
    while (Cont_NextLevelItem(text, &start, &n, &rest)) {
        if (Cont_ParseLevelItem(start, n, &type, &a, &b, &s))
            Cont_ItemValues(type, a, b, s, add_value, plan);
        text = rest;
    }
    Cont_DeleteFlaggedLevels(cs);
    return 1;
}

void Cont_SetDefaultLevels(Plan *plan)
{
    ContourState *cs = state_of(plan);
    if (!cs)
        return;
    Cont_FreeLevels(cs);
    Cont_FreeLines(cs);
    Cont_FreeLabels(cs);
    int ticks = Cont_DefaultLevelSpec(plan->display_min, plan->display_max, cs->auto_levels, cs->levels_text,
                                      sizeof cs->levels_text);
    const char *start, *rest;
    size_t n;
    int type = 0;
    float first = 0, last = 0, step = 0;
    int made = 0;
    // A display range that is not finite leaves the text empty, so no item is found and the window
    // ends with no levels.
    if (Cont_NextLevelItem(cs->levels_text, &start, &n, &rest) &&
        Cont_ParseLevelItem(start, n, &type, &first, &last, &step) && type == 3) {
        // The printed numbers may round: take the series as the text says it.
        float v = first;
        for (; made < ticks && v < plan->display_max; ++made, v += step) {
            if (Cont_AddLevelValue(plan, v) < 0)
                break;
        }
    }
    // Counted from the list, because made also includes values that Cont_AddLevelValue ignored as
    // below the display minimum.
    cs->level_count = 0;
    for (ContourLevel *l = cs->levels; l; l = l->next)
        ++cs->level_count;
    cs->auto_levels = cs->level_count;
}

static const char *data_format(const Plan *plan)
{
    return plan->dataset ? plan->dataset->data_format : "%g";
}

int Cont_HasLevelText(const Plan *plan, float value)
{
    const ContourState *cs = state_of(plan);
    if (!cs)
        return 0;
    char buf[128];
    format_float(buf, sizeof buf, data_format(plan), value);
    const char *s = buf;
    while (is_space(*s))
        ++s;
    size_t sl = std::strlen(s);
    const char *text = cs->levels_text, *start, *rest;
    size_t n;
    int type;
    float a, b, st;
    while (Cont_NextLevelItem(text, &start, &n, &rest)) {
        // Compares spelling, not value: with "%g" the value 10 is found in "10" but not in "10.0".
        // The check behind the match keeps 1 from being found in "10". Values covered by a pair or
        // a series are not seen.
        if (Cont_ParseLevelItem(start, n, &type, &a, &b, &st) && type == 1 && n >= sl &&
            std::strncmp(start, s, sl) == 0 && (n == sl || is_space(start[sl])))
            return 1;
        text = rest;
    }
    return 0;
}

int Cont_AddLevel(Plan *plan, float value, int add, int search)
{
    ContourState *cs = state_of(plan);
    if (!cs || Cont_HasLevelText(plan, value))
        return 0;
    char buf[128];
    format_float(buf, sizeof buf, data_format(plan), value);
    const char *s = buf;
    while (is_space(*s))
        ++s;
    char *text = cs->levels_text;
    size_t tl = std::strlen(text), sl = std::strlen(s);
    // The 2 stands for the ", " put before the value, and the >= leaves room for the terminator.
    if (sl + tl + 2 >= CONT_TEXT_MAX) {
        size_t k = 0;
        // Squeezing in place works because k never runs ahead of i.
        for (size_t i = 0; i < tl; ++i)
            if (!is_space(text[i]))
                text[k++] = text[i];
        text[k] = 0;
        tl = k;
        if (sl + tl + 2 >= CONT_TEXT_MAX) {
            MSG_SystemError(0, MSG_LITERAL, "Insufficient space in string.");
            return 0;
        }
    }
    bool any = false;
    for (size_t i = 0; i < tl; ++i)
        any = any || !is_space(text[i]);
    std::snprintf(text + tl, CONT_TEXT_MAX - tl, "%s%s", any ? ", " : "", s);
    if (add) {
        float v;
        // The level takes the number read back from the printed text, so that it equals what a
        // later parse of the text yields: with "%.1f", 2.34 is stored as 2.3.
        if (parse_float(&v, s, 0) == 1)
            Cont_AddLevelValue(plan, v);
    }
    // Comes after the add, so that the new level is already in the list when the search runs.
    if (search)
        contour_search(plan);
    return 1;
}
