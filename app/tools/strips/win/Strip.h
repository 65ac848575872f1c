// Strip: what every control strip's window does, driven by its StripSpec:
// the layout at start-up (its height into its slot), making the window and
// its controls, painting labels and readouts, placing itself, the host's
// messages (hide, show, update, apply, revert, check marks) and its menu
// items in the window's Tools menu. A strip module supplies its StripDef:
// the spec, its menu items and the hooks that read a window into the
// controls and write edited fields back through the window's own setters.
#pragma once
#include <windows.h>

#include "tools/strips/StripLayout.h"

struct Plan;

struct StripMenuItem {
    int command;
    const char *text;
};

struct StripDef;
struct StripHooks {
    int (*created)(StripDef *def);                // after the controls are made; 0 fails the creation
    void (*refresh)(StripDef *def, HDC dc, Plan *plan);   // plan is never null
    void (*apply)(StripDef *def, Plan *plan);     // plan is never null
    void (*init_menu)(StripDef *def, HMENU menu, Plan *plan);
    // Other messages (control notifications, private ones); *handled set
    // when the hook answered.
    LRESULT (*message)(StripDef *def, UINT msg, WPARAM wp, LPARAM lp, bool *handled);
    void (*destroyed)(StripDef *def);
    // The text a label shows instead of its spec's (null: the spec's); it
    // is drawn right-aligned where the spec's label ends.
    const char *(*label)(StripDef *def, int col, int row);
};

enum { STRIP_READOUT_TEXT = 64 };

// A strip's popup in the Tools menu, made with the strip and destroyed with
// it; attached below the strip's items while the strip is shown.
struct StripPopup {
    const char *name;
    const StripMenuItem *items;
    int count;
    int removed_first;   // on hiding, the popup goes before the items are deleted
};

struct StripDef {
    int slot;
    int child_id;
    const StripMenuItem *menu;
    int menu_count;
    StripPopup popup_spec;
    StripHooks hooks;
    WNDPROC proc;   // the strip's own procedure (calls Strip_Proc with this record)
    // Set by the module at run time:
    StripGeom geom;
    HWND window;
    HWND cell[STRIP_COLUMNS_MAX][STRIP_ROWS];
    HWND button[STRIP_BUTTONS_MAX];
    char readout[STRIP_COLUMNS_MAX][STRIP_ROWS][STRIP_READOUT_TEXT];
    HMENU popup;
    HWND apply_control;   // the control whose Enter asked for the apply (null: none)
};

// Layout initialiser: computes the geometry from the measured units and
// stores the height in the slot; 1.
int Strip_Init(StripDef *def);
// Creates the strip as a hidden child of the host with its child id, stores
// it and its focus list in the slot; 1, or 0 after 65285 with the class name.
int Strip_Create(StripDef *def, HWND host);
// The window procedure body of every strip.
LRESULT Strip_Proc(StripDef *def, HWND w, UINT msg, WPARAM wp, LPARAM lp);

// A readout's text: kept for painting and drawn at once into dc (null: the
// strip's own DC).
void Strip_SetReadoutText(StripDef *def, HDC dc, int col, int row, const char *text);
// The same with a value printed through the readout's number formatting.
void Strip_SetReadoutValue(StripDef *def, HDC dc, int col, int row, float value, const char *format);
// Refreshes the strip from the tool bar's current window (nothing without one).
void Strip_Refresh(StripDef *def);

// The text a readout of the slot's strip shows now ("" for none).
const char *Strip_ReadoutShown(int slot, int col, int row);

// The strip's width: the bar's, or the Rows/Cols strip's own.
int Strip_Width(const StripDef *def, int bar_width);

// Menu helpers: check command when on.
void Strip_Check(HMENU menu, int command, bool on);
