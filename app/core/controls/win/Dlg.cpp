// Dlg (Win32 half): numeric fields through the edit controls' wrappers.
#include "core/controls/win/Dlg.h"

#include <cstdio>

#include "core/process/win/AppState.h"
#include "core/controls/win/Wex.h"

void DLG_SetIntFieldName(HWND control, int id)
{
    // Room for 64 characters and the terminator. An id without a string gets a name made from its
    // number: 1234 gives "IntID_04d2".
    char name[65];
    if (LoadStringA(App_Instance(), static_cast<UINT>(id), name, sizeof name) <= 0)
        std::snprintf(name, sizeof name, "IntID_%04x", static_cast<unsigned>(id));
    CC_IntSetName(control, name);
}

void DLG_SetFloatFieldName(HWND control, int id)
{
    char name[65];
    if (LoadStringA(App_Instance(), static_cast<UINT>(id), name, sizeof name) <= 0)
        std::snprintf(name, sizeof name, "FltID_%04x", static_cast<unsigned>(id));
    CC_FltSetName(control, name);
}

// The control stores a value without checking it against its range, so the value is clamped here.
void DLG_SetIntField(HWND dialog, int id, int value, int min, int max, const char *format)
{
    HWND control = GetDlgItem(dialog, id);
    CC_IntSetFormat(control, format);
    CC_IntSetRange(control, min, max);
    CC_IntSetValue(control, DLG_ClampInt(value, min, max));
    DLG_SetIntFieldName(control, id);
}

// Blank is passed as 0, so the number is shown even in a field that allows blanks. A NaN value is
// replaced by min in the clamp.
void DLG_SetFloatField(HWND dialog, int id, float value, float min, float max, const char *format)
{
    HWND control = GetDlgItem(dialog, id);
    CC_FltSetFormat(control, format);
    CC_FltSetRange(control, min, max);
    CC_FltSetValue(control, DLG_ClampFloat(value, min, max), 0);
    DLG_SetFloatFieldName(control, id);
}
