/*
 * Works out array results for the macro language element by element and builds the nodes that hold
 * them. A worker tests its nodes first, through usable or a similar check, and returns without
 * writing or setting a status when they do not fit; a shift or line number out of range is refused
 * with a status on the result instead. The makers go through MacroNode_AllocArray, which releases
 * what the node held, so a source must be a different node from the result. The complex makers
 * size the interleaved arrays that the workers at the end fill or read.
 */
#include "macro/numerics/ArrayMath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/base/Num.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

namespace {

int64_t count_of(const MacroNode *a) { return a ? MacroNode_Count(a) : 0; }

float to_float(double v) { return Builtin_ToFloat(v); }

// Compares element counts, not shapes, so a larger result passes and its extra elements stay as
// they were. A null node or null data fails, and the callers then return silently.
bool usable(const MacroNode *a, const MacroNode *result)
{
    return a && result && a->data && result->data && count_of(a) <= count_of(result);
}

// Element i is read before element i is written and no other is touched, so a and result may share
// one buffer.
template <typename Fn> void map_each(const MacroNode *a, MacroNode *result, Fn fn)
{
    if (!usable(a, result))
        return;
    const int64_t n = count_of(a);
    for (int64_t i = 0; i < n; ++i)
        result->data[i] = fn(a->data[i]);
}

// Releases whatever the node holds and makes it a number carrying `status`.
int fail(MacroNode *node, int status)
{
    MacroNode_SetNumber(node, 0.0f);
    node->status = status;
    return status;
}

// Refuses counts below 1 and anything over 2^40 bytes, which is 2^38 floats of 4 bytes. The caller
// sees the same null as for a failed malloc, and otherwise owns the buffer.
float *alloc_floats(int64_t n)
{
    if (n < 1 || n > (int64_t(1) << 40) / int64_t(sizeof(float)))
        return nullptr;
    return static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
}

// Swaps from both ends inwards until the indexes meet, so the middle value of an odd count stays
// put and n of 0 or 1 does nothing.
void reverse(float *v, int n)
{
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const float t = v[i];
        v[i] = v[j];
        v[j] = t;
    }
}

} // namespace

int Array_ArgToInt(float v) { return float_to_int_sat(v); }

int64_t Array_Map(const float *source, float *destination, int64_t count, double (*fn)(double))
{
    if (!source || !destination || !fn)
        return 0;
    for (int64_t i = 0; i < count; ++i)
        destination[i] = to_float(fn(static_cast<double>(source[i])));
    return count;
}

// The product with factor is formed in double before fn sees it, so nothing is rounded to float
// until the store.
int64_t Array_MapScaled(const float *source, float *destination, int64_t count,
                        double (*fn)(double), double factor)
{
    if (!source || !destination || !fn)
        return 0;
    for (int64_t i = 0; i < count; ++i)
        destination[i] = to_float(fn(static_cast<double>(source[i]) * factor));
    return count;
}

// NaN fails the test and goes through ceil, which hands it back. 2.7 gives 2 and -2.7 gives -2.
double Math_Truncate(double x) { return x > 0 ? std::floor(x) : std::ceil(x); }

// n & (n - 1) clears the lowest set bit, which leaves 0 when there was just one: 8 & 7 is 0, 6 & 5
// is 4. Testing n >= 2 first keeps out 0 and 1, which would pass the bit test, and stops n - 1
// overflowing at the smallest int.
bool Math_IsPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

void Array_Transpose(const float *source, float *destination, int cols, int rows)
{
    if (!source || !destination)
        return;
    // With 3 columns and 2 rows, element (0, 2) goes from index 2 to 2 * 2 + 0 = 4. The indexes
    // are widened to 64 bits before multiplying, as the product may pass the int range.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            destination[static_cast<int64_t>(c) * rows + r] = source[static_cast<int64_t>(r) * cols + c];
}

