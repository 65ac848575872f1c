// WinClass: registering the program's window classes. Every class of
// velplot3 takes the arrow cursor and reports a failed registration the
// same way, through the error box that names the class.
#pragma once
#include <windows.h>

// A window class as the modules register it.
struct WindowClassSpec {
    const char *name;
    WNDPROC proc;
    UINT style;             // CS_* flags
    int window_bytes;       // cbWndExtra: sizeof(LONG_PTR) for a record pointer, or 0
    HINSTANCE instance;
    HICON icon;             // null for none
    HBRUSH background;      // null for none
    bool may_exist;         // a class already registered counts as success
};

// Registers the class. Returns 1, or 0 after the error box "unable to
// register the class" (IDS_NOREGCLASS with the class name) when
// RegisterClass fails.
int WinClass_Register(const WindowClassSpec *spec);
