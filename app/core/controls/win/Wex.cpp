/*
 * Gives the numeric field logic its windows. One templated procedure serves both control classes:
 * a control is a parent window with an EDIT child and, when asked for, two arrow windows, and its
 * record hangs in the window's extra bytes from WM_CREATE to WM_DESTROY. Arrow clicks and the Up
 * and Down keys reach the parent as WM_COMMAND and step the value, while typing just raises the
 * edited flag until CCM_GetValue reads the text. The CC_ wrappers check class and magic before
 * they send a message. WEX_Initialize must run before a control is created.
 */
#include "core/controls/win/Wex.h"
#include "core/feedback/win/WinClass.h"

#include "core/feedback/win/MSG.h"
#include "core/frame/UM.h"
#include "resource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Set by WEX_Initialize before the classes are registered; the child windows and the arrow bitmaps
// are created with it.
static HINSTANCE g_instance;
static WNDPROC g_edit_proc;   // the EDIT class's own procedure, shared by every subclassed child

static const char kFloatClass[] = "FloatEdit";
static const char kIntClass[] = "IntegerEdit";
static const char kArrowClass[] = "ArrowBtn";

// ---- spin arrows --------------------------------------------------------

struct ArrowButtonData {
    RECT inner;        // client area less one pixel on each side
    HWND self, parent;
    // Picks the bitmap to draw. It needs no test in the mouse handlers, since Windows sends no
    // mouse input to a disabled window.
    int enabled;
    int command;       // ARROW_UP_ID or ARROW_DOWN_ID
    // Owned by the record and deleted with it in WM_DESTROY.
    HBITMAP normal, pressed, disabled;
};

// Only one arrow can hold the mouse, so the drag state is shared.
static struct {
    // Set from the press until arrow_stop; the move, repeat and release handlers do nothing
    // without it.
    int tracking;
    // Whether the pointer was over the arrow at the last mouse message. It pauses the repeats and
    // decides whether a cancelled drag still steps.
    int inside;
    int pressed_look;
    // Timer ticks since the press, the input of ARROW_RepeatsAt.
    int ticks;
} g_drag;

static ArrowButtonData *arrow_data(HWND w)
{
    return reinterpret_cast<ArrowButtonData *>(GetWindowLongPtrA(w, 0));
}

static void arrow_inner(ArrowButtonData *a)
{
    GetClientRect(a->self, &a->inner);
    InflateRect(&a->inner, -1, -1);
}

// The parent gets the step first and the focus afterwards; its WM_SETFOCUS handler passes the
// focus on to the EDIT child.
static void arrow_notify(ArrowButtonData *a, int code)
{
    SendMessageA(a->parent, WM_COMMAND, MAKEWPARAM(a->command, code), reinterpret_cast<LPARAM>(a->self));
    SetFocus(a->parent);
}

// Ends a drag. Tracking is cleared before the repaint, because arrow_paint would otherwise still
// draw the pressed bitmap.
static void arrow_stop(ArrowButtonData *a)
{
    KillTimer(a->self, IDT_SpinRepeat);
    g_drag.tracking = 0;
    if (GetCapture() == a->self)
        ReleaseCapture();
    InvalidateRect(a->self, nullptr, FALSE);
    UpdateWindow(a->self);
}

static void arrow_paint(ArrowButtonData *a)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(a->self, &ps);
    RECT client;
    GetClientRect(a->self, &client);
    // Fills the whole client area; the bitmap then covers all but the outermost pixel on each
    // side, which stays visible as the frame.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWTEXT));
    HBITMAP bmp = !a->enabled ? a->disabled : (g_drag.tracking && g_drag.pressed_look ? a->pressed : a->normal);
    if (bmp) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bmp);
        // The 16 by 16 bitmap is stretched to the size of the button; in this mode surplus rows
        // and columns are dropped instead of being merged.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, a->inner.left, a->inner.top, a->inner.right - a->inner.left, a->inner.bottom - a->inner.top,
                   mem, 0, 0, 16, 16, SRCCOPY);
        // The bitmap is taken out of the memory DC before the DC goes, so that it can be selected
        // again at the next paint.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    EndPaint(a->self, &ps);
}