// Pairs elements by flat index, so b must have a's shape for the pairs to match; the count test
// only keeps the reads of b within its data.
void Array_Binary(const MacroNode *a, const MacroNode *b, MacroNode *result, ArrayOp op)
{
    if (!usable(a, result) || !b || !b->data || count_of(b) < count_of(a))
        return;
    const int64_t n = count_of(a);
    for (int64_t i = 0; i < n; ++i) {
        const double x = a->data[i], y = b->data[i];
        double r;
        switch (op) {
        case AOP_PLUS: r = x + y; break;
        case AOP_MINUS: r = x - y; break;
        case AOP_TIMES: r = x * y; break;
        case AOP_DIVIDE: r = x / y; break;
        case AOP_ATAN2: r = std::atan2(x, y); break;
        case AOP_POW: r = std::pow(x, y); break;
        // AOP_MOD lands here, as would a value outside the enum. fmod takes the sign of x: -7 mod
        // 3 gives -1.
        default: r = std::fmod(x, y); break;
        }
        result->data[i] = to_float(r);
    }
}

// The comparisons are written so that a NaN on either side gives what the
// mask's table says: every ordered comparison with NaN is false.
void Array_MaskGT(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return x > v ? 1.0f : 0.0f; }); }
void Array_MaskGE(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return x >= v ? 1.0f : 0.0f; }); }
// Written as the negation of x >= v, which differs from x < v just for NaN, where this form gives
// 1.
void Array_MaskLT(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return x >= v ? 0.0f : 1.0f; }); }
void Array_MaskLE(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return x > v ? 0.0f : 1.0f; }); }
// Built from < and > because x != v is true for a NaN and would give 1 here instead of 0.
void Array_MaskNE(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return (x < v || x > v) ? 1.0f : 0.0f; }); }
// The mirror of Array_MaskNE, so the two masks add up to 1 at every element, NaN included.
void Array_MaskEQ(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return (x < v || x > v) ? 0.0f : 1.0f; }); }
void Array_ZapNaN(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return std::isnan(x) ? v : x; }); }
void Array_Recode(const MacroNode *a, MacroNode *r, float v) { map_each(a, r, [v](float x) { return x == 0.0f ? v : x; }); }

void Array_ShiftLeft(const MacroNode *a, MacroNode *result)
{
    if (!usable(a, result))
        return;
    for (int r = 0; r < a->rows; ++r) {
        const float *s = a->data + static_cast<int64_t>(r) * a->cols;
        float *d = result->data + static_cast<int64_t>(r) * a->cols;
        // A row 1 2 3 becomes 2 3 3. Going left to right reads s[c + 1] before it could be
        // overwritten, so a shared buffer works too.
        for (int c = 0; c + 1 < a->cols; ++c)
            d[c] = s[c + 1];
        d[a->cols - 1] = s[a->cols - 1];
    }
}

void Array_ShiftRight(const MacroNode *a, MacroNode *result)
{
    if (!usable(a, result))
        return;
    for (int r = 0; r < a->rows; ++r) {
        const float *s = a->data + static_cast<int64_t>(r) * a->cols;
        float *d = result->data + static_cast<int64_t>(r) * a->cols;
        // Runs right to left so that s[c - 1] is read before it is overwritten when both nodes
        // share a buffer; the other direction would then spread the first value over the row.
        for (int c = a->cols - 1; c > 0; --c)
            d[c] = s[c - 1];
        d[0] = s[0];
    }
}

void Array_ShiftUp(const MacroNode *a, MacroNode *result)
{
    if (!usable(a, result))
        return;
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r) {
        // The last row has none below it and copies its own values. memcpy needs a and result to
        // have separate buffers.
        const int from = r + 1 < a->rows ? r + 1 : r;
        std::memcpy(result->data + r * w, a->data + from * w, static_cast<size_t>(w) * sizeof(float));
    }
}

void Array_ShiftDown(const MacroNode *a, MacroNode *result)
{
    if (!usable(a, result))
        return;
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r) {
        // Row 0 repeats itself, so rows A B C become A A B.
        const int from = r > 0 ? r - 1 : 0;
        std::memcpy(result->data + r * w, a->data + from * w, static_cast<size_t>(w) * sizeof(float));
    }
}

