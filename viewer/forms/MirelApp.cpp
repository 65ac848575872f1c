// MirelApp: the viewer's state, the control binding and the mesh progress
// form.
#include "MirelApp.h"

#include <commctrl.h>

#include "TriMeshMake.h"
#include "WinUtil.h"
#include "res/resource.h"

namespace mirel {

// Holds the single application state and keeps the real Win32 controls in step with the control
// model. Bind registers a window and pushes the model's value into it; the notification handlers
// look the window up with Find and call the model's setters, while Push writes model state back.
// The pushing_ counter is raised during a Push, so notifications caused by that write do not
// return to the model as user edits. Env gives the drawing code pointers into this state and wraps
// both mesh steps in a progress window.
MirelApp::MirelApp() : settings(&ui), controls(settings.controls)
{
    spline.SetMethod(TMethod::CSpline);
}

MirelApp &App()
{
    // Built on the first call and shared from then on. Nothing run by the constructor may call
    // App(), because that would re-enter this initialisation.
    static MirelApp app;
    return app;
}

namespace {

// The mesh progress form "三角メッシュ自動生成": shown while the mesh is
// built and filled; the bars follow TMeshProgress.
class MeshProgressForm {
public:
    explicit MeshProgressForm(HWND owner)
    {
        // A modeless dialog: the call returns at once, so the mesh step can run while the form is
        // on screen. If creation fails, dlg_ stays null and the later methods do nothing.
        dlg_ = CreateDialogParamW(App().instance, MAKEINTRESOURCEW(IDD_MESHPROGRESS), owner, Proc, 0);
        if (!dlg_)
            return;
        SendDlgItemMessageW(dlg_, IDC_MESHBAR1, PBM_SETRANGE32, 0, 400);
        SendDlgItemMessageW(dlg_, IDC_MESHBAR2, PBM_SETRANGE32, 0, 100);
        // Shown without being activated, so the window in use keeps the focus.
        ShowWindow(dlg_, SW_SHOWNA);
        UpdateWindow(dlg_);
    }
    ~MeshProgressForm()
    {
        if (dlg_)
            DestroyWindow(dlg_);
    }
    void Update(const TMeshProgress &p)
    {
        if (!dlg_)
            return;
        SetWindowTextU8(GetDlgItem(dlg_, IDC_MESHLABEL), p.label1);
        SendDlgItemMessageW(dlg_, IDC_MESHBAR1, PBM_SETPOS, WPARAM(p.ProgressBar1), 0);
        SendDlgItemMessageW(dlg_, IDC_MESHBAR2, PBM_SETPOS, WPARAM(p.ProgressBar2), 0);
        // Paints at once, since the step does not return to a message loop between progress
        // reports made from here.
        UpdateWindow(dlg_);
    }

private:
    static INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }
    HWND dlg_ = nullptr;
};

void RunWithProgress(PlotData &data, void (*step)(PlotData &, TMeshProgress *))
{
    MeshProgressForm form(BoxOwner());
    TMeshProgress progress;
    // The callback holds a reference to form, so form is declared first and outlives progress.
    progress.onChange = [&form](const TMeshProgress &p) { form.Update(p); };
    step(data, &progress);
}

}  // namespace

RenderEnv MirelApp::Env()
{
    RenderEnv env = RenderEnvOf(&data, &layout, &controls, &bands, &ui, &spline);
    // Both hooks have the same shape, so each mesh step opens its own progress form and closes it
    // when the step returns or throws.
    env.mesh.make = [](PlotData &d) { RunWithProgress(d, MakeTriangleMesh); };
    env.mesh.fill = [](PlotData &d) { RunWithProgress(d, FillTriangles); };
    return env;
}

// ------------------------------------------------------------ binding

void ControlBinding::Bind(Ctl id, HWND control, HWND updown)
{
    entries_[int(id)].window = control;
    entries_[int(id)].updown = updown;
    // A null control is still recorded in its entry but gets no reverse lookup, and the Push below
    // then returns early.
    if (control)
        byWindow_[control] = id;
    Push(id);
}

// Ctl::Count is what Find returns for an unbound window, so it yields nullptr here instead of
// indexing past entries_.
HWND ControlBinding::Window(Ctl id) const { return id < Ctl::Count ? entries_[int(id)].window : nullptr; }

Ctl ControlBinding::Find(HWND control) const
{
    auto it = byWindow_.find(control);
    return it == byWindow_.end() ? Ctl::Count : it->second;
}

