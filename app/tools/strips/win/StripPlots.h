// StripPlots: the strips of the histogram, line and surface windows (slots
// 7, 8, 11, 12, 14, 15, 16, 17, 18, 20, 28): layout initialisers (start-up
// steps, 1) and creators (given the tool-bar host; 1, or 0 after 65285).
#pragma once
#include <windows.h>

int gwc_sparm_init(void);
int gwc_sscale_init(void);
int gwc_saxes_init(void);
int gwc_ssize_init(void);
int gwc_lsel_init(void);
int gwc_laxes_init(void);
int gwc_hist_init(void);
int gwc_hscale_init(void);
int gwc_haxes_init(void);
int gwc_sctab_init(void);
int gwc_psize_init(void);
int gwc_sparm_create(HWND host);
int gwc_sscale_create(HWND host);
int gwc_saxes_create(HWND host);
int gwc_ssize_create(HWND host);
int gwc_lsel_create(HWND host);
int gwc_laxes_create(HWND host);
int gwc_hist_create(HWND host);
int gwc_hscale_create(HWND host);
int gwc_haxes_create(HWND host);
int gwc_sctab_create(HWND host);
int gwc_psize_create(HWND host);