namespace {

// The shift of a rotation: a negative one gets the line count added once;
// then 1 .. n - 1 is required. Returns -1 when refused.
int rotation_shift(float arg, int lines)
{
    // With 5 lines, -2 becomes 3 and is accepted, while -7 becomes -2 and is refused, as are 0 and
    // 5. An array of one line has no valid shift at all.
    int n = Array_ArgToInt(arg);
    if (n < 0)
        n += lines;
    return (n >= 1 && n <= lines - 1) ? n : -1;
}

} // namespace

void Array_RotateRows(const MacroNode *a, MacroNode *result, float arg)
{
    if (!usable(a, result))
        return;
    const int n = rotation_shift(arg, a->rows);
    if (n < 0) {
        result->status = MS_OUT_OF_RANGE;
        return;
    }
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r) {
        // C++ gives % the sign of the dividend, so the row count is added before the second %. For
        // r = 0, n = 1 and 4 rows, -1 % 4 is -1, plus 4 is 3: the last row moves to the top.
        const int from = ((r - n) % a->rows + a->rows) % a->rows;
        std::memcpy(result->data + r * w, a->data + from * w, static_cast<size_t>(w) * sizeof(float));
    }
}

void Array_RotateCols(const MacroNode *a, MacroNode *result, float arg)
{
    if (!usable(a, result))
        return;
    const int n = rotation_shift(arg, a->cols);
    if (n < 0) {
        result->status = MS_OUT_OF_RANGE;
        return;
    }
    // The same wrap inside each row: n = 1 turns 1 2 3 4 into 4 1 2 3.
    for (int r = 0; r < a->rows; ++r) {
        const float *s = a->data + static_cast<int64_t>(r) * a->cols;
        float *d = result->data + static_cast<int64_t>(r) * a->cols;
        for (int c = 0; c < a->cols; ++c)
            d[c] = s[((c - n) % a->cols + a->cols) % a->cols];
    }
}

void Array_Duplicate(const MacroNode *a, MacroNode *result, float arg, bool columns)
{
    if (!usable(a, result))
        return;
    const int k = Array_ArgToInt(arg);
    if (k < 0 || k > (columns ? a->cols : a->rows) - 1) {
        result->status = MS_OUT_OF_RANGE;
        return;
    }
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r)
        for (int c = 0; c < a->cols; ++c)
            result->data[r * w + c] = columns ? a->data[r * w + k] : a->data[k * w + c];
}

void Array_Flip(const MacroNode *a, MacroNode *result, bool columns)
{
    if (!usable(a, result))
        return;
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r)
        for (int c = 0; c < a->cols; ++c)
            result->data[r * w + c] =
                columns ? a->data[r * w + (a->cols - 1 - c)] : a->data[(a->rows - 1 - r) * w + c];
    // The scale is turned in place on the result, so it must hold a's values on entry.
    if (columns && result->colscale)
        reverse(result->colscale, a->cols);
    if (!columns && result->rowscale)
        reverse(result->rowscale, a->rows);
}

void Array_TransferInto(const MacroNode *a, const MacroNode *b, MacroNode *result)
{
    if (!usable(a, result) || !b || !b->data)
        return;
    // Filling the result from a first leaves a's values wherever b does not reach.
    std::memcpy(result->data, a->data, static_cast<size_t>(count_of(a)) * sizeof(float));
    // The overlap is the smaller extent in each direction: a of 4 columns by 3 rows and b of 2
    // columns by 5 rows share 2 columns by 3 rows.
    const int rows = a->rows < b->rows ? a->rows : b->rows;
    const int cols = a->cols < b->cols ? a->cols : b->cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            result->data[static_cast<int64_t>(r) * a->cols + c] = b->data[static_cast<int64_t>(r) * b->cols + c];
    if (a->colscale && result->colscale)
        std::memcpy(result->colscale, a->colscale, static_cast<size_t>(a->cols) * sizeof(float));
    if (a->rowscale && result->rowscale)
        std::memcpy(result->rowscale, a->rowscale, static_cast<size_t>(a->rows) * sizeof(float));
}

