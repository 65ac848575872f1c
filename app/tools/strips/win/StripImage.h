// StripImage: the strips of the image-like windows (slots 4, 5, 9, 10, 13,
// 19, 27): layout initialisers (start-up steps, 1) and creators (given the
// tool-bar host; 1, or 0 after 65285).
#pragma once
#include <windows.h>

int gwc_sel_init(void);
int gwc_iscale_init(void);
int gwc_isize_init(void);
int gwc_axes_init(void);
int gwc_overlay_init(void);
int gwc_ctab_init(void);
int gwc_range_init(void);
int gwc_sel_create(HWND host);
int gwc_iscale_create(HWND host);
int gwc_isize_create(HWND host);
int gwc_axes_create(HWND host);
int gwc_overlay_create(HWND host);
int gwc_ctab_create(HWND host);
int gwc_range_create(HWND host);
