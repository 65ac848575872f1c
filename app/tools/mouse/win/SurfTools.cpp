// The surface window's tools: Rotate (its Select tool; a trackball drag,
// with Shift a pointer move that turns nothing) and Resize (the box sizes,
// or the surface's place in move mode). While dragging only the box
// outline is drawn; the surface is drawn anew once at the end.
#include <windows.h>

#include <initializer_list>

#include "core/base/AppExit.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/model/Plan.h"
#include "core/model/win/Plan.h"
#include "plot/surface/SurfGeom.h"
#include "plot/surface/SurfState.h"
#include "plot/surface/win/SurfDraw.h"
#include "res/resource.h"
#include "tools/mouse/SurfDrag.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

SurfRotateDrag g_rotate{};
SurfResizeDrag g_resize{};
bool g_rotate_shift, g_rotate_ctrl;

// Cursors 320-323, loaded on first use and destroyed at program exit.
HCURSOR g_cursors[4];
bool g_exit_handler;

void destroy_cursors()
{
    for (HCURSOR &c : g_cursors)
        if (c) {
            DestroyCursor(c);
            c = nullptr;
        }
}

void load_cursors(int first, int second)
{
    for (int id : {first, second})
        if (!g_cursors[id - IDC_SURF_ROTATE])
            g_cursors[id - IDC_SURF_ROTATE] = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    if (!g_exit_handler)
        g_exit_handler = App_AddExitHandler(destroy_cursors) != 0;
}

HCURSOR cursor_of(int id) { return g_cursors[id - IDC_SURF_ROTATE]; }

// Cursor and status text of a cursor resource id (0: move mode, the cursor
// stays, the text is "Move surface").
void show_mode(int id)
{
    char text[128] = "Move surface";
    if (id) {
        if (cursor_of(id))
            SetCursor(cursor_of(id));
        LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    }
    BHBar_SetText(text);
}

int rotate_cursor(int mode) { return mode == SURF_ROTATE_GRIP ? IDC_SURF_GRIP : IDC_SURF_ROTATE; }
int resize_cursor(int mode)
{
    return mode == SURF_RESIZE_MOVE ? 0 : mode == SURF_RESIZE_XY ? IDC_SURF_RESIZE_XY : IDC_SURF_RESIZE_XZ;
}

// The box outline at the surface's bounds in client coordinates.
void outline(Plan *p)
{
    const SurfaceState *s = p->surf;
    RECT r = s->surf_rect;
    OffsetRect(&r, p->image_rect.left - p->scroll_x, p->image_rect.top - p->scroll_y);
    Surf_DrawBoxOutline(p, &r, 1);
}

// The press common to both tools: capture, the drag flag, the client area
// cleared (grown by 4 pixels) and the first outline.
void begin(HWND w, Plan *p)
{
    SetCapture(w);
    p->surf->drag = 1;
    HDC dc = GetDC(w);
    RECT rc;
    GetClientRect(w, &rc);
    InflateRect(&rc, 4, 4);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    ReleaseDC(w, dc);
    outline(p);
}

void end(HWND w, Plan *p)
{
    if (GetCapture() == w)
        ReleaseCapture();
    p->surf->drag = 0;
    p->surf->recompute = 1;
    p->recompute = 1;
    InvalidateRect(w, nullptr, TRUE);
    BHBar_SetText("");
}

SurfBox box_of(const SurfaceState *s) { return SurfBox{s->side_second, s->side_first, s->height}; }

// ---- Rotate ----

void rotate_press(HWND w, Plan *p, WPARAM keys, LPARAM lp)
{
    load_cursors(IDC_SURF_ROTATE, IDC_SURF_GRIP);
    g_rotate_shift = (keys & MK_SHIFT) != 0;
    g_rotate_ctrl = (keys & MK_CONTROL) != 0;
    SurfRotate_Press(&g_rotate, g_rotate_shift, Tool_PointOf(lp));
    begin(w, p);
    show_mode(rotate_cursor(g_rotate.mode));
}

void rotate_move(Plan *p, WPARAM keys, LPARAM lp)
{
    PointI from{}, to{};
    bool changed = false;
    if (SurfRotate_Move(&g_rotate, Tool_PointOf(lp), (keys & MK_SHIFT) != 0, &from, &to, &changed)) {
        Surf_Rotate(p, POINT{from.x, from.y}, POINT{to.x, to.y});
        Surf_UpdateImageOrigin(p);
        outline(p);
        TBar_Refresh(p);
    }
    if (changed)
        show_mode(rotate_cursor(g_rotate.mode));
}

