// Helpers of the winelib tests: the program's message boxes recorded
// instead of shown, and a driver for a modal dialog the test opens.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/feedback/win/MSG.h"

// Every box shown while the capture runs, as "caption|text", in order.
inline std::vector<std::string> g_boxes;
// What a captured box answers (IDOK unless a test says otherwise).
inline int g_box_answer = IDOK;

inline int BoxCapture_Hook(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return g_box_answer;
}

// Installs the capture with an empty record and IDOK as the answer;
// returns the hook it replaced (for MSG_SetBoxHook at tear-down).
inline MsgBoxHook BoxCapture_Start(void)
{
    g_boxes.clear();
    g_box_answer = IDOK;
    return MSG_SetBoxHook(BoxCapture_Hook);
}

// The next modal dialog (class #32770) that becomes active on this thread
// is handed to act, from a timer while the dialog's own loop runs.
inline std::function<void(HWND)> &DialogDriver_Action(void)
{
    static std::function<void(HWND)> action;
    return action;
}

inline void CALLBACK DialogDriver_Timer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dlg = GetActiveWindow();
    char cls[32] = "";
    if (!dlg || !GetClassNameA(dlg, cls, sizeof cls) || std::string(cls) != "#32770")
        return;
    KillTimer(nullptr, id);
    DialogDriver_Action()(dlg);
}

inline void DialogDriver_Drive(std::function<void(HWND)> act)
{
    DialogDriver_Action() = std::move(act);
    SetTimer(nullptr, 0, 30, DialogDriver_Timer);
}
