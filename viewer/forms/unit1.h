// unit1: the main window TForm1 of mirel: its tool bars, picture area
// (ScrollBox1 holding the picture Image1), status bar, menus and short
// cuts; every command (load, reload, redraw, close, save, clipboard, help,
// settings, version); the pointer read-out; the View menu kept in step with
// the settings dialog; and the routing of file names from the command line,
// the open dialog and dropped files.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "NewCtrls.h"
#include "PaletteDib.h"

namespace mirel {

// The picture of Image1: an 8-bit bitmap or an enhanced metafile (or none).
struct Picture {
    std::unique_ptr<PaletteDib> dib;
    HENHMETAFILE emf = nullptr;
    bool Empty() const { return !dib && !emf; }
    void Clear();
    int32_t Width() const;
    int32_t Height() const;
};

class TForm1 {
public:
    TForm1();
    ~TForm1();
    // Creates the window (hidden until Show).
    bool Create(HINSTANCE instance);
    HWND Handle() const { return hwnd_; }

    // Commands (the menu handlers).
    void menload1Click(int tag);
    void menredrawClick();
    void mencloseClick();
    void mensaveClick();
    void menClipbrdClick();
    void menconfigClick();
    void menconfigsaveClick();
    void menconfigsaveasClick();
    void menconfigloadasClick();
    void menhelpClick();
    void menversionClick();

    // Shared operations.
    void SyncMenus();  // the model's View marks and redraw state onto the menu and buttons
    void OpenFileList(const std::vector<std::string> &names);
    void LoadSettingsFile(const std::string &path);
    // The batch export's access to the picture and the status bar.
    const Picture &Image1() const { return image1_; }
    void SetStatus(int panel, const std::string &text, bool repaintNow = false);
    std::string FileName() const;
    void SetFileName(const std::string &name);
    // The main window's open dialog (its filters and multiple selection).
    std::vector<std::string> RunOpenDialog();
    // Runs a command body; a failure goes to the application's message box.
    template <class F>
    void Guard(F body);
    // Moves the window as the model's geometry says (settings loaded).
    void ApplyGeometry();

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK ScrollProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleScroll(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    void OnCreate();
    void Command(int id, int code, HWND from);
    void Layout();
    void LoadFile();
    void RemovePicture();
    void PictureChanged();
    void ScrollTo(int x, int y);
    void Image1MouseMove(int x, int y);
    void UpdateScrollBars();
    void SetRedrawEnabled(bool on);
    void KeepGeometry();
    HWND MakeToolBar(int id, bool captions, const struct ToolButton *buttons, int count);

    HWND hwnd_ = nullptr;
    HWND status_ = nullptr;
    HWND scroll_ = nullptr;
    HWND bars_[5] = {};
    HWND tooltip_ = nullptr;
    HACCEL accel_ = nullptr;
    Picture image1_;
    int scrollX_ = 0, scrollY_ = 0;
    bool applyingGeometry_ = false;
    TFileDrop fileDrop1_;
    friend int RunMirel(HINSTANCE, int);
};

void ShowError(HWND owner, const std::string &message);
HWND BoxOwner();

template <class F>
void TForm1::Guard(F body)
{
    try {
        body();
    } catch (const std::exception &e) {
        ShowError(BoxOwner(), e.what());
    }
}

// The program: creates the main window and the settings dialog, handles the
// command line and runs the message loop; returns the exit code.
int RunMirel(HINSTANCE instance, int show);

}  // namespace mirel
