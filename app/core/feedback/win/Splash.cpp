/*
 * Shows a topmost start-up window and removes it on a timer. Splash_Create registers the class and
 * creates the window, whose WM_CREATE loads the bitmaps and fonts and starts the timer; WM_TIMER
 * leads to Splash_Destroy, and WM_DESTROY frees what WM_CREATE made. A WM_TIMER sent from
 * elsewhere with the same id closes the window early by the same path. The window handle, the
 * class flag and the resources are statics, so there is one splash at a time.
 */
#include "core/feedback/win/Splash.h"

#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

static const char kProduct[] = "Veltrix";
static const char kTitlePrefix[] = "";
static char g_class[64];
static HWND g_splash;
static bool g_registered;

// Resources of the one splash window, made on WM_CREATE.
static struct {
    HBITMAP left, title;
    HFONT big, little;
} g_res;

static const char *class_name(void)
{
    // Built on first use; registering, creating and unregistering must all pass the same name.
    if (!g_class[0])
        std::snprintf(g_class, sizeof g_class, "%s_Splash", kProduct);
    return g_class;
}

static HFONT times_font(int height)
{
    // A negative height asks for the character height without internal leading, so -22 gives
    // 22-unit characters.
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, FF_ROMAN | VARIABLE_PITCH, "Times New Roman");
}

static void text_at(HDC dc, int x, int y, const char *text)
{
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

static void paint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HDC mem = CreateCompatibleDC(dc);
    int y0 = 0;
    if (g_res.left) {
        BITMAP bm;
        GetObjectA(g_res.left, sizeof bm, &bm);
        HGDIOBJ old = SelectObject(mem, g_res.left);
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, 300, 300, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back before
        // WM_DESTROY frees it.
        SelectObject(mem, old);
    }
    if (g_res.title) {
        BITMAP bm;
        GetObjectA(g_res.title, sizeof bm, &bm);
        HGDIOBJ old = SelectObject(mem, g_res.title);
        // Centred on x = 420, the middle of the column from 300 to 540: a 200-pixel bitmap starts
        // at 320.
        BitBlt(dc, 420 - bm.bmWidth / 2, 10, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        // The text moves down with the bitmap: a height of 60 puts the heading at 70 and the first
        // small line at 105.
        y0 = bm.bmHeight + 10;
    }
    DeleteDC(mem);
    MoveToEx(dc, 300, 0, nullptr);
    LineTo(dc, 300, 300);
    SetBkMode(dc, TRANSPARENT);
    char title[64];
    std::snprintf(title, sizeof title, "%s %s", kTitlePrefix, kProduct);
    // Keeps the font the DC came with. The class has CS_OWNDC, so selections outlast EndPaint, and
    // our fonts must be out of the DC before they are deleted.
    HGDIOBJ old_font = SelectObject(dc, g_res.big ? g_res.big : GetStockObject(SYSTEM_FONT));
    text_at(dc, 304, y0, title);
    SelectObject(dc, g_res.little ? g_res.little : GetStockObject(SYSTEM_FONT));
    text_at(dc, 304, y0 + 35, "Datasets, plots and macros for");
    text_at(dc, 304, y0 + 50, "two-dimensional scientific data.");
    text_at(dc, 304, y0 + 65, "Starting up...");
    text_at(dc, 304, y0 + 85, "Version 3.4");
    SelectObject(dc, old_font);
    EndPaint(w, &ps);
}

static LRESULT CALLBACK Splash_WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        HINSTANCE inst = App_Instance();
        g_res.left = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_SPLASH_LEFT));
        g_res.title = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_SPLASH_TITLE));
        g_res.big = times_font(-22);
        g_res.little = times_font(-12);
        SetTimer(w, IDT_Splash, 2500, nullptr);
        return 0;
    }
    case WM_PAINT:
        paint(w);
        return 0;
    case WM_TIMER:
        if (wp == IDT_Splash) {
            KillTimer(w, IDT_Splash);
            Splash_Destroy();
        }
        return 0;
    case WM_DESTROY:
        if (g_res.left)
            DeleteObject(g_res.left);
        if (g_res.title)
            DeleteObject(g_res.title);
        if (g_res.big)
            DeleteObject(g_res.big);
        if (g_res.little)
            DeleteObject(g_res.little);
        g_res = {};
        // Already null when Splash_Destroy started this; the test covers a window destroyed
        // another way.
        if (g_splash == w)
            g_splash = nullptr;
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

int Splash_RegisterClass(void)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Splash_WndProc;
    wc.hInstance = App_Instance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = class_name();
    g_registered = RegisterClassA(&wc) != 0;
    return g_registered ? 1 : 0;
}

HWND Splash_CreateWindow(void)
{
    char title[64];
    std::snprintf(title, sizeof title, "%s %s", kTitlePrefix, kProduct);
    // 270 and 150 are half of 540 x 300: a 1920 x 1080 screen gives 690, 390.
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 270;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 150;
    g_splash = CreateWindowExA(WS_EX_TOPMOST, class_name(), title, WS_POPUP | WS_VISIBLE | WS_BORDER, x, y, 540, 300,
                               nullptr, nullptr, App_Instance(), nullptr);
    // Paints at once, without waiting for a message loop to deliver WM_PAINT.
    if (g_splash)
        UpdateWindow(g_splash);
    return g_splash;
}

void Splash_UnregisterClass(void)
{
    if (g_registered)
        UnregisterClassA(class_name(), App_Instance());
    g_registered = false;
}

void Splash_Create(void)
{
    if (!Splash_RegisterClass())
        return;
    Splash_CreateWindow();
}

void Splash_Destroy(void)
{
    if (g_splash) {
        HWND w = g_splash;
        // Cleared first, so a call made while the window is being destroyed finds no splash and
        // does not destroy it twice.
        g_splash = nullptr;
        DestroyWindow(w);
    }
    // Windows refuses to unregister a class that still has a window, so this follows
    // DestroyWindow.
    if (!IsWindow(g_splash))
        Splash_UnregisterClass();
}

HWND Splash_Window(void) { return g_splash; }
