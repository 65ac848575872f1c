// unitAVI: the batch dialog and the AVI writer.
#include "unitAVI.h"

#include <windows.h>
#include <commctrl.h>
#include <vfw.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "BmpFile.h"
#include "DIBitmap.h"
#include "FormsText.h"
#include "MirelApp.h"
#include "MirelText.h"
#include "NativePath.h"
#include "SafeWrite.h"
#include "WinUtil.h"
#include "res/resource.h"
#include "unit1.h"

namespace mirel {

// Turns a list of data files into one BMP per file or a single AVI, through a modal dialog whose
// list box holds the current paths. Both batch commands load the files in turn through the main
// form and take the bitmap left in Image1. For an AVI, MakeAvi gathers frames of equal size before
// it asks for a name, and WriteAvi then fills a temporary file that replaces the target once
// complete. WriteAvi sizes its buffers from frame 0, so callers must pass frames of one size; an
// empty list writes nothing.
void WriteAvi(const std::string &path, const std::vector<Raster8> &frames, int fps)
{
    if (frames.empty())
        return;
    // Written beside the name's target and renamed over it (SafeWrite).
    const WriteTarget target = ResolveWriteTarget(path);
    const std::string temp = MakeTempBeside(target, path);
    WText wtemp = W(WindowsPath(temp));
    // Paired with AVIFileExit below. Failures in between are kept in `failure` instead of thrown,
    // so that every handled error passes through the same release code.
    AVIFileInit();
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    std::string failure;
    bool frameFailed = false;
    if (AVIFileOpenW(&file, wtemp.data(), OF_CREATE | OF_WRITE, nullptr) != 0) {
        // Null marks the file as not opened, so the cleanup below does not release it.
        file = nullptr;
        failure = FormatText(text::kFileWrite, path);
    } else {
        const Raster8 &first = frames[0];
        // The header always carries 256 colours, matching the full range of an 8-bit index;
        // CopyDibBits fills header and bits together.
        DibSizesResult sizes = DibSizes(first, 256);
        std::vector<uint8_t> header(sizes.headerSize, 0), bits(sizes.imageSize, 0);
        CopyDibBits(first, header.data(), 256, bits.data());
        AVISTREAMINFOW info = {};
        info.fccType = streamtypeVIDEO;
        info.fccHandler = 0;
        // Rate divided by scale is the number of frames per second, so a scale of 1 lets fps be
        // stored directly.
        info.dwScale = 1;
        info.dwRate = DWORD(fps);
        info.dwSuggestedBufferSize = sizes.imageSize;
        SetRect(&info.rcFrame, 0, 0, first.width, first.height);
        if (AVIFileCreateStreamW(file, &stream, &info) != 0) {
            // As with the file, null keeps the cleanup from releasing a stream that was not
            // created.
            stream = nullptr;
            failure = FormatText(text::kFileWrite, path);
        } else if (AVIStreamSetFormat(stream, 0, header.data(), LONG(header.size())) != 0) {
            failure = FormatText(text::kFileWrite, path);
        } else {
            for (size_t i = 0; i < frames.size(); ++i) {
                // Every frame is stored with the first frame's colour table.
                Raster8 frame = frames[i];
                // The stream has one format, set before the first frame. Indexes of later frames
                // are therefore shown with these colours, whatever palette they were drawn with.
                frame.palette = first.palette;
                CopyDibBits(frame, header.data(), 256, bits.data());
                // One sample is written at position i, so the list order is the playing order. The
                // bits buffer is reused for each frame.
                if (AVIStreamWrite(stream, LONG(i), 1, bits.data(), LONG(bits.size()), AVIIF_KEYFRAME, nullptr,
                                   nullptr) != 0) {
                    failure = text::kFrameWriteFailed;
                    frameFailed = true;
                    break;
                }
            }
        }
    }
    // The stream goes before the file it belongs to, and both before the rename or removal below,
    // which need the temporary file closed.
    if (stream)
        AVIStreamRelease(stream);
    if (file)
        AVIFileRelease(file);
    AVIFileExit();
    if (failure.empty()) {
        CommitTemp(temp, target, path);   // throws FileError, removing the temporary
        return;
    }
    std::remove(temp.c_str());
    // The exception type tells MakeAvi what to do: a failed frame write keeps the dialog open,
    // while a FileError closes it.
    if (frameFailed)
        throw Exception(failure);
    throw FileError(failure);
}

namespace {

class TdlgAVI {
public:
    explicit TdlgAVI(const std::vector<std::string> &names) : names_(names) {}
    void ShowModal()
    {
        // Blocks until EndDialog is called, so this object outlives the window that points to it.
        // The pointer travels as the dialog parameter and reaches Proc with WM_INITDIALOG.
        DialogBoxParamW(App().instance, MAKEINTRESOURCEW(IDD_DLGAVI), App().form1->Handle(), Proc,
                        reinterpret_cast<LPARAM>(this));
    }

private:
    static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
    {
        TdlgAVI *self = reinterpret_cast<TdlgAVI *>(GetWindowLongPtrW(dlg, DWLP_USER));
        if (msg == WM_INITDIALOG) {
            self = reinterpret_cast<TdlgAVI *>(lp);
            SetWindowLongPtrW(dlg, DWLP_USER, lp);
            self->dlg_ = dlg;
            self->Init();
            return TRUE;
        }
        // Some messages arrive before WM_INITDIALOG, when no object is stored yet; they get the
        // default handling.
        if (!self)
            return FALSE;
        switch (msg) {
        case WM_COMMAND:
            // Only the control id is passed on, not the notification code. Ids without a case in
            // Command, such as those of the edit fields, have no effect.
            self->Command(LOWORD(wp));
            return TRUE;
        case WM_SIZE:
            self->Layout(LOWORD(lp), HIWORD(lp));
            return TRUE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO *>(lp)->ptMinTrackSize = {300, 200};
            return TRUE;
        case WM_CLOSE:
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }

    HWND List() const { return GetDlgItem(dlg_, IDC_SAVELIST); }

    // The list fills the form; the buttons and settings keep their place at
    // its right edge.
    void Layout(int width, int height)
    {
        // Zero until RememberLayout has measured the dialog; a WM_SIZE before that has no
        // distances to work from.
        if (!listRight_)
            return;
        RECT r;
        GetWindowRect(List(), &r);
        MapWindowPoints(nullptr, dlg_, reinterpret_cast<POINT *>(&r), 2);
        // The left and top edges stay put. With listRight_ 120 and a left edge of 10, a client
        // width of 600 gives a list 470 wide; the minimum of 40 keeps the size from going
        // negative.
        MoveWindow(List(), r.left, r.top, std::max(40, width - listRight_ - r.left), std::max(40, height - r.top - 6),
                   TRUE);
        // Each control keeps its distance from the right edge: one stored with 100 moves to x =
        // 500 when the client width becomes 600. Its height on the form does not change.
        for (auto &c : column_) {
            GetWindowRect(c.first, &r);
            MapWindowPoints(nullptr, dlg_, reinterpret_cast<POINT *>(&r), 2);
            SetWindowPos(c.first, nullptr, width - c.second, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }

    // Measures the distances that Layout later keeps. It must run while the dialog still has its
    // initial size, hence the call from Init.
    void RememberLayout()
    {
        RECT client, r;
        GetClientRect(dlg_, &client);
        GetWindowRect(List(), &r);
        MapWindowPoints(nullptr, dlg_, reinterpret_cast<POINT *>(&r), 2);
        listRight_ = client.right - r.right;
        for (HWND c = GetWindow(dlg_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (c == List())
                continue;
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, dlg_, reinterpret_cast<POINT *>(&r), 2);
            // Measured from the control's left edge, not its right, because Layout uses the value
            // directly to place that edge.
            column_.push_back({c, int(client.right - r.left)});
        }
    }

    void Init()
    {
        for (const std::string &n : names_)
            SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(n).data()));
        struct Spin {
            int ud;
            int lo, hi, value;
        } spins[] = {{IDC_SEFRAMERATE_UD, 1, 60, 1}, {IDC_SEAVIWITDH_UD, 1, 5000, 500}, {IDC_SEAVIHEIGHT_UD, 1, 5000, 500}};
        for (const Spin &s : spins) {
            // The range is set before the position, since an up-down control limits a new position
            // to its current range.
            SendDlgItemMessageW(dlg_, s.ud, UDM_SETRANGE32, WPARAM(s.lo), LPARAM(s.hi));
            SendDlgItemMessageW(dlg_, s.ud, UDM_SETPOS32, 0, LPARAM(s.value));
        }
        // Four digits are enough for the upper limit of 5000.
        SendDlgItemMessageW(dlg_, IDC_SEAVIWITDH, EM_SETLIMITTEXT, 4, 0);
        SendDlgItemMessageW(dlg_, IDC_SEAVIHEIGHT, EM_SETLIMITTEXT, 4, 0);
        RememberLayout();
    }

    int Spin(int ud, int lo, int hi)
    {
        BOOL err = FALSE;
        int v = int(SendDlgItemMessageW(dlg_, ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&err)));
        // Whatever the control reports, the caller gets a value within lo and hi: 0 with a range
        // of 1 to 60 becomes 1.
        return std::clamp(v, lo, hi);
    }

