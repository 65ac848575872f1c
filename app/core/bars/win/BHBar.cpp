/*
 * Draws a status bar with a message, a gauge and a colour strip, and keeps its whole state in
 * g_bar. BHBar_Init comes first, because the font, height and boxes it works out are used by the
 * window made later; then the class is registered and BHBar_Create makes the window. The text and
 * gauge setters store their value and draw straight into the window, without waiting for a paint
 * message. WM_PAINT rebuilds the same picture from the stored values, and WM_SIZE recomputes the
 * boxes for the new width.
 */
#include "core/bars/win/BHBar.h"
#include "core/bars/win/BarShow.h"
#include "core/feedback/win/WinClass.h"

#include "core/base/AppExit.h"
#include "core/model/win/Bit.h"
#include "core/model/Display.h"
#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/bars/win/TBar.h"
#include "resource.h"
#include "core/bars/win/Readout.h"

#include <cstdio>
#include <cstring>

static const char kProduct[] = "Veltrix";
static char g_class[64];

static struct {
    HWND window;
    HFONT font;
    HBITMAP busy;
    int busy_phase;         // 0-7
    int gauge;              // last percent drawn
    int height;             // bar height
    bool shown;
    char text[BHBAR_TEXT_MAX];
    ReadoutBox text_box, gauge_box, color_box;
} g_bar;

static const char *class_name(void)
{
    // Built on first use, so that registering the class and creating the window pass the same
    // name.
    if (!g_class[0])
        std::snprintf(g_class, sizeof g_class, "%s_BHBar", kProduct);
    return g_class;
}

// Falls back to 1, since a unit of 0 would collapse the borders and gaps of the layout.
static int unit(void) { return App_BorderHeight() > 0 ? App_BorderHeight() : 1; }
static int gauge_width(void) { return App_SmallScreen() ? 50 : 100; }

// Runs as an exit handler. Clearing the handles makes a second call harmless and lets BHBar_Font
// report null afterwards.
static void free_resources(void)
{
    if (g_bar.font)
        DeleteObject(g_bar.font);
    if (g_bar.busy)
        DeleteObject(g_bar.busy);
    g_bar.font = nullptr;
    g_bar.busy = nullptr;
}

// Works from the right edge leftwards, each inner box lying one unit inside its outer one. With
// width 800, u 1 and gauge 100, the colour box is 539-795 inside, the gauge 433-533 and the text
// 5-427.
void BHBar_ComputeLayout(int width, int height, int u, int gauge, BHBarLayout *out)
{
    int top = 4 * u, bottom = height - 3 * u, itop = 5 * u, ibottom = height - 4 * u;
    RECT *boxes[3][2] = {{&out->color_outer, &out->color_inner},
                         {&out->gauge_outer, &out->gauge_inner},
                         {&out->text_outer, &out->text_inner}};
    for (auto &b : boxes) {
        b[0]->top = top;
        b[0]->bottom = bottom;
        b[1]->top = itop;
        b[1]->bottom = ibottom;
    }
    // Colour box at the right, the gauge left of it, the text filling the rest.
    out->color_outer.right = width - 4 * u;
    out->color_inner.right = out->color_outer.right - u;
    // 256 pixels, the largest colour count draw_color_strip lets through, so a full table gets one
    // pixel a colour.
    out->color_inner.left = out->color_inner.right - 256;
    out->color_outer.left = out->color_inner.left - u;
    out->gauge_outer.right = out->color_outer.left - 4 * u;
    out->gauge_inner.right = out->gauge_outer.right - u;
    out->gauge_inner.left = out->gauge_inner.right - gauge;
    out->gauge_outer.left = out->gauge_inner.left - u;
    out->text_outer.right = out->gauge_outer.left - 4 * u;
    out->text_inner.right = out->text_outer.right - u;
    if (5 * u < out->text_inner.right) {
        out->text_outer.left = 4 * u;
        out->text_inner.left = 5 * u;
    } else {
        // Too narrow for text: the box keeps a positive width of 40 units and slides off the left
        // edge. Width 300 with u 1 and gauge 100 gives an inner box from -113 to -73.
        out->text_inner.left = out->text_inner.right - 40 * u;
        out->text_outer.left = out->text_inner.left - u;
    }
}

