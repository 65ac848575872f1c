/*
 * Shows nine tool buttons in two windows of one class, one docked in the frame and one floating,
 * of which at most one is meant to be visible. Both share g_pal, which holds the selected tool,
 * the masks, the placement and the state of a mouse press. A press is tracked by turning points
 * into command ids with BTN_HitTest, and releasing over a new tool selects it and sends its id to
 * the frame as WM_COMMAND. BTN_Init must run before the class is registered and BTN_CreatePalette
 * is called. Placement changes update g_pal first and then ask the frame for a new layout.
 */
#include "core/bars/win/BTN.h"
#include "core/feedback/win/WinClass.h"

#include "core/base/AppExit.h"
#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "resource.h"

#include <cstdio>

static const char kProduct[] = "Veltrix";
static char g_class[64];

// The pitch is the 18-pixel button plus a one-pixel line between neighbours. Nine pitches from the
// origin end at 9 + 171 = 180, which is where the painted background of the docked palettes stops.
enum {
    TOOL_COUNT = 9,
    BUTTON_SIZE = 18,
    BUTTON_PITCH = 19,
    BUTTON_ORIGIN = 9,
    VERTICAL_WIDTH = 38,
    HORIZONTAL_WIDTH = 190,
};

static struct {
    HBITMAP normal[TOOL_COUNT], pressed[TOOL_COUNT], greyed[TOOL_COUNT], absent;
    // Kept as a command id, not a tool number; subtract IDM_TOOL_SELECT to get the index into the
    // bitmaps and mask bits.
    int current;               // command id 57-65, -1 none
    int greyed_mask, absent_mask;
    PalettePlacement placement;
    bool horizontal;           // orientation of the docked palette
    // Set once, in BTN_CreatePalette, from the toolbar height at that time.
    int y0;                    // buttons' y of the horizontal palette
    HWND docked, floating;
    bool held;                 // the left button is down on a button
    int hot;                   // command id under the pointer while held, -1 none
} g_pal;

static const char *class_name(void)
{
    if (!g_class[0])
        std::snprintf(g_class, sizeof g_class, "%s_BTN", kProduct);
    return g_class;
}

// Runs as an exit handler. A bitmap that failed to load is null, which DeleteObject merely
// rejects.
static void delete_bitmaps(void)
{
    for (int i = 0; i < TOOL_COUNT; ++i) {
        DeleteObject(g_pal.normal[i]);
        DeleteObject(g_pal.pressed[i]);
        DeleteObject(g_pal.greyed[i]);
        g_pal.normal[i] = g_pal.pressed[i] = g_pal.greyed[i] = nullptr;
    }
    DeleteObject(g_pal.absent);
    g_pal.absent = nullptr;
}

int BTN_Init(void)
{
    HINSTANCE inst = App_Instance();
    // The resource ids of each set must follow one another in tool order, as tool i is loaded from
    // the base id plus i.
    for (int i = 0; i < TOOL_COUNT; ++i) {
        g_pal.normal[i] = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_TOOL_NORMAL + i));
        g_pal.pressed[i] = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_TOOL_PRESSED + i));
        g_pal.greyed[i] = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_TOOL_GREYED + i));
    }
    g_pal.absent = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_TOOL_ABSENT));
    g_pal.current = -1;
    g_pal.greyed_mask = g_pal.absent_mask = 0;
    g_pal.placement = PALETTE_DOCKED;
    g_pal.horizontal = false;
    g_pal.held = false;
    g_pal.hot = -1;
    TBar_Slot(0)->height = 38;
    App_AddExitHandler(delete_bitmaps);
    return 1;
}

// ---- geometry ------------------------------------------------------------------

// Top-left of tool n's button in the palette shown in the given way.
static POINT button_origin(PalettePlacement placement, bool horizontal, int n)
{
    POINT p;
    // Floating buttons form a 3 by 3 grid, filled row by row: tool 5 is column 2, row 1, so it
    // sits at x 47, y 28.
    if (placement == PALETTE_FLOATING) {
        p.x = BUTTON_ORIGIN + BUTTON_PITCH * (n % 3);
        p.y = BUTTON_ORIGIN + BUTTON_PITCH * (n / 3);
    } else if (horizontal) {
        p.x = BUTTON_ORIGIN + BUTTON_PITCH * n;
        p.y = g_pal.y0;
    } else {
        p.x = BUTTON_ORIGIN;
        p.y = BUTTON_ORIGIN + BUTTON_PITCH * n;
    }
    return p;
}

