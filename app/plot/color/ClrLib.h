// ClrLib: the colour-table library, the named 256-entry tables every plot
// window takes its colours from.
//
// The library is one singly linked list, newest first: the 21 built-in
// tables are installed at start-up in row order, each at the head (so the
// list runs from the last row back to the first), and tables added later
// (imported files, pastes, macros, the Fiddle and Contour tools) come before
// them. Names compare exactly, case and "&&" included; adding a table under a
// name the library holds replaces that table in its place. The library owns
// its entries; CLR_FreeLibrary (an exit handler) frees them all. Colours are
// passed as 768 bytes: red, green, blue of entry 0, then of entry 1, ...
#pragma once
#include <cstdint>

#include "plot/color/ClrBuiltin.h"

enum {
    CLR_NAME_MAX = 256,            // bytes of a table name, terminator included
    CLR_FLAG_BUILTIN = 1,          // flags bit 0
    CLR_ENTRY_BYTES = 1036,        // the size an entry is reported with when it cannot be allocated
};

// One library entry.
struct ColorTable {
    char name[CLR_NAME_MAX];       // looked up by exact comparison
    int flags;                     // CLR_FLAG_BUILTIN for the 21 shipped tables
    uint8_t rgb[256][3];           // red, green, blue of entries 0-255
    ColorTable *next;              // next entry (older)
    int menu_id;                   // 32560 + n for built-in row n, 115 otherwise
};

// Pushes the exit handler CLR_FreeLibrary (once), then puts the 21 built-in
// rows (flags 1, menu ids 32560 + n) in row order. A built-in whose entry
// cannot be allocated is missing (after the allocation message).
void CLR_InstallBuiltins(void);
// Overwrites flags, menu id and colours of the table of that name, which
// keeps its place; else links a new entry at the head. 0 done; -1 out of
// memory (message 65288 with 1036 bytes), the library unchanged. A name
// longer than 255 characters is cut.
int CLR_PutTable(const char *name, const uint8_t *rgb, int flags, int menu_id);
// CLR_PutTable with menu id 115: a table added under a built-in's name
// becomes a user table. 0 or -1.
int CLR_AddTable(const char *name, const uint8_t *rgb, int flags);
// The first entry of that exact name, null when none (or for null).
ColorTable *CLR_FindTable(const char *name);
// The 768 colour bytes of the table, null when unknown. Valid until the
// table is replaced, renamed away or deleted.
const uint8_t *CLR_TableRGB(const char *name);
// Overwrites the colours of that table; nothing when there is none.
void CLR_UpdateTableRGB(const char *name, const uint8_t *rgb);
// 0 and *flags, or -1 when unknown.
int CLR_TableFlags(const char *name, int *flags);
// 0 and *id (32560 + n, or 115), or -1 when unknown.
int CLR_TableMenuId(const char *name, int *id);
// out (CLR_NAME_MAX bytes) = base when no table has that name, else the first
// free base + "2", base + "3", ... Returns out.
char *CLR_UniqueTableName(char *out, const char *base);
// Adds a user table new_name with the colours of name: 0, -1 when name is
// unknown or out of memory.
int CLR_DuplicateTable(const char *name, const char *new_name);
// Renames the first table of the old name (no check that the new name is
// free): 0, -1 when unknown.
int CLR_RenameTable(const char *old_name, const char *new_name);
// Unlinks and frees every table of that name.
void CLR_DeleteTable(const char *name);
// The newest entry (walk on with ->next), null when the library is empty.
const ColorTable *CLR_LibraryHead(void);
// Frees every entry; the library is empty afterwards.
void CLR_FreeLibrary(void);
