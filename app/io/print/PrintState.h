// PrintState: what the overlay drawing needs to know of a running print job.
//
// While a page is printed the overlays are placed at the tile's overlay
// origin and clipped to the printable area of the page.
#pragma once

struct PrintPlacement {
    int overlay_x, overlay_y;               // overlay rectangle's top-left on the page
    int left, top, width, height;           // printable area
    int image_x, image_y;                   // image's top-left on the page
};

// 1 while a print job runs.
int PRINT_IsPrinting(void);
void PRINT_SetPrinting(int printing);
// The placement of the tile being printed.
void PRINT_SetPlacement(const PrintPlacement *p);
const PrintPlacement *PRINT_Placement(void);
