/*
 * Edits 256-entry colour tables held as 768 bytes of red, green and blue: stretching, rotating,
 * painting and copying a range, preparing a table for export, and snapping bitmap colours to it.
 * The range edits take a private copy of the source where they read entries they may already have
 * overwritten, so source and destination may be the same table. Functions given a Plan take the
 * range from its first and last index, and painting and copying also follow its slot map.
 */
#include "plot/color/ClrEdit.h"

#include <cmath>
#include <cstring>

#include "core/model/Plan.h"

namespace {

int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void copy_entry(uint8_t *dst, int to, const uint8_t *src, int from)
{
    dst[3 * to] = src[3 * from];
    dst[3 * to + 1] = src[3 * from + 1];
    dst[3 * to + 2] = src[3 * from + 2];
}

// The colour range of a window, clamped to 0..255 with lo <= hi.
void range_of(const Plan *plan, int *lo, int *hi)
{
    *lo = clampi(plan->first_index, 0, 255);
    *hi = clampi(plan->last_index, 0, 255);
    // A reversed range shrinks to the single entry lo instead of being swapped.
    if (*hi < *lo)
        *hi = *lo;
}

// The entry index of centre + (s - p) * factor, clamped into lo..hi while
// still a float, so that no out-of-range value is converted.
int source_index(int centre, int s, int p, float factor, int lo, int hi)
{
    float v = static_cast<float>(centre) + static_cast<float>(s - p) * factor;
    // Written as a negation so that NaN also ends at lo.
    if (!(v >= static_cast<float>(lo)))
        return lo;
    if (v > static_cast<float>(hi))
        return hi;
    return clampi(static_cast<int>(v), lo, hi);
}

} // namespace

// The horizontal position moves the colours along the range and the vertical one sets how strongly
// they are stretched. In the middle of the window, x = 50 and y = 50 of 100 by 100, fx is 0 and
// gamma is 1, so every entry maps to itself.
void CLR_FiddleRange(int lo, int hi, int w, int h, int x, int y, const uint8_t *src, uint8_t *dst)
{
    lo = clampi(lo, 0, 255);
    hi = clampi(hi, lo, 255);
    uint8_t in[768];
    std::memcpy(in, src, sizeof in);
    int span = hi - lo;
    int centre = (hi + lo + 1) / 2;
    for (int i = 0; i < 256; ++i)
        if (i < lo || i > hi)
            copy_entry(dst, i, in, i);
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    x = clampi(x, 0, w);
    // Height is counted from the bottom and kept off both edges, so g lies between 0 and 2. A
    // window one pixel high can still give 0 here, which the later gamma test turns into 1.
    int d = y >= h ? 1 : (y <= 0 ? h - 1 : h - y);
    float fx = static_cast<float>(x) / static_cast<float>(w) - 0.5f;
    float g = 2.0f * static_cast<float>(d) / static_cast<float>(h);
    float gamma = g;
    if (g > 1.0f) {
        float r = std::log(static_cast<float>(span)) / std::log(static_cast<float>(span) / 4.0f + 0.5f);
        float e = (g - 1.0f) * (g - 1.0f) * (g - 1.0f) / r;
        // At g = 1 the exponent is 0 and gamma is 1, so this joins the lower half without a jump.
        // Towards g = 2 it approaches span / 2, which is 126.5 for the range 1 to 254.
        gamma = 2.0f * (std::pow(static_cast<float>(span), e) - 1.0f) + 1.0f;
        // A range of up to two entries has no stretch to give (r is 0 or
        // infinite there).
        if (!std::isfinite(gamma) || gamma <= 0.0f)
            gamma = 1.0f;
        centre += static_cast<int>(static_cast<float>(span) * (g - 1.0f) * fx);
    }
    if (!(gamma > 0.0f))
        gamma = 1.0f;
    int p = centre + static_cast<int>(static_cast<float>(span) * fx);
    // With the pointer on the range's edge the denominator is 0; the one
    // entry it scales is then (s - p) = 0 away, so the factor does not
    // matter and is taken as 0 instead of dividing.
    float fl = (p - lo) != 0 ? static_cast<float>(centre - lo) / static_cast<float>(p - lo) / gamma : 0.0f;
    float fu = (hi - p) != 0 ? static_cast<float>(hi - centre) / static_cast<float>(hi - p) / gamma : 0.0f;
    // The pointer entry p may lie outside the range. The two loops are cut to lo..hi, so one of
    // them may be empty but together they write each entry once.
    int lower_end = p < hi ? p : hi;
    for (int s = lo; s <= lower_end; ++s)
        copy_entry(dst, s, in, source_index(centre, s, p, fl, lo, hi));
    for (int s = (p + 1 > lo ? p + 1 : lo); s <= hi; ++s)
        copy_entry(dst, s, in, source_index(centre, s, p, fu, lo, hi));
}