    std::vector<std::string> Paths()
    {
        std::vector<std::string> out;
        int n = int(SendMessageW(List(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            int len = int(SendMessageW(List(), LB_GETTEXTLEN, WPARAM(i), 0));
            // The reported length leaves out the terminating null, hence the extra element. An
            // error result of -1 counts as length 0 and leaves an empty string.
            WText buf(size_t(std::max(len, 0)) + 1, 0);
            SendMessageW(List(), LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf.data()));
            out.push_back(U8(buf.data()));
        }
        return out;
    }

    // Rebuilds the whole list, which also drops the selection; `select` sets it again, and -1
    // leaves nothing selected.
    void SetPaths(const std::vector<std::string> &paths, int select)
    {
        SendMessageW(List(), LB_RESETCONTENT, 0, 0);
        for (const std::string &p : paths)
            SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(p).data()));
        SendMessageW(List(), LB_SETCURSEL, WPARAM(select), 0);
    }

    void Command(int id)
    {
        TForm1 &form = *App().form1;
        // The commands edit this copy and hand it back through SetPaths. The selection is read
        // here too, because refilling the list loses it.
        std::vector<std::string> paths = Paths();
        int sel = int(SendMessageW(List(), LB_GETCURSEL, 0, 0));
        switch (id) {
        case IDC_SORTLIST:
            std::sort(paths.begin(), paths.end());
            SetPaths(paths, -1);
            break;
        case IDC_LISTUP:
        case IDC_LISTDOWN: {
            int other = id == IDC_LISTUP ? sel - 1 : sel + 1;
            // With nothing selected sel is -1, and moving down would give 0, a valid index; so sel
            // is tested as well as other. The first entry cannot go up, nor the last down.
            if (sel < 0 || other < 0 || other >= int(paths.size()))
                break;
            std::swap(paths[size_t(sel)], paths[size_t(other)]);
            SetPaths(paths, other);
            break;
        }
        case IDC_DELETELIST:
            if (sel < 0)
                break;
            paths.erase(paths.begin() + sel);
            // The selection stays at the same place, or moves to the new last entry: deleting
            // index 2 of three selects 1. Deleting the sole entry gives -1, no selection.
            SetPaths(paths, std::min(sel, int(paths.size()) - 1));
            break;
        case IDC_ADDLIST:
            for (const std::string &p : form.RunOpenDialog())
                paths.push_back(p);
            SetPaths(paths, sel);
            break;
        case IDC_MAKEBMP:
            MakeBmp(paths);
            break;
        case IDC_MAKEAVI:
            MakeAvi(paths);
            break;
        case IDCANCEL:
            EndDialog(dlg_, 0);
            break;
        }
    }

