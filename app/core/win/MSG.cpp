/*
 * Builds the program's error and warning texts and shows them through a single box routine.
 * MSG_SystemError formats into a local buffer, closes the splash and then calls MSG_Box, as
 * MSG_Warning does with a ready text. MSG_Box asks the installed hook first and shows a real
 * MessageBoxA only without one, so a hook sees both kinds.
 */
#include "core/win/MSG.h"

#include "core/win/App.h"
#include "core/win/Splash.h"
#include "core/UM.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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

// The splash closes at the first box (its own timer message does it).
static void close_splash(void)
{
    HWND splash = Splash_Window();
    if (splash)
        SendMessageA(splash, WM_TIMER, IDT_Splash, 0);
}

void MSG_FormatSystemError(char *out, size_t size, DWORD code, UINT id, va_list args)
{
    if (!out || size == 0)
        return;
    int n = std::snprintf(out, size, "A system error has occurred. (0x%08lx - 0x%04x)\n",
                          static_cast<unsigned long>(code), id & 0xFFFF);
    // snprintf returns the length it wanted, so a value of size or more means the first line was
    // cut and no room is left for the rest.
    if (n < 0 || static_cast<size_t>(n) >= size)
        return;
    char *rest = out + n;
    size_t room = size - static_cast<size_t>(n);
    if ((id & 0xFFFF) == MSG_LITERAL || (id & 0xFFFF) == MSG_LITERAL2) {
        const char *fmt = va_arg(args, const char *);
        std::vsnprintf(rest, room, fmt ? fmt : "", args);
        return;
    }
    // LoadStringA cuts longer entries to 128 characters and the terminator.
    char text[129];
    if (LoadStringA(App_Instance(), id & 0xFFFF, text, sizeof text) > 0)
        std::vsnprintf(rest, room, text, args);
    else
        std::snprintf(rest, room, "%s", "--No Error Message Text Available--");
}

int MSG_SystemError(DWORD code, UINT id, ...)
{
    char text[1028];
    va_list args;
    va_start(args, id);
    MSG_FormatSystemError(text, sizeof text, code, id, args);
    va_end(args);
    close_splash();
    return MSG_Box(App_Frame(), text, "Error!", MB_ICONERROR | MB_OK);
}

int MSG_Warning(const char *text, HWND owner)
{
    close_splash();
    return MSG_Box(owner ? owner : App_Frame(), text, "Warning!", MB_ICONERROR);
}