// A Shift or Ctrl key going down (WM_KEYDOWN) or up.
void rotate_key(UINT msg, WPARAM vk)
{
    if (!g_rotate.dragging || (vk != VK_SHIFT && vk != VK_CONTROL))
        return;
    bool down = msg == WM_KEYDOWN;
    bool shift = vk == VK_SHIFT ? down : g_rotate_shift, ctrl = vk == VK_CONTROL ? down : g_rotate_ctrl;
    if (shift == g_rotate_shift && ctrl == g_rotate_ctrl)
        return;
    g_rotate_shift = shift;
    g_rotate_ctrl = ctrl;
    int mode = shift ? SURF_ROTATE_GRIP : SURF_ROTATE_TURN;
    if (mode != g_rotate.mode) {
        g_rotate.mode = mode;
        show_mode(rotate_cursor(mode));
    }
}

// ---- Resize ----

void resize_press(HWND w, Plan *p, WPARAM keys, LPARAM lp)
{
    load_cursors(IDC_SURF_RESIZE_XY, IDC_SURF_RESIZE_XZ);
    SurfaceState *s = p->surf;
    int mode = SurfResize_Mode(s->move_mode != 0, (keys & MK_CONTROL) != 0);
    SurfResize_Press(&g_resize, mode, Tool_PointOf(lp), box_of(s));
    begin(w, p);
    show_mode(resize_cursor(mode));
}

void resize_move(Plan *p, WPARAM keys, LPARAM lp)
{
    SurfaceState *s = p->surf;
    SurfResizeStep st = SurfResize_Move(&g_resize, Tool_PointOf(lp), s->move_mode != 0, (keys & MK_CONTROL) != 0,
                                        box_of(s));
    if (st.mode_changed)
        show_mode(resize_cursor(g_resize.mode));
    if (g_resize.mode == SURF_RESIZE_MOVE) {
        s->offset_x += st.dx;
        s->offset_y += st.dy;
    } else {
        s->side_second = st.box.x;
        s->side_first = st.box.y;
        s->height = st.box.z;
        Surf_HeightChanged(s);
        Surf_UpdateEye(s);
    }
    if (!st.moved)
        return;
    if (g_resize.mode == SURF_RESIZE_MOVE)
        Surf_UpdateImageOrigin(p);
    outline(p);
    TBar_Refresh(p);
}

void resize_key(UINT msg, WPARAM vk)
{
    if (vk != VK_CONTROL)
        return;
    int mode = SurfResize_Key(&g_resize, msg == WM_KEYDOWN);
    if (mode >= 0)
        show_mode(resize_cursor(mode));
}

// What differs between the two surface tools.
struct SurfTool {
    bool *dragging;
    void (*press)(HWND w, Plan *p, WPARAM keys, LPARAM lp);
    void (*move)(Plan *p, WPARAM keys, LPARAM lp);
    void (*key)(UINT msg, WPARAM vk);
    int (*cursor)();   // the cursor resource of the drag's mode, 0 to leave it
};

int rotate_cursor_now() { return rotate_cursor(g_rotate.mode); }
int resize_cursor_now() { return resize_cursor(g_resize.mode); }
const SurfTool kRotate{&g_rotate.dragging, rotate_press, rotate_move, rotate_key, rotate_cursor_now};
const SurfTool kResize{&g_resize.dragging, resize_press, resize_move, resize_key, resize_cursor_now};

// Keys are swallowed whether dragging or not; release, WM_CANCELMODE and a
// capture taken away end the drag alike.
LRESULT surf_tool(const SurfTool &t, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->surf)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: t.press(w, p, wp, lp); return 0;
    case WM_MOUSEMOVE:
        if (!*t.dragging)
            break;
        t.move(p, wp, lp);
        return 0;
    case WM_SETCURSOR: {
        int id = *t.dragging ? t.cursor() : 0;
        if (id && cursor_of(id)) {
            SetCursor(cursor_of(id));
            return TRUE;
        }
        break;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: t.key(msg, wp); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        if (*t.dragging && (msg != WM_CAPTURECHANGED || reinterpret_cast<HWND>(lp) != w)) {
            *t.dragging = false;
            end(w, p);
        }
        if (msg == WM_CAPTURECHANGED)
            break;
        return 0;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK Tool_SurfRotateProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return surf_tool(kRotate, w, msg, wp, lp); }
LRESULT CALLBACK Tool_SurfResizeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return surf_tool(kResize, w, msg, wp, lp); }
