// MirelApp: the one state of the running viewer: the settings (the control
// model of both forms and their INI components), the loaded data, the
// picture geometry, the colour bands, the spline interpolant and the
// question hooks, and the bridge from the control model to the real Win32
// controls (ControlBinding): each real control is registered under the
// model's name for it; a user's edit goes to the model's setter (so its
// change rule runs) and every change the model reports is copied back to
// the real control.
#pragma once

#include <windows.h>
// The control model has methods of these names.
#undef ChooseColor
#undef ChooseFont

#include <map>
#include <string>
#include <vector>

#include "ColourMap.h"
#include "Controls.h"
#include "Interpolate.h"
#include "PictureMap.h"
#include "Settings.h"
#include "common.h"

namespace mirel {

class TForm1;
class TDlgconfig;

class ControlBinding {
public:
    // Registers the real control of model entry `id` (an updown may be
    // given for a spin edit).
    void Bind(Ctl id, HWND control, HWND updown = nullptr);
    HWND Window(Ctl id) const;
    Ctl Find(HWND control) const;  // Ctl::Count when unbound
    // Copies the model's state of `id` to its real control.
    void Push(Ctl id);
    void PushAll();
    // A notification from a real control: its new state into the model.
    // Returns true when the control is bound.
    bool EditChanged(HWND control);      // EN_CHANGE
    bool Clicked(HWND control);          // BN_CLICKED of a check box or radio button
    bool SelectionChanged(HWND control); // CBN_SELCHANGE / LBN_SELCHANGE
    bool Scrolled(HWND control);         // track bar moved
    bool Pushing() const { return pushing_ > 0; }

private:
    struct Entry {
        HWND window = nullptr;
        HWND updown = nullptr;
    };
    Entry entries_[kControlCount];
    std::map<HWND, Ctl> byWindow_;
    int pushing_ = 0;
};

struct MirelApp {
    MirelApp();
    HINSTANCE instance = nullptr;
    UiHooks ui;
    Settings settings;
    ControlModel &controls;
    PlotData data;
    ImageLayout layout;
    ColourBands bands;
    TInterpolate spline;
    ControlBinding binding;
    TForm1 *form1 = nullptr;
    TDlgconfig *dlgconfig = nullptr;
    std::vector<std::string> arguments;

    RenderEnv Env();
};

MirelApp &App();

// The window that owns message boxes (the active modal window or Form1).
HWND BoxOwner();

}  // namespace mirel
