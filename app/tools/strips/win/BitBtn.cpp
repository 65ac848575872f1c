/*
 * Implements three window classes for picture buttons: push, toggle and a row in which one picture
 * at a time can be selected. A factory allocates the record and passes it through CreateWindowA;
 * the window procedure stores it in the window's extra bytes and frees it on WM_DESTROY. Mouse
 * messages go to the BtnPress functions, whose returned actions are carried out here, with the
 * command sent last. The press records are shared by a whole class, so the capture tells which
 * window is being pressed. Each class must be registered before its factory runs, since
 * registration fills in the class name.
 */
#include "tools/strips/win/BitBtn.h"

#include <cstdio>
#include <cstdlib>

#include "core/bars/win/BHBar.h"
#include "core/base/AppExit.h"
#include "core/feedback/MSG.h"
#include "core/feedback/win/WinClass.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "resource.h"
#include "tools/strips/BtnPress.h"
#include "tools/strips/StripLayout.h"
#include "tools/strips/StripSpec.h"

enum { SHARED_DISABLED = 319 };

// The record of a push or toggle button (a push button keeps state 0).
struct SingleButtonData {
    HWND window;
    int enabled;
    int state;        // toggle: 0 or 1
    // One number serves as the command sent, the normal picture and the string shown as the hint.
    int command;
    HBITMAP normal;   // state 0
    HBITMAP pressed;  // the pressed look, and a toggle's state 1
    // Owned when own_disabled is set; otherwise it is the family's shared handle and must outlive
    // this button.
    HBITMAP disabled;
    bool own_disabled;
};
typedef SingleButtonData PushButtonData;
typedef SingleButtonData ToggleButtonData;

struct MatrixItem {
    int command;
    HBITMAP normal, selected;
};
struct ButtonMatrixData {
    HWND window;
    int selected;   // index, -1 none
    int count;
    MatrixItem item[STRIP_MATRIX_MAX];
};

static char g_push_class[64], g_toggle_class[64], g_matrix_class[64];
static HBITMAP g_push_shared, g_toggle_shared;   // each family's handle of picture 319

// One press at a time: the mouse is captured while a button is held.
static PushPress g_push;
static TogglePress g_toggle;
static MatrixPress g_matrix = {0, -1};

// A border height of 0 or less counts as 1, so that the frame and the picture offsets do not
// vanish.
static int unit(void) { return App_BorderHeight() > 0 ? App_BorderHeight() : 1; }
static HBITMAP picture(int number) { return number ? LoadBitmapA(App_Instance(), MAKEINTRESOURCEA(number)) : nullptr; }

static void show_hint(int command)
{
    char text[BHBAR_TEXT_MAX] = "";
    if (command > 0)
        LoadStringA(App_Instance(), static_cast<UINT>(command), text, sizeof text);
    // Runs even when no string was loaded, so a command of 0 replaces the old hint with blank
    // text.
    BHBar_SetText(text);
}

static void apply_hint(const BtnActions &a, int command)
{
    if (a.hint == BTN_HINT_SHOW)
        show_hint(command);
    else if (a.hint == BTN_HINT_CLEAR)
        BHBar_SetText("");
}

// Positive takes the capture, negative gives it back and 0 changes nothing. The owner is checked
// before the release so that another window's capture is not dropped.
static void apply_capture(HWND w, const BtnActions &a)
{
    if (a.capture > 0)
        SetCapture(w);
    else if (a.capture < 0 && GetCapture() == w)
        ReleaseCapture();
}

