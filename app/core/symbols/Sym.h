// Sym: the symbol table, the one store of macro variables, settings and
// preferences of velplot3.
//
// All values are texts; the typed accessors convert. Symbols are never
// removed. Names compare with Str_CompareNoCase. Names and values live in
// one text pool: every assignment appends a new copy of the value, and the
// pool is compacted (rebuilt) when an assignment does not fit. Texts
// returned by the getters point into the pool and stay valid only until the
// next assignment to any symbol: callers copy what they keep.
#pragma once
#include <cstdint>

enum { SYM_LOCKED = 1 };

struct SymbolTable {
    int count;           // symbols defined
    int capacity;        // maximum number of symbols (1000 for the program table)
    int pool_capacity;   // size of the text pool in bytes
    char *pool_start;    // the pool
    char *pool_end;      // first free byte of the pool
    char **names;        // capacity pointers into the pool
    char **values;       // capacity pointers into the pool
    uint8_t *flags;      // capacity flag bytes (SYM_LOCKED)
};

// Hooks into the window side, set once by the program (tests may leave
// them null): the beep of a full table, and the notebook strip's list of
// scalars, told of every new name.
struct SymCallbacks {
    void (*beep)(int kind);                 // UTIL_Beep(3) when the table is full
    void (*add_scalar)(const char *name);   // gwc_note_addscalar for a new name
};
void Sym_SetCallbacks(const SymCallbacks *callbacks);

// Table-level operations.
// Allocates the arrays (zeroed) and a 6000-byte pool and registers an exit
// handler that frees them. 0 ok, -1 when an allocation failed (the table is
// left empty).
int Sym_Create(SymbolTable *table, int capacity);
// Frees what Sym_Create allocated; the table is left empty.
void Sym_Destroy(SymbolTable *table);
// Assigns value to name, adding the name when new. The name and value are
// copied before the pool may be rebuilt, so a getter's text may be passed
// back. Returns 0, or -1 when refused: a new name in a full table (with a
// beep), a locked symbol, or no memory for the text.
int Sym_Set(SymbolTable *table, const char *name, const char *value);
// The value text, or null when undefined.
const char *Sym_Get(SymbolTable *table, const char *name);
// Sets the flags of an existing symbol; 0 ok, -1 unknown name.
int Sym_SetFlags(SymbolTable *table, const char *name, uint8_t flags);
// Rebuilds the pool holding only live texts and `extra` free bytes (at
// least 4000). 0 ok, -1 out of memory (the table is unchanged).
int Sym_Compact(SymbolTable *table, int extra = 4000);

// The program table.
SymbolTable *Sym_ProgramTable(void);
// Builds the program table: the locked constants inf, nan, true and false,
// the preferences through the installed loader (its status, 0 when the
// file ran cleanly or no loader is installed, goes to *prefs_status when
// given), then file_directory and file_savedirectory set to program_dir.
// 0 ok, -1 when the table could not be allocated.
int Sym_Init(const char *program_dir, int *prefs_status = nullptr);
// The preference loading Sym_Init runs between the constants and the
// folders (the defaults, then the preferences file; it returns the file's
// macro status). The preferences module sits above the table and installs
// it (Prefs_Install); null installs none.
typedef int (*SymPreferencesLoader)(void);
void Sym_SetPreferencesLoader(SymPreferencesLoader loader);

// Accessors of the program table; every setter returns 0 ok, -1 refused.
int Sym_SetString(const char *name, const char *text);
const char *Sym_GetString(const char *name);        // null when undefined
int Sym_SetFloat(const char *name, float value);    // "%g"; Inf, -Inf, NaN as words
float Sym_GetFloat(const char *name);               // 0 when undefined or not a number
int Sym_SetInt(const char *name, int value);        // "%d"
// A text that is a whole number (such as "2e+06") gives that number
// truncated (saturated to the int range); any other text its leading
// decimal digits as atoi reads them ("3.7" and "3x" give 3, "true" 0).
int Sym_GetInt(const char *name);
int Sym_SetBool(const char *name, bool flag);       // "true" / "false"
bool Sym_GetBool(const char *name);                 // first character t, T, y, Y or 1
int Sym_Lock(const char *name, int flag);           // 0 ok, -1 unknown name
bool Sym_IsLocked(const char *name);

// Turns text into an identifier in place: every character that is not a
// letter, digit or "_" becomes "_"; a leading digit gets "_" put in front
// (the buffer needs one spare byte).
void Sym_MakeValidName(char *text);
