// DlgCopyAs: the Copy As (command 19) and Paste As (command 20) dialog
// (resource 1088): two sorted lists, what to copy or paste and as what,
// and the copy or paste the pair chooses.
#pragma once
#include <windows.h>

struct Plan;

// Runs the dialog modally over owner for the window (null: no window, so
// Paste As can only make new datasets), then does what was chosen. OK
// without a choice in either list, and Cancel, do nothing. "Cannot start
// dialog [Copy As]." when it cannot run; any other command shows "ERROR"
// and its OK reports "Invalid menu cmd in Copy/Paste As dialog".
void DlgCopyAs_RunDialog(HWND owner, Plan *plan, int command);
INT_PTR CALLBACK DlgCopyAs_Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
