// DlgQuery: the save question before closing (1152).
#pragma once
#include <windows.h>

// Asks "Save before closing?" under question; "No to All" is enabled only
// with allow_no_to_all. Answers 1 Yes, 1155 No, 1156 No to All, 2 Cancel;
// a dialog that cannot be shown answers Cancel.
int DlgQuery_RunDialog(HWND owner, const char *question, int allow_no_to_all);
