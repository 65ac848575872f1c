// DlgPrompt: the one-line Prompt dialog (520).
#pragma once
#include <windows.h>

// Asks prompt with default_text in the field. 0 with the answer in out (at
// most size - 1 characters), 1 when cancelled (out unchanged). Outside
// interactive mode, or when the dialog cannot start (after 65289), the
// default text is the answer.
int DlgPrompt_RunDialog(HWND owner, const char *prompt, const char *default_text, char *out, int size);
