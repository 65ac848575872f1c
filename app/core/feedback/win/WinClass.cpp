/*
 * Copies a module's spec into a WNDCLASSA and registers it, with an error box on failure.
 */
#include "core/feedback/win/WinClass.h"

#include "core/feedback/MSG.h"

int WinClass_Register(const WindowClassSpec *spec)
{
    WNDCLASSA wc = {};
    wc.style = spec->style;
    wc.lpfnWndProc = spec->proc;
    wc.cbWndExtra = spec->window_bytes;
    wc.hInstance = spec->instance;
    wc.hIcon = spec->icon;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = spec->background;
    wc.lpszClassName = spec->name;
    // GetLastError must directly follow RegisterClassA, since another call could change the code
    // being tested.
    if (!RegisterClassA(&wc) && !(spec->may_exist && GetLastError() == ERROR_CLASS_ALREADY_EXISTS)) {
        MSG_SystemError(MSG_LastError(), IDS_NOREGCLASS, spec->name);
        return 0;
    }
    return 1;
}
