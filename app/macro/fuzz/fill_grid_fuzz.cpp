// Fuzz target of the fills and kriging on raw grids: the input chooses a
// small grid (up to 12 x 12), its scales (even, uneven, reversed, equal
// ends), its values from a small alphabet (the missing value 0, NaN,
// infinities, ordinary numbers), the method and the kriging settings and
// whether kriging runs on three workers; then Fill_Grid runs with variances. Every read and write must stay inside the
// arrays, and every run must end.
#include "macro/numerics/Fill.h"
#include "macro/numerics/Krig.h"
#include "macro/numerics/KrigThreads.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t *p;
    size_t n;
    uint8_t byte() { return n ? (--n, *p++) : 0; }
};

float value_of(uint8_t b)
{
    switch (b % 8) {
    case 0: return 0.0f; // missing
    case 1: return std::nanf("");
    case 2: return b & 0x80 ? HUGE_VALF : -HUGE_VALF;
    case 3: return 1e30f;
    default: return static_cast<float>(b) / 7.0f - 10.0f;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 512)
        return 0;
    Reader in{data, size};
    const int cols = in.byte() % 12 + 1, rows = in.byte() % 12 + 1;
    FillParameters p;
    std::memset(&p, 0, sizeof p);
    p.method = in.byte() % 6;
    p.line_direction = in.byte() % 3;
    p.weight_function = in.byte() % 4;
    p.missing_test = in.byte() % 3;
    p.search_range = in.byte() % 16 + 1;
    p.preserve = in.byte() & 1;
    p.missing_value = 0.0f;
    p.krig.model = in.byte() % 4;
    p.krig.desired = in.byte() % 40 + 1;
    p.krig.nugget = (in.byte() % 4) * 0.25;
    p.krig.sill = (in.byte() % 4 + 1) * 0.5;
    const uint8_t scales = in.byte();
    std::vector<float> xs(cols), ys(rows), v(static_cast<size_t>(cols) * rows), var(v.size());
    for (int i = 0; i < cols; ++i)
        xs[i] = scales & 1 ? static_cast<float>(cols - i) : static_cast<float>(i * i) * 0.5f;
    for (int j = 0; j < rows; ++j)
        ys[j] = scales & 2 ? 3.0f : static_cast<float>(j);
    for (float &x : v)
        x = value_of(in.byte());
    KrigThreads_Install(scales & 4 ? 3 : 1);
    Fill_MissingRange(&p);
    Fill_ScanGrid(&p, nullptr, v.data(), cols, rows, xs.data(), ys.data());
    Fill_Grid(v.data(), cols, rows, xs.data(), ys.data(), &p, var.data());
    return 0;
}
