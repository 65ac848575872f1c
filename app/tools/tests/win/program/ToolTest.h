// Mouse messages for the tool tests in the running program.
#pragma once
#include <initializer_list>

#include <windows.h>

inline LPARAM ToolTest_At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// A drag in client coordinates through the listed points: a press at the
// first, a move to each other one, then end (the release or WM_CANCELMODE)
// at the last; keys are the MK_ flags held throughout.
inline void ToolTest_Drag(HWND w, std::initializer_list<POINT> pts, UINT end = WM_LBUTTONUP, WPARAM keys = 0)
{
    auto it = pts.begin();
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | keys, ToolTest_At(it->x, it->y));
    for (++it; it != pts.end(); ++it)
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON | keys, ToolTest_At(it->x, it->y));
    const POINT &last = *(pts.end() - 1);
    SendMessageA(w, end, keys, ToolTest_At(last.x, last.y));
}