// Sent last: the command may refresh or destroy the strip and this button.
static void send_command(int command)
{
    // A zero high word and a zero lParam are what a menu choice sends. SendMessageA returns after
    // the frame has handled the command, so the record may already be freed and callers must not
    // touch it afterwards.
    if (command && App_Frame())
        SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

static void blit(HDC dc, HDC mem, HBITMAP bmp, int x, int y)
{
    HGDIOBJ old = SelectObject(mem, bmp);
    if (!bmp || !BitBlt(dc, x, y, 18, 18, mem, 0, 0, SRCCOPY))
        MSG_SystemError(MSG_LastError(), IDS_NOBITBLT);
    // The bitmap must leave the memory DC, since GDI does not delete a bitmap that is still
    // selected.
    SelectObject(mem, old);
}

// Draws one picture at (x, y) into given (null: the window's own DC).
static void draw_picture(HWND w, HDC given, HBITMAP bmp, int x, int y)
{
    HDC dc = given ? given : GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    blit(dc, mem, bmp, x, y);
    DeleteDC(mem);
    if (!given)
        ReleaseDC(w, dc);
}

// Floods the whole client area; the pictures drawn next leave its edge uncovered as the frame and,
// in a matrix, one-pixel lines between them.
static void fill_frame(HWND w, HDC dc)
{
    RECT rc;
    GetClientRect(w, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWTEXT));
}

// While captured, the mouse can lie left of or above the window. The cast to short keeps such
// positions negative: a low word of 65531 becomes -5.
static POINT point_of(LPARAM lp)
{
    return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

// Null before WM_CREATE has bound the record and again after WM_DESTROY, so messages at either end
// of the window's life see no record.
template <typename T> static T *record_of(HWND w) { return reinterpret_cast<T *>(GetWindowLongPtrA(w, 0)); }

template <typename T> static T *bind_record(HWND w, LPARAM lp)
{
    T *r = static_cast<T *>(reinterpret_cast<CREATESTRUCTA *>(lp)->lpCreateParams);
    r->window = w;
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(r));
    return r;
}

static void free_single(SingleButtonData *d)
{
    if (!d)
        return;
    DeleteObject(d->normal);
    DeleteObject(d->pressed);
    // The shared handle stays, because the other buttons of the family still draw with it.
    if (d->own_disabled)
        DeleteObject(d->disabled);
    std::free(d);
}

// ---- push and toggle ------------------------------------------------------------------

// The picture a push or toggle button shows now: during its own press the
// press's look, otherwise its committed one (a toggle's state).
static HBITMAP single_bitmap(HWND w, const SingleButtonData *d, bool toggle)
{
    if (!d->enabled)
        return d->disabled;
    // All buttons of a family share one press record, so without this test the others would show
    // the press as well.
    bool held = GetCapture() == w;
    if (toggle) {
        int shown = held && g_toggle.pressing ? g_toggle.shown : d->state;
        return TogglePress_Look(shown, true) == BTN_LOOK_PRESSED ? d->pressed : d->normal;
    }
    return held && PushPress_Look(&g_push, true) == BTN_LOOK_PRESSED ? d->pressed : d->normal;
}

static bool pressing(bool toggle) { return toggle ? g_toggle.pressing != 0 : g_push.pressing != 0; }

// One mouse event through the button's press rules.
static BtnActions press_event(UINT msg, SingleButtonData *d, bool toggle, bool inside)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        return toggle ? TogglePress_Down(&g_toggle, d->state, inside) : PushPress_Down(&g_push, inside);
    case WM_MOUSEMOVE:
        return toggle ? TogglePress_Move(&g_toggle, d->state, inside) : PushPress_Move(&g_push, inside);
    case WM_LBUTTONUP:
        // The press functions get d->state by value, so a click sends the command but does not
        // itself flip the stored state; that waits for UM_ButtonSetState.
        return toggle ? TogglePress_Up(&g_toggle, d->state, inside, d->command)
                      : PushPress_Up(&g_push, inside, d->command);
    default:   // WM_CANCELMODE
        return toggle ? TogglePress_Cancel(&g_toggle, d->state) : PushPress_Cancel(&g_push);
    }
}

static void on_press(HWND w, UINT msg, LPARAM lp, SingleButtonData *d, bool toggle)
{
    POINT p = point_of(lp);
    // On WM_CANCELMODE lp is no mouse position; the cancel branch of press_event ignores the hit
    // result.
    BtnActions a = press_event(msg, d, toggle, BtnPress_HitSingle(p.x, p.y));
    // Capture comes before the redraw, because single_bitmap treats the button as held only while
    // this window has the capture.
    if (a.capture > 0)
        SetCapture(w);
    if (a.redraw)
        draw_picture(w, nullptr, single_bitmap(w, d, toggle), unit(), unit());
    if (a.capture < 0 && GetCapture() == w)
        ReleaseCapture();
    apply_hint(a, d->command);
    send_command(a.send);
}