void CLR_RotateRange(int lo, int hi, int n, const uint8_t *src, uint8_t *dst)
{
    uint8_t in[768];
    std::memcpy(in, src, sizeof in);
    // Reducing n first keeps the sum i - lo + n small, so it cannot overflow.
    if (n >= 256)
        n %= 256;
    else if (n <= -256)
        n = -((-n) % 256);
    lo = clampi(lo, 0, 255);
    hi = clampi(hi, lo, 255);
    std::memcpy(dst, in, sizeof in);
    if (n == 0)
        return;
    int size = hi - lo + 1;
    for (int i = lo; i <= hi; ++i) {
        // The second remainder makes negative shifts wrap too. In the range 1 to 254, a shift of 1
        // sends entry 254 to 1, and a shift of -1 sends entry 1 to 254.
        int k = ((i - lo + n) % size + size) % size;
        copy_entry(dst, lo + k, in, i);
    }
}

void CLR_RotateTable(const Plan *plan, int n, const uint8_t *src, uint8_t *dst)
{
    int lo, hi;
    range_of(plan, &lo, &hi);
    CLR_RotateRange(lo, hi, n, src, dst);
}

namespace {

// Calls act(j) for every index j of the range that shares the slot of an
// index from min(a, b) to max(a, b) inside the range.
template <typename Act>
void each_sharing_slot(const Plan *plan, int a, int b, Act act)
{
    int lo, hi;
    range_of(plan, &lo, &hi);
    // The limits reach one past each end, so a span wholly outside the range yields an empty loop
    // instead of touching its edge entry.
    int from = clampi(a < b ? a : b, lo, hi + 1);
    int to = clampi(a < b ? b : a, lo - 1, hi);
    const uint8_t *map = plan->colors.map;
    for (int i = from; i <= to; ++i)
        for (int j = lo; j <= hi; ++j)
            if (map[j] == map[i])
                act(j);
}

} // namespace

void CLR_PaintRange(const Plan *plan, const uint8_t *src, uint8_t *dst, int a, int b, int entry)
{
    uint8_t in[768];
    std::memcpy(in, src, sizeof in);
    if (dst != src)
        std::memcpy(dst, in, sizeof in);
    entry = clampi(entry, 0, 255);
    // The colour comes from the copy, so it stays the original even if the entry itself is being
    // painted.
    each_sharing_slot(plan, a, b, [&](int j) { copy_entry(dst, j, in, entry); });
}

// Unlike CLR_PaintRange, this leaves the rest of dst as it was.
void CLR_CopyRange(const Plan *plan, const uint8_t *src, uint8_t *dst, int a, int b)
{
    each_sharing_slot(plan, a, b, [&](int j) { copy_entry(dst, j, src, j); });
}

void CLR_ExportColors(const uint8_t *rgb, uint8_t *out, int *darkest, int *brightest)
{
    std::memmove(out, rgb, 768);
    int dark = -1, bright = -1;
    int dark_sum = 766, bright_sum = -1;
    for (int i = 0; i < 256; ++i) {
        int sum = out[3 * i] + out[3 * i + 1] + out[3 * i + 2];
        // An entry becomes the darkest only if it is closer to the current dark sum than to the
        // bright one. As it can take just one role, a table of one colour still yields two
        // different entries, 0 and 1.
        if (sum < dark_sum && dark_sum - sum > sum - bright_sum) {
            dark = i;
            dark_sum = sum;
        } else if (sum > bright_sum) {
            bright = i;
            bright_sum = sum;
        }
    }
    if (dark >= 0 && dark_sum > 0)
        out[3 * dark] = out[3 * dark + 1] = out[3 * dark + 2] = 0;
    if (bright >= 0 && bright_sum < 765)
        out[3 * bright] = out[3 * bright + 1] = out[3 * bright + 2] = 255;
    if (darkest)
        *darkest = dark;
    if (brightest)
        *brightest = bright;
}

// Quads are stored blue, green, red, and their fourth byte is left alone. On equal distances the
// lowest index wins.
void CLR_SnapQuads(const uint8_t *rgb, uint8_t *quads, int count)
{
    for (int q = 0; q < count; ++q) {
        uint8_t *quad = quads + 4 * q;
        int b = quad[0], g = quad[1], r = quad[2];
        int best = 0;
        long best_d = -1;
        for (int i = 0; i < 256; ++i) {
            long dr = rgb[3 * i] - r, dg = rgb[3 * i + 1] - g, db = rgb[3 * i + 2] - b;
            long dist = dr * dr + dg * dg + db * db;
            if (best_d < 0 || dist < best_d) {
                best = i;
                best_d = dist;
                if (dist == 0)
                    break;
            }
        }
        quad[0] = rgb[3 * best + 2];
        quad[1] = rgb[3 * best + 1];
        quad[2] = rgb[3 * best];
    }
}
