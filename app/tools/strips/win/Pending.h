// Win32 entry points of the tools and control strips that are not built
// yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

// Layouts of strip slots 1-28 (start-up chain order: labels 26 before contour 25).
int gwc_rowcol_init(void);
int gwc_value_init(void);
int gwc_note_init(void);
int gwc_trange_init(void);
int gwc_vsel_init(void);
int gwc_vscale_init(void);
int gwc_vaxes_init(void);
int gwc_arrow_init(void);

// Creators of the strips (the argument is the tool-bar host). Until the
// strips are built each one makes an empty, hidden window of the strip
// class with its slot's child id, stores it in the strip table and shows or
// hides it on UM_StripShow / UM_StripHide. The kept strips of slots 1, 3, 21
// and 26 are made with the host.
HWND gwc_rowcol_create(HWND host);
int gwc_note_create(HWND host);
int gwc_vsel_create(HWND host);
int gwc_value_create(HWND host);
int gwc_trange_create(HWND host);
int gwc_vscale_create(HWND host);
int gwc_vaxes_create(HWND host);
int gwc_arrow_create(HWND host);

// Tools items 57-65 of menu: greyed by the mask, the current tool checked.
void Tool_UpdateMenu(HMENU menu, int tool, int greyed_mask);

// A new symbol joins the notebook strip's "Scalars:" list (not names beginning "_").
void gwc_note_addscalar(const char *name);