static LRESULT single_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp, bool toggle)
{
    SingleButtonData *d = record_of<SingleButtonData>(w);
    switch (msg) {
    case WM_CREATE:
        d = bind_record<SingleButtonData>(w, lp);
        d->enabled = IsWindowEnabled(w) ? 1 : 0;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        fill_frame(w, dc);
        if (d)
            draw_picture(w, dc, single_bitmap(w, d, toggle), unit(), unit());
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        on_press(w, msg, lp, d, toggle);
        return 0;
    case WM_MOUSEMOVE:
        // Needs a press under way in this family, the capture in this window and the left button
        // still down; a plain hover does nothing.
        if (pressing(toggle) && GetCapture() == w && (wp & MK_LBUTTON))
            on_press(w, msg, lp, d, toggle);
        return 0;
    case WM_LBUTTONUP:
        if (pressing(toggle) && GetCapture() == w)
            on_press(w, msg, lp, d, toggle);
        return 0;
    case WM_CANCELMODE:
        if (pressing(toggle))
            on_press(w, msg, lp, d, toggle);
        return 0;
    case WM_ENABLE:
        // A push button always repaints; a toggle only when the flag changes.
        if (d && (!toggle || d->enabled != (wp ? 1 : 0))) {
            d->enabled = wp ? 1 : 0;
            InvalidateRect(w, nullptr, FALSE);
        }
        return 0;
    case UM_ButtonGetState:
        if (!toggle)
            break;   // a push button has no state
        return d ? d->state : 0;
    case UM_ButtonSetState:
        if (!toggle)
            break;
        if (d) {
            d->state = wp ? 1 : 0;
            // Drawn at once instead of waiting for WM_PAINT. Setting the state sends no command,
            // so the owner can answer a command with a state change without starting a loop.
            draw_picture(w, nullptr, single_bitmap(w, d, toggle), unit(), unit());
        }
        return 0;
    case WM_DESTROY:
        free_single(d);
        // Messages that follow WM_DESTROY then find no record instead of freed memory.
        SetWindowLongPtrA(w, 0, 0);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

static LRESULT CALLBACK BTN_PushProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return single_proc(w, msg, wp, lp, false); }
static LRESULT CALLBACK BTN_ToggleProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return single_proc(w, msg, wp, lp, true); }

// ---- matrix -------------------------------------------------------------------------

static void draw_matrix_button(HWND w, HDC dc, const ButtonMatrixData *d, int i)
{
    // matrix_actions passes both redraw indices unchecked, so an index outside the row must draw
    // nothing.
    if (i < 0 || i >= d->count)
        return;
    const MatrixItem &it = d->item[i];
    // Only the captured matrix is being pressed; the others show their selection.
    bool lit = GetCapture() == w ? MatrixPress_Lit(&g_matrix, d->selected, i) : i == d->selected;
    // Each button takes 19 pixels, 18 of picture and one of frame colour. With a border unit of 1,
    // button 2 starts at 19 * 2 + 1 = 39.
    draw_picture(w, dc, lit ? it.selected : it.normal, 19 * i + unit(), unit());
}

static void matrix_actions(HWND w, const ButtonMatrixData *d, const BtnActions &a)
{
    draw_matrix_button(w, nullptr, d, a.redraw);
    draw_matrix_button(w, nullptr, d, a.redraw2);
    int cmd = (a.hint_index >= 0 && a.hint_index < d->count) ? d->item[a.hint_index].command : 0;
    apply_hint(a, cmd);
}

