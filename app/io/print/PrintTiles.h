// PrintTiles: how a picture is cut into printer pages.
//
// The printable area is the page inside the margins; margins that leave no
// room fall back to the whole page in that direction. The picture is cut
// into columns x rows tiles of the printable size, printed row by row, left
// to right. Crop marks (half an inch each) stand where another tile follows
// to the right or below.
#pragma once

// Margins are inches; page sizes and resolutions are device pixels.
struct PrintTilePlan {
    int left, top, right, bottom;   // printable rectangle on the page
    int width, height;              // printable width and height
    int columns, rows;              // tiles across and down
    int pages;                      // columns * rows
};

// The tiling of a picture extent_x x extent_y pixels (at printer scale).
// An empty picture still gives one page.
void PRINT_PlanTiles(int page_w, int page_h, int dpi_x, int dpi_y, float margin_left, float margin_right,
                     float margin_top, float margin_bottom, int extent_x, int extent_y, PrintTilePlan *out);

// A crop mark: a line from (x0, y0) to (x1, y1).
struct PrintMark {
    int x0, y0, x1, y1;
};

// The crop marks of the tile in tile column col and row row: two vertical
// marks on the right edge when a tile follows to the right, two horizontal
// ones on the bottom edge when one follows below. Returns the count (0, 2
// or 4) written to marks.
int PRINT_CropMarks(const PrintTilePlan *plan, int dpi_x, int dpi_y, int col, int row, PrintMark marks[4]);
