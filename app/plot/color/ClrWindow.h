// ClrWindow: a window's colour table (the name and colours in its
// PlanColors).
//
// The window keeps a copy of its table's colours, taken at every table
// change; in palette mode the window's palette is refilled from them too,
// through the filler the display set-up installs. Nothing is shown here:
// CLR_ApplyPalette (palette mode) or a re-render (true colour) shows it.
#pragma once
#include <cstdint>

struct Plan;

// The window's table becomes name when the library holds a table of that
// exact name, else "Rainbow"; then CLR_FillWindowPalette. Nothing for null.
void CLR_SetTable(Plan *plan, const char *name);
// The window's table becomes built-in row n (0-20; other rows: nothing),
// then CLR_FillWindowPalette.
void CLR_SetBuiltinTable(Plan *plan, int row);
// Copies the library table named in the window's PlanColors into its rgb
// (a name the library no longer holds keeps the colours it had), then runs
// the palette filler when one is installed.
void CLR_FillWindowPalette(Plan *plan);
// Copies the window's table name into out (256 bytes).
void CLR_GetWindowTableName(const Plan *plan, char *out);
// The colours of palette slots 10-245 for the window: black, then for each
// colour index i = 0..255 whose slot s lies in 10-245 the colour of i at
// s - 10 (the highest index wins a shared slot).
void CLR_SlotColors(const Plan *plan, uint8_t out[236][3]);
// Installs the palette-mode filler (null: none).
void CLR_SetPaletteFiller(void (*fill)(Plan *plan));
