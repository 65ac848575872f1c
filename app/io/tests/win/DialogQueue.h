// Dialogs of the import answered in order from a thread timer while their
// modal loops run: each step waits for a visible dialog of this thread with
// its caption and hands it to its act, which usually posts a button press.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// Appends a step (the timer starts with the first).
void DQ_Expect(const char *caption, std::function<void(HWND dialog)> act);
// Steps not reached yet.
int DQ_Remaining(void);
// Drops every step and stops the timer.
void DQ_Clear(void);
// Posts a click of button id.
void DQ_Press(HWND dialog, int id);
// The text of control id (of the EDIT inside a numeric field).
std::string DQ_Text(HWND dialog, int id);
// Types text into control id (into the EDIT inside a numeric field).
void DQ_SetText(HWND dialog, int id, const char *text);
// Selects the row of a drop-down list whose text is text.
void DQ_Choose(HWND dialog, int id, const char *text);