// The record arrives through the creation parameter. Messages sent before WM_CREATE or after
// WM_DESTROY find a null pointer, which is why the handlers test a.
static LRESULT CALLBACK ARROW_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    ArrowButtonData *a = arrow_data(w);
    switch (msg) {
    case WM_CREATE: {
        auto *cs = reinterpret_cast<CREATESTRUCTA *>(lp);
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        a = static_cast<ArrowButtonData *>(cs->lpCreateParams);
        a->self = w;
        arrow_inner(a);
        return 0;
    }
    case WM_DESTROY:
        if (a) {
            // A window destroyed in mid-drag has to end the drag itself, or the shared tracking
            // flag would stay set for the other arrows.
            if (g_drag.tracking && GetCapture() == w)
                arrow_stop(a);
            DeleteObject(a->normal);
            DeleteObject(a->pressed);
            DeleteObject(a->disabled);
            std::free(a);
            SetWindowLongPtrA(w, 0, 0);
        }
        return 0;
    case WM_SIZE:
        if (a)
            arrow_inner(a);
        return 0;
    case WM_ENABLE:
        if (a) {
            a->enabled = wp != 0;
            InvalidateRect(w, nullptr, FALSE);
        }
        return 0;
    case WM_PAINT:
        if (a) {
            arrow_paint(a);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (!a || !PtInRect(&a->inner, pt))
            return 0;   // a press on the frame does nothing
        g_drag.inside = 1;
        SetFocus(a->parent);
        // The capture keeps move and release messages coming here after the pointer has left the
        // arrow.
        SetCapture(w);
        SetTimer(w, IDT_SpinRepeat, 100, nullptr);
        g_drag.ticks = 0;
        g_drag.tracking = 1;
        g_drag.pressed_look = 1;
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (a && g_drag.tracking && (wp & MK_LBUTTON)) {
            // The coordinates are signed, since a captured pointer can be left of or above the
            // window: x = -3 arrives as 65533 and the cast to short restores it.
            POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            g_drag.inside = PtInRect(&a->inner, pt);
        }
        return 0;
    case WM_TIMER:
        if (a && wp == IDT_SpinRepeat) {
            // Ticks go on counting while the pointer is outside, so coming back does not start the
            // initial delay again.
            ++g_drag.ticks;
            if (g_drag.tracking && g_drag.inside && ARROW_RepeatsAt(g_drag.ticks))
                arrow_notify(a, ARROW_REPEAT);
        }
        return 0;
    case WM_LBUTTONUP:
        if (a && g_drag.tracking) {
            POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            // The drag is over before the parent is told, so a handler that opens a box or moves
            // the focus finds the mouse released.
            arrow_stop(a);
            g_drag.inside = PtInRect(&a->inner, pt);
            arrow_notify(a, ARROW_RELEASE);   // also when released outside
        }
        return 0;
    // This message carries no position, so the last known one decides whether the step is still
    // made.
    case WM_CANCELMODE:
        if (a && g_drag.tracking) {
            arrow_stop(a);
            if (g_drag.inside)
                arrow_notify(a, ARROW_RELEASE);
        }
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// The extra window bytes have room for one pointer, the record that arrow_data reads back.
int ARROW_RegisterClass(void)
{
    const WindowClassSpec spec = {kArrowClass, ARROW_WndProc, CS_HREDRAW | CS_VREDRAW,
                                  static_cast<int>(sizeof(LONG_PTR)), g_instance};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

// right is the right edge, and the arrow extends ARROW_WIDTH to the left of it. command_id serves
// twice, as the command sent to the parent and as the resource id of the normal bitmap. Once
// created, the window owns the record and frees it in WM_DESTROY.
HWND ARROW_Create(HWND parent, int right, int top, int bottom, int command_id, int pressed_bitmap,
                  int disabled_bitmap)
{
    auto *a = static_cast<ArrowButtonData *>(std::calloc(1, sizeof(ArrowButtonData)));
    if (!a)
        return nullptr;
    a->parent = parent;
    a->command = command_id;
    a->enabled = 1;
    a->normal = LoadBitmapA(g_instance, MAKEINTRESOURCEA(command_id));
    a->pressed = LoadBitmapA(g_instance, MAKEINTRESOURCEA(pressed_bitmap));
    a->disabled = LoadBitmapA(g_instance, MAKEINTRESOURCEA(disabled_bitmap));
    HWND w = CreateWindowA(kArrowClass, nullptr, WS_CHILD | WS_VISIBLE, right - ARROW_WIDTH, top, ARROW_WIDTH,
                           bottom - top, parent, nullptr, g_instance, a);
    if (!w) {
        DeleteObject(a->normal);
        DeleteObject(a->pressed);
        DeleteObject(a->disabled);
        std::free(a);
    }
    return w;
}

// ---- shared parts of both edit classes ------------------------------------

// The keyboard subclass of an EDIT child with arrows: Up and Down step.
static LRESULT CALLBACK EditKeyProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Sent with the code of a released arrow, so the parent handles a key like a click. The key is
    // not passed on, so the caret stays where it is; a held key steps once per repeated
    // WM_KEYDOWN.
    if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
        SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(wp == VK_UP ? ARROW_UP_ID : ARROW_DOWN_ID, ARROW_RELEASE),
                     reinterpret_cast<LPARAM>(w));
        return 0;
    }
    return CallWindowProcA(g_edit_proc, w, msg, wp, lp);
}

