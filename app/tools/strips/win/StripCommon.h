// StripCommon: hooks several strips share: the display-range fields, the
// image-geometry fields, the colour-table editing mode and the redraw that
// follows an apply.
#pragma once
#include <windows.h>

#include "tools/strips/win/Strip.h"

struct Plan;

// Defines g_<name>, the strip's record, and <name>_proc, its procedure.
#define VP_STRIP_DEF(name, slot, id, menu, popup) \
    static LRESULT CALLBACK name##_proc(HWND, UINT, WPARAM, LPARAM); \
    static StripDef g_##name = {slot, id, menu, menu[0].text ? int(sizeof menu / sizeof menu[0]) : 0, popup, {}, name##_proc, {}, nullptr, \
                                {}, {}, {}, nullptr, nullptr}; \
    static LRESULT CALLBACK name##_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) \
    { \
        return Strip_Proc(&g_##name, w, m, wp, lp); \
    }
// The layout initialiser and creator of strip name, its hooks installed
// by the module's install_hooks first.
#define VP_STRIP_ENTRY(name) \
    int gwc_##name##_init(void) \
    { \
        install_hooks(); \
        return Strip_Init(&g_##name); \
    } \
    int gwc_##name##_create(HWND host) { return Strip_Create(&g_##name, host); }
#define STRIP_NO_POPUP (StripPopup{nullptr, nullptr, 0, 0})
// For strips without menu items.
static const StripMenuItem kNoMenu[1] = {{0, nullptr}};

// The dataset's data format ("%6.1f" without a dataset).
const char *Strip_DataFormat(const Plan *p);
// The window invalidated and the strip refreshed.
void Strip_Redraw(Plan *p);

// Display range: fields "Data Min:" and "Max:" in column col_fields of the
// strip (Strip_RangeRefresh takes the selection readouts from column 0 when
// the strip has them), enabled only for linear colour scaling.
void Strip_RangeRefresh(StripDef *def, HDC dc, Plan *p);
// Stores the edited values, marks the dataset modified (the range is kept
// in the project file), falls back to the dataset's range when the maximum
// is not above the minimum, recomputes and redraws. Nothing when neither
// field was edited.
void Strip_RangeApply(StripDef *def, Plan *p);

// Image geometry: fields 352-355 in two columns (left, top; width, height),
// the live rectangle while a drag runs.
void Strip_GeometryRefresh(StripDef *def, HDC dc, Plan *p);
// Reads the four fields into v (unedited ones keep the shown value); true
// when any was edited.
bool Strip_ReadGeometry(const StripDef *def, const Plan *p, int v[4], bool edited[4]);
// Margins and size through the image routines with their save flag; the
// dataset is marked modified.
void Strip_GeometryApply(StripDef *def, Plan *p);

// Colour-table editing: the first showing for a window sets up its
// fiddling (Fiddle mode, no table to restore); the matrix (the strip's
// second button) shows the window's mode, the menu checks it.
void Strip_FiddleRefresh(StripDef *def, HDC dc, Plan *p);
void Strip_FiddleMenu(StripDef *def, HMENU menu, Plan *p);
