// EzDIB: the level grid and its gap filling.
#include "EzDIB.h"

#include <cmath>
#include <new>

#include "Interpolate.h"
#include "MirelText.h"
#include "common.h"

namespace mirel {

// Holds a grid of 16-bit levels and closes the gaps between written cells. SetSize must come
// first; SetLevel then writes cells and flags their columns, and a fill pass walks the flagged
// columns and after them every row, so that rows build on what the columns produced. Both fills
// share WalkLine and differ only in the function that computes a cell. GetPolarLevel reads the
// same cells by radius and angle.
static constexpr double kPi = 3.14159265358979323846;

void TEzDIB::SetSize(int32_t width, int32_t height, uint8_t fill)
{
    if (width < 0 || height < 0 || width > kGridSideMax || height > kGridSideMax)
        throw Exception(text::kImageTooLarge);
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The byte is repeated in both halves of the cell: 0xFF gives 0xFFFF, which is kLevelUnset.
    uint16_t value = static_cast<uint16_t>(fill | (fill << 8));
    try {
        // Both vectors are built before either member is touched, so a failed allocation leaves
        // the old grid whole.
        std::vector<uint16_t> cells(count, value);
        std::vector<uint8_t> used(static_cast<size_t>(width) + 1, 0);
        cells_.swap(cells);
        usedColumns_.swap(used);
    } catch (const std::bad_alloc &) {
        throw Exception(text::kOutOfMemory);
    }
    width_ = width;
    height_ = height;
}

void TEzDIB::Clear()
{
    // The swap gives the memory back, which clear() would not do.
    std::vector<uint16_t>().swap(cells_);
    width_ = 0;
    height_ = 0;
    usedColumns_.assign(1, 0);
}

bool TEzDIB::usedColumn(int32_t x) const
{
    return x >= 0 && static_cast<size_t>(x) < usedColumns_.size() && usedColumns_[x] != 0;
}

void TEzDIB::SetLevel(int32_t x, int32_t y, uint16_t level)
{
    if (cells_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_)
        throw Exception(text::kSetDibPixels);
    cells_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_] = level;
    // The level itself is not examined, so writing kLevelMissing also marks the column as used.
    usedColumns_[x] = 1;
}

uint16_t TEzDIB::GetLevel(int32_t x, int32_t y) const
{
    if (cells_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return kLevelUnset;
    return cells_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_];
}

uint16_t TEzDIB::GetPolarLevel(int32_t u, int32_t v)
{
    if (cells_.empty())
        return kLevelUnset;
    double du = static_cast<double>(u), dv = static_cast<double>(v);
    // Set before the range check, so lastRho and lastTheta are also updated for a pixel outside
    // the grid, but not when there are no cells.
    lastRho = 2.0 * std::sqrt(du * du + dv * dv);
    // The negations are integer ones, so (0, 0) gives atan2(+0, +0) = 0.
    lastTheta = std::atan2(static_cast<double>(-static_cast<int64_t>(v)),
                           static_cast<double>(-static_cast<int64_t>(u)));
    // The factor 2 in lastRho gives two rows per pixel. With height 201, u = 3 and v = 4 the
    // distance is 5, lastRho is 10 and the row is 190.
    int64_t row = RoundEven(height_ - 1 - lastRho);
    if (row < 0 || row >= height_)
        return kLevelUnset;
    double theta = lastTheta;
    // Only the local angle is moved to 0..2 pi; lastTheta keeps its sign. With width 361, an angle
    // of -pi/2 becomes 3 pi/2 and gives column 270.
    if (theta < 0)
        theta += 2 * kPi;
    int64_t column = RoundEven((width_ - 1) * theta / (2 * kPi));
    return GetLevel(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

namespace {

// One line of the grid: `count` cells starting at `first`, `step` apart.
struct Line {
    uint16_t *first;
    int32_t count;
    size_t step;
    // A step of 1 walks a row and a step of the grid width walks a column, so one routine serves
    // both.
    uint16_t &at(int32_t i) const { return first[static_cast<size_t>(i) * step]; }
};

// The walk shared by both fills: every run of unset cells between two set
// cells is filled by `value(p, q, c, j, k)` unless one end is missing, in
// which case it becomes missing. p, c are the end levels at positions q, j.
template <typename ValueFn>
void WalkLine(const Line &line, ValueFn value)
{
    // Reads cell 0 unconditionally, so a line needs at least one cell; both fills return early on
    // an empty grid. Cells after the last set one have no closing end and stay unset.
    int32_t p = line.at(0), q = 0;
    for (int32_t j = 1; j < line.count; ++j) {
        int32_t c = line.at(j);
        if (c == kLevelUnset)
            continue;
        if (j - q > 1) {
            // Levels above kLevelTop are markers, not heights, so they must not enter the
            // interpolation.
            bool missing = c > kLevelTop || p > kLevelTop;
            for (int32_t k = q + 1; k < j; ++k)
                line.at(k) = missing ? kLevelMissing : value(p, q, c, j, k);
        }
        p = c;
        q = j;
    }
}

}  // namespace

void TEzDIB::FillGapsLinear()
{
    if (cells_.empty())
        return;
    auto linear = [](int32_t p, int32_t q, int32_t c, int32_t j, int32_t k) {
        // Integer arithmetic, the division truncated towards zero.
        int64_t v = p + (int64_t(c) - p) * (int64_t(k) - q) / (int64_t(j) - q);
        return static_cast<uint16_t>(v);
    };
    for (int32_t x = 0; x < width_; ++x)
        if (usedColumns_[x])
            WalkLine(Line{&cells_[x], height_, static_cast<size_t>(width_)}, linear);
    for (int32_t y = 0; y < height_; ++y)
        WalkLine(Line{&cells_[static_cast<size_t>(y) * width_], width_, 1}, linear);
}

void TEzDIB::FillGapsSpline(TInterpolate &spline)
{
    if (cells_.empty())
        return;
    std::vector<double> xs, ys;
    auto fillLine = [&](const Line &line) {
        xs.clear();
        ys.clear();
        for (int32_t i = 0; i < line.count; ++i) {
            uint16_t level = line.at(i);
            // Only real values become knots; missing and unset cells are left out. In the row pass
            // the cells filled by the column pass count as knots too.
            if (level < kLevelMissing) {
                xs.push_back(i);
                ys.push_back(level);
            }
        }
        if (xs.size() < 3)
            throw Exception(text::kFewKnots);
        spline.Prepare(static_cast<int32_t>(xs.size()), xs.data(), ys.data());
        if (!spline.Ready())
            throw Exception(text::kSplineFP);
        WalkLine(line, [&](int32_t, int32_t, int32_t, int32_t, int32_t k) {
            int64_t v = RoundEven(spline.Evaluate(k));
            // A spline can swing past its knots. Clamping keeps such a result a value, since 65534
            // or 65535 would read as missing or unset.
            if (v < 0)
                v = 0;
            if (v > kLevelTop)
                v = kLevelTop;
            return static_cast<uint16_t>(v);
        });
    };
    for (int32_t x = 0; x < width_; ++x)
        if (usedColumns_[x])
            fillLine(Line{&cells_[x], height_, static_cast<size_t>(width_)});
    // Rows have no used flag, so each one is walked and must offer three knots.
    for (int32_t y = 0; y < height_; ++y)
        fillLine(Line{&cells_[static_cast<size_t>(y) * width_], width_, 1});
}

}  // namespace mirel
