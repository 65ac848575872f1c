// ArraySort: sort(a) and sort(a, b).
#include "macro/lang/ArraySort.h"

#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// a before b: NaN is smaller than every number and equal to NaN.
static bool less_nan_first(float a, float b)
{
    if (std::isnan(a))
        return !std::isnan(b);
    if (std::isnan(b))
        return false;
    return a < b;
}

void Array_Sort(MacroNode *result, const MacroNode *array)
{
    // Only as many values as both nodes hold are touched, so a shorter result cannot be overrun.
    const int64_t n = std::min(MacroNode_Count(result), MacroNode_Count(array));
    if (n <= 0)
        return;
    // The sort works in the result's storage; the input keeps its order unless both share one
    // buffer.
    if (result->data != array->data)
        std::memmove(result->data, array->data, static_cast<size_t>(n) * sizeof(float));
    std::sort(result->data, result->data + n, less_nan_first);
}

void Array_SortBy(MacroNode *result, const MacroNode *keys, const MacroNode *values)
{
    const int64_t n = MacroNode_Count(values);
    if (n <= 0)
        return;
    // Surplus keys are ignored; too few keys or too small a result is an error.
    if (MacroNode_Count(keys) < n || MacroNode_Count(result) < n) {
        result->status = MS_DIMENSIONS;
        return;
    }
    int64_t *pos = static_cast<int64_t *>(std::malloc(static_cast<size_t>(n) * sizeof(int64_t)));
    if (!pos) {
        result->status = MS_NO_MEMORY;
        return;
    }
    for (int64_t i = 0; i < n; ++i)
        pos[i] = i;
    const float *k = keys->data;
    // Sorts positions, not values: keys 3, 1, 2 give positions 1, 2, 0, so values 10, 20, 30 come
    // out as 20, 30, 10. std::sort is not stable, hence the tie-break on position.
    std::sort(pos, pos + n, [k](int64_t a, int64_t b) {
        if (less_nan_first(k[a], k[b]))
            return true;
        if (less_nan_first(k[b], k[a]))
            return false;
        return a < b;  // equal keys keep their order
    });
    // The result must not share storage with the values, or entries would be overwritten before
    // they are read.
    for (int64_t i = 0; i < n; ++i)
        result->data[i] = values->data[pos[i]];
    std::free(pos);
}