// Makes the arrows and the EDIT child of a control; 0 when any fails.
static int make_children(HWND w, unsigned style, HWND *edit, HWND *up, HWND *down)
{
    RECT rc;
    GetClientRect(w, &rc);
    int width = rc.right, height = rc.bottom;
    *up = *down = nullptr;
    // The halves meet or leave one row free: with height 20 they are 0..10 and 10..20, with height
    // 21 they are 0..10 and 11..21.
    if (style & CCS_UPDOWN) {
        *up = ARROW_Create(w, width, 0, height / 2, ARROW_UP_ID, IDB_ARROW_UP_PRESSED, IDB_ARROW_UP_DISABLED);
        *down = ARROW_Create(w, width, (height + 1) / 2, height, ARROW_DOWN_ID, IDB_ARROW_DOWN_PRESSED,
                             IDB_ARROW_DOWN_DISABLED);
        if (!*up || !*down)
            return 0;
        width -= ARROW_WIDTH;
    }
    // The EDIT child gets the control's own id, so the parent recognises its messages by the
    // window handle, not by the id.
    DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ((style & CCS_BORDER) ? WS_BORDER : 0);
    *edit = CreateWindowA("EDIT", "", edit_style, 0, 0, width < 0 ? 0 : width, height, w,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(w))), g_instance, nullptr);
    if (!*edit)
        return 0;
    if (style & CCS_UPDOWN) {
        // Only a child with arrows needs the key handling. The first replaced procedure is kept
        // for all later ones, since they share the EDIT class.
        WNDPROC old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(*edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditKeyProc)));
        if (!g_edit_proc)
            g_edit_proc = old;
    }
    return 1;
}

// Uses the same split as make_children. The EDIT child takes the width left over, and none when
// the control is narrower than an arrow.
static void layout_children(HWND edit, HWND up, HWND down, int width, int height)
{
    if (up && down) {
        MoveWindow(up, width - ARROW_WIDTH, 0, ARROW_WIDTH, height / 2, TRUE);
        MoveWindow(down, width - ARROW_WIDTH, (height + 1) / 2, ARROW_WIDTH, height - (height + 1) / 2, TRUE);
        width -= ARROW_WIDTH;
    }
    if (edit)
        MoveWindow(edit, 0, 0, width < 0 ? 0 : width, height, TRUE);
}

static void enable_children(HWND edit, HWND up, HWND down, BOOL on)
{
    if (edit)
        EnableWindow(edit, on);
    if (up)
        EnableWindow(up, on);
    if (down)
        EnableWindow(down, on);
}

// Puts a field's text into the EDIT child and selects it all.
static void show_text(HWND edit, const char *text)
{
    // Setting the text makes the EDIT child send EN_CHANGE, which raises the edited flag before
    // this call returns. Callers therefore set or restore the flag afterwards.
    SetWindowTextA(edit, text);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// At most size - 1 characters are taken; the text is empty when nothing could be read.
static void read_edit(HWND edit, char *buf, int size)
{
    buf[0] = 0;
    GetWindowTextA(edit, buf, size);
}

static void error_box(HWND control, const char *text)
{
    MSG_Box(GetParent(control), text, "Error!", MB_TASKMODAL | MB_ICONSTOP | MB_OK);
}

// Sent, not posted, so the parent has handled the change when this returns.
static void notify_parent(HWND control)
{
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CCN_CHANGED),
                 reinterpret_cast<LPARAM>(control));
}

