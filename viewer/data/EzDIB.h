// EzDIB: the level grid TEzDIB, the picture-sized grid of 16-bit levels that
// the drawing fills from the data before turning levels into colours, with
// its gap filling along columns and rows (linear or natural spline).
//
// Levels: 0..65533 are values (65533 the top of the level span), 65534 marks
// a missing value, 65535 a cell nothing has written (unset). Cell (x, y) is
// at index x + y * width; row 0 is the top of the picture.
#pragma once

#include <cstdint>
#include <vector>

namespace mirel {

class TInterpolate;

constexpr uint16_t kLevelTop = 65533;      // highest value level
constexpr uint16_t kLevelMissing = 65534;  // a missing value
constexpr uint16_t kLevelUnset = 65535;    // nothing written
constexpr int32_t kGridSideMax = 65535;    // largest width or height

class TEzDIB {
public:
    double lastRho = 0;    // twice the distance from the centre of the last polar lookup, pixels
    double lastTheta = 0;  // angle of the last polar lookup, radians, -pi..pi

    // Resizes the grid to width x height and sets every byte of it to `fill`
    // (0xFF makes every cell unset); clears the used-column flags. A side
    // below 0 or above 65535 throws Exception("作成するイメージが大きすぎます")
    // and leaves the grid as it was; so does a failed allocation
    // ("メモリが不足しています").
    void SetSize(int32_t width, int32_t height, uint8_t fill);
    // Frees the cells; HasCells is false afterwards.
    void Clear();
    bool HasCells() const { return !cells_.empty(); }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The cells, row after row; empty when the grid holds nothing.
    const std::vector<uint16_t> &cells() const { return cells_; }
    // Whether a value has been set in column x since the last SetSize.
    bool usedColumn(int32_t x) const;

    // Stores a level and marks the column used; a position outside the grid
    // throws Exception("致命的エラー：setDIBpixels").
    void SetLevel(int32_t x, int32_t y, uint16_t level);
    // The level at (x, y); 65535 outside the grid (never fails).
    uint16_t GetLevel(int32_t x, int32_t y) const;
    // The level at the polar position of a picture pixel for cylindrical
    // pictures: u = centre column - pixel column, v = pixel row - centre row.
    // Rows run from the rim (row 0) to the centre, two rows per pixel of
    // radius; columns run once round the circle, counter-clockwise from the
    // right. Sets lastRho and lastTheta; 65535 outside or without cells.
    uint16_t GetPolarLevel(int32_t u, int32_t v);

    // Fills the unset cells between two set cells of each used column, then
    // of each row, by integer linear interpolation (truncated towards zero);
    // a gap next to a missing cell becomes missing. Never fails.
    void FillGapsLinear();
    // The same walk with a natural cubic spline through the value cells of
    // each line (`spline` is prepared per line; its Method is left as set by
    // the caller, normally CSpline). Throws Exception("データ数が少ないライン
    // があるためスプライン補完できません") for a walked line with fewer than
    // 3 value cells and Exception("スプライン補間でエラー（浮動小数点）") when
    // a line's spline cannot be built; the lines before it stay filled.
    void FillGapsSpline(TInterpolate &spline);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint16_t> cells_;
    std::vector<uint8_t> usedColumns_;  // width + 1 flags
};

}  // namespace mirel
