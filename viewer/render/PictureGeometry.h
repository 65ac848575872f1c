// PictureGeometry: the value ranges of the loaded points and the pixel
// geometry of the picture (ImageLayout), with every check that refuses a
// picture before anything is drawn. Text sizes come from the caller's
// measurer (the Win32 side measures with GDI in the picture's fonts), so
// the computation itself stays portable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "PictureMap.h"

namespace mirel {

// ComputeDataRanges: fills the ranges of PlotData (X, Y, Z, UV, the chosen
// Z range and reference magnitude, the level span) and writes the range
// fields EDenXmin..EDenYmax (and EDenZmin, EDenZmax, EDenVMax when not
// chosen) in the general format. Throws Exception(kBadXY / kBadUV) for a
// missing coordinate or vector component and ConvertError for a chosen
// value that is not a number; the ranges are then partly filled.
void ComputeDataRanges(PlotData &data, ControlModel &controls);

// Width and height of a text in a font row of LBfont.
struct TextSize {
    int32_t width = 0;
    int32_t height = 0;
};
using TextMeasurer = std::function<TextSize(int fontRow, const std::string &text)>;

// PrepareImageGeometry: fills `layout` from the size settings, the data's
// ranges (after ComputeDataRanges and the panel adjustment) and the
// measured legend and title texts, then checks the sizes (a picture whose
// bitmap exceeds 2^31 - 1 bytes or whose memory, about five bytes a pixel,
// exceeds the machine's is refused with kImageTooLarge before the size
// question is asked through env.ui) and the chosen ranges. Every failure throws
// Exception with its fixed message; the layout is then partly filled. The
// caller sizes its picture to layout.PictureWidth() x PictureHeight().
void PrepareImageGeometry(const RenderEnv &env, const TextMeasurer &measure);

}  // namespace mirel
