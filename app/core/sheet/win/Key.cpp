// Key (Win32 half): the keyboard's Shift and Ctrl states and the scroll
// messages.
#include "core/sheet/win/Key.h"

#include "core/frame/UM.h"

// GetKeyState sets the top bit of its SHORT result while a key is held, so the value is negative
// exactly then; the toggle bit alone leaves it positive.
static bool down(int vk) { return GetKeyState(vk) < 0; }

int KEY_MoveSelection(Plan *plan, int key, SelectionRequest *request, int page_cols, int page_rows, int *changed)
{
    return KEY_MoveSelectionWith(plan, key, down(VK_SHIFT), down(VK_CONTROL), request, page_cols, page_rows, changed);
}

int KEY_Scroll(HWND window, int key, int last_x, int last_y)
{
    KeyScroll s = KEY_ScrollFor(key, down(VK_SHIFT), down(VK_CONTROL), last_x, last_y);
    switch (s.kind) {
    case KEY_SCROLL_H:
        SendMessageA(window, UM_HScroll, static_cast<WPARAM>(s.code), 0);
        return 1;
    case KEY_SCROLL_V:
        SendMessageA(window, UM_VScroll, static_cast<WPARAM>(s.code), 0);
        return 1;
    case KEY_SCROLL_TO:
        // Column in wParam and row in lParam, the order in which Text_WndProc unpacks UM_ScrollTo.
        SendMessageA(window, UM_ScrollTo, static_cast<WPARAM>(s.x), s.y);
        return 1;
    default:
        return 0;
    }
}
