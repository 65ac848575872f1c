// mirel_render: renders one data file as mirel would and writes the picture
// as BMP and/or EMF. A console tool for tests and batch checks:
//
//   mirel_render [--ini file]... [--set Name=Value]... [--label "x,y,text"]...
//                [--no] [--time] data-file out.bmp|out.emf...
//
// The data file is loaded by the program's reader (its directives, embedded
// settings and INCLUDEINI apply; unstructured points are meshed when the
// file or --set MESH answers so), after the settings: --ini loads a
// settings file as "設定の読込" does, --set gives a control of the main
// window or the settings dialog its value in its INI form (edit text, 1/0
// for check boxes, radio buttons and View menu items, item index, colour,
// track-bar position), in the order given. --label adds a label row after
// the file's own; --no answers No to the questions (size, unstructured
// data; default Yes). Notices go to standard error; the picture size is
// printed as "size W H"; --time prints the time of each phase. Exit code 0 on success, 1 with "error:
// <message>" on standard error otherwise (an --ini file that cannot be
// opened included: the flag names a file that must exist, unlike a data
// file's INCLUDEINI, which reads a missing file as one without settings);
// 2 for an unknown option, an option without its value or an unknown
// control. Wine decodes the command line with
// the Unix locale's charset, so non-ASCII arguments need a UTF-8 locale
// (LANG=C.UTF-8); texts read from the data file do not.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ColourMap.h"
#include "Controls.h"
#include "Interpolate.h"
#include "MirelText.h"
#include "PictureFont.h"
#include "DataFile.h"
#include "Settings.h"
#include "TriMeshMake.h"
#include "NativePath.h"
#include "RenderTargets.h"

using namespace mirel;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool SetControl(ControlModel &c, const std::string &assignment)
{
    const size_t eq = assignment.find('=');
    Ctl id;
    if (eq == std::string::npos || !ControlModel::FindByName(assignment.substr(0, eq), &id))
        return false;
    const std::string v = assignment.substr(eq + 1);
    switch (ControlModel::Info(id).kind) {
    case CtlKind::Edit:
    case CtlKind::SpinEdit: c.SetText(id, v); break;
    case CtlKind::CheckBox:
    case CtlKind::RadioButton:
    case CtlKind::MenuItem: c.SetChecked(id, v != "0"); break;
    case CtlKind::ComboBox:
    case CtlKind::ListBox:
    case CtlKind::FontList: c.SetItemIndex(id, StrToInt(v)); break;
    case CtlKind::Shape: c.SetColor(id, StrToInt(v)); break;
    case CtlKind::TrackBar: c.SetPosition(id, StrToInt(v)); break;
    default: return false;
    }
    return true;
}

bool EndsWith(const std::string &s, const char *ext)
{
    const size_t n = std::strlen(ext);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != ext[i])
            return false;
    return true;
}

}  // namespace

