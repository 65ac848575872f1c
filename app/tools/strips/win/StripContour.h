// StripContour: the strips of the contour window: contour lines (slot 25,
// Contour tool) and contour labels (slot 26, Label tool; made with the tool
// bar and kept). Layout initialisers (start-up steps, 1) and creators
// (given the tool-bar host; 1, or 0 after 65285).
#pragma once
#include <windows.h>

int gwc_contour_init(void);
int gwc_labels_init(void);
int gwc_contour_create(HWND host);
int gwc_labels_create(HWND host);
