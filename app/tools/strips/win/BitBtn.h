// BitBtn: the strips' picture buttons: "%s_PUSHBTN" (issues a command),
// "%s_TOGLBTN" (shows an on/off state its owner sets, issues a command) and
// "%s_MTXBTN" (a radio row of pictures that issues the command of the
// button the user selects). Every button is an 18 x 18 picture in a frame of
// the window-text colour; while it is held the status bar shows its
// command's text. A click reaches the frame as WM_COMMAND(command, 0), as a
// menu command would. The press rules are BtnPress's.
#pragma once
#include <windows.h>

// Start-up steps: register the classes (push and toggle also load their own
// handle of the shared disabled picture 319, freed at exit); 1, or 0 after
// 65286.
int BTN_RegisterPush(void);
int BTN_RegisterToggle(void);
int BTN_RegisterMatrix(void);

// A push or toggle button in strip at x, vertically centred, with command
// (also its normal picture), pressed picture and disabled picture (0: the
// shared one). Null after 65285 (or when out of memory).
HWND BTN_CreatePush(HWND strip, int x, int command, int pressed);
HWND BTN_CreatePushEx(HWND strip, int x, int command, int pressed, int disabled);
HWND BTN_CreateToggle(HWND strip, int x, int command, int pressed);
HWND BTN_CreateToggleEx(HWND strip, int x, int command, int pressed, int disabled);
// A matrix of count buttons with their commands and selected pictures;
// none selected at first.
HWND BTN_CreateMatrix(HWND strip, int x, int count, const int *commands, const int *selected);

// UM_ButtonSetState / UM_ButtonGetState wrappers: a toggle's 0/1, a matrix's
// selected command (-1 none).
void BTN_SetState(HWND button, int state);
int BTN_GetState(HWND button);
