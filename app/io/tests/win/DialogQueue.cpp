/*
 * Drives modal dialogs from inside their own thread. DQ_Expect queues a caption with a callback,
 * and a 40 ms timer, dispatched by the dialog's own message loop, tries only the front step. A
 * step whose dialog never appears therefore holds back those behind it until DQ_Clear. The queue
 * and timer id are unlocked globals, so calls belong on the dialogs' thread.
 */
#include "DialogQueue.h"

#include <deque>

#include "core/controls/win/Wex.h"

namespace {

struct Step {
    std::string caption;
    std::function<void(HWND)> act;
};
std::deque<Step> g_steps;
UINT_PTR g_timer;

struct Find {
    const std::string *caption;
    HWND found;
};

BOOL CALLBACK find_dialog(HWND w, LPARAM lp)
{
    Find *f = reinterpret_cast<Find *>(lp);
    char cls[32] = "", title[256] = "";
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, title, sizeof title);
    if (std::string(cls) == "#32770" && IsWindowVisible(w) && *f->caption == title) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_steps.empty())
        return;
    Find f = {&g_steps.front().caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), find_dialog, reinterpret_cast<LPARAM>(&f));
    if (!f.found)
        return;
    // Copied and popped before the call, since act may pump messages and re-enter tick, or queue
    // further steps.
    Step s = g_steps.front();
    g_steps.pop_front();
    // Zeroing g_timer before act lets a DQ_Expect made inside it start a new timer.
    if (g_steps.empty() && g_timer) {
        KillTimer(nullptr, g_timer);
        g_timer = 0;
    }
    s.act(f.found);
}

// The EDIT inside a numeric field, or the control itself.
HWND text_window(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    char cls[32] = "";
    GetClassNameA(c, cls, sizeof cls);
    if (std::string(cls) == "IntegerEdit" || std::string(cls) == "FloatEdit") {
        HWND edit = nullptr;
        SendMessageA(c, CCM_GetEdit, 0, reinterpret_cast<LPARAM>(&edit));
        if (edit)
            return edit;
    }
    return c;
}

}  // namespace

void DQ_Expect(const char *caption, std::function<void(HWND)> act)
{
    g_steps.push_back({caption, std::move(act)});
    if (!g_timer)
        g_timer = SetTimer(nullptr, 0, 40, tick);
}

int DQ_Remaining(void) { return static_cast<int>(g_steps.size()); }

void DQ_Clear(void)
{
    g_steps.clear();
    if (g_timer)
        KillTimer(nullptr, g_timer);
    g_timer = 0;
}

void DQ_Press(HWND dialog, int id)
{
    // Posted, so act returns before the dialog reacts, perhaps by opening another modal loop.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string DQ_Text(HWND dialog, int id)
{
    char text[512] = "";
    GetWindowTextA(text_window(dialog, id), text, sizeof text);
    return text;
}

void DQ_SetText(HWND dialog, int id, const char *text) { SetWindowTextA(text_window(dialog, id), text); }

void DQ_Choose(HWND dialog, int id, const char *text)
{
    HWND c = GetDlgItem(dialog, id);
    // -1 searches from the first row; without a match, CB_ERR (-1) clears the selection below.
    LRESULT row = SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageA(c, CB_SETCURSEL, row, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE itself, so the dialog is told here.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
}
