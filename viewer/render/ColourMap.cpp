// ColourMap: bands, gradients, palette, levels and the legend bar.
#include "ColourMap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "MirelText.h"

namespace mirel {

// Maps data values to palette indexes and palette indexes to colours. A value becomes a level
// (LevelOfValue, CellLevel), the level a band (BuildLevelLookup), and bandToSlot gives the band's
// palette slot, whose colour BuildPalette computes with GradientColour. BuildLevelColours must
// have set the bands before palette, lookup or legend are built from them, so that all three
// agree.
ColourBands::ColourBands()
{
    for (int i = 0; i < 256; ++i)
        bandToSlot[i] = uint8_t(i);
}

void BuildLevelColours(ColourBands &bands, int32_t n, bool fold)
{
    n = std::clamp(n, 2, kGradientSlots);
    for (int i = 0; i < 256; ++i)
        bands.bandToSlot[i] = uint8_t(i);
    for (size_t i = 256; i < bands.bandToSlot.size(); ++i)
        bands.bandToSlot[i] = 0;
    if (!fold) {
        bands.bandCount = n;
        return;
    }
    // Folded bands run up through the slots and back, sharing the middle one: n = 4 gives 7 bands
    // with slots 0 1 2 3 2 1 0.
    bands.bandCount = 2 * n - 1;
    for (int i = 0; i < n; ++i) {
        bands.bandToSlot[i] = uint8_t(i);
        bands.bandToSlot[2 * n - 2 - i] = uint8_t(i);
    }
}

static uint8_t Channel(int64_t v) { return uint8_t(std::clamp<int64_t>(v, 0, 255)); }

// Packs red into the lowest byte, then green and blue, each limited to 0..255 by Channel.
static int32_t Rgb(int64_t r, int64_t g, int64_t b)
{
    return int32_t(Channel(r)) | (int32_t(Channel(g)) << 8) | (int32_t(Channel(b)) << 16);
}

int32_t GradientColour(const ControlModel &controls, float f)
{
    // Folding comes before reversing. It sends both 0.25 and 0.75 to 0.5, the middle to 0 and both
    // ends to 1.
    if (controls.Checked(Ctl::CBfold))
        f = std::fabs((f - 0.5f) * 2.0f);
    if (controls.Checked(Ctl::CBreverse))
        f = 1.0f - f;
    // Written as a negated test because every comparison with NaN is false; `f < 0` would let it
    // through.
    if (!(f >= 0.0f))  // also NaN
        f = 0.0f;
    if (f > 1.0f)
        f = 1.0f;
    const int32_t k = controls.ItemIndex(Ctl::CBtype);
    if (k < 0 || k > 8)
        throw ezurierror(text::kGet24bitRGB);
    double d, e;
    // The type index holds two choices: k % 3 picks the floor d and range e, k / 3 the colour
    // family. So k = 7 is spectral with d = 0 and e = 200.
    switch (k % 3) {
    case 0: d = 0; e = 255; break;
    case 1: d = 0; e = 200; break;
    default: d = 80; e = 175; break;
    }
    const double pi = 3.14159265358979323846;
    const double F = f;
    switch (k / 3) {
    case 0: {  // smooth: three cosine humps, blue - green - red
        // Where the cosine is negative, the maximum holds the channel at the floor d.
        int64_t r = std::max<int64_t>(int64_t(d), int64_t(d) + RoundEven(e * std::cos((F - 0.81) * 1.1 * pi)));
        int64_t g = std::max<int64_t>(int64_t(d), int64_t(d) + RoundEven(e * std::cos((F - 0.5) * pi)));
        int64_t b = std::max<int64_t>(int64_t(d), int64_t(d) + RoundEven(e * std::cos((F - 0.19) * 1.1 * pi)));
        return Rgb(r, g, b);
    }
    case 1: {  // grey
        int64_t v = RoundEven(e * F + d);
        return Rgb(v, v, v);
    }
    default: {  // spectral: blue, cyan, pale green, yellow, red
        // Each third moves through its own part of the scale. With k = 6, F = 0 gives pure blue
        // and F = 1 pure red.
        if (F < 1.0 / 3.0)
            return Rgb(0, RoundEven(3 * e * F + d), int64_t(d + e));
        if (F < 2.0 / 3.0) {
            double g = F - 1.0 / 3.0;
            return Rgb(RoundEven(3 * e * g + d), int64_t(d + e), RoundEven(e * (1 - 3 * g) + d));
        }
        double g = F - 2.0 / 3.0;
        return Rgb(int64_t(d + e), RoundEven(e * (1 - 3 * g) + d), 0);
    }
    }
}

void BuildPalette(const ControlModel &controls, const ColourBands &bands, Palette *palette)
{
    palette->fill(0);
    // At least 1, so a single band does not divide by zero. Slots past the last band get a
    // fraction above 1, which GradientColour brings back into range.
    const int32_t denom = std::max(1, bands.bandCount - 1);
    for (int i = 0; i < kGradientSlots; ++i)
        (*palette)[i] = GradientColour(controls, float(i) / float(denom));
    (*palette)[kSlotBackground] = controls.Color(Ctl::SPBGcolor) & 0xFFFFFF;
    (*palette)[kSlotForeground] = controls.Color(Ctl::SPFGcolor) & 0xFFFFFF;
    (*palette)[kSlotContour] = controls.Color(Ctl::SPtokocolor) & 0xFFFFFF;
    (*palette)[kSlotVector] = controls.Color(Ctl::SPvectorcolor) & 0xFFFFFF;
    (*palette)[kSlotVectorHead] = controls.Color(Ctl::SPvectorheadcolor) & 0xFFFFFF;
}

void NewPaletteDib(const ControlModel &controls, const ColourBands &bands, Raster8 *raster,
                   int32_t width, int32_t height)
{
    BuildPalette(controls, bands, &raster->palette);
    width = std::max(width, 0);
    height = std::max(height, 0);
    try {
        raster->pixels.assign(size_t(width) * size_t(height), kSlotBackground);
    } catch (const std::bad_alloc &) {
        // Pixels and dimensions are cleared together, so the raster is a consistent empty one when
        // the exception leaves.
        raster->pixels.clear();
        raster->width = raster->height = 0;
        throw Exception(text::kOutOfMemory);
    }
    raster->width = width;
    raster->height = height;
}

// Scales spanMin to 0 and spanMax to 65533; the two must differ. Values outside the span give
// levels outside that range, which CellLevel limits.
int64_t LevelOfValue(const PlotData &data, float z)
{
    if (IsMissing(z))
        return kLevelMissing;
    return RoundEven((double(z) - double(data.spanMin)) * 65533.0 /
                     (double(data.spanMax) - double(data.spanMin)));
}

uint16_t CellLevel(int64_t level)
{
    if (level == kLevelMissing)
        return kLevelMissing;
    return uint16_t(std::clamp<int64_t>(level, 0, kLevelTop));
}

void BuildLevelLookup(const ColourBands &bands, int64_t levelOfZMin, int64_t levelOfZMax,
                      LevelLookup *lookup)
{
    lookup->fineLevel.assign(65536, 0);
    lookup->levelToSlot.assign(65536, 0);
    // Each band has 4096 fine steps and B is the last one, so fine / 4096 stays below bandCount.
    // With 7 bands B is 28671; for levels 0 to 65533, level 32767 gives 14336, which is band 3.
    const int64_t B = int64_t(bands.bandCount) * 4096 - 1;
    int64_t span = levelOfZMax - levelOfZMin;
    if (span == 0)
        span = 1;
    const double scale = double(B) / double(span);
    for (int64_t L = 0; L < 65536; ++L) {
        int64_t fine = std::clamp<int64_t>(RoundEven(scale * double(L - levelOfZMin)), 0, B);
        lookup->fineLevel[L] = int32_t(fine);
        lookup->levelToSlot[L] = bands.bandToSlot[size_t(fine / 4096)];
    }
    // Set after the loop, which treated these two entries as ordinary levels; here they become
    // background.
    for (int L : {65534, 65535}) {
        lookup->fineLevel[L] = 201 * 4096;
        lookup->levelToSlot[L] = kSlotBackground;
    }
}

LegendPlace DrawLegendBar(const ControlModel &controls, const ColourBands &bands,
                          const ImageLayout &layout, Raster8 *bar, int32_t height, int32_t width)
{
    // The height comes before the width in this function's parameters but after it in
    // NewPaletteDib's, so the order changes here.
    NewPaletteDib(controls, bands, bar, width, height);
    for (int32_t y = 0; y < bar->height; ++y)
        for (int32_t x = 0; x < bar->width; ++x) {
            // The one-pixel frame covers the outermost bar pixels. Inside, bands share the full
            // width evenly: 7 bands on 140 pixels get 20 each.
            bool border = y == 0 || x == 0 || y == bar->height - 1 || x == bar->width - 1;
            bar->At(x, y) = border ? kSlotForeground
                                   : bands.bandToSlot[size_t(int64_t(x) * bands.bandCount / bar->width)];
        }
    LegendPlace place;
    // Centres the bar on the plot plus both margins: plot 400, margin 50 and bar 300 give left =
    // 100.
    place.left = int32_t((int64_t(layout.plotWidth) + 2 * int64_t(layout.margin) - width) / 2);
    place.top = 2 * layout.margin + layout.plotHeight + layout.titleHeight;
    return place;
}

}  // namespace mirel