static void set_box(ReadoutBox *box, const RECT &outer, const RECT &inner)
{
    box->outer = outer;
    box->inner = inner;
    box->frame = unit();
    box->text_dx = box->text_dy = 0;
}

static void layout(int width)
{
    BHBarLayout l;
    // The height comes from g_bar, not from the window, so BHBar_Init must have set it before this
    // runs.
    BHBar_ComputeLayout(width, g_bar.height, unit(), gauge_width(), &l);
    set_box(&g_bar.text_box, l.text_outer, l.text_inner);
    set_box(&g_bar.gauge_box, l.gauge_outer, l.gauge_inner);
    set_box(&g_bar.color_box, l.color_outer, l.color_inner);
}

HFONT BHBar_Font(void) { return g_bar.font; }

int BHBar_Init(int shown)
{
    int dpi = App_LogPixelsY();
    // A negative height asks CreateFont for character height rather than cell height. Multiplying
    // before dividing keeps the integer result useful: 96 dpi at 8 points gives 768 / 72 = 10, so
    // -10.
    int height = -(dpi * (App_SmallScreen() ? 6 : 8) / 72);
    g_bar.font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DRAFT_QUALITY, FF_SWISS | VARIABLE_PITCH, "MS Sans Serif");
    if (!g_bar.font) {
        MSG_SystemError(MSG_LastError(), IDS_NOFONT, "MS Sans Serif", height);
        return 0;
    }
    // A missing busy bitmap does not fail the start-up; BHBar_Progress tests the handle before
    // using it.
    g_bar.busy = LoadBitmapA(App_Instance(), MAKEINTRESOURCEA(IDB_BUSY));
    // The font is measured on the screen's DC because the bar has no window yet.
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, g_bar.font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(screen, &tm);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // The inner text box starts 5 units down and ends 4 units above the bottom, so these 9 units
    // leave it exactly one text line high.
    g_bar.height = tm.tmHeight + tm.tmExternalLeading + 9 * unit();
    g_bar.shown = shown != 0;
    g_bar.gauge = 0;
    g_bar.busy_phase = 0;
    g_bar.text[0] = 0;
    // Gives the boxes usable values before the first WM_SIZE arrives.
    layout(GetSystemMetrics(SM_CXSCREEN));
    App_AddExitHandler(free_resources);
    return 1;
}

// ---- drawing ----------------------------------------------------------------

static void fill(HDC dc, int l, int t, int r, int b, int color)
{
    RECT rc = {l, t, r, b};
    // Skips empty or inverted areas, such as a gauge at 0 percent. The brush belongs to the system
    // and must not be deleted.
    if (r > l && b > t)
        FillRect(dc, &rc, GetSysColorBrush(color));
}

static void draw_text(HDC dc)
{
    HGDIOBJ old = SelectObject(dc, g_bar.font);
    gwc_drawtext(dc, &g_bar.text_box, g_bar.text, -1);
    SelectObject(dc, old);
}

static void draw_gauge(HDC dc, int percent)
{
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    const RECT &in = g_bar.gauge_box.inner;
    // Scales percent to the inner width: 37 in a box from 433 to 533 ends at 470.
    int edge = in.left + percent * (in.right - in.left) / 100;
    fill(dc, in.left, in.top, edge, in.bottom, COLOR_WINDOWTEXT);
    // A growing gauge covers its old part, so the background is needed only when the value drops.
    if (percent < g_bar.gauge)
        fill(dc, edge + 1, in.top, in.right, in.bottom, COLOR_BTNFACE);
    g_bar.gauge = percent;
}

static bool shows_colors(const Plan *plan)
{
    const int kinds = PK_IMAGE | PK_INTERP | PK_CONT | PK_SURF | PK_HIST;
    return plan && (plan->kind & kinds) && DisplayDepth > 1;
}

