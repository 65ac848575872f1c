// BarShow: showing and hiding one of the frame's bars (the status bar and
// the tool bar), the frame laying its children out again around it.
#pragma once
#include <windows.h>

// Does nothing when *shown already says show; else records it, and shows
// the bar after the frame made room for it, or hides it, runs after_hide
// (when given) and lets the frame take the room back. bar may be null (the
// bar is not created yet).
void BAR_Show(HWND bar, bool *shown, int show, void (*after_hide)(void));
