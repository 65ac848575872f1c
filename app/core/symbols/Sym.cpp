/*
 * Looks symbols up by a linear scan over parallel arrays, so one index ties together a symbol's
 * name, value and flags. Sym_Set is the one route by which texts enter a table: it checks for room
 * and locks, calls Sym_Compact when the pool is short, then appends. The typed accessors all go
 * through text and work on a single static table, which Sym_Init must build first. The loader has
 * to be installed before Sym_Init, which runs it once.
 */
#include "core/symbols/Sym.h"

#include "core/base/AppExit.h"
#include "core/base/Num.h"
#include "core/base/Str.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static SymbolTable g_program_table;
static SymCallbacks g_callbacks = {nullptr, nullptr};
static SymPreferencesLoader g_prefs_loader = nullptr;

void Sym_SetPreferencesLoader(SymPreferencesLoader loader) { g_prefs_loader = loader; }

void Sym_SetCallbacks(const SymCallbacks *callbacks)
{
    // The struct is copied, so the caller's own may go out of scope; null clears both hooks.
    g_callbacks = callbacks ? *callbacks : SymCallbacks{nullptr, nullptr};
}

SymbolTable *Sym_ProgramTable(void) { return &g_program_table; }

static void free_program_table(void) { Sym_Destroy(&g_program_table); }

void Sym_Destroy(SymbolTable *t)
{
    if (!t)
        return;
    std::free(t->names);
    std::free(t->values);
    std::free(t->flags);
    std::free(t->pool_start);
    // Zeroing makes a second call harmless and leaves pool_start null, which Sym_Set takes as a
    // table not yet built.
    std::memset(t, 0, sizeof *t);
}

int Sym_Create(SymbolTable *t, int capacity)
{
    const int pool_size = 6000;
    std::memset(t, 0, sizeof *t);
    if (capacity < 0)
        return -1;
    // A capacity of 0 still allocates one element, because calloc(0) may return null and would
    // look like a failed allocation.
    t->names = static_cast<char **>(std::calloc(capacity ? capacity : 1, sizeof(char *)));
    t->values = static_cast<char **>(std::calloc(capacity ? capacity : 1, sizeof(char *)));
    t->flags = static_cast<uint8_t *>(std::calloc(capacity ? capacity : 1, 1));
    t->pool_start = static_cast<char *>(std::malloc(pool_size));
    if (!t->names || !t->values || !t->flags || !t->pool_start) {
        Sym_Destroy(t);
        return -1;
    }
    t->capacity = capacity;
    t->pool_capacity = pool_size;
    t->pool_end = t->pool_start;
    // Only the program table is freed at exit; whoever creates another table must call Sym_Destroy
    // on it.
    if (t == &g_program_table)
        App_AddExitHandler(free_program_table);
    return 0;
}

static int find_index(const SymbolTable *t, const char *name)
{
    for (int i = 0; i < t->count; ++i)
        if (Str_CompareNoCase(t->names[i], name) == 0)
            return i;
    return -1;
}

// The caller must have made room for len + 1 bytes, and text[len] must be the terminator, since it
// is copied too.
static char *pool_append(SymbolTable *t, const char *text, size_t len)
{
    char *at = t->pool_end;
    std::memcpy(at, text, len + 1);
    t->pool_end += len + 1;
    return at;
}

int Sym_Compact(SymbolTable *t, int extra)
{
    if (extra < 4000)
        extra = 4000;
    // Each symbol needs both texts and two terminators: "ab" with "xyz" counts 2 + 3 + 2 = 7
    // bytes. Replaced values are not counted, which is how their space is won back.
    size_t live = 0;
    for (int i = 0; i < t->count; ++i)
        live += std::strlen(t->names[i]) + std::strlen(t->values[i]) + 2;
    size_t size = live + static_cast<size_t>(extra);
    if (size > static_cast<size_t>(INT_MAX))
        return -1;
    // The new pool is built beside the old one because the live texts are still read from there.
    // Both failure returns come before any pointer changes.
    char *pool = static_cast<char *>(std::malloc(size));
    if (!pool)
        return -1;
    char *end = pool;
    for (int i = 0; i < t->count; ++i) {
        size_t n = std::strlen(t->names[i]) + 1;
        std::memcpy(end, t->names[i], n);
        t->names[i] = end;
        end += n;
        size_t v = std::strlen(t->values[i]) + 1;
        std::memcpy(end, t->values[i], v);
        t->values[i] = end;
        end += v;
    }
    std::free(t->pool_start);
    t->pool_start = pool;
    t->pool_end = end;
    t->pool_capacity = static_cast<int>(size);
    return 0;
}

