// PlanClass: one static record per document window class, and the frame's.
#pragma once
#include <windows.h>

struct PlanClass {
    HMENU menu;          // class menu (installed while a window of the class is active)
    HACCEL accelerators; // accelerator table of the message loop for that menu
    int macros_version;  // version of the Macros menu built into this menu; -1 never built
    WNDPROC proc;        // class window procedure (tools pass unhandled messages to it)
};