void Array_Interleave(const MacroNode *a, const MacroNode *b, MacroNode *result)
{
    if (!usable(a, result) || !b || !b->data || count_of(b) < count_of(a))
        return;
    // b is indexed with a's width, so its columns line up only when both arrays have one shape.
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r)
        for (int c = 0; c < a->cols; ++c)
            result->data[r * w + c] = ((r + c) % 2 == 0) ? a->data[r * w + c] : b->data[r * w + c];
}

// Each sum is complete before its row is written. Accumulating in float is part of the result:
// 16777216 + 1 stays 16777216, so a double sum would give other values.
void Array_RowSums(const MacroNode *a, MacroNode *result, bool average)
{
    if (!usable(a, result))
        return;
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r) {
        float sum = 0.0f;  // accumulated in float, as the language always did
        for (int c = 0; c < a->cols; ++c)
            sum += a->data[r * w + c];
        if (average)
            sum = sum / static_cast<float>(a->cols);
        for (int c = 0; c < a->cols; ++c)
            result->data[r * w + c] = sum;
    }
}

void Array_ColumnSums(const MacroNode *a, MacroNode *result, bool average)
{
    if (!usable(a, result))
        return;
    // Steps w elements to go down a column; the average therefore divides by the row count.
    const int64_t w = a->cols;
    for (int c = 0; c < a->cols; ++c) {
        float sum = 0.0f;
        for (int r = 0; r < a->rows; ++r)
            sum += a->data[r * w + c];
        if (average)
            sum = sum / static_cast<float>(a->rows);
        for (int r = 0; r < a->rows; ++r)
            result->data[r * w + c] = sum;
    }
}

void Array_ScaleValues(const MacroNode *a, MacroNode *result, bool rows)
{
    if (!usable(a, result))
        return;
    const int64_t w = a->cols;
    for (int r = 0; r < a->rows; ++r)
        for (int c = 0; c < a->cols; ++c) {
            float v;
            if (rows)
                v = a->rowscale ? a->rowscale[r] : static_cast<float>(r);
            else
                v = a->colscale ? a->colscale[c] : static_cast<float>(c);
            result->data[r * w + c] = v;
        }
}

int MacroNode_AllocArray(MacroNode *node, int cols, int rows, int layers)
{
    if (!node)
        return MS_CANNOT_COMPLETE;
    if (cols < 1 || rows < 1 || layers < 1)
        return fail(node, MS_CANNOT_COMPLETE);
    // The old contents go before the new buffers are requested, so a failure below does not bring
    // them back.
    MacroNode_SetNumber(node, 0.0f);
    const int64_t count = static_cast<int64_t>(cols) * rows * layers;
    float *data = alloc_floats(count);
    float *cs = alloc_floats(cols);
    float *rs = alloc_floats(rows);
    float *ls = layers >= 2 ? alloc_floats(layers) : nullptr;
    // One test covers all the requests, and free accepts null, so whichever succeeded is released
    // here. A null ls is normal for a single layer and counts as a failure only from two layers
    // up.
    if (!data || !cs || !rs || (layers >= 2 && !ls)) {
        std::free(data);
        std::free(cs);
        std::free(rs);
        std::free(ls);
        return fail(node, MS_NO_MEMORY);
    }
    for (int i = 0; i < cols; ++i)
        cs[i] = static_cast<float>(i);
    for (int i = 0; i < rows; ++i)
        rs[i] = static_cast<float>(i);
    for (int i = 0; ls && i < layers; ++i)
        ls[i] = static_cast<float>(i);
    node->kind = MK_ARRAY;
    node->owns = 1;
    node->cols = cols;
    node->rows = rows;
    node->layers = layers;
    node->data = data;
    node->colscale = cs;
    node->rowscale = rs;
    node->layerscale = ls;
    node->source = nullptr;
    node->status = 0;
    return 0;
}