// After a read: the actions the field logic asked for. The field's edited
// flag is as the logic left it, also after the shown text changed.
static void apply_actions(HWND control, HWND edit, const FieldReadActions &a, const char *text, int *edited)
{
    if (a.show) {
        int keep = *edited;
        show_text(edit, text);
        *edited = keep;
    }
    // The box comes before the focus change, because a box opened afterwards would take the focus
    // away again.
    if (a.error)
        error_box(control, a.error_text);
    if (a.focus) {
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
    }
}

// ---- FloatEdit -------------------------------------------------------------

static FloatEditData *flt_data(HWND w)
{
    return reinterpret_cast<FloatEditData *>(GetWindowLongPtrA(w, 0));
}

static void flt_show(FloatEditData *d)
{
    show_text(d->edit, d->field.text);
}

// The record is updated first, as the text shown is the one FLT_SetValue has just built.
static void flt_set_value(FloatEditData *d, float value, int blank)
{
    FLT_SetValue(&d->field, value, blank);
    flt_show(d);
    d->field.edited = 0;   // the text change above raised it
}

// ---- IntegerEdit -----------------------------------------------------------

static IntegerEditData *int_data(HWND w)
{
    return reinterpret_cast<IntegerEditData *>(GetWindowLongPtrA(w, 0));
}

static void int_set_value(IntegerEditData *d, int32_t value)
{
    INT_SetValue(&d->field, value);
    show_text(d->edit, d->field.text);
    d->field.edited = 0;
}

// ---- the window procedure of both fields ------------------------------------

// What differs between the two kinds of field; field_proc is the one window
// procedure of both.
struct FloatKind {
    typedef FloatEditData Data;
    typedef float Value;
    typedef WexFloatValueArgs ValueArgs;
    static const uint32_t magic = FLOATEDIT_MAGIC;
    static void init(Data *d, unsigned style) { FLT_InitField(&d->field, style); }
    // Keeps the blank flag from init, so a field that allows blanks starts empty.
    static void reset(Data *d) { flt_set_value(d, 0.0f, d->field.blank); }
    static int parse(Data *d, const char *text, Value *v) { return FLT_Parse(&d->field, text, v); }
    static Value stepped(Data *d, Value v, int up) { return FLT_Step(&d->field, v, up); }
    // A stepped value is never blank, even when the step started from a blank field.
    static void show_value(Data *d, Value v) { flt_set_value(d, v, 0); }
    static int read(Data *d, const char *text, int *status, Value *v, FieldReadActions *a)
    {
        return FLT_Read(&d->field, text, status, v, a);
    }
    static void set(Data *d, const ValueArgs *v) { flt_set_value(d, *v->value, v->blank); }
    static void set_format(Data *d, const char *format)
    {
        // A new format counts as no edit and hides none: the flag is saved across the text change.
        // The text shown is that of the stored value.
        int edited = d->field.edited;
        FLT_SetFormat(&d->field, format);
        flt_show(d);
        d->field.edited = edited;
    }
    static void set_name(Data *d, const char *name) { FLT_SetName(&d->field, name); }
    // CCM_SetIncrement belongs to the float field alone.
    static bool other(Data *d, UINT msg, LPARAM lp)
    {
        if (msg != CCM_SetIncrement)
            return false;
        // A null pointer leaves the step as it is, but the message still counts as handled.
        if (lp)
            d->field.increment = *reinterpret_cast<const float *>(lp);
        return true;
    }
};

// The integer side has no blank state and no increment, so blank flags are not passed on and
// CCM_SetIncrement falls through to DefWindowProcA.
struct IntKind {
    typedef IntegerEditData Data;
    typedef int32_t Value;
    typedef WexIntValueArgs ValueArgs;
    static const uint32_t magic = INTEGEREDIT_MAGIC;
    static void init(Data *d, unsigned style) { INT_InitField(&d->field, style); }
    static void reset(Data *d) { int_set_value(d, 0); }
    static int parse(Data *d, const char *text, Value *v) { return INT_Parse(&d->field, text, v); }
    static Value stepped(Data *d, Value v, int up) { return INT_Step(&d->field, v, up); }
    static void show_value(Data *d, Value v) { int_set_value(d, v); }
    static int read(Data *d, const char *text, int *status, Value *v, FieldReadActions *a)
    {
        return INT_Read(&d->field, text, status, v, a);
    }
    static void set(Data *d, const ValueArgs *v) { int_set_value(d, *v->value); }
    static void set_format(Data *d, const char *format)
    {
        INT_SetFormat(&d->field, format);
        // Goes through the value setter, so a new format clears the edited flag here, unlike in
        // the float field.
        int_set_value(d, d->field.value);
    }
    static void set_name(Data *d, const char *name) { INT_SetName(&d->field, name); }
    static bool other(Data *, UINT, LPARAM) { return false; }
};

