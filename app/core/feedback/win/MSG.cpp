/*
 * Supplies the Win32 functions behind the portable error and warning boxes. MSG_InstallWin32Host
 * hands them over as one host; a box then passes through show_box, which fills in the frame as
 * owner, to MSG_Box, where an installed hook answers in place of MessageBoxA.
 */
#include "core/feedback/win/MSG.h"

#include "core/process/win/AppState.h"
#include "core/feedback/win/Splash.h"
#include "core/frame/UM.h"

static MsgBoxHook g_box_hook = nullptr;

MsgBoxHook MSG_SetBoxHook(MsgBoxHook hook)
{
    MsgBoxHook old = g_box_hook;
    g_box_hook = hook;
    return old;
}

int MSG_Box(HWND owner, const char *text, const char *caption, UINT type)
{
    if (g_box_hook)
        return g_box_hook(owner, text, caption, type);
    return MessageBoxA(owner, text, caption, type);
}

static int show_box(HWND owner, const char *text, const char *caption, unsigned style)
{
    return MSG_Box(owner ? owner : App_Frame(), text, caption, style);
}

static int load_string(unsigned id, char *buf, int size)
{
    return LoadStringA(App_Instance(), id & 0xFFFF, buf, size);
}

static uint32_t last_error(void) { return GetLastError(); }

// The splash closes at the first box (its own timer message does it).
static void close_splash(void)
{
    // SendMessageA returns only after the splash has handled the message, so it is gone before the
    // box opens.
    HWND splash = Splash_Window();
    if (splash)
        SendMessageA(splash, WM_TIMER, IDT_Splash, 0);
}

void MSG_InstallWin32Host(void)
{
    MsgHost host = {show_box, load_string, last_error, close_splash};
    MSG_SetHost(&host);
}
