// ClrMacro: the colour-table built-ins of the macro language.
#pragma once

struct MacroNode;

// createcolortable(array, name), built-in 820: the first 768 values of the
// array, each truncated toward zero and kept as its low 8 bits, are red,
// green and blue of entries 0-255 of the table name (added, or replacing
// the table of that name, as a user table). Fewer than 768 values: status
// -106; out of memory -102.
void MAC_CreateColorTable(MacroNode *result, const MacroNode *array, const char *name);
// loadhdfpalette(file, reference, name), built-in 1007: the palette of that
// reference in the HDF file becomes the table name (added or replaced).
// -112 when it cannot be read.
void MAC_LoadHdfPalette(MacroNode *result, const char *path, int reference, const char *name);
// Registers both workers with the built-in dispatcher; safe to call again.
void ClrMacro_Register(void);
