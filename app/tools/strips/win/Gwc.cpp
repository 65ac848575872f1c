/*
 * Creates the strips' child controls, catches their focus changes and navigation keys, and
 * measures the units for strip layout. gwc_register fills the shared units and then registers one
 * window class for the strips; a window of that class switches to the procedure passed at
 * creation. Controls are subclassed by family, and each family keeps the single procedure it
 * replaced. Focus changes and the Tab, Enter and Escape keys go to the tool bar window as messages
 * naming the control, even when they arrive at an edit inside it.
 */
#include "tools/strips/win/Gwc.h"

#include <cstdio>
#include <cstring>

#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/base/Num.h"
#include "core/controls/win/Dlg.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/feedback/win/WinClass.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "resource.h"

static char g_class[64];
static StripUnits g_units;

// Formats the name on first use, so it can be asked for before gwc_register has run.
const char *gwc_class_name(void)
{
    if (!g_class[0])
        std::snprintf(g_class, sizeof g_class, "%s_GWC", "Veltrix");
    return g_class;
}

const StripUnits *gwc_units(void) { return &g_units; }

LRESULT CALLBACK gwc_classproc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Messages sent before WM_CREATE, such as WM_NCCREATE, get default handling because the
    // strip's own procedure is not known yet.
    if (msg != WM_CREATE)
        return DefWindowProcA(w, msg, wp, lp);
    const CREATESTRUCTA *cs = reinterpret_cast<const CREATESTRUCTA *>(lp);
    WNDPROC own = cs ? reinterpret_cast<WNDPROC>(cs->lpCreateParams) : nullptr;
    // Returning -1 makes the window creation fail, so a strip without a procedure does not come
    // into being.
    if (!own)
        return -1;
    // Installed before the call, so that messages arising while the strip handles WM_CREATE
    // already reach its own procedure.
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    return CallWindowProcA(own, w, WM_CREATE, wp, 0);   // strips never read a CREATESTRUCT
}

// ---- factories ----------------------------------------------------------------------

static HWND make(const char *cls, HWND parent, const RECT *rc, DWORD style, int id, const char *text)
{
    HWND w = CreateWindowExA(0, cls, text ? text : "", style, rc->left, rc->top, rc->right - rc->left,
                             rc->bottom - rc->top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             App_Instance(), nullptr);
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, cls);
        return nullptr;
    }
    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(BHBar_Font()), 0);
    // Setting the font can make a control resize itself, as a combo box does, so the rectangle is
    // applied again.
    MoveWindow(w, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, FALSE);
    return w;
}

HWND gwc_create_floatedit(HWND strip, const RECT *rc, DWORD style, int id)
{
    HWND w = make("FloatEdit", strip, rc, style, id, nullptr);
    if (w)
        DLG_SetFloatFieldName(w, id);
    return w;
}

HWND gwc_create_intedit(HWND strip, const RECT *rc, DWORD style, int id)
{
    HWND w = make("IntegerEdit", strip, rc, style, id, nullptr);
    if (w)
        DLG_SetIntFieldName(w, id);
    return w;
}

HWND gwc_create_editcombo(HWND strip, const RECT *rc, DWORD style)
{
    return make("COMBOBOX", strip, rc, style, 0, nullptr);
}
HWND gwc_create_combo(HWND strip, const RECT *rc, DWORD style) { return make("COMBOBOX", strip, rc, style, 0, nullptr); }
HWND gwc_create_button(HWND strip, const RECT *rc, DWORD style, const char *text)
{
    return make("BUTTON", strip, rc, style, 0, text);
}
HWND gwc_create_edit(HWND strip, const RECT *rc, DWORD style) { return make("EDIT", strip, rc, style, 0, nullptr); }

// ---- subclasses -------------------------------------------------------------------

// One family of subclassed windows: the procedure it replaced (all windows
// of a family share their class's) and how a key window finds the control
// it reports as.
struct Family {
    WNDPROC saved;
    bool child;   // the key window is a child of the control
};
enum { FAM_FLOAT, FAM_INT, FAM_EDITCOMBO, FAM_COMBO, FAM_BUTTON, FAM_EDIT, FAM_COUNT };
// Rows follow the order of the enum above. The first three are controls whose keys arrive in an
// inner edit window.
static Family g_families[FAM_COUNT] = {{nullptr, true}, {nullptr, true}, {nullptr, true},
                                      {nullptr, false}, {nullptr, false}, {nullptr, false}};