void ControlBinding::Push(Ctl id)
{
    if (id >= Ctl::Count)
        return;
    HWND w = entries_[int(id)].window;
    if (!w)
        return;
    const ControlModel &m = App().controls;
    // A counter instead of a flag: if one Push leads to another, the guard holds until the
    // outermost one ends.
    ++pushing_;
    switch (ControlModel::Info(id).kind) {
    case CtlKind::Edit:
    case CtlKind::SpinEdit: {
        // Written only when the text differs. After a user's keystroke the model may push the same
        // text back, and setting it again would move the caret to the start.
        if (WindowText(w) != m.Text(id))
            SetWindowTextU8(w, m.Text(id));
        if (ControlModel::Info(id).kind == CtlKind::Edit) {
            bool ro = m.ReadOnly(id);
            SendMessageW(w, EM_SETREADONLY, ro, 0);
            InvalidateRect(w, nullptr, TRUE);
        }
        break;
    }
    case CtlKind::CheckBox:
    case CtlKind::RadioButton:
        SendMessageW(w, BM_SETCHECK, m.Checked(id) ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case CtlKind::ComboBox:
        SendMessageW(w, CB_SETCURSEL, WPARAM(m.ItemIndex(id)), 0);
        break;
    case CtlKind::ListBox: {
        // Redrawing is off while the rows are replaced, which avoids flicker. The selection is set
        // after the rows because LB_RESETCONTENT drops it; an index of -1 selects nothing.
        SendMessageW(w, WM_SETREDRAW, FALSE, 0);
        SendMessageW(w, LB_RESETCONTENT, 0, 0);
        for (const std::string &row : m.Rows(id))
            SendMessageW(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(row).data()));
        SendMessageW(w, LB_SETCURSEL, WPARAM(m.ItemIndex(id)), 0);
        SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(w, nullptr, TRUE);
        break;
    }
    case CtlKind::FontList: {
        SendMessageW(w, WM_SETREDRAW, FALSE, 0);
        SendMessageW(w, LB_RESETCONTENT, 0, 0);
        for (int r = 0; r < kFontRowCount; ++r)
            SendMessageW(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(m.FontRowText(r)).data()));
        SendMessageW(w, LB_SETCURSEL, WPARAM(m.ItemIndex(id)), 0);
        SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(w, nullptr, TRUE);
        break;
    }
    case CtlKind::TrackBar:
        SendMessageW(w, TBM_SETPOS, TRUE, LPARAM(m.Position(id)));
        break;
    case CtlKind::Shape:
        InvalidateRect(w, nullptr, TRUE);
        break;
    default:
        break;
    }
    --pushing_;
}

void ControlBinding::PushAll()
{
    for (int i = 0; i < kControlCount; ++i)
        Push(Ctl(i));
}

bool ControlBinding::EditChanged(HWND control)
{
    Ctl id = Find(control);
    if (id == Ctl::Count)
        return false;
    // The notification comes from Push itself. It still returns true, because the result tells
    // whether the control is bound, not whether the model changed.
    if (pushing_)
        return true;
    App().controls.SetText(id, WindowText(control));
    return true;
}

bool ControlBinding::Clicked(HWND control)
{
    Ctl id = Find(control);
    if (id == Ctl::Count)
        return false;
    if (pushing_)
        return true;
    ControlModel &m = App().controls;
    // A click can only switch a radio button on, while a check box is toggled from the model's
    // state, not from what the real button shows.
    if (ControlModel::Info(id).kind == CtlKind::RadioButton)
        m.SetChecked(id, true);
    else if (ControlModel::Info(id).kind == CtlKind::CheckBox)
        m.SetChecked(id, !m.Checked(id));
    // Copies the model's resulting state back, so the button shows what the setter left there.
    Push(id);
    return true;
}

bool ControlBinding::SelectionChanged(HWND control)
{
    Ctl id = Find(control);
    if (id == Ctl::Count)
        return false;
    if (pushing_)
        return true;
    ControlModel &m = App().controls;
    CtlKind kind = ControlModel::Info(id).kind;
    // Each kind has its own message or setter. With nothing selected the control reports -1
    // (CB_ERR or LB_ERR), and that value is passed on to the model.
    if (kind == CtlKind::ComboBox)
        m.SetItemIndex(id, int32_t(SendMessageW(control, CB_GETCURSEL, 0, 0)));
    else if (kind == CtlKind::FontList)
        m.SelectFontRow(int32_t(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    else if (kind == CtlKind::ListBox)
        m.SetItemIndex(id, int32_t(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    return true;
}

bool ControlBinding::Scrolled(HWND control)
{
    Ctl id = Find(control);
    if (id == Ctl::Count)
        return false;
    if (pushing_)
        return true;
    App().controls.SetPosition(id, int32_t(SendMessageW(control, TBM_GETPOS, 0, 0)));
    return true;
}

}  // namespace mirel
