// Splash: the start-up splash window ("%s_Splash"): 540 x 300 at the
// screen's centre, topmost; it closes after 2500 ms (timer 1023) or at the
// first error or warning box.
#pragma once
#include <windows.h>

// Registers the class and shows the splash; nothing when the class cannot
// be registered.
void Splash_Create(void);
// Destroys the window and unregisters the class when it exists.
void Splash_Destroy(void);
// The splash window, or null.
HWND Splash_Window(void);

int Splash_RegisterClass(void);       // 1 registered, 0 failed
HWND Splash_CreateWindow(void);       // the visible window, null on failure
void Splash_UnregisterClass(void);