static void draw_color_strip(HDC dc, Plan *plan)
{
    const RECT &in = g_bar.color_box.inner;
    if (!shows_colors(plan)) {
        fill(dc, in.left, in.top, in.right, in.bottom, COLOR_BTNFACE);
        return;
    }
    // The clamp to 1-256 keeps the stretch source non-empty and the loop below inside row.
    int n = Plan_ColorCount(plan);
    if (n < 1)
        n = 1;
    if (n > 256)
        n = 256;
    SetStretchBltMode(dc, COLORONCOLOR);
    // At 8 bits the plan's ready-made strip is copied; a plan without one leaves the box as it is.
    if (DisplayDepth == 8) {
        if (plan->colors.strip.dc)
            StretchBlt(dc, in.left, in.top, in.right - in.left, in.bottom - in.top, plan->colors.strip.dc, 0, 0, n, 1,
                       SRCCOPY);
        return;
    }
    Bitmap8Info info;
    BIT_SetRgbHeader(reinterpret_cast<BITMAPINFO *>(&info), n, 1, plan->colors.rgb);
    // The 4 spare bytes allow for DIB rows being padded to a multiple of 4 bytes.
    uint8_t row[256 + 4];
    for (int i = 0; i < n; ++i) {
        int index = plan->first_index + i;
        // Holds indexes inside the 256-entry table: first_index 250 with 10 colours gives 250 to
        // 255, then 255 four more times.
        row[i] = static_cast<uint8_t>(index < 0 ? 0 : index > 255 ? 255 : index);
    }
    StretchDIBits(dc, in.left, in.top, in.right - in.left, in.bottom - in.top, 0, 0, n, 1, row,
                  reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, SRCCOPY);
}

static void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    int u = unit();
    fill(dc, rc.left, rc.top, rc.right, rc.top + u, COLOR_WINDOWTEXT);
    fill(dc, rc.left, rc.top + u, rc.right, rc.top + 2 * u, COLOR_BTNHIGHLIGHT);
    fill(dc, rc.left, rc.bottom - u, rc.right, rc.bottom, COLOR_BTNSHADOW);
    draw_text(dc);
    gwc_drawsunken(dc, &g_bar.text_box);
    gwc_drawsunken(dc, &g_bar.gauge_box);
    int gauge = g_bar.gauge;
    // draw_gauge clears the background only when the value falls, so pretending 100 was drawn
    // forces that. The saved value is passed in and stored again by the call.
    g_bar.gauge = 100;   // redraw the whole gauge
    draw_gauge(dc, gauge);
    gwc_drawsunken(dc, &g_bar.color_box);
    draw_color_strip(dc, TBar_CurrentPlan());
    EndPaint(w, &ps);
}

// Read once, at WM_CREATE, so it has to be installed before BHBar_Create to take effect.
static void (*g_select_palette)(HWND window);

void BHBar_SetPaletteSelector(void (*select_palette)(HWND window)) { g_select_palette = select_palette; }

static LRESULT CALLBACK BHBar_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        if (g_select_palette)
            g_select_palette(w);
        return 0;
    case WM_SIZE:
        layout(LOWORD(lp));
        return 0;
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_DESTROY:
        // With the handle cleared, later setters store their values without drawing.
        if (g_bar.window == w)
            g_bar.window = nullptr;
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int BHBar_RegisterClass(void)
{
    // CS_OWNDC gives the window one lasting DC whose settings survive between GetDC calls, hence
    // the care to put old objects back after drawing. The redraw styles repaint the whole bar on
    // resizing, as the boxes hang from the right edge.
    const WindowClassSpec spec = {class_name(), BHBar_WndProc, CS_OWNDC | CS_HREDRAW | CS_VREDRAW,
                                  0, App_Instance(), nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)};
    if (!WinClass_Register(&spec))
        return 0;
    return 1;
}