// The inverse of button_origin; it returns a command id, or -1 for a miss or a greyed tool. It
// takes its whole state as arguments and reads nothing from g_pal.
int BTN_HitTest(PalettePlacement placement, bool horizontal, int x, int y, int y0, int greyed_mask)
{
    int tool = -1;
    if (placement == PALETTE_FLOATING) {
        int cx = x - BUTTON_ORIGIN, cy = y - BUTTON_ORIGIN;
        // Offsets that are multiples of 19 hit nothing, which also rules out 57 and keeps column
        // and row within 0-2. Point 50, 30 gives offsets 41 and 21, so column 2, row 1, tool 5.
        if (cx >= 0 && cx <= 57 && cy >= 0 && cy <= 57 && cx % BUTTON_PITCH != 0 && cy % BUTTON_PITCH != 0)
            tool = cx / BUTTON_PITCH + 3 * (cy / BUTTON_PITCH);
    } else if (!horizontal) {
        int cx = x - BUTTON_ORIGIN, cy = y - BUTTON_ORIGIN;
        // The limit of 170 keeps the result in range, since 170 / 19 is 8, the last tool.
        if (cx >= 0 && cx <= 18 && cy >= 0 && cy <= 170)
            tool = cy / BUTTON_PITCH;
    } else {
        int cx = x - BUTTON_ORIGIN, cy = y - y0;
        // Offset 171 would give tool 9, but as a multiple of 19 it is dropped by the last test.
        if (cy >= 0 && cy <= 18 && cx >= 0 && cx <= 171 && cx % BUTTON_PITCH != 0)
            tool = cx / BUTTON_PITCH;
    }
    if (tool < 0 || tool >= TOOL_COUNT || (greyed_mask & (1 << tool)))
        return -1;
    return IDM_TOOL_SELECT + tool;
}

static PalettePlacement shown_as(HWND w)
{
    // Goes by the window, not by g_pal.placement, so each window is drawn and hit-tested with its
    // own geometry.
    return w == g_pal.floating ? PALETTE_FLOATING : PALETTE_DOCKED;
}

// ---- painting --------------------------------------------------------------------

static HBITMAP bitmap_of(int n)
{
    // The tests run in order of priority: absent beats greyed, and greyed beats pressed, so a
    // greyed tool looks greyed even while it is the current one.
    int cmd = IDM_TOOL_SELECT + n;
    if (g_pal.absent_mask & (1 << n))
        return g_pal.absent;
    if (g_pal.greyed_mask & (1 << n))
        return g_pal.greyed[n];
    if (cmd == g_pal.current || (g_pal.held && cmd == g_pal.hot))
        return g_pal.pressed[n];
    return g_pal.normal[n];
}

static void draw_button(HWND w, HDC dc, HDC mem, int n)
{
    HBITMAP bmp = bitmap_of(n);
    POINT p = button_origin(shown_as(w), g_pal.horizontal, n);
    HGDIOBJ old = SelectObject(mem, bmp);
    // A missing bitmap takes the same error path as a failed copy, because the test stops before
    // BitBlt.
    if (!bmp || !BitBlt(dc, p.x, p.y, BUTTON_SIZE, BUTTON_SIZE, mem, 0, 0, SRCCOPY))
        MSG_SystemError(MSG_LastError(), IDS_NOBITBLT);
    // The old bitmap goes back in so that the next button, or the deletion of the memory DC, finds
    // ours deselected.
    SelectObject(mem, old);
}

// Redraws one button at once (press tracking).
static void redraw_button(HWND w, int cmd)
{
    // The id -1 for no tool gives a negative n and returns here, so callers may pass the old
    // selection unchecked.
    int n = cmd - IDM_TOOL_SELECT;
    if (!w || n < 0 || n >= TOOL_COUNT)
        return;
    HDC dc = GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    draw_button(w, dc, mem, n);
    DeleteDC(mem);
    ReleaseDC(w, dc);
}

static void fill(HDC dc, int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWTEXT));
}