    // RBusebmp is checked for the batch and gets its state back afterwards.
    struct KeepUseBmp {
        bool was;
        KeepUseBmp() : was(App().controls.Checked(Ctl::RBusebmp)) { App().controls.SetChecked(Ctl::RBusebmp, true); }
        ~KeepUseBmp()
        {
            ControlModel &m = App().controls;
            m.SetChecked(was ? Ctl::RBusebmp : Ctl::RBusewmf, true);
        }
    };

    // The result is not returned; callers look at Image1 afterwards and must check that it holds a
    // bitmap.
    void LoadOne(const std::string &path)
    {
        TForm1 &form = *App().form1;
        form.SetFileName(path);
        form.menload1Click(0);
    }

    void MakeBmp(const std::vector<std::string> &paths)
    {
        TForm1 &form = *App().form1;
        if (paths.empty()) {
            // The dialog is on its way out from here, so the message box belongs to the main form
            // instead.
            EndDialog(dlg_, 0);
            ShowError(form.Handle(), text::kNoFilesSelected);
            return;
        }
        try {
            KeepUseBmp keep;
            for (const std::string &p : paths) {
                LoadOne(p);
                form.SetStatus(2, text::kSaving, true);
                // A file that left no bitmap gets no BMP, and the batch goes on with the next one.
                if (form.Image1().dib)
                    WriteFileSafely(ChangeFileExt(p, ".bmp"), EncodeBmp8(form.Image1().dib->ToRaster()));
                form.SetStatus(2, "");
            }
        } catch (const std::exception &e) {
            // The first exception ends the batch. BMP files already written for earlier entries
            // stay.
            EndDialog(dlg_, 0);
            ShowError(form.Handle(), e.what());
            return;
        }
        EndDialog(dlg_, 0);
    }