static LRESULT CALLBACK BTN_MatrixProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    ButtonMatrixData *d = record_of<ButtonMatrixData>(w);
    switch (msg) {
    case WM_CREATE:
        bind_record<ButtonMatrixData>(w, lp);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        fill_frame(w, dc);
        for (int i = 0; d && i < d->count; ++i)
            draw_matrix_button(w, dc, d, i);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p = point_of(lp);
        BtnActions a = MatrixPress_Down(&g_matrix, d->selected, BtnPress_HitMatrix(p.x, p.y, d->count));
        // Taken first, so that draw_matrix_button asks MatrixPress_Lit for the look instead of
        // comparing with the stored selection.
        apply_capture(w, a);
        matrix_actions(w, d, a);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (g_matrix.pressing && GetCapture() == w && (wp & MK_LBUTTON)) {
            POINT p = point_of(lp);
            matrix_actions(w, d, MatrixPress_Move(&g_matrix, d->selected, BtnPress_HitMatrix(p.x, p.y, d->count)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (g_matrix.pressing && GetCapture() == w) {
            int commands[STRIP_MATRIX_MAX];
            for (int i = 0; i < d->count; ++i)
                commands[i] = d->item[i].command;
            // Receives the address of the selection, which a release can therefore change; the
            // down, move and cancel calls get a copy.
            BtnActions a = MatrixPress_Up(&g_matrix, &d->selected, commands);
            // Comes before the drawing here: once the capture is gone, buttons are lit by
            // d->selected, which MatrixPress_Up has already settled.
            apply_capture(w, a);
            matrix_actions(w, d, a);
            send_command(a.send);
        }
        return 0;
    case WM_CANCELMODE:
        if (g_matrix.pressing) {
            BtnActions a = MatrixPress_Cancel(&g_matrix, d->selected);
            apply_capture(w, a);
            matrix_actions(w, d, a);
        }
        return 0;
    case WM_ENABLE:
        return 0;   // a matrix has no disabled look
    case UM_ButtonGetState:
        return (d && d->selected >= 0) ? d->item[d->selected].command : -1;
    case UM_ButtonSetState:
        if (d) {
            // A value that matches no command leaves nothing selected. If several items had the
            // same command, the last one would win.
            d->selected = -1;
            for (int i = 0; i < d->count; ++i)
                if (d->item[i].command == static_cast<int>(wp))
                    d->selected = i;
            for (int i = 0; i < d->count; ++i)
                draw_matrix_button(w, nullptr, d, i);
        }
        return 0;
    case WM_DESTROY:
        if (d) {
            for (int i = 0; i < d->count; ++i) {
                DeleteObject(d->item[i].normal);
                DeleteObject(d->item[i].selected);
            }
            SetWindowLongPtrA(w, 0, 0);
            std::free(d);
        }
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// ---- registration and factories ---------------------------------------------------------

static void free_push_shared(void)
{
    DeleteObject(g_push_shared);
    g_push_shared = nullptr;
}
static void free_toggle_shared(void)
{
    DeleteObject(g_toggle_shared);
    g_toggle_shared = nullptr;
}

// Builds the name, such as Veltrix_PUSHBTN, in a buffer that stays for the factories. The extra
// bytes requested hold the record pointer that record_of reads.
static int register_class(char *name, size_t size, const char *suffix, WNDPROC proc)
{
    std::snprintf(name, size, "%s_%s", "Veltrix", suffix);
    const WindowClassSpec spec = {name, proc, CS_HREDRAW | CS_VREDRAW, sizeof(LONG_PTR), App_Instance(), nullptr, nullptr, false};
    return WinClass_Register(&spec);
}

int BTN_RegisterPush(void)
{
    if (!register_class(g_push_class, sizeof g_push_class, "PUSHBTN", BTN_PushProc))
        return 0;
    g_push_shared = picture(SHARED_DISABLED);
    App_AddExitHandler(free_push_shared);
    return 1;
}

int BTN_RegisterToggle(void)
{
    if (!register_class(g_toggle_class, sizeof g_toggle_class, "TOGLBTN", BTN_ToggleProc))
        return 0;
    g_toggle_shared = picture(SHARED_DISABLED);
    App_AddExitHandler(free_toggle_shared);
    return 1;
}

int BTN_RegisterMatrix(void) { return register_class(g_matrix_class, sizeof g_matrix_class, "MTXBTN", BTN_MatrixProc); }

// Reports a failure but leaves the record alone, since the caller knows its type and must free it.
// On success the window owns it and WM_DESTROY frees it.
static HWND create_button(const char *cls, HWND strip, int x, int top, int width, void *record)
{
    int side = StripLayout_ButtonHeight(unit());
    HWND w = CreateWindowA(cls, nullptr, WS_CHILD, x, top, width, side, strip, nullptr, App_Instance(), record);
    if (!w) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, cls);
        return nullptr;
    }
    ShowWindow(w, SW_SHOW);
    return w;
}

static int strip_height(HWND strip)
{
    RECT rc = {};
    GetClientRect(strip, &rc);
    return rc.bottom;
}

// Halves are rounded up: a strip 25 high and a button 20 high give (25 - 20 + 1) / 2 = 3.
static int single_top(HWND strip) { return (strip_height(strip) - StripLayout_ButtonHeight(unit()) + 1) / 2; }

static HWND create_single(const char *cls, int kind, HWND strip, int x, int command, int pressed, int disabled,
                          HBITMAP shared)
{
    SingleButtonData *d = static_cast<SingleButtonData *>(std::calloc(1, sizeof *d));
    if (!d)
        return nullptr;
    d->command = command;
    d->normal = picture(command);
    d->pressed = picture(pressed);
    d->own_disabled = disabled != 0;
    d->disabled = disabled ? picture(disabled) : shared;
    HWND w = create_button(cls, strip, x, single_top(strip), StripLayout_ButtonWidth(kind, 1, unit()), d);
    if (!w)
        free_single(d);
    return w;
}

HWND BTN_CreatePushEx(HWND strip, int x, int command, int pressed, int disabled)
{
    return create_single(g_push_class, SBK_PUSH, strip, x, command, pressed, disabled, g_push_shared);
}

HWND BTN_CreatePush(HWND strip, int x, int command, int pressed) { return BTN_CreatePushEx(strip, x, command, pressed, 0); }

HWND BTN_CreateToggleEx(HWND strip, int x, int command, int pressed, int disabled)
{
    return create_single(g_toggle_class, SBK_TOGGLE, strip, x, command, pressed, disabled, g_toggle_shared);
}

HWND BTN_CreateToggle(HWND strip, int x, int command, int pressed) { return BTN_CreateToggleEx(strip, x, command, pressed, 0); }

HWND BTN_CreateMatrix(HWND strip, int x, int count, const int *commands, const int *selected)
{
    // Checked before any allocation, because item has room for STRIP_MATRIX_MAX entries; a refused
    // call reports no message.
    if (count < 1 || count > STRIP_MATRIX_MAX || !commands || !selected)
        return nullptr;
    ButtonMatrixData *d = static_cast<ButtonMatrixData *>(std::calloc(1, sizeof *d));
    if (!d)
        return nullptr;
    d->selected = -1;
    d->count = count;
    for (int i = 0; i < count; ++i)
        d->item[i] = MatrixItem{commands[i], picture(commands[i]), picture(selected[i])};
    int b = unit();
    // Here halves are dropped: with a border unit of 1, a strip 25 high gives (25 - 2 - 18) / 2 =
    // 2, where single_top rounds up.
    HWND w = create_button(g_matrix_class, strip, x, (strip_height(strip) - 2 * b - 18) / 2,
                           StripLayout_ButtonWidth(SBK_MATRIX, count, b), d);
    if (!w) {
        for (int i = 0; i < count; ++i) {
            DeleteObject(d->item[i].normal);
            DeleteObject(d->item[i].selected);
        }
        std::free(d);
    }
    return w;
}

void BTN_SetState(HWND button, int state)
{
    if (button)
        SendMessageA(button, UM_ButtonSetState, static_cast<WPARAM>(state), 0);
}

int BTN_GetState(HWND button) { return button ? static_cast<int>(SendMessageA(button, UM_ButtonGetState, 0, 0)) : -1; }
