// Fuzz target of the portable picture steps: the input chooses the view
// settings and supplies raw float32 points (so infinities, NaN and the
// missing value all occur); the target runs ranges, geometry, level grid,
// colour map or land view, contours and vectors as DrawPicture does.
// Refusals (exceptions with the viewer's messages) are fine; crashes,
// overruns and undefined behaviour are not.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ColourMap.h"
#include "PictureGeometry.h"
#include "PictureMap.h"
#include "RasterLayers.h"

using namespace mirel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    const uint8_t flags = data[0];
    ControlModel c;
    PlotData d;
    ImageLayout g;
    ColourBands bands;
    UiHooks ui;
    ui.ask = [](const std::string &, Buttons) { return Answer::Yes; };
    RenderEnv env;
    env.data = &d;
    env.layout = &g;
    env.controls = &c;
    env.bands = &bands;
    env.ui = &ui;
    c.SetText(Ctl::SEsize, std::to_string(100 + data[1]));
    c.SetPosition(Ctl::TBphi, data[2] % 86);
    c.SetPosition(Ctl::TBeta, int(data[3] % 91) - 45);
    BuildLevelColours(bands, 2 + data[4] % 199, flags & 0x80);
    c.SetChecked(Ctl::CBfold, flags & 0x80);
    c.SetText(Ctl::SElandheight, std::to_string(1 + data[5]));
    c.SetItemIndex(Ctl::CBtype, data[6] % 10 == 9 ? -1 : data[6] % 9);
    c.SetChecked(Ctl::CBsurface, flags & 0x04);
    c.SetChecked(Ctl::CBSpline, flags & 0x08);
    c.SetChecked(Ctl::CBtoko, flags & 0x10);
    c.SetChecked(Ctl::RBctmode2, flags & 0x20);
    c.SetText(Ctl::EDdt, std::to_string(1 + data[7] % 50));
    c.SetText(Ctl::SEtoko, std::to_string(1 + data[7]));
    d.fileName = "fuzz";
    d.cylindrical = flags & 0x01;
    d.landView = flags & 0x02;
    d.panelMode = flags & 0x40;
    d.hasZ = true;
    d.hasUV = true;
    const size_t n = (size - 8) / 20;
    for (size_t i = 0; i < n && i < 4096; ++i) {
        float v[5];
        std::memcpy(v, data + 8 + 20 * i, sizeof v);
        d.x.push_back(v[0]);
        d.y.push_back(v[1]);
        d.z.push_back(v[2]);
        d.u.push_back(v[3]);
        d.v.push_back(v[4]);
    }
    d.pointCount = int32_t(d.x.size());
    try {
        ComputeDataRanges(d, c);
        if (d.panelMode) {
            d.xMax += 1;
            d.yMax += 1;
        }
        PrepareImageGeometry(env, [](int, const std::string &t) { return TextSize{int32_t(7 * t.size()), 13}; });
        if (int64_t(g.gridWidth) * g.gridHeight > 4000000 || int64_t(g.plotWidth) * g.plotHeight > 4000000)
            return 0;  // large but valid: too slow for fuzzing
        PictureState s;
        LevelLookup lookup;
        BeginPicture(env, &s);
        BuildLevelLookup(bands, s.levelOfZMin, s.levelOfZMax, &lookup);
        FillLevelGrid(env);
        Raster8 r;
        const int32_t extra = d.cylindrical ? 1 : 0;
        NewPaletteDib(c, bands, &r, g.plotWidth + extra, g.plotHeight + extra);
        if (d.landView)
            DrawLandView(env, s, &r, lookup);
        else
            CopyLevelsToDib(env, &r, lookup);
        if (c.Checked(Ctl::CBtoko) && !d.panelMode && !d.landView)
            DrawContours(env, &r);
        ComputeVectors(env, s);
        for (int32_t i = 0; i < d.pointCount; ++i)
            PointToPixel(env, s, i, nullptr);
        NiceTickStep(double(d.xMax) - d.xMin, data[7] % 9 - 1);
        Raster8 bar;
        DrawLegendBar(c, bands, g, &bar, 15, 3 + data[1]);
    } catch (const Exception &) {
    }
    return 0;
}
