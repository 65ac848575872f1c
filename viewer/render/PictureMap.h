// PictureMap: the state of one picture (DrawPicture's land height, angles,
// Z levels and lift table) and the geometry every layer shares: the mapping
// from data to picture pixels, the arrow and its head, the vector arrows
// with their thinning, the tick spacing and tick range of the scales, the
// general number format and the label rows. Pure computation: the GDI
// drawing of the layers is the Win32 side's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ColourMap.h"
#include "Controls.h"
#include "common.h"

namespace mirel {

class TInterpolate;

// The mesh of scattered points, supplied by the mesh unit: `make` builds the
// triangles from meshX/meshY (MakeTriangleMesh), `fill` paints them into the
// level grid (FillTriangles). Unset hooks leave autoMesh data to the gap
// filling.
struct MeshHooks {
    std::function<void(PlotData &)> make;
    std::function<void(PlotData &)> fill;
};

// What the picture side works on. Every pointer must be set except `ui`
// (no notices shown) and `spline` (the spline gap filling then uses a
// private CSpline interpolant).
struct RenderEnv {
    PlotData *data = nullptr;
    ImageLayout *layout = nullptr;
    ControlModel *controls = nullptr;
    ColourBands *bands = nullptr;
    const UiHooks *ui = nullptr;
    TInterpolate *spline = nullptr;
    MeshHooks mesh;
};

// The set-up of a picture over the program's records (the mesh hooks
// unset: the caller gives them, with or without a progress window).
inline RenderEnv RenderEnvOf(PlotData *data, ImageLayout *layout, ControlModel *controls, ColourBands *bands,
                             const UiHooks *ui, TInterpolate *spline)
{
    RenderEnv env;
    env.data = data;
    env.layout = layout;
    env.controls = controls;
    env.bands = bands;
    env.ui = ui;
    env.spline = spline;
    return env;
}

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PixelPoint &o) const { return x == o.x && y == o.y; }
};

// The picture-wide values DrawPicture sets at its start.
struct PictureState {
    int32_t landHeight = 0;  // SElandheight, pixels
    double cosPhi = 1;       // cos(TBphi)
    double tanBeta = 0;      // tan(TBeta)
    int64_t levelOfZMin = 0;
    int64_t levelOfZMax = 65533;
    bool landView = false;
    bool cylindrical = false;
    std::vector<int32_t> liftTable;  // 65536 entries: lift in pixels of each level
};

// Sets the state from the controls and the data (step 1 of DrawPicture).
void BeginPicture(const RenderEnv &env, PictureState *state);

// DataToPixel: the picture pixel of a data position (Y first). Coordinates
// saturate at +-2^30 so no drawing call overflows.
PixelPoint DataToPixel(const RenderEnv &env, const PictureState &state, double dataY, double dataX);
// PointToPixel: the pixel of point i lifted by its level's lift; `level`
// (may be null) receives LevelOfValue of z[i] (65534 without Z).
PixelPoint PointToPixel(const RenderEnv &env, const PictureState &state, int32_t i, int64_t *level);

// DrawArrow's geometry: the shaft from `from` to `end`; the head points p1
// and p2 (both `end` without a head). `drawn` is false for a zero length;
// `head` is false when only the shaft is drawn.
struct ArrowShape {
    bool drawn = false;
    bool head = false;
    PixelPoint from, end, p1, p2;
};
ArrowShape ArrowPoints(int32_t x, int32_t y, double halfAngle, double headSize, int32_t dy, int32_t dx);

// One vector arrow of DrawVectors.
struct VectorArrow {
    ArrowShape shape;
    int32_t colour = 0;  // pen colour 0x00BBGGRR
};
// DrawVectors' arrows in file order, after thinning (none without UV). Throws ConvertError for
// a field that is not a number and Exception(kBadVectorStep) for a thinning
// step below 1; GradientColour's error with CBcolorvector.
std::vector<VectorArrow> ComputeVectors(const RenderEnv &env, const PictureState &state);

// NiceTickStep(range, choice): the tick spacing (choice is the item index of
// CBmemoryX/Y/Z, -1 for none). A range that is not a positive finite number
// gives 0 (no ticks).
double NiceTickStep(double range, int32_t choice);
// The tick indexes from ceil((low - |low| 0.001) / step) to
// floor((high + |high| 0.001) / step); `strictHigh` uses high - |high| 0.001
// (the angle axis, whose end coincides with its start). Empty for a step of
// 0; at most 100000 ticks.
struct TickRange {
    int64_t first = 0;
    int64_t last = -1;
};
TickRange TickIndexes(double low, double high, double step, bool strictHigh);

// The general float format: at most `digits` significant digits, no trailing
// zeros, fixed notation unless the exponent is below -5 or at least
// `digits` ("1.5E20", "1E-7"); "INF", "-INF", "NAN" for the specials.
std::string FormatGeneral(double value, int digits);
// A tick number: FormatGeneral(value, 5) in lower case.
std::string FormatTick(double value);

// ParseLabelLine: x TAB y TAB text; x and y must be integers (ConvertError
// otherwise, also for a row with fewer than two TABs).
struct LabelRow {
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
};
LabelRow ParseLabelLine(const std::string &line);

}  // namespace mirel