    void MakeAvi(const std::vector<std::string> &paths)
    {
        TForm1 &form = *App().form1;
        if (paths.empty()) {
            EndDialog(dlg_, 0);
            ShowError(form.Handle(), text::kNoFilesSelected);
            return;
        }
        std::vector<Raster8> frames(paths.size());
        // Runs parallel to frames and marks the entries that received a picture.
        std::vector<bool> made(paths.size(), false);
        int32_t w = Spin(IDC_SEAVIWITDH_UD, 1, 5000), h = Spin(IDC_SEAVIHEIGHT_UD, 1, 5000);
        const bool fixedSize = IsDlgButtonChecked(dlg_, IDC_CBAVISIZE) == BST_CHECKED;
        const int fps = Spin(IDC_SEFRAMERATE_UD, 1, 60);
        try {
            KeepUseBmp keep;
            for (size_t j = 0; j < paths.size(); ++j) {
                LoadOne(paths[j]);
                if (!form.Image1().dib)
                    continue;
                Raster8 r = form.Image1().dib->ToRaster();
                // Without a fixed size the first picture sets the size for all: if it is 800 by
                // 600, a later one of 640 by 480 is fitted to 800 by 600.
                if (j == 0 && !fixedSize) {
                    w = r.width;
                    h = r.height;
                }
                frames[j] = (r.width != w || r.height != h) ? FitFrame(r, w, h) : std::move(r);
                made[j] = true;
            }
            // Checked only after every file has been tried. One missing frame rejects the whole
            // film, before any name is asked for.
            if (std::find(made.begin(), made.end(), false) != made.end())
                throw Exception(text::kFrameImpossible);
        } catch (const std::exception &e) {
            ShowError(form.Handle(), e.what());
            return;
        }
        std::string path;
        int filter = 1;
        if (!SaveFileDialog(dlg_, text::kAviFilter, "avi", ChangeFileExt(paths[0], ""), &filter, &path))
            return;  // nothing written; the list stays for another try
        path = ChangeFileExt(path, ".avi");
        form.SetStatus(2, text::kMakingAvi, true);
        try {
            WriteAvi(path, frames, fps);
        } catch (const FileError &e) {
            // The file could not be made: said, and the dialog closes.
            form.SetStatus(2, "");
            EndDialog(dlg_, 0);
            ShowError(form.Handle(), e.what());
            return;
        } catch (const std::exception &e) {
            // A frame failed: the dialog stays for another try.
            form.SetStatus(2, "");
            ShowError(dlg_, e.what());
            return;
        }
        form.SetStatus(2, "");
        EndDialog(dlg_, 0);
    }

    std::vector<std::string> names_;
    HWND dlg_ = nullptr;
    int listRight_ = 0;
    std::vector<std::pair<HWND, int>> column_;
};

}  // namespace

void ShowBatchDialog(const std::vector<std::string> &names)
{
    TdlgAVI dlg(names);
    dlg.ShowModal();
}

}  // namespace mirel