static void to_host(UINT msg, HWND control, WPARAM other)
{
    if (HWND host = TBar_Window())
        SendMessageA(host, msg, reinterpret_cast<WPARAM>(control), static_cast<LPARAM>(other));
}

static LRESULT key_proc(int fam, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    const Family &f = g_families[fam];
    // The tool bar is told of the control it knows, so an inner edit is replaced by its parent.
    HWND control = f.child ? GetParent(w) : w;
    switch (msg) {
    // The host hears first, then the control still gets the message; wp names the other window of
    // the focus change.
    case WM_SETFOCUS:
        to_host(UM_StripFocusIn, control, wp);
        break;
    case WM_KILLFOCUS:
        to_host(UM_StripFocusOut, control, wp);
        break;
    case WM_KEYDOWN:
        if (wp == VK_TAB || wp == VK_RETURN || wp == VK_ESCAPE) {
            to_host(wp == VK_TAB ? UM_StripTab : wp == VK_RETURN ? UM_StripEnter : UM_StripEscape, control, 0);
            return 0;   // the control never sees these keys
        }
        break;
    // The release and the character of a swallowed key are dropped too, otherwise an edit could
    // beep at the Tab or Enter character.
    case WM_KEYUP:
    case WM_CHAR:
        if (wp == VK_TAB || wp == VK_RETURN || wp == VK_ESCAPE)
            return 0;
        break;
    }
    return f.saved ? CallWindowProcA(f.saved, w, msg, wp, lp) : DefWindowProcA(w, msg, wp, lp);
}

#define VP_KEYPROC(name, fam) \
    static LRESULT CALLBACK name(HWND w, UINT m, WPARAM wp, LPARAM lp) { return key_proc(fam, w, m, wp, lp); }
VP_KEYPROC(gwc_floatedit_keyproc, FAM_FLOAT)
VP_KEYPROC(gwc_intedit_keyproc, FAM_INT)
VP_KEYPROC(gwc_editcombo_keyproc, FAM_EDITCOMBO)
VP_KEYPROC(gwc_combo_keyproc, FAM_COMBO)
VP_KEYPROC(gwc_button_keyproc, FAM_BUTTON)
VP_KEYPROC(gwc_edit_keyproc, FAM_EDIT)
#undef VP_KEYPROC

static HWND numeric_edit(HWND control)
{
    HWND edit = nullptr;
    // Writes the handle through the pointer; without an answer edit stays null and install does
    // nothing.
    SendMessageA(control, CCM_GetEdit, 0, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// The edit part of a combo box: Wine insets it by its own border sizes, so
// the child at (1, 1) may be the combo itself; the combo's own record names it.
static HWND combo_edit(HWND combo)
{
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info) && info.hwndItem)
        return info.hwndItem;
    return FindWindowExA(combo, nullptr, "Edit", nullptr);
}

HWND gwc_key_window(HWND control)
{
    if (!control)
        return nullptr;
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    if (!lstrcmpiA(cls, "FloatEdit") || !lstrcmpiA(cls, "IntegerEdit"))
        return numeric_edit(control);
    // The low two bits hold the combo type: CBS_DROPDOWN is 2 and has an edit, while
    // CBS_DROPDOWNLIST is 3 and takes the keys itself.
    if (!lstrcmpiA(cls, "ComboBox") && (GetWindowLongA(control, GWL_STYLE) & 3) == CBS_DROPDOWN)
        return combo_edit(control);
    return control;
}

static void install(HWND target, int fam, WNDPROC proc)
{
    if (!target)
        return;
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    // A second install on the same window returns proc itself. Saving that would make key_proc
    // call itself without end.
    if (old != proc)
        g_families[fam].saved = old;
}