static void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    // The dark rectangle is laid down first and the buttons then cover most of it. What remains
    // visible are the one-pixel lines around and between them.
    if (w == g_pal.floating) {
        fill(dc, rc.left + 8, rc.top + 8, rc.right - 8, rc.bottom - 8);
    } else if (!g_pal.horizontal) {
        fill(dc, rc.right - 1, rc.top, rc.right, rc.bottom);
        // The buttons span x 9-26 and start at y 9, so this leaves a line at x 8 and x 27, and at
        // y 8, 27 and so on down to 179.
        fill(dc, 8, 8, 28, 180);
    } else {
        fill(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom);
        fill(dc, rc.right - 1, rc.top, rc.right, rc.bottom);
        fill(dc, 8, g_pal.y0 - 1, 180, g_pal.y0 + 19);
    }
    // One memory DC serves the nine buttons, each selecting its own bitmap in turn.
    HDC mem = CreateCompatibleDC(dc);
    for (int n = 0; n < TOOL_COUNT; ++n)
        draw_button(w, dc, mem, n);
    DeleteDC(mem);
    EndPaint(w, &ps);
}

// ---- mouse --------------------------------------------------------------------

static void show_hint(int cmd)
{
    char text[BHBAR_TEXT_MAX] = "";
    // The command id doubles as the string resource id of the hint. With -1 the text stays empty,
    // which clears the bar.
    if (cmd >= 0)
        LoadStringA(App_Instance(), static_cast<UINT>(cmd), text, sizeof text);
    BHBar_SetText(text);
}

static int hit(HWND w, LPARAM lp)
{
    // The casts keep the sign. During capture the pointer may lie left of or above the window, and
    // 0xFFFB must read as -5, not 65531.
    int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
    return BTN_HitTest(shown_as(w), g_pal.horizontal, x, y, g_pal.y0, g_pal.greyed_mask);
}

static void on_button_down(HWND w, LPARAM lp)
{
    // With the mouse captured, moves and the release still arrive when the pointer has left the
    // window.
    SetCapture(w);
    // Set for a press between buttons too, with hot at -1, so the user can slide onto a button. It
    // must precede the redraw, because bitmap_of shows the hot tool pressed only while held.
    g_pal.held = true;
    g_pal.hot = hit(w, lp);
    if (g_pal.hot < 0)
        return;
    // The current tool is already drawn pressed.
    if (g_pal.hot != g_pal.current)
        redraw_button(w, g_pal.hot);
    show_hint(g_pal.hot);
}

static void on_mouse_move(HWND w, LPARAM lp)
{
    int now = hit(w, lp);
    if (now == g_pal.hot)
        return;
    int old = g_pal.hot;
    // Stored before the redraws, so that bitmap_of sees the old button as released and the new one
    // as pressed.
    g_pal.hot = now;
    if (old != g_pal.current && old != -1) {
        redraw_button(w, old);
        BHBar_SetText("");
    }
    // The current tool needs a hint but no redraw. With no current tool both ids can be -1, and
    // the hint text is then cleared.
    if (now == g_pal.current) {
        show_hint(now);
    } else if (now != -1) {
        redraw_button(w, now);
        show_hint(now);
    }
}

static void on_button_up(HWND w)
{
    ReleaseCapture();
    g_pal.held = false;
    // The press state is copied and reset first, so the redraws below depend on the selection
    // alone.
    int hot = g_pal.hot;
    g_pal.hot = -1;
    // Releasing off the buttons, or on the tool already selected, changes nothing and sends no
    // command.
    if (hot == -1 || hot == g_pal.current) {
        BHBar_SetText("");
        return;
    }
    int old = g_pal.current;
    // Changed before the redraws: the old button then comes out normal and the new one pressed.
    g_pal.current = hot;
    redraw_button(w, old);
    redraw_button(w, hot);
    BHBar_SetText("");
    // Sent last, when selection and picture agree, since SendMessage runs the frame's handler
    // before returning and that handler may call back in here.
    if (App_Frame())
        SendMessageA(App_Frame(), WM_COMMAND, MAKEWPARAM(hot, 0), 0);
}

// Drops the press without selecting anything; the button that was held is redrawn in its resting
// state.
static void on_cancel(HWND w)
{
    if (GetCapture() == w)
        ReleaseCapture();
    g_pal.held = false;
    int hot = g_pal.hot;
    g_pal.hot = -1;
    if (hot == g_pal.current) {
        BHBar_SetText("");
    } else if (hot != -1) {
        redraw_button(w, hot);
        BHBar_SetText("");
    }
}

