// StripText: the Rows/Cols strip (slot 1, made with the tool bar and kept)
// and the strips of the spreadsheet and notebook windows: Data Value (2),
// notebook names (3, kept) and the text display range (6). Layout
// initialisers (start-up steps, 1) and creators (given the tool-bar host;
// 1, or 0 after 65285).
#pragma once
#include <windows.h>

int gwc_rowcol_init(void);
int gwc_value_init(void);
int gwc_note_init(void);
int gwc_trange_init(void);
// The Rows/Cols creator gives its window (null after 65285).
HWND gwc_rowcol_create(HWND host);
int gwc_value_create(HWND host);
int gwc_note_create(HWND host);
int gwc_trange_create(HWND host);
// UM_DatasetListChanged (1 added, 0 removed) to the notebook strip alone:
// the window list's hook for a renamed dataset.
void gwc_note_list_changed(int added, const char *name);
// A new symbol joins the notebook strip's sorted "Scalars:" list unless its
// name is empty or begins with '_'.
void gwc_note_addscalar(const char *name);
