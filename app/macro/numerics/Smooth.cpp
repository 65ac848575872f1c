#include "macro/numerics/Smooth.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/ArrayMath.h"

namespace {

// Why the last run stopped: 0 done, 1 cancelled, 2 out of memory.
int g_last_failure = 0;

inline int clamp_index(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// One pass from `in` to `out`: every cell the float sum of its nine clamped
// neighbours over 9.
void smooth_pass(const float *in, float *out, int rows, int cols)
{
    for (int r = 0; r < rows; ++r) {
        const float *up = in + static_cast<int64_t>(clamp_index(r - 1, rows)) * cols;
        const float *mid = in + static_cast<int64_t>(r) * cols;
        const float *down = in + static_cast<int64_t>(clamp_index(r + 1, rows)) * cols;
        float *o = out + static_cast<int64_t>(r) * cols;
        for (int c = 0; c < cols; ++c) {
            const int l = clamp_index(c - 1, cols), rr = clamp_index(c + 1, cols);
            // The order of the additions is the scatter order of the
            // original loop: the source rows r - 1, r, r + 1 each add
            // their left, own and right values in turn.
            float s = 0.0f;
            s += up[l];
            s += up[c];
            s += up[rr];
            s += mid[l];
            s += mid[c];
            s += mid[rr];
            s += down[l];
            s += down[c];
            s += down[rr];
            o[c] = s / 9.0f;
        }
    }
}

} // namespace

int do_data_smoothing(const float *src, float *dst, int rows, int columns, int passes, int report,
                      float *min, float *max)
{
    g_last_failure = 0;
    if (!src || !dst || rows < 1 || columns < 1 || !min || !max)
        return 0;
    if (passes > 255)
        passes = 255;
    if (passes < 1)
        passes = 1;
    const int64_t n = static_cast<int64_t>(rows) * columns;
    float *work = static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
    if (!work) {
        g_last_failure = 2;
        if (report)
            MSG_SystemError(0, 65295);
        return 0;
    }
    std::memcpy(work, src, static_cast<size_t>(n) * sizeof(float));
    void *scope = MacroHost_ProgressPush(1, "Smoothing data...");
    MacroHost_ProgressRange(0, 100, rows * passes > 0 ? rows * passes : 1);
    // The passes alternate between the work array and dst; the last pass
    // writes dst.
    float *a = work, *b = dst;
    if (passes % 2 == 0) {
        std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(float));
        a = dst;
        b = work;
    }
    for (int p = 0; p < passes; ++p) {
        if (MacroHost_ProgressTick(p * rows)) {
            MacroHost_ProgressPop(scope);
            std::free(work);
            g_last_failure = 1;
            return 0;
        }
        smooth_pass(a, b, rows, columns);
        float *t = a;
        a = b;
        b = t;
    }
    // a holds the last pass (dst).
    float lo = dst[0], hi = dst[0];
    for (int64_t i = 1; i < n; ++i) {
        const float v = dst[i];
        if (v < lo)
            lo = v;
        if (!(hi >= v))
            hi = v;
    }
    *min = lo;
    *max = hi;
    MacroHost_ProgressPop(scope);
    std::free(work);
    return 1;
}

int MAC_Smooth(const MacroNode *source, MacroNode *result, float passes_arg)
{
    if (!source || !source->data || !result || !result->data)
        return 0;
    int passes = Array_ArgToInt(passes_arg);
    if (passes <= 0)
        passes = 1;
    float lo, hi;
    const int done = do_data_smoothing(source->data, result->data, source->rows, source->cols, passes, 0, &lo, &hi);
    if (!done)
        result->status = g_last_failure == 1 ? MS_USER_INTERRUPT : MS_NO_MEMORY;
    return done;
}
