// NewCtrls: TFileDrop.
#include "NewCtrls.h"

#include <shellapi.h>

#include "FormsText.h"
#include "WinUtil.h"
#include "common.h"

namespace mirel {

namespace {
// Subclasses one window at a time to receive dropped files. Hook stores the object under this
// property name and installs Proc, which gets the object back from the property, handles drops and
// forwards the rest to the saved procedure. SetControl moves the hook to another window, and
// destruction of the window ends it from inside Proc.
const WCHAR kProp[] = {'M', 'i', 'r', 'e', 'l', 'F', 'i', 'l', 'e', 'D', 'r', 'o', 'p', 0};
}

void TFileDrop::SetAccept(bool accept)
{
    accept_ = accept;
    if (hooked_)
        DragAcceptFiles(hooked_, accept_);
}

void TFileDrop::SetControl(HWND control)
{
    // Must come before control_ changes: Unhook restores the old procedure only while the current
    // target is still the hooked window.
    Unhook();
    control_ = control;
    Hook();
}

void TFileDrop::ControlFreed()
{
    Unhook();
    control_ = nullptr;
    accept_ = false;
}

void TFileDrop::Hook()
{
    HWND target = control_ ? control_ : owner_;
    if (!target)
        throw Exception(text::kBadDropTarget);
    hooked_ = target;
    // Set before the procedure is swapped, because Proc finds its object only through this
    // property.
    SetPropW(target, kProp, this);
    oldProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFileDrop::Proc)));
    DragAcceptFiles(target, accept_);
}

void TFileDrop::Unhook()
{
    if (hooked_ && IsWindow(hooked_) && oldProc_) {
        HWND current = control_ ? control_ : owner_;
        if (current == hooked_) {
            SetWindowLongPtrW(hooked_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
            RemovePropW(hooked_, kProp);
        }
    }
    hooked_ = nullptr;
    oldProc_ = nullptr;
}

LRESULT CALLBACK TFileDrop::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    TFileDrop *self = static_cast<TFileDrop *>(GetPropW(w, kProp));
    if (!self)
        return DefWindowProcW(w, msg, wp, lp);
    WNDPROC old = self->oldProc_;
    if (msg == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wp);
        // Catching here keeps an exception from leaving the window procedure and lets DragFinish
        // release the drop handle.
        try {
            self->DropFiles(drop);
        } catch (const std::exception &e) {
            ShowError(w, e.what());
        }
        DragFinish(drop);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        // The window goes: put its own procedure back first.
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(w, kProp);
        // Cleared before ControlFreed, so the Unhook it calls finds nothing to restore. The local
        // copy in old still serves the final call below.
        self->hooked_ = nullptr;
        self->oldProc_ = nullptr;
        if (self->control_ == w)
            self->ControlFreed();
    }
    return CallWindowProcW(old, w, msg, wp, lp);
}

void TFileDrop::DropFiles(HDROP drop)
{
    if (!OnFileDrop)
        return;
    POINT pt = {0, 0};
    DragQueryPoint(drop, &pt);
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::string> files;
    for (UINT i = 0; i < n; ++i) {
        // The name's length is asked first, so no dropped path is cut short.
        UINT len = DragQueryFileW(drop, i, nullptr, 0);
        WText buf(size_t(len) + 1, 0);
        DragQueryFileW(drop, i, buf.data(), len + 1);
        files.push_back(U8(buf.data()));
    }
    OnFileDrop(this, int32_t(n), files, pt.x, pt.y);
}

}  // namespace mirel
