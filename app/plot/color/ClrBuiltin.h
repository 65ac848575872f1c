// ClrBuiltin: the 21 colour tables velplot3 ships.
//
// Each row has a name (also its menu text and the value color_table holds)
// and 256 RGB entries; entry 0 is black and entry 255 white in every row, so
// the default colour range 1..254 uses the table's own colours. Row n is the
// menu command 32560 + n. Fifteen rows are given by anchors (exact colours at
// some indexes, straight lines rounded to the nearest level between them);
// the other six by a shape function corrected to pass exactly through their
// sample colours at 1, 32, 64, ..., 224 and 254. The entries are generated
// from that data on first use; the rows never change afterwards.
#pragma once
#include <cstdint>

enum {
    CLR_BUILTIN_COUNT = 21,
    CLR_BUILTIN_NAME_MAX = 35,     // bytes of a row's name, terminator included
    CLR_MENU_FIRST = 32560,        // menu id of row 0
    CLR_MENU_USER = 115,           // menu id of every table that is not built in
    CLR_ROW_RAINBOW = 12,          // the default and fallback table
};

// One row of BuiltinColorTables.
struct BuiltinColorTable {
    char name[CLR_BUILTIN_NAME_MAX];
    uint8_t rgb[256][3];           // red, green, blue per entry
};

// The 21 rows in order (generated on the first call). Never null.
const BuiltinColorTable *CLR_BuiltinTables(void);
// The name of row n, null outside 0..20.
const char *CLR_BuiltinTableName(int row);

// How a row is defined, for tests and for checking the data: an anchored row
// lists (index, r, g, b) points in rising index order; a shaped row lists its
// nine samples. Both end with index -1.
struct ClrPoint {
    int index;
    uint8_t r, g, b;
};
// The defining points of row n and whether they are anchors (1) or samples
// of a shaped row (0); null outside 0..20.
const ClrPoint *CLR_BuiltinPoints(int row, int *anchored);
