// TextLayout: the kind record of a spreadsheet (text-sheet) window.
//
// Allocated zeroed by open_text_window and freed with the window's Plan;
// the spreadsheet window computes it on the first paint after layout_valid
// was cleared. All fields are 32-bit signed integers.
#pragma once
#include <cstdint>

struct TextRect {
    int32_t left, top, right, bottom;
};

struct TextLayout {
    int32_t width;               // window width for creation, then client width + 1
    int32_t height;              // window height for creation, then client height + 1
    int32_t visible_columns;     // columns that fit the cell area, rounded up, >= 1
    int32_t visible_rows;        // rows that fit, rounded up, >= 1
    int32_t cell_width;          // pixels
    int32_t cell_height;         // pixels
    int32_t row_header_width;    // pixels
    int32_t line_height;         // pixels (equal to the cell height)
    int32_t text_y_offset;       // from a cell's top to its text
    int32_t text_x_offset;       // from a cell's left edge to its text
    TextRect row_headers;        // row-header column
    TextRect column_headers;     // column-header row
    TextRect cell_area;
    TextRect corner;             // above the row headers, left of the column headers
    TextRect vertical_separator;
    TextRect horizontal_separator;
    int32_t h_scroll_divisor;    // (columns >> 15) + 1
    int32_t v_scroll_divisor;    // (rows >> 15) + 1
    int32_t h_scroll_count;      // columns / horizontal divisor
    int32_t v_scroll_count;      // rows / vertical divisor
    int32_t layout_valid;        // 0: the next paint computes the layout
};