// The arguments in UTF-8, from the wide command line (argv would pass
// through the ANSI code page and lose the Japanese texts).
static std::vector<std::string> Arguments()
{
    std::vector<std::string> out;
    int n = 0;
    LPWSTR *w = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 0; w && i < n; ++i) {
        int len = WideCharToMultiByte(CP_UTF8, 0, w[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(len > 0 ? size_t(len - 1) : 0, '\0');
        if (len > 1)
            WideCharToMultiByte(CP_UTF8, 0, w[i], -1, &s[0], len, nullptr, nullptr);
        out.push_back(s);
    }
    if (w)
        LocalFree(w);
    return out;
}

int main(int, char **)
{
    InstallNativePath();
    const std::vector<std::string> args = Arguments();
    const int argc = int(args.size());
    static UiHooks ui;
    static Settings settings(&ui);
    static ControlModel &controls = settings.controls;
    static PlotData data;
    static ImageLayout layout;
    static ColourBands bands;
    TInterpolate spline;
    spline.SetMethod(TMethod::CSpline);
    bool answerNo = false, timing = false;
    ui.notify = [](const std::string &t) { std::fprintf(stderr, "notice: %s\n", t.c_str()); };
    ui.ask = [&answerNo](const std::string &t, Buttons) {
        std::fprintf(stderr, "question: %s\n", t.c_str());
        return answerNo ? Answer::No : Answer::Yes;
    };
    ControlHooks hooks;
    hooks.buildLevelColours = [](int n) { BuildLevelColours(bands, n, controls.Checked(Ctl::CBfold)); };
    controls.SetHooks(hooks);
    controls.AttachData(&data);
    BuildLevelColours(bands, controls.SpinValue(Ctl::SEcolor), controls.Checked(Ctl::CBfold));

    std::vector<std::string> files, labels;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = args[i];
            const bool valued = a == "--ini" || a == "--set" || a == "--label";
            if ((valued && i + 1 >= argc) || (!valued && a != "--no" && a != "--time" && a.rfind("--", 0) == 0)) {
                std::fprintf(stderr, "error: unknown option or option without its value: %s\n", a.c_str());
                return 2;
            }
            if (a == "--ini") {
                const std::string ini = args[++i];
                std::FILE *f = OpenNative(ini, "rb");
                if (!f)
                    throw FileError(FormatText(text::kFileOpen, ini));
                std::fclose(f);
                settings.LoadSettingsFile(ini);
            } else if (a == "--set" && i + 1 < argc) {
                if (!SetControl(controls, args[++i])) {
                    std::fprintf(stderr, "error: unknown control or value: %s\n", args[i].c_str());
                    return 2;
                }
            } else if (a == "--label" && i + 1 < argc) {
                labels.push_back(args[++i]);
            } else if (a == "--no") {
                answerNo = true;
            } else if (a == "--time") {
                timing = true;
            } else {
                files.push_back(a);
            }
        }
        if (files.size() < 2) {
            std::fprintf(stderr, "usage: mirel_render [--set Name=Value]... data-file out.bmp|out.emf...\n");
            return 2;
        }
        BuildLevelColours(bands, controls.SpinValue(Ctl::SEcolor), controls.Checked(Ctl::CBfold));
        RenderEnv env = RenderEnvOf(&data, &layout, &controls, &bands, &ui, &spline);
        env.mesh.make = [](PlotData &d) { MakeTriangleMesh(d, nullptr); };
        env.mesh.fill = [](PlotData &d) { FillTriangles(d, nullptr); };
        ReaderEnv reader;
        reader.controls = &controls;
        reader.loadSettingsFile = [](const std::string &path) { settings.LoadSettingsFile(path); };
        reader.ui = &ui;

        Clock::time_point t0 = Clock::now();
        data.fileName = files[0];
        LoadPlotData(data, reader);
        for (const std::string &l : labels)  // after the file's own LABELS
            controls.AddLabelRow(l);
        if (timing)
            std::printf("load %.3f s (%d points)\n", Seconds(t0), data.pointCount);
        data.landView = controls.Checked(Ctl::menenland);
        data.cylindrical = controls.Checked(Ctl::RBcylindrical);
        PreparePicture(env);
        std::printf("size %lld %lld\n", (long long)layout.PictureWidth(), (long long)layout.PictureHeight());
        for (size_t k = 1; k < files.size(); ++k) {
            Clock::time_point t = Clock::now();
            if (EndsWith(files[k], ".emf")) {
                HENHMETAFILE emf = RenderToMetafile(env);
                try {
                    SaveMetafile(emf, files[k]);
                } catch (...) {
                    DeleteEnhMetaFile(emf);
                    throw;
                }
                DeleteEnhMetaFile(emf);
            } else {
                std::unique_ptr<PaletteDib> dib = RenderToDib(env);
                dib->SaveBmp(files[k]);
            }
            if (timing)
                std::printf("render %s %.3f s\n", files[k].c_str(), Seconds(t));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