int MacroNode_FillNew(MacroNode *node, int cols, int rows, int layers, float value)
{
    const int status = MacroNode_AllocArray(node, cols, rows, layers);
    if (status != 0)
        return status;
    const int64_t n = MacroNode_Count(node);
    for (int64_t i = 0; i < n; ++i)
        node->data[i] = value;
    return 0;
}

int MacroNode_RandomNew(MacroNode *node, int cols, int rows, int layers)
{
    // One generator for the program, reseeded from the calendar time in
    // ticks whenever that differs from the seed last used, so calls within
    // the same second continue one sequence.
    static std::minstd_rand generator;
    static uint32_t last_seed = 0;
    // Without this flag a first seed of 0 would equal last_seed, and the generator would not be
    // seeded.
    static bool seeded = false;
    int status = MacroNode_AllocArray(node, cols, rows, layers);
    if (status != 0)
        return status == MS_NO_MEMORY ? fail(node, MS_CANNOT_COMPLETE) : status;
    const uint32_t seed = TIME_Ticks();
    if (!seeded || seed != last_seed) {
        generator.seed(seed ? seed : 1u);
        last_seed = seed;
        seeded = true;
    }
    // Both ends are included, so after the division by 32767 exactly 0 and exactly 1 can occur.
    std::uniform_int_distribution<int> draw(0, 32767);
    const int64_t n = MacroNode_Count(node);
    for (int64_t i = 0; i < n; ++i)
        node->data[i] = static_cast<float>(draw(generator)) / 32767.0f;
    return 0;
}

void MacroNode_SetScales(MacroNode *result, const MacroNode *source, float first, float last,
                         int which)
{
    if (!usable(source, result))
        return;
    // The values are copied before the scale is looked at, so a result without the chosen scale
    // still gets them.
    std::memcpy(result->data, source->data, static_cast<size_t>(count_of(source)) * sizeof(float));
    float *scale = which == 1 ? result->colscale : result->rowscale;
    const int n = which == 1 ? source->cols : source->rows;
    if (!scale)
        return;
    // One line divides 0 by 0 here, as the language always has: the scale
    // becomes NaN beyond its first value.
    const float step = (last - first) / static_cast<float>(n - 1);
    // Each value is computed from first, not from the one before, so rounding does not build up.
    // From 0 to 1 over 5 lines the step is 0.25 and the last value is 0 + 4 * 0.25 = 1.
    for (int i = 0; i < n; ++i)
        scale[i] = first + static_cast<float>(i) * step;
}

void MacroNode_Transpose(const MacroNode *source, MacroNode *result)
{
    if (!source || !result || !source->data || !result->data)
        return;
    // The caller must have sized result's buffers for the exchanged shape: source->rows column
    // scale values and source->cols row scale values.
    Array_Transpose(source->data, result->data, source->cols, source->rows);
    result->cols = source->rows;
    result->rows = source->cols;
    if (result->colscale) {
        for (int i = 0; i < source->rows; ++i)
            result->colscale[i] = source->rowscale ? source->rowscale[i] : static_cast<float>(i);
    }
    if (result->rowscale) {
        for (int i = 0; i < source->cols; ++i)
            result->rowscale[i] = source->colscale ? source->colscale[i] : static_cast<float>(i);
    }
}

int MacroNode_AllocComplex(const MacroNode *source, MacroNode *result)
{
    // The limit keeps 2 * cols within int: 2 * 0x3fffffff is 0x7ffffffe.
    if (!source || source->cols > 0x3fffffff)
        return fail(result, MS_CANNOT_COMPLETE);
    const int status = MacroNode_AllocArray(result, 2 * source->cols, source->rows, 1);
    if (status != 0)
        return status;
    // Scale values 10, 20 become 10, 10, 20, 20, so both parts of a complex column carry the same
    // one.
    for (int k = 0; k < source->cols; ++k) {
        const float v = source->colscale ? source->colscale[k] : static_cast<float>(k);
        result->colscale[2 * k] = result->colscale[2 * k + 1] = v;
    }
    for (int r = 0; r < source->rows; ++r)
        result->rowscale[r] = source->rowscale ? source->rowscale[r] : static_cast<float>(r);
    return 0;
}

