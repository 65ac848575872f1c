// StripVector: the strips of the vector window: components (slot 21, made
// with the tool bar and kept), magnitude range (22), axes (23) and arrows
// (24). Layout initialisers (start-up steps, 1) and creators (given the
// tool-bar host; 1, or 0 after 65285).
#pragma once
#include <windows.h>

int gwc_vsel_init(void);
int gwc_vscale_init(void);
int gwc_vaxes_init(void);
int gwc_arrow_init(void);
int gwc_vsel_create(HWND host);
int gwc_vscale_create(HWND host);
int gwc_vaxes_create(HWND host);
int gwc_arrow_create(HWND host);