void gwc_subclass_floatedit(HWND c) { install(numeric_edit(c), FAM_FLOAT, gwc_floatedit_keyproc); }
void gwc_subclass_intedit(HWND c) { install(numeric_edit(c), FAM_INT, gwc_intedit_keyproc); }
void gwc_subclass_editcombo(HWND c) { install(combo_edit(c), FAM_EDITCOMBO, gwc_editcombo_keyproc); }
void gwc_subclass_combo(HWND c) { install(c, FAM_COMBO, gwc_combo_keyproc); }
void gwc_subclass_button(HWND c) { install(c, FAM_BUTTON, gwc_button_keyproc); }
void gwc_subclass_edit(HWND c) { install(c, FAM_EDIT, gwc_edit_keyproc); }

// ---- probes ---------------------------------------------------------------------------

static void outer_size(HWND w, int size[2])
{
    RECT r = {};
    GetWindowRect(w, &r);
    size[0] = r.right - r.left;
    size[1] = r.bottom - r.top;
}

static void probe(HWND control, const RECT *rc, DWORD style, const char *cls, bool edit_part, int size[2])
{
    size[0] = size[1] = 0;
    HWND w = control;
    // Without a control to measure, a hidden temporary one is made; it has no parent, so WS_CHILD
    // has to be removed.
    if (!w)
        w = make(cls, nullptr, rc, style & ~(WS_CHILD | WS_VISIBLE), 0, nullptr);
    if (!w)
        return;
    HWND measured = edit_part ? combo_edit(w) : w;
    outer_size(measured ? measured : w, size);
    if (!control)
        DestroyWindow(w);
}

void gwc_measure_combo(HWND c, const RECT *rc, DWORD style, int size[2]) { probe(c, rc, style, "COMBOBOX", false, size); }
void gwc_measure_editcombo(HWND c, const RECT *rc, DWORD style, int size[2])
{
    probe(c, rc, style, "COMBOBOX", true, size);
}
void gwc_measure_button(HWND c, const RECT *rc, DWORD style, int size[2]) { probe(c, rc, style, "BUTTON", false, size); }

// ---- drawing ------------------------------------------------------------------------

void gwc_drawvalue(HDC hdc, const ReadoutBox *box, float value, const char *format)
{
    char text[64];
    format_float(text, sizeof text, format, value);
    gwc_drawtext(hdc, box, text, -1);
}

// ---- units and the class ----------------------------------------------------------------

static int text_width(const char *text, void *)
{
    HDC dc = GetDC(nullptr);
    // The controls are given the same font in make, so the widths fit their text.
    HGDIOBJ old = SelectObject(dc, BHBar_Font());
    SIZE s = {};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &s);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return s.cx;
}

static void measure_units(void)
{
    StripUnits &u = g_units;
    u.b = App_BorderHeight() > 0 ? App_BorderHeight() : 1;
    const RECT probe_rc = {0, 0, 100, 100};
    int size[2];
    // A combo box reports its closed height here; the 100 in the rectangle covers the dropped list
    // as well.
    gwc_measure_combo(nullptr, &probe_rc, WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, size);
    u.C = size[1];
    // Unlike the probe before it, this yields the height of the inner edit, not that of the whole
    // combo.
    gwc_measure_editcombo(nullptr, &probe_rc, WS_CHILD | WS_VSCROLL | CBS_DROPDOWN, size);
    u.H = size[1];
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, BHBar_Font());
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A font 13 high with 2 of external leading gives a line of 15.
    u.L = tm.tmHeight + tm.tmExternalLeading;
    u.W = tm.tmAveCharWidth;
    LONG base = GetDialogBaseUnits();
    u.base_x = LOWORD(base);
    u.base_y = HIWORD(base);
    u.text_width = text_width;
    u.context = nullptr;
}

int gwc_register(void)
{
    // Needs BHBar_Font to be ready, and works before the strip class exists because it probes
    // stock combo boxes.
    measure_units();
    // COLOR_BTNFACE + 1 is the form in which a class names a system colour, so no brush has to be
    // freed.
    const WindowClassSpec spec = {gwc_class_name(), gwc_classproc, CS_HREDRAW | CS_VREDRAW,
                                  0, App_Instance(), nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), false};
    return WinClass_Register(&spec);
}
