// NewCtrls: TFileDrop, the component that receives files dropped on a
// window: it replaces the window's procedure with its own, answers the
// drop message with the drop point and the dropped names, and hands every
// other message to the procedure it replaced.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mirel {

class TFileDrop {
public:
    using TFileDropEvent = std::function<void(TFileDrop *sender, int32_t num,
                                              const std::vector<std::string> &files, int32_t x, int32_t y)>;

    // `owner` is the form that owns the component (the target when no
    // Control is set).
    explicit TFileDrop(HWND owner = nullptr) : owner_(owner) {}
    ~TFileDrop() { Unhook(); }
    TFileDrop(const TFileDrop &) = delete;
    TFileDrop &operator=(const TFileDrop &) = delete;

    void SetOwner(HWND owner) { owner_ = owner; }
    bool Accept() const { return accept_; }
    // Changes at once whether the hooked window accepts drops.
    void SetAccept(bool accept);
    HWND Control() const { return control_; }
    // Unhooks the old window, remembers the new one (nullptr: the owning
    // form) and hooks it. Throws Exception("Invalidate Window Handle in
    // FileDrop") when there is neither a control nor an owner.
    void SetControl(HWND control);
    // The watched control was destroyed: Control becomes empty, Accept false.
    void ControlFreed();

    TFileDropEvent OnFileDrop;

    void Hook();
    void Unhook();

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void DropFiles(HDROP drop);

    HWND owner_ = nullptr;
    HWND control_ = nullptr;
    HWND hooked_ = nullptr;
    WNDPROC oldProc_ = nullptr;
    bool accept_ = true;
};

}  // namespace mirel