static LRESULT CALLBACK BTN_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(w, lp);
        return 0;
    case WM_MOUSEMOVE:
        // Moves count only during a press that began in the palette and while the left button is
        // still reported down.
        if (g_pal.held && (wp & MK_LBUTTON))
            on_mouse_move(w, lp);
        return 0;
    case WM_LBUTTONUP:
        if (g_pal.held)
            on_button_up(w);
        return 0;
    case WM_CANCELMODE:
        if (g_pal.held)
            on_cancel(w);
        return 0;
    case WM_CLOSE:
        return 0;   // the floating palette is hidden through its menu items only
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int BTN_RegisterPalette(void)
{
    const WindowClassSpec spec = {class_name(), BTN_WndProc, CS_HREDRAW | CS_VREDRAW,
                                  0, App_Instance(), nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

// ---- placement ---------------------------------------------------------------------

static void relayout(void)
{
    // SendMessage returns after the frame has handled it, so callers must set placement and
    // orientation beforehand.
    if (App_Frame())
        SendMessageA(App_Frame(), UM_Relayout, 0, 0);
}

int BTN_CreatePalette(HWND frame)
{
    // With one-pixel borders this gives 4 + 72 = 76.
    int width = 4 * GetSystemMetrics(SM_CXBORDER) + 72;
    int height = 3 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + 72;
    RECT fr;
    GetWindowRect(frame, &fr);
    // Being owned by the frame, the popup stays above it and is destroyed with it. It starts 10
    // pixels in from the frame's right edge.
    g_pal.floating = CreateWindowA(class_name(), "Tools", WS_POPUP | WS_CAPTION, fr.right - width - 10,
                                   fr.top + GetSystemMetrics(SM_CYCAPTION) + 10, width, height, frame, nullptr,
                                   App_Instance(), nullptr);
    // A toolbar height of 38 gives 9, the same offset as BUTTON_ORIGIN.
    g_pal.y0 = (TBar_Height() - 20) / 2;
    RECT rc;
    GetClientRect(frame, &rc);
    // Created with no height; BTN_Layout gives it its real size.
    g_pal.docked = CreateWindowA(class_name(), nullptr, WS_CHILD | WS_CLIPSIBLINGS, rc.left,
                                 rc.top + TBar_Height(), VERTICAL_WIDTH, 0, frame,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PALETTE)), App_Instance(), nullptr);
    if (!g_pal.floating || !g_pal.docked) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, class_name());
        return 0;
    }
    // Both windows start hidden, and just the one matching the placement is shown. The floating
    // one appears without taking activation from the frame.
    if (g_pal.placement == PALETTE_DOCKED)
        ShowWindow(g_pal.docked, SW_SHOW);
    else if (g_pal.placement == PALETTE_FLOATING)
        ShowWindow(g_pal.floating, SW_SHOWNOACTIVATE);
    return 1;
}

void BTN_Layout(HWND frame)
{
    if (g_pal.placement != PALETTE_DOCKED || !g_pal.docked)
        return;
    RECT rc;
    GetClientRect(frame, &rc);
    // Horizontally the palette takes the left end of the toolbar's strip. Vertically it fills the
    // space between the bars: a client height of 600 with bars of 38 and 22 leaves 540.
    if (g_pal.horizontal)
        MoveWindow(g_pal.docked, rc.left, rc.top, HORIZONTAL_WIDTH, TBar_Height(), TRUE);
    else
        MoveWindow(g_pal.docked, rc.left, rc.top + TBar_Height(), VERTICAL_WIDTH,
                   rc.bottom - rc.top - TBar_Height() - BHBar_Height(), TRUE);
}

int BTN_DockedVerticalWidth(void)
{
    // Zero unless docked vertically, so the frame side reserves no room for a floating or hidden
    // palette. BTN_DockedHorizontalWidth does the same for the other orientation, and at most one
    // of the two is non-zero.
    return (g_pal.placement == PALETTE_DOCKED && !g_pal.horizontal) ? VERTICAL_WIDTH : 0;
}

int BTN_DockedHorizontalWidth(void)
{
    return (g_pal.placement == PALETTE_DOCKED && g_pal.horizontal) ? HORIZONTAL_WIDTH : 0;
}

PalettePlacement BTN_Placement(void) { return g_pal.placement; }
bool BTN_IsHorizontal(void) { return g_pal.horizontal; }

void BTN_SetPlacementOff(void)
{
    if (g_pal.placement == PALETTE_DOCKED) {
        if (g_pal.docked)
            ShowWindow(g_pal.docked, SW_HIDE);
        // Set before relayout, so that the width functions already report 0 while the frame lays
        // itself out. A floating palette takes no room and needs no relayout.
        g_pal.placement = PALETTE_OFF;
        relayout();
    } else if (g_pal.placement == PALETTE_FLOATING) {
        g_pal.placement = PALETTE_OFF;
        if (g_pal.floating)
            ShowWindow(g_pal.floating, SW_HIDE);
    }
}

