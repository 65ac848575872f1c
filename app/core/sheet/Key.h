// Key: the keyboard navigation of the document windows: moving the
// selection (the spreadsheet under tool 0 and the Select tools of the
// plots) and scrolling (the spreadsheet under tool 1 and every plot).
//
// The rules are portable and take the Shift and Ctrl states as arguments;
// the Win32 entry points read the keyboard and send the scroll messages.
#pragma once

struct Plan;
struct SelectionRequest;

// The navigation keys (Win32 virtual-key codes).
enum {
    KEY_PAGEUP = 0x21,
    KEY_PAGEDOWN = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
};

// The selection move of key: 1 for a navigation key (PageUp, PageDown, End,
// Home, the arrows), else 0. With a move that keeps the selection inside the
// dataset, request is filled (whole flags taken without Shift, kept with
// it; propagate and makeVisible 1) and *changed is 1; otherwise *changed
// is 0. Without Shift the shown selection and the anchor move as a block;
// with Shift the moving corner (the corner opposite the anchor) moves and
// the selection spans it and the anchor. page_cols / page_rows are the
// steps of PageUp/PageDown and of Ctrl with the arrows.
int KEY_MoveSelectionWith(Plan *plan, int key, int shift, int ctrl, SelectionRequest *request, int page_cols,
                          int page_rows, int *changed);

// What KEY_Scroll sends for key: KEY_SCROLL_NONE (not a scroll key, or
// Shift held), a horizontal or vertical scroll-bar code, or a move to an
// absolute position (x, y).
enum KeyScrollKind { KEY_SCROLL_NONE = 0, KEY_SCROLL_H = 1, KEY_SCROLL_V = 2, KEY_SCROLL_TO = 3 };
struct KeyScroll {
    KeyScrollKind kind;
    int code;     // SB_* code for KEY_SCROLL_H / KEY_SCROLL_V
    int x, y;     // position for KEY_SCROLL_TO
};
KeyScroll KEY_ScrollFor(int key, int shift, int ctrl, int last_x, int last_y);