// An arrow step: from the text's value, or from the current value when the
// text does not parse.
template <class K> void field_step(HWND w, typename K::Data *d, int up)
{
    char text[WEX_TEXT_MAX];
    read_edit(d->edit, text, sizeof text);
    typename K::Value v;
    // On any refusal the step starts from the stored value, not from the corrected one: with range
    // 0..100, stored 40 and text "150", a step up gives 41.
    if (K::parse(d, text, &v) != EFS_OK)
        v = d->field.value;
    K::show_value(d, K::stepped(d, v, up));
    // Raised after show_value has cleared it, so the next read reports the stepped value as an
    // accepted edit.
    d->field.edited = 1;
    if (d->field.notify)
        notify_parent(w);
}

// Reads the child's text, lets the field logic judge it and then carries out what that asked for.
// The result is the one of FLT_Read or INT_Read.
template <class K> LRESULT field_get_value(HWND w, typename K::Data *d, WexReadArgs *args)
{
    if (!args)
        return 0;
    // Without a place for the value this is just a question whether the field was edited; nothing
    // is parsed and no box appears.
    if (!args->value)
        return d->field.edited;
    char text[WEX_TEXT_MAX];
    read_edit(d->edit, text, sizeof text);
    FieldReadActions a;
    int status = 0;
    typename K::Value value = 0;
    int result = K::read(d, text, &status, &value, &a);
    apply_actions(w, d->edit, a, d->field.text, &d->field.edited);
    if (args->status)
        *args->status = status;
    *static_cast<typename K::Value *>(args->value) = value;
    return result;
}

// The first switch handles creation and destruction, where the record comes and goes. Everything
// after it relies on d being set, so messages outside that span go to DefWindowProcA.
template <class K> LRESULT CALLBACK field_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    typedef typename K::Data Data;
    typedef typename K::Value Value;
    Data *d = reinterpret_cast<Data *>(GetWindowLongPtrA(w, 0));
    switch (msg) {
    case WM_CREATE: {
        auto *cs = reinterpret_cast<CREATESTRUCTA *>(lp);
        d = static_cast<Data *>(std::calloc(1, sizeof(Data)));
        if (!d)
            return -1;
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(d));
        d->magic = K::magic;
        unsigned style = static_cast<unsigned>(cs->style);
        K::init(d, style);
        // Returning -1 makes the creation fail; the record is already attached to the window, so
        // WM_DESTROY frees it.
        if (!make_children(w, style, &d->edit, &d->up, &d->down))
            return -1;
        // Needs the EDIT child, because it puts the first text into it and then clears the edited
        // flag.
        K::reset(d);
        return 0;
    }
    case WM_DESTROY:
        if (d) {
            d->magic = 0;
            std::free(d);
            // Messages that still arrive after this find no record and get the default handling.
            SetWindowLongPtrA(w, 0, 0);
        }
        return 0;
    }
    if (!d)
        return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_SIZE:
        layout_children(d->edit, d->up, d->down, LOWORD(lp), HIWORD(lp));
        return 0;
    // The control does not keep the focus itself, so tabbing to it or clicking an arrow ends up in
    // the EDIT child.
    case WM_SETFOCUS:
        SetFocus(d->edit);
        return 0;
    case WM_ENABLE:
        enable_children(d->edit, d->up, d->down, static_cast<BOOL>(wp));
        return 0;
    case WM_SETFONT:
        SendMessageA(d->edit, WM_SETFONT, wp, lp);
        return 0;
    // Arrow and key steps are told apart by id and code, messages of the EDIT child by its handle.
    case WM_COMMAND: {
        UINT id = LOWORD(wp), code = HIWORD(wp);
        if ((id == ARROW_UP_ID || id == ARROW_DOWN_ID) && (code == ARROW_RELEASE || code == ARROW_REPEAT)) {
            field_step<K>(w, d, id == ARROW_UP_ID);
        } else if (reinterpret_cast<HWND>(lp) == d->edit) {
            // EN_CHANGE also comes from texts the program sets, not just from typing. The parent
            // hears of typing once, when the focus leaves an edited field with CCS_NOTIFYONCHANGE.
            if (code == EN_CHANGE)
                d->field.edited = 1;
            else if (code == EN_KILLFOCUS && d->field.edited && d->field.notify)
                notify_parent(w);
        }
        return 0;
    }
    case CCM_GetEdit:
        if (lp)
            *reinterpret_cast<HWND *>(lp) = d->edit;
        return 0;
    case CCM_SetRange: {
        auto *r = reinterpret_cast<WexRangeArgs *>(lp);
        // Both pointers in the arguments must be valid. The current value is not moved into the
        // new range.
        if (r) {
            d->field.min = *static_cast<Value *>(r->min);
            d->field.max = *static_cast<Value *>(r->max);
        }
        return 0;
    }
    case CCM_GetRange: {
        auto *r = reinterpret_cast<WexRangeArgs *>(lp);
        if (r) {
            *static_cast<Value *>(r->min) = d->field.min;
            *static_cast<Value *>(r->max) = d->field.max;
        }
        return 0;
    }
    case CCM_SetValue: {
        auto *v = reinterpret_cast<typename K::ValueArgs *>(lp);
        if (v && v->value)
            K::set(d, v);
        return 0;
    }
    case CCM_GetValue:
        return field_get_value<K>(w, d, reinterpret_cast<WexReadArgs *>(lp));
    case CCM_SetFormat:
        K::set_format(d, reinterpret_cast<const char *>(lp));
        return 0;
    case CCM_SetName:
        K::set_name(d, reinterpret_cast<const char *>(lp));
        return 0;
    }
    if (K::other(d, msg, lp))
        return 0;
    return DefWindowProcA(w, msg, wp, lp);
}