int BHBar_Create(HWND frame)
{
    RECT rc;
    GetClientRect(frame, &rc);
    // A hidden bar still gets its window, just without WS_VISIBLE. For a child window the menu
    // argument carries the control id.
    g_bar.window = CreateWindowA(class_name(), nullptr, WS_CHILD | (g_bar.shown ? WS_VISIBLE : 0) | WS_CLIPSIBLINGS,
                                 rc.left, rc.bottom - g_bar.height, rc.right - rc.left, g_bar.height, frame,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUSBAR)), App_Instance(),
                                 nullptr);
    if (!g_bar.window) {
        MSG_SystemError(MSG_LastError(), IDS_NOWINDOW, class_name());
        return 0;
    }
    return 1;
}

void BHBar_Layout(HWND frame)
{
    if (!g_bar.shown || !g_bar.window)
        return;
    RECT rc;
    GetClientRect(frame, &rc);
    MoveWindow(g_bar.window, rc.left, rc.bottom - g_bar.height, rc.right - rc.left, g_bar.height, TRUE);
}

int BHBar_Height(void) { return g_bar.shown ? g_bar.height : 0; }
bool BHBar_IsShown(void) { return g_bar.shown; }
HWND BHBar_Window(void) { return g_bar.window; }

void BHBar_Show(int show) { BAR_Show(g_bar.window, &g_bar.shown, show, nullptr); }

void BHBar_SetText(const char *text)
{
    // The text goes through "%s", so percent signs in a message stay literal; longer text is cut
    // and still terminated. It is kept even while the bar is hidden.
    std::snprintf(g_bar.text, sizeof g_bar.text, "%s", text ? text : "");
    if (g_bar.shown && g_bar.window) {
        HDC dc = GetDC(g_bar.window);
        draw_text(dc);
        ReleaseDC(g_bar.window, dc);
    }
}

const char *BHBar_Text(void) { return g_bar.text; }
int BHBar_GaugeValue(void) { return g_bar.gauge; }

void BHBar_Progress(int value)
{
    HWND w = g_bar.window;
    if (value >= 0) {
        if (!w) {
            // Without a window the value is kept, clamped, for the first paint to show.
            g_bar.gauge = value > 100 ? 100 : value;
            return;
        }
        HDC dc = GetDC(w);
        draw_gauge(dc, value);
        ReleaseDC(w, dc);
        return;
    }
    if (value == -2 && g_bar.busy) {
        if (w) {
            HDC dc = GetDC(w);
            HBRUSH brush = CreatePatternBrush(g_bar.busy);
            HGDIOBJ old_brush = SelectObject(dc, brush);
            HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
            COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
            // The phase shifts the pattern sideways one pixel a call and returns to its start
            // after eight.
            SetBrushOrgEx(dc, g_bar.busy_phase, 0, nullptr);
            const RECT &in = g_bar.gauge_box.inner;
            PatBlt(dc, in.left, in.top, in.right - in.left, in.bottom - in.top, PATCOPY);
            SetTextColor(dc, old_text);
            SelectObject(dc, old_pen);
            SelectObject(dc, old_brush);
            // The brush can be deleted only after the old one is selected back.
            DeleteObject(brush);
            ReleaseDC(w, dc);
        }
        g_bar.busy_phase = (g_bar.busy_phase + 1) % 8;
        return;
    }
    // Also reached by -2 when the busy bitmap did not load.
    g_bar.gauge = 0;
    if (w) {
        HDC dc = GetDC(w);
        const RECT &in = g_bar.gauge_box.inner;
        fill(dc, in.left, in.top, in.right, in.bottom, COLOR_BTNFACE);
        ReleaseDC(w, dc);
        // Carries out a pending repaint now instead of waiting for the message loop.
        UpdateWindow(w);
    }
}

void BHBar_ShowColorTable(Plan *plan)
{
    if (!g_bar.shown || !g_bar.window)
        return;
    HDC dc = GetDC(g_bar.window);
    draw_color_strip(dc, plan);
    ReleaseDC(g_bar.window, dc);
}