static void dock(bool horizontal)
{
    if (g_pal.placement == PALETTE_DOCKED && g_pal.horizontal == horizontal)
        return;
    if (g_pal.placement == PALETTE_FLOATING && g_pal.floating)
        ShowWindow(g_pal.floating, SW_HIDE);
    // BTN_Layout moves the window by these two fields, so both must be set before the frame is
    // asked to lay out.
    g_pal.placement = PALETTE_DOCKED;
    g_pal.horizontal = horizontal;
    relayout();
    if (g_pal.docked) {
        ShowWindow(g_pal.docked, SW_SHOW);
        // Switching orientation moves the buttons, so the whole window is erased and painted
        // again.
        InvalidateRect(g_pal.docked, nullptr, TRUE);
    }
}

void BTN_SetPlacementHorizontal(void) { dock(true); }
void BTN_SetPlacementVertical(void) { dock(false); }

void BTN_SetPlacementFloating(void)
{
    if (g_pal.placement == PALETTE_FLOATING)
        return;
    if (g_pal.placement == PALETTE_DOCKED && g_pal.docked)
        ShowWindow(g_pal.docked, SW_HIDE);
    g_pal.placement = PALETTE_FLOATING;
    // With the placement already floating, the docked widths are 0 and the layout can reclaim the
    // room.
    relayout();
    if (g_pal.floating)
        ShowWindow(g_pal.floating, SW_SHOWNOACTIVATE);
}

void BTN_InitMenu(HMENU menu)
{
    int checked = IDM_PALETTE_OFF;
    if (g_pal.placement == PALETTE_DOCKED)
        checked = g_pal.horizontal ? IDM_PALETTE_HORZ : IDM_PALETTE_VERT;
    else if (g_pal.placement == PALETTE_FLOATING)
        checked = IDM_PALETTE_FLOAT;
    // Relies on the palette menu ids being consecutive, with Off first and Floating last. One item
    // ends up checked and the others are cleared.
    for (int id = IDM_PALETTE_OFF; id <= IDM_PALETTE_FLOAT; ++id)
        CheckMenuItem(menu, id, MF_BYCOMMAND | (id == checked ? MF_CHECKED : MF_UNCHECKED));
    // The horizontal palette is placed in the toolbar's strip, so it is offered only while the
    // toolbar is shown.
    EnableMenuItem(menu, IDM_PALETTE_HORZ, MF_BYCOMMAND | (TBar_IsShown() ? MF_ENABLED : MF_GRAYED));
}

// ---- tool selection -----------------------------------------------------------------

HWND BTN_VisibleWindow(void)
{
    if (g_pal.placement == PALETTE_DOCKED)
        return g_pal.docked;
    if (g_pal.placement == PALETTE_FLOATING)
        return g_pal.floating;
    return nullptr;
}

void BTN_SelectTool(int tool, int greyed_mask, int absent_mask)
{
    // The range test keeps the shift within the bits of an int. A greyed tool is refused before
    // anything is stored, so the old selection and both masks stay.
    if (tool != TOOL_NONE && tool >= 0 && tool < 32 && (greyed_mask & (1 << tool))) {
        MSG_SystemError(0, MSG_LITERAL, "BTN_SelectTool: [l %d] is grayed.", tool);
        return;
    }
    int cmd = tool == TOOL_NONE ? -1 : IDM_TOOL_SELECT + tool;
    // Must be worked out before the fields are overwritten below.
    bool unchanged = cmd == g_pal.current && greyed_mask == g_pal.greyed_mask;
    g_pal.current = cmd;
    g_pal.greyed_mask = greyed_mask;
    g_pal.absent_mask = absent_mask;
    if (unchanged)
        return;
    HWND w = BTN_VisibleWindow();
    // No background erase is needed, as paint redraws the lines and buttons in place, which avoids
    // flicker. Unlike a click, this path sends no command to the frame.
    if (w)
        InvalidateRect(w, nullptr, FALSE);
}

int BTN_CurrentCommand(void) { return g_pal.current; }
int BTN_GreyedMask(void) { return g_pal.greyed_mask; }
int BTN_AbsentMask(void) { return g_pal.absent_mask; }
