// dlgunit: the settings dialog TDlgconfig ("設定"): thirteen tab pages
// holding every drawing and reading setting of mirel as real controls bound
// by name to the control model; the colour and font dialogs, the angle
// preview, the colour-bar preview and the font and label lists; OK and
// Cancel over the snapshot of the control states.
#pragma once

#include <windows.h>

#include <vector>

namespace mirel {

class TDlgconfig {
public:
    // Creates the dialog (hidden) with all its pages and controls.
    bool Create(HINSTANCE instance, HWND owner);
    HWND Handle() const { return hwnd_; }
    // Shows the dialog modally until OK, Cancel or the close box.
    void ShowModal();
    // The FormShow refresh: sample label, read-only field colours,
    // colour-bar preview.
    void FormShow();
    void RepaintAngle();
    // Dialog keys (Tab, Enter, Esc) while the dialog is shown.
    bool IsDialogMessageFor(MSG *msg);

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    void BuildPages();
    void ShowPage(int index);
    void Command(int id, int code, HWND from);
    void DrawItem(DRAWITEMSTRUCT *di);
    void PaintAngle(HDC dc, const RECT &rc);
    void PaintColourBar(HDC dc, const RECT &rc);
    void OkClick();
    void FormClose();
    void UpdateSampleFont();

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    HWND tab_ = nullptr;
    HWND tooltip_ = nullptr;
    HWND labfont_ = nullptr;
    HWND pbangle_ = nullptr;
    HWND image1_ = nullptr;
    HFONT sampleFont_ = nullptr;
    HBRUSH sampleBrush_ = nullptr;
    std::vector<HWND> pages_;
    int activePage_ = 0;
    bool modal_ = false;
};

}  // namespace mirel
