// A small picture set-up for the picture-side tests: controls at their
// defaults, data built in code, a fixed text measurer and recorded notices.
#pragma once

#include <string>
#include <vector>

#include "ColourMap.h"
#include "PictureGeometry.h"
#include "PictureMap.h"
#include "RasterLayers.h"

// Owns what a picture needs and wires the parts into one RenderEnv, so that a test sets controls
// and data, calls Prepare and then Raster. Prepare works out the ranges and the layout from which
// Raster sizes its output, so this order is fixed; Raster may be repeated after a change that
// leaves the layout alone. env points at sibling members and the ui hooks capture this, so a
// Picture has to be used at the address where it was built, not through a copy.
struct Picture {
    mirel::ControlModel controls;
    mirel::PlotData data;
    mirel::ImageLayout layout;
    mirel::ColourBands bands;
    mirel::UiHooks ui;
    mirel::RenderEnv env;
    mirel::PictureState state;
    mirel::LevelLookup lookup;
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    mirel::Answer answer = mirel::Answer::Yes;

    Picture()
    {
        data.fileName = "test.dat";
        ui.notify = [this](const std::string &t) { notices.push_back(t); };
        // answer is read when the question comes, so a test may change it after construction.
        ui.ask = [this](const std::string &t, mirel::Buttons) {
            questions.push_back(t);
            return answer;
        };
        env.data = &data;
        env.layout = &layout;
        env.controls = &controls;
        env.bands = &bands;
        env.ui = &ui;
        mirel::BuildLevelColours(bands, 200, false);
    }
    void Set(mirel::Ctl id, const std::string &text) { controls.SetText(id, text); }
    void Check(mirel::Ctl id, bool on) { controls.SetChecked(id, on); }

    // Points (x, y, z) in file order.
    void Points(const std::vector<float> &x, const std::vector<float> &y, const std::vector<float> &z)
    {
        // panelMode, u and v are left as they were. An empty z gives data without Z.
        data.x = x;
        data.y = y;
        data.z = z;
        data.pointCount = int32_t(x.size());
        data.hasZ = !z.empty();
    }
    // A panel matrix of rows.
    void Panel(const std::vector<std::vector<float>> &rows)
    {
        data.x.clear();
        data.y.clear();
        data.z.clear();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t k = 0; k < rows[r].size(); ++k) {
                // The column index is X and the row index is Y, so a panel is one unit wide and
                // high.
                data.x.push_back(float(k));
                data.y.push_back(float(r));
                data.z.push_back(rows[r][k]);
            }
        data.pointCount = int32_t(data.x.size());
        data.hasZ = data.panelMode = true;
    }
    static mirel::TextSize Measure(int, const std::string &t)
    {
        // The length counts UTF-8 bytes, not characters: 8 pixels for each.
        return {int32_t(8 * t.size()), 16};
    }
    // The redraw's data steps: ranges, panel adjustment, geometry.
    void Prepare()
    {
        mirel::ComputeDataRanges(data, controls);
        if (data.panelMode) {
            data.xMax += 1;
            data.yMax += 1;
        }
        mirel::PrepareImageGeometry(env, Measure);
    }
    // DrawPicture's raster steps into `raster`.
    void Raster(mirel::Raster8 *raster)
    {
        mirel::BeginPicture(env, &state);
        mirel::BuildLevelLookup(bands, state.levelOfZMin, state.levelOfZMax, &lookup);
        mirel::FillLevelGrid(env);
        // The cylindrical disc is 2R + 1 pixels across while the plot is 2R, so radius 150 needs a
        // raster of 301.
        int32_t w = layout.plotWidth + (data.cylindrical ? 1 : 0);
        int32_t h = layout.plotHeight + (data.cylindrical ? 1 : 0);
        mirel::NewPaletteDib(controls, bands, raster, w, h);
        if (data.landView)
            mirel::DrawLandView(env, state, raster, lookup);
        else
            mirel::CopyLevelsToDib(env, raster, lookup);
        if (controls.Checked(mirel::Ctl::menentoko) && !data.panelMode && !data.landView)
            mirel::DrawContours(env, raster);
    }
};