int Sym_Set(SymbolTable *t, const char *name, const char *value)
{
    if (!t || !t->pool_start || !name)
        return -1;
    if (!value)
        value = "";
    // Either text may point into the pool (a getter's result passed back);
    // keep copies, since making room below may rebuild the pool.
    std::string name_copy(name), value_copy(value);

    int index = find_index(t, name_copy.c_str());
    // A full table refuses new names only; symbols it already holds can still be given new values.
    if (index < 0 && t->count >= t->capacity) {
        if (g_callbacks.beep)
            g_callbacks.beep(3);
        return -1;
    }
    if (index >= 0 && (t->flags[index] & SYM_LOCKED))
        return -1;

    // A known name keeps its stored text, so only the value needs space: setting "ab" to "xyz"
    // takes 7 bytes when new and 4 afterwards.
    size_t needed = value_copy.size() + 1 + (index < 0 ? name_copy.size() + 1 : 0);
    size_t free_bytes = static_cast<size_t>(t->pool_capacity - (t->pool_end - t->pool_start));
    if (free_bytes < needed) {
        // This bound keeps the cast and the added 4000 within int.
        if (needed > static_cast<size_t>(INT_MAX / 2))
            return -1;
        if (Sym_Compact(t, static_cast<int>(needed) + 4000) != 0)
            return -1;
    }
    if (index < 0) {
        index = t->count++;
        t->names[index] = pool_append(t, name_copy.c_str(), name_copy.size());
        t->flags[index] = 0;
        t->values[index] = pool_append(t, value_copy.c_str(), value_copy.size());
        // The hook runs once the entry is complete, so it can already look the symbol up. The name
        // it receives points into the pool.
        if (g_callbacks.add_scalar)
            g_callbacks.add_scalar(t->names[index]);
        return 0;
    }
    // The old value stays in the pool as dead bytes until the next compaction.
    t->values[index] = pool_append(t, value_copy.c_str(), value_copy.size());
    return 0;
}

const char *Sym_Get(SymbolTable *t, const char *name)
{
    if (!t || !name)
        return nullptr;
    int i = find_index(t, name);
    return i < 0 ? nullptr : t->values[i];
}

int Sym_SetFlags(SymbolTable *t, const char *name, uint8_t flags)
{
    if (!t || !name)
        return -1;
    int i = find_index(t, name);
    if (i < 0)
        return -1;
    // The whole flag byte is replaced, not merged.
    t->flags[i] = flags;
    return 0;
}

int Sym_Init(const char *program_dir, int *prefs_status)
{
    int r = Sym_Create(&g_program_table, 1000);
    if (r != 0)
        return r;
    static const char *const constants[][2] = {
        {"inf", "INF"}, {"nan", "NAN"}, {"true", "true"}, {"false", "false"}};
    // Locking before the loader runs means that preferences cannot reassign these names, as
    // Sym_Set refuses locked symbols.
    for (const auto &c : constants) {
        Sym_SetString(c[0], c[1]);
        Sym_Lock(c[0], 1);
    }
    int status = g_prefs_loader ? g_prefs_loader() : 0;
    // Set after the loader, so the program folder replaces a folder the preferences assigned.
    Sym_SetString("file_directory", program_dir ? program_dir : "");
    Sym_SetString("file_savedirectory", program_dir ? program_dir : "");
    if (prefs_status)
        *prefs_status = status;
    return 0;
}

int Sym_SetString(const char *name, const char *text) { return Sym_Set(&g_program_table, name, text); }
const char *Sym_GetString(const char *name) { return Sym_Get(&g_program_table, name); }

int Sym_SetFloat(const char *name, float value)
{
    char buf[64];
    format_number(buf, sizeof buf, "%g", value);
    return Sym_SetString(name, buf);
}

float Sym_GetFloat(const char *name)
{
    const char *v = Sym_GetString(name);
    return v ? parse_float_or_zero(v) : 0.0f;
}

int Sym_SetInt(const char *name, int value)
{
    // The longest int text, "-2147483648", takes 12 bytes with its terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return Sym_SetString(name, buf);
}

int Sym_GetInt(const char *name)
{
    const char *v = Sym_GetString(name);
    if (!v)
        return 0;
    float f;
    // Going through float first lets "2e+06" give 2000000; atoi would stop at the "e" and return
    // 2.
    if (parse_float(&f, v, 1))
        return float_to_int_sat(f);
    return std::atoi(v);
}

int Sym_SetBool(const char *name, bool flag) { return Sym_SetString(name, flag ? "true" : "false"); }

bool Sym_GetBool(const char *name)
{
    const char *v = Sym_GetString(name);
    return v && (*v == 't' || *v == 'T' || *v == 'y' || *v == 'Y' || *v == '1');
}

int Sym_Lock(const char *name, int flag) { return Sym_SetFlags(&g_program_table, name, flag ? SYM_LOCKED : 0); }

bool Sym_IsLocked(const char *name)
{
    int i = name && g_program_table.pool_start ? find_index(&g_program_table, name) : -1;
    return i >= 0 && (g_program_table.flags[i] & SYM_LOCKED);
}

void Sym_MakeValidName(char *text)
{
    if (!text)
        return;
    size_t n = 0;
    for (char *p = text; *p; ++p, ++n) {
        // The unsigned cast is needed because isalnum is undefined for negative values. The test
        // for 128 and above also turns away accented letters that a locale may accept.
        unsigned char c = static_cast<unsigned char>(*p);
        if (!(std::isalnum(c) || c == '_') || c >= 128)
            *p = '_';
    }
    if (n > 0 && std::isdigit(static_cast<unsigned char>(text[0]))) {
        // Moves n + 1 bytes to carry the terminator along: "9 x" is "9_x" by now, with n = 3, and
        // becomes "_9_x".
        std::memmove(text + 1, text, n + 1);
        text[0] = '_';
    }
}