int MacroNode_AllocFromComplex(const MacroNode *source, MacroNode *result)
{
    if (!source || source->cols % 2 != 0)
        return fail(result, MS_BAD_PARAMETERS);
    const int status = MacroNode_AllocArray(result, source->cols / 2, source->rows, 1);
    if (status != 0)
        return status;
    // Takes the first value of each pair, so 10, 10, 20, 20 gives 10, 20 again.
    for (int k = 0; k < result->cols; ++k)
        result->colscale[k] = source->colscale ? source->colscale[2 * k] : static_cast<float>(2 * k);
    for (int r = 0; r < source->rows; ++r)
        result->rowscale[r] = source->rowscale ? source->rowscale[r] : static_cast<float>(r);
    return 0;
}

namespace {

// result (cols complex columns) from two arrays of one shape.
template <typename Fn>
void make_complex(const MacroNode *p, const MacroNode *q, MacroNode *result, Fn pair)
{
    // Accepts only a result exactly twice as wide as p. The loops run over p's shape, so q must
    // have that shape and result at least as many rows.
    if (!p || !q || !p->data || !q->data || !result || !result->data || result->cols != 2 * p->cols)
        return;
    for (int r = 0; r < p->rows; ++r)
        for (int c = 0; c < p->cols; ++c) {
            const int64_t i = static_cast<int64_t>(r) * p->cols + c;
            float *d = result->data + static_cast<int64_t>(r) * result->cols + 2 * c;
            pair(p->data[i], q->data[i], d);
        }
}

template <typename Fn> void from_complex(const MacroNode *z, MacroNode *result, Fn part)
{
    // An odd width cannot equal 2 * result->cols, so it is refused here. The result needs at least
    // z's rows.
    if (!z || !z->data || !result || !result->data || 2 * result->cols != z->cols)
        return;
    for (int r = 0; r < z->rows; ++r)
        for (int c = 0; c < result->cols; ++c) {
            const float *s = z->data + static_cast<int64_t>(r) * z->cols + 2 * c;
            result->data[static_cast<int64_t>(r) * result->cols + c] = part(s[0], s[1]);
        }
}

} // namespace

void Array_ComplexFromParts(const MacroNode *re, const MacroNode *im, MacroNode *result)
{
    make_complex(re, im, result, [](float a, float b, float *d) {
        d[0] = a;
        d[1] = b;
    });
}

void Array_ComplexFromPolar(const MacroNode *amp, const MacroNode *phase, MacroNode *result)
{
    // The phase is in radians, as cos and sin take it: amplitude 2 and phase 0 give the pair 2, 0.
    make_complex(amp, phase, result, [](float a, float p, float *d) {
        d[0] = to_float(static_cast<double>(a) * std::cos(static_cast<double>(p)));
        d[1] = to_float(static_cast<double>(a) * std::sin(static_cast<double>(p)));
    });
}

void Array_RealPart(const MacroNode *z, MacroNode *r) { from_complex(z, r, [](float a, float) { return a; }); }
void Array_ImagPart(const MacroNode *z, MacroNode *r) { from_complex(z, r, [](float, float b) { return b; }); }

void Array_Amplitude(const MacroNode *z, MacroNode *r)
{
    from_complex(z, r, [](float a, float b) {
        // Squared in double, where the square of the largest float still fits; in float it would
        // overflow. The pair 3, 4 gives 5.
        const double x = a, y = b;
        return to_float(std::sqrt(x * x + y * y));
    });
}

void Array_Phase(const MacroNode *z, MacroNode *r)
{
    from_complex(z, r, [](float a, float b) {
        // atan2 wants y before x, so the imaginary part goes first. The angle is in radians from
        // -pi to pi: the pair 0, 1 gives pi / 2.
        return to_float(std::atan2(static_cast<double>(b), static_cast<double>(a)));
    });
}
