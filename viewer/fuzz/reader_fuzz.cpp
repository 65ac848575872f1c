// Fuzz target of the data file reader. The first byte chooses the settings
// (bit 0 panel view, 1 vectors, 2 one skipped line, 3 transposed panels,
// 4 no strict data check, 5 no settings from the file, 6-7 the answer to the
// mesh question: Yes, Ignore, Abort, no answer); the other bytes are the
// data file. A settings file "inc.ini" lies beside it for INCLUDEINI. After a
// load, small data sets are triangulated and filled, and the settings (which
// the file may have changed) are saved and read back.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DataFile.h"
#include "Settings.h"
#include "TriMeshMake.h"

using namespace mirel;

static const std::string &Folder()
{
    static std::string folder = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mirel_fuzz_XXXXXX";
        if (!mkdtemp(&pattern[0]))
            std::abort();
        std::FILE *f = std::fopen((pattern + "/inc.ini").c_str(), "wb");
        if (f) {
            std::fputs("[mirel.exe]\r\nSEdataZ=2\r\nCBlegend=0\r\nLBfontMemfontname=ＭＳ 明朝\r\n", f);
            std::fclose(f);
        }
        return pattern;
    }();
    return folder;
}

static void MeshSmallData(PlotData &d)
{
    if (!d.hasZ || d.pointCount < 3 || d.pointCount > 150)
        return;
    float x0 = d.x[0], x1 = d.x[0], y0 = d.y[0], y1 = d.y[0];
    for (int32_t i = 0; i < d.pointCount; ++i) {
        x0 = std::fmin(x0, d.x[i]);
        x1 = std::fmax(x1, d.x[i]);
        y0 = std::fmin(y0, d.y[i]);
        y1 = std::fmax(y1, d.y[i]);
    }
    // Whatever the scaling gives, overflows and NaN included, goes in.
    d.meshX.resize(d.pointCount);
    d.meshY.resize(d.pointCount);
    d.meshZ.resize(d.pointCount);
    for (int32_t i = 0; i < d.pointCount; ++i) {
        d.meshX[i] = (d.x[i] - x0) * 63.0f / (x1 - x0);
        d.meshY[i] = (d.y[i] - y0) * 47.0f / (y1 - y0);
        d.meshZ[i] = IsMissing(d.z[i]) ? 65534.0f : std::fabs(std::fmod(d.z[i], 65533.0f));
    }
    TMeshProgress progress;
    MakeTriangleMesh(d, &progress);
    d.levelGrid.SetSize(64, 48, 0xFF);
    FillTriangles(d, &progress);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string &folder = Folder();
    const uint8_t options = data[0];
    const std::string path = folder + "/data.dat";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    UiHooks ui;
    const Answer answers[] = {Answer::Yes, Answer::Ignore, Answer::Abort, Answer::Closed};
    ui.ask = [&](const std::string &, Buttons) { return answers[(options >> 6) & 3]; };
    Settings settings(&ui);
    settings.SetProgramPath(folder + "/mirel.exe");
    PlotData plot;
    ControlModel &c = settings.controls;
    c.AttachData(&plot);
    if (options & 1)
        c.ViewCommand(Ctl::menenpanel);
    if (options & 2)
        c.ViewCommand(Ctl::menenvector);
    if (options & 4)
        c.SetText(Ctl::SEskip, "1");
    if (options & 8)
        c.SetChecked(Ctl::CBtenchi, true);
    if (options & 16)
        c.SetChecked(Ctl::CBDataCheck, false);
    if (options & 32)
        c.SetChecked(Ctl::CBLoadConf, false);

    ReaderEnv env;
    env.controls = &c;
    env.loadSettingsFile = [&](const std::string &p) { settings.LoadSettingsFile(p); };
    env.ui = &ui;
    plot.fileName = path;
    try {
        LoadPlotData(plot, env);
        MeshSmallData(plot);
        const std::string saved = folder + "/saved.ini";
        settings.SaveAs(saved);
        Settings again(&ui);
        again.SetProgramPath(folder + "/mirel.exe");
        again.LoadSettingsFile(saved);
    } catch (const Exception &) {
        // Every failure of the viewer is one of its own exceptions.
    }
    return 0;
}
