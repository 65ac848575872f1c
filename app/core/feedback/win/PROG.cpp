// PROG (Win32 half): the clock, status bar, cursor and message pump of the
// progress scopes.
#include "core/feedback/win/PROG.h"

#include "core/feedback/PROG.h"
#include "core/process/win/AppState.h"

static BOOL (*g_print_pump)(HDC, int) = nullptr;
static HCURSOR g_saved_cursor = nullptr;

void PROG_SetPrintPump(BOOL (*abort_proc)(HDC dc, int code)) { g_print_pump = abort_proc; }

static uint32_t now_ms(void) { return GetTickCount(); }

static void begin_wait(void) { g_saved_cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }

// The normal cursor comes back through WM_SETCURSOR: moving the cursor to
// where it already is makes the window under it set its own.
static void end_wait(void)
{
    POINT pt;
    RECT frame;
    HWND f = App_Frame();
    if (f && GetCursorPos(&pt) && GetWindowRect(f, &frame) && PtInRect(&frame, pt))
        SetCursorPos(pt.x, pt.y);
    else if (g_saved_cursor)
        SetCursor(g_saved_cursor);
    g_saved_cursor = nullptr;
}

static int pump(int cancellable)
{
    if (g_print_pump) {
        // The print job's own pump also feeds its cancel dialog.
        return g_print_pump(nullptr, 0) ? 0 : 1;
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Keep the loop's quit request for the message loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (PROG_ClassifyMessage(msg.message, msg.wParam, cancellable)) {
        case PROG_MSG_CANCEL:
            return 1;
        case PROG_MSG_DROP:
            break;   // input during a busy period is thrown away
        case PROG_MSG_DISPATCH:
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            break;
        }
    }
    return 0;
}

void PROG_InstallWin32Host(void (*set_text)(const char *text), void (*progress)(int percent))
{
    ProgHost host = {now_ms, set_text, progress, begin_wait, end_wait, pump};
    PROG_SetHost(&host);
}
