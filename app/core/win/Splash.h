// Splash: the start-up splash window (closes after 2500 ms or at the first box).
#pragma once
#include <windows.h>

void Splash_Create(void);    // registers the class and shows the splash; nothing when it cannot
void Splash_Destroy(void);   // destroys the window and unregisters the class when it exists
HWND Splash_Window(void);    // the splash window, or null
