// DlgEnd: the Cancel button of the numerics dialogs.
#pragma once
#include <windows.h>

// Ends dialog with IDCANCEL when id is IDCANCEL; true when it did.
inline bool DlgEnd_OnCancel(HWND dialog, int id)
{
    if (id != IDCANCEL)
        return false;
    EndDialog(dialog, IDCANCEL);
    return true;
}
