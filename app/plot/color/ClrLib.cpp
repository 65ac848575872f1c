/*
 * Holds named 256-colour tables in heap entries chained from g_head. Lookups go through
 * CLR_FindTable, a linear scan from the head, so when two entries share a name the one nearer the
 * head is found. CLR_PutTable is the one place that allocates and links an entry; CLR_DeleteTable
 * and CLR_FreeLibrary unlink and free them. Callers get colours as pointers into the entries, so
 * those pointers die with the entry.
 */
#include "plot/color/ClrLib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/AppExit.h"
#include "core/feedback/MSG.h"

static ColorTable *g_head;
static bool g_exit_pushed;

// out must have room for CLR_NAME_MAX bytes. A longer name is cut to 255 characters plus the
// terminator, and null becomes an empty name.
static void copy_name(char *out, const char *name)
{
    std::snprintf(out, CLR_NAME_MAX, "%s", name ? name : "");
}

void CLR_InstallBuiltins(void)
{
    // The flag is set only when registration succeeds, so a failed attempt is made again by the
    // next call.
    if (!g_exit_pushed && App_AddExitHandler(CLR_FreeLibrary))
        g_exit_pushed = true;
    const BuiltinColorTable *rows = CLR_BuiltinTables();
    for (int n = 0; n < CLR_BUILTIN_COUNT; ++n)
        CLR_PutTable(rows[n].name, &rows[n].rgb[0][0], CLR_FLAG_BUILTIN, CLR_MENU_FIRST + n);
}

ColorTable *CLR_FindTable(const char *name)
{
    if (!name)
        return nullptr;
    char want[CLR_NAME_MAX];
    // Cut the wanted name as stored names are cut, or a 300-character name would never match the
    // entry added under it.
    copy_name(want, name);
    for (ColorTable *t = g_head; t; t = t->next)
        if (std::strcmp(t->name, want) == 0)
            return t;
    return nullptr;
}

int CLR_PutTable(const char *name, const uint8_t *rgb, int flags, int menu_id)
{
    if (!name || !rgb)
        return -1;
    ColorTable *t = CLR_FindTable(name);
    if (!t) {
        t = static_cast<ColorTable *>(std::calloc(1, sizeof *t));
        if (!t) {
            MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(CLR_ENTRY_BYTES));
            return -1;
        }
        copy_name(t->name, name);
        t->next = g_head;
        g_head = t;
    }
    t->flags = flags;
    t->menu_id = menu_id;
    // memmove, because rgb may be this entry's own bytes, obtained from CLR_TableRGB.
    std::memmove(t->rgb, rgb, sizeof t->rgb);
    return 0;
}

int CLR_AddTable(const char *name, const uint8_t *rgb, int flags)
{
    return CLR_PutTable(name, rgb, flags, CLR_MENU_USER);
}

const uint8_t *CLR_TableRGB(const char *name)
{
    ColorTable *t = CLR_FindTable(name);
    return t ? &t->rgb[0][0] : nullptr;
}

void CLR_UpdateTableRGB(const char *name, const uint8_t *rgb)
{
    ColorTable *t = CLR_FindTable(name);
    if (t && rgb)
        std::memmove(t->rgb, rgb, sizeof t->rgb);
}

int CLR_TableFlags(const char *name, int *flags)
{
    ColorTable *t = CLR_FindTable(name);
    if (!t)
        return -1;
    if (flags)
        *flags = t->flags;
    return 0;
}

int CLR_TableMenuId(const char *name, int *id)
{
    ColorTable *t = CLR_FindTable(name);
    if (!t)
        return -1;
    if (id)
        *id = t->menu_id;
    return 0;
}

// With "Rainbow" and "Rainbow2" in the library, base "Rainbow" gives "Rainbow3". base must not
// point into out, since it is read again for each candidate.
char *CLR_UniqueTableName(char *out, const char *base)
{
    copy_name(out, base);
    for (int n = 2; CLR_FindTable(out) && n > 0; ++n)
        std::snprintf(out, CLR_NAME_MAX, "%s%d", base ? base : "", n);
    return out;
}

// Duplicating a table onto its own name keeps the colours but makes it a user table.
int CLR_DuplicateTable(const char *name, const char *new_name)
{
    const uint8_t *rgb = CLR_TableRGB(name);
    if (!rgb)
        return -1;
    // The source may be the entry that the add replaces: copy first.
    uint8_t copy[768];
    std::memcpy(copy, rgb, sizeof copy);
    return CLR_AddTable(new_name, copy, 0);
}

int CLR_RenameTable(const char *old_name, const char *new_name)
{
    ColorTable *t = CLR_FindTable(old_name);
    if (!t || !new_name)
        return -1;
    copy_name(t->name, new_name);
    return 0;
}

void CLR_DeleteTable(const char *name)
{
    if (!name)
        return;
    char want[CLR_NAME_MAX];
    // name may point into an entry freed below, so the comparisons use a local copy.
    copy_name(want, name);
    // link addresses the pointer that leads to the current entry, so the head needs no special
    // case. After a removal it stays put and the successor is tested next.
    ColorTable **link = &g_head;
    while (*link) {
        ColorTable *t = *link;
        if (std::strcmp(t->name, want) == 0) {
            *link = t->next;
            std::free(t);
        } else {
            link = &t->next;
        }
    }
}

const ColorTable *CLR_LibraryHead(void) { return g_head; }

void CLR_FreeLibrary(void)
{
    // The exit list runs once; a library filled again afterwards needs its
    // handler again (a second entry only frees an empty list).
    g_exit_pushed = false;
    while (g_head) {
        ColorTable *t = g_head;
        g_head = t->next;
        std::free(t);
    }
}