// ---- registration ------------------------------------------------------------

static int register_edit_class(const char *name, WNDPROC proc)
{
    // CS_GLOBALCLASS lets dialogs of other modules in the process use the class by name. The extra
    // bytes hold the pointer to the record.
    const WindowClassSpec spec = {name, proc, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW,
                                  static_cast<int>(sizeof(LONG_PTR)), g_instance,
                                  nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

int CC_IntRegisterClass(void) { return register_edit_class(kIntClass, field_proc<IntKind>); }
int CC_FltRegisterClass(void) { return register_edit_class(kFloatClass, field_proc<FloatKind>); }

// The library's classes, walked at start-up.
struct ControlClassRecord {
    const char *name;
    int (*register_class)(void);
};
static const ControlClassRecord kClassTable[] = {
    {kIntClass, CC_IntRegisterClass},
    {kFloatClass, CC_FltRegisterClass},
};

// The arrow class comes first and the first failure ends the walk; classes registered by then stay
// registered.
int WEX_RegisterClasses(void)
{
    if (!ARROW_RegisterClass())
        return 0;
    for (const ControlClassRecord &c : kClassTable)
        if (!c.register_class())
            return 0;
    return 1;
}

int WEX_Initialize(HINSTANCE instance)
{
    // Must precede the registration, which puts the instance into each class.
    g_instance = instance;
    return WEX_RegisterClasses();
}

// ---- wrappers ------------------------------------------------------------------

// The control's data when it is a control of that class with the magic;
// otherwise the magic-check box over its parent and null.
static bool is_class(HWND w, const char *name)
{
    char cls[32];
    // Compares without regard to case, as Windows does with class names.
    return w && GetClassNameA(w, cls, sizeof cls) && lstrcmpiA(cls, name) == 0;
}

static bool check_float(HWND w)
{
    // The class is checked before the extra bytes are read, because in a window of another class
    // they would not hold such a pointer.
    FloatEditData *d = is_class(w, kFloatClass) ? flt_data(w) : nullptr;
    if (d && d->magic == FLOATEDIT_MAGIC)
        return true;
    MSG_Box(w ? GetParent(w) : nullptr, "CC_Flt... routine called with non-FloatEdit field.", "Error!",
            MB_TASKMODAL | MB_ICONSTOP | MB_OK);
    return false;
}

static bool check_int(HWND w)
{
    IntegerEditData *d = is_class(w, kIntClass) ? int_data(w) : nullptr;
    // Only the low 16 bits of the integer magic take part in the comparison.
    if (d && (d->magic & 0xFFFF) == INTEGEREDIT_MAGIC)
        return true;
    MSG_Box(w ? GetParent(w) : nullptr, "CC_Int... routine called with non-IntegerEdit field.", "Error!",
            MB_TASKMODAL | MB_ICONSTOP | MB_OK);
    return false;
}

// SendMessageA returns after the message has been handled, so the wrappers can pass the addresses
// of their own locals.
static LRESULT send(HWND w, UINT msg, const void *lp)
{
    return SendMessageA(w, msg, 0, reinterpret_cast<LPARAM>(lp));
}

LRESULT CC_FltSetRange(HWND control, float min, float max)
{
    if (!check_float(control))
        return 0;
    WexRangeArgs r = {&min, &max};
    return send(control, CCM_SetRange, &r);
}

// min and max must both be valid, as the control writes through them unchecked; after a failed
// check they are left unset.
LRESULT CC_FltGetRange(HWND control, float *min, float *max)
{
    if (!check_float(control))
        return 0;
    WexRangeArgs r = {min, max};
    return send(control, CCM_GetRange, &r);
}

LRESULT CC_FltSetValue(HWND control, float value, int blank)
{
    if (!check_float(control))
        return 0;
    WexFloatValueArgs v = {0, &value, blank};
    return send(control, CCM_SetValue, &v);
}

// Returns 1 for an accepted edit, 0 for an unedited field and -1 for a refusal or a blank. A
// window that is no FloatEdit also gives 0, with status and value untouched.
int CC_FltGetValue(HWND control, int *status, float *value)
{
    if (!check_float(control))
        return 0;
    WexReadArgs r = {status, value};
    return static_cast<int>(send(control, CCM_GetValue, &r));
}

int CC_FltGetValueAnyMin(HWND control, int *status, float *value)
{
    if (!check_float(control))
        return 0;
    float min, max;
    WexRangeArgs r = {&min, &max};
    send(control, CCM_GetRange, &r);
    float any = -1e35f;
    WexRangeArgs lowered = {&any, &max};
    send(control, CCM_SetRange, &lowered);
    WexReadArgs read = {status, value};
    int result = static_cast<int>(send(control, CCM_GetValue, &read));
    // Puts the old range back whatever the read returned; r still points to the limits fetched
    // above.
    send(control, CCM_SetRange, &r);
    return result;
}

// A null format keeps the old one and just rebuilds the text.
LRESULT CC_FltSetFormat(HWND control, const char *format)
{
    return check_float(control) ? send(control, CCM_SetFormat, format) : 0;
}

LRESULT CC_FltSetName(HWND control, const char *name)
{
    return check_float(control) ? send(control, CCM_SetName, name) : 0;
}

// The step travels by address, since the control reads a float through the message parameter. A
// step of 0 brings back the automatic steps.
LRESULT CC_FltSetIncrement(HWND control, float step)
{
    return check_float(control) ? send(control, CCM_SetIncrement, &step) : 0;
}

LRESULT CC_IntSetRange(HWND control, int32_t min, int32_t max)
{
    if (!check_int(control))
        return 0;
    WexRangeArgs r = {&min, &max};
    return send(control, CCM_SetRange, &r);
}

LRESULT CC_IntGetRange(HWND control, int32_t *min, int32_t *max)
{
    if (!check_int(control))
        return 0;
    WexRangeArgs r = {min, max};
    return send(control, CCM_GetRange, &r);
}

// The value is shown even when it lies outside the range, and the edited flag is cleared.
LRESULT CC_IntSetValue(HWND control, int32_t value)
{
    if (!check_int(control))
        return 0;
    WexIntValueArgs v = {0, &value};
    return send(control, CCM_SetValue, &v);
}

int CC_IntGetValue(HWND control, int *status, int32_t *value)
{
    if (!check_int(control))
        return 0;
    WexReadArgs r = {status, value};
    return static_cast<int>(send(control, CCM_GetValue, &r));
}

// Drops an unread edit: the control shows its stored value again, in the new format.
LRESULT CC_IntSetFormat(HWND control, const char *format)
{
    return check_int(control) ? send(control, CCM_SetFormat, format) : 0;
}

LRESULT CC_IntSetName(HWND control, const char *name)
{
    return check_int(control) ? send(control, CCM_SetName, name) : 0;
}
