// ColourMap: from Z values to palette colours. Owns the 8-bit raster record
// (Raster8) that the raster layers paint, the picture palette and its slot
// table, the colour bands (bandCount, bandToSlot), the nine colour gradients,
// the level of a value and the per-picture lookup tables from levels to
// bands and slots, and the legend's colour bar.
//
// Palette slots: 0-199 the gradient, 201 background (also missing and unset
// cells), 202 foreground, 203 contour lines, 204 vector lines, 205 vector
// heads; 200 and 206-255 black. Colours are 0x00BBGGRR (red lowest).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls.h"
#include "common.h"

namespace mirel {

constexpr uint8_t kSlotBackground = 201;
constexpr uint8_t kSlotForeground = 202;
constexpr uint8_t kSlotContour = 203;
constexpr uint8_t kSlotVector = 204;
constexpr uint8_t kSlotVectorHead = 205;
constexpr int kGradientSlots = 200;

using Palette = std::array<int32_t, 256>;

// An 8-bit picture raster: palette indexes, row 0 at the top, `width`
// bytes a row without padding (the Win32 DIB pads when it copies).
struct Raster8 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width * height slots
    Palette palette{};

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t &At(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The colour bands: bandCount bands from the lowest value up, and the
// palette slot of each (400 entries: up to 2 x 200 - 1 folded bands).
struct ColourBands {
    int32_t bandCount = kGradientSlots;
    std::array<uint8_t, 400> bandToSlot{};
    ColourBands();
};

// BuildLevelColours(n): n bands (band j -> slot j), or with `fold` 2n - 1
// bands rising to slot n - 1 and falling back to slot 0. n is clamped to
// 2..200 (the range of SEcolor), so the table is never overrun.
void BuildLevelColours(ColourBands &bands, int32_t n, bool fold);

// GradientColour(f): the colour of fraction f of the gradient chosen by
// CBtype (fold by CBfold, then reverse by CBreverse, then clamp to 0..1).
// Throws ezurierror("致命的エラー：get24bitRGB") when CBtype selects no item.
int32_t GradientColour(const ControlModel &controls, float f);

// BuildPalette: slots 0-199 GradientColour(i / (bandCount - 1)), 201-205
// from the five colour swatches, the rest black. Throws as GradientColour.
void BuildPalette(const ControlModel &controls, const ColourBands &bands, Palette *palette);

// NewPaletteDib: sizes the raster (a side below 0 counts as 0), gives it the
// palette of the moment and sets every pixel to slot 201. Throws as
// GradientColour; Exception("メモリが不足しています") when the pixels
// cannot be allocated.
void NewPaletteDib(const ControlModel &controls, const ColourBands &bands, Raster8 *raster,
                   int32_t width, int32_t height);

// LevelOfValue(z): 65534 for a missing value, else
// round((z - spanMin) x 65533 / (spanMax - spanMin)) halves to even.
// Never fails (NaN gives 0; an empty span saturates).
int64_t LevelOfValue(const PlotData &data, float z);
// The level as a grid cell holds it: 65534 for missing, else clamped to
// 0..65533.
uint16_t CellLevel(int64_t level);

// The per-picture tables of BuildLevelLookup: for each of the 65536 levels
// its band times 4096 plus a fraction (fineLevel) and its slot
// (levelToSlot); missing and unset levels take slot 201.
struct LevelLookup {
    std::vector<int32_t> fineLevel;    // 65536 entries
    std::vector<uint8_t> levelToSlot;  // 65536 entries
};

// BuildLevelLookup: spreads levelOfZMin..levelOfZMax over all bands (levels
// below take band 0, above the top band). An empty level range (equal
// levels) is taken as one level wide.
void BuildLevelLookup(const ColourBands &bands, int64_t levelOfZMin, int64_t levelOfZMax,
                      LevelLookup *lookup);

// DrawLegendBar: makes `bar` width x height with the foreground frame and
// the bands from left to right; returns its top-left place in the picture.
struct LegendPlace {
    int32_t top = 0;
    int32_t left = 0;
};
LegendPlace DrawLegendBar(const ControlModel &controls, const ColourBands &bands,
                          const ImageLayout &layout, Raster8 *bar, int32_t height, int32_t width);

}  // namespace mirel
