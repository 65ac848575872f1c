/*
 * Works on the text that lists contour levels: checks it, draws it as a preview row and applies it
 * to a window. Checking and preview walk the items with the same pair, Cont_NextLevelItem and
 * Cont_ParseLevelItem, while applying hands the whole text to Cont_ParseLevels and then searches
 * the contours again. The dialog itself is reached through an installed function pointer.
 */
#include "plot/contour/ContDialog.h"

#include <cmath>
#include <cstring>

#include "core/base/Num.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContSearch.h"
#include "plot/contour/ContState.h"

int Cont_ValidateLevelText(char *text, size_t *bad_start, size_t *bad_length)
{
    if (!text)
        return 1;
    const char *start, *rest = text;
    size_t length;
    while (Cont_NextLevelItem(rest, &start, &length, &rest)) {
        int type;
        float a, b, s;
        // White space is skipped before an item, so an empty item starts
        // at its own comma.
        if (length == 0) {
            // The stray comma is blanked in the caller's buffer; the length stays the same, so
            // rest and later offsets remain valid.
            if (start[0] == ',')
                text[size_t(start - text)] = ' ';
            continue;
        }
        if (!Cont_ParseLevelItem(start, length, &type, &a, &b, &s)) {
            *bad_start = size_t(start - text);
            *bad_length = length;
            return 0;
        }
    }
    return 1;
}

size_t Cont_PreviewRowBytes(int width)
{
    if (width < 0)
        width = 0;
    // One bit per pixel for width + 1 pixels, rounded up to 4 bytes: width 31 needs 4 bytes, width
    // 32 needs 8.
    return (size_t(width) + 1 + 31) / 32 * 4;
}

namespace {
struct PreviewCtx {
    float min, max;
    int width;
    uint8_t *row;
};
}  // namespace

static void set_level_pixel(void *ctx, float value)
{
    auto *p = static_cast<PreviewCtx *>(ctx);
    // max falls on pixel width, hence the extra pixel. With range 0 to 10 and width 100, value 5
    // gives pixel 50: byte 6, mask 0x20.
    float x = (value - p->min) * float(p->width) / (p->max - p->min);
    // x is truncated, so anything above -1 lands on pixel 0 or further.
    if (!(x > -1.0f && x < float(p->width) + 1.0f))
        return;
    int px = int(x);
    if (px > p->width)
        return;
    p->row[px >> 3] |= uint8_t(0x80u >> (px & 7));
}

void Cont_PreviewRow(const char *text, float min, float max, int width, uint8_t *row)
{
    std::memset(row, 0, Cont_PreviewRowBytes(width));
    // An empty or non-finite range would spoil the division in set_level_pixel; the row is already
    // cleared and stays blank.
    if (!text || width < 1 || !(max > min) || !std::isfinite(max - min))
        return;
    PreviewCtx ctx{min, max, width, row};
    const char *start, *rest = text;
    size_t length;
    while (Cont_NextLevelItem(rest, &start, &length, &rest)) {
        int type;
        float a, b, s;
        if (Cont_ParseLevelItem(start, length, &type, &a, &b, &s))
            Cont_ItemValues(type, a, b, s, set_level_pixel, &ctx);
    }
}

void Cont_RangeText(const Plan *plan, float value, char *out, size_t out_size)
{
    const char *fmt = plan && plan->dataset && plan->dataset->data_format[0] ? plan->dataset->data_format : "%g";
    char buf[64];
    format_float(buf, sizeof buf, fmt, value);
    const char *t = buf;
    while (*t == ' ')
        ++t;
    // strncpy may leave no terminator, so one is written after it; out_size must be at least 1.
    std::strncpy(out, t, out_size - 1);
    out[out_size - 1] = 0;
}

int Cont_ApplyLevelText(Plan *plan, const char *text)
{
    ContourState *cs = plan ? plan->contour : nullptr;
    if (!cs || !text || std::strlen(text) >= CONT_TEXT_MAX || std::strcmp(text, cs->levels_text) == 0)
        return 0;
    // Parsed before the copy, so refused text does not replace levels_text.
    if (!Cont_ParseLevels(plan, text))
        return 0;
    std::strcpy(cs->levels_text, text);
    contour_search(plan);
    plan->recompute = 1;
    return 1;
}

// Null until a dialog is installed; Cont_RunLevelsDialog then reports it as not implemented.
static void (*g_levels_dialog)(void *owner, Plan *plan);

void Cont_SetLevelsDialog(void (*run)(void *owner, Plan *plan)) { g_levels_dialog = run; }

void Cont_RunLevelsDialog(void *owner, Plan *plan)
{
    if (g_levels_dialog)
        g_levels_dialog(owner, plan);
    else
        MSG_NotImplemented("DlgCont_RunDialog");
}
