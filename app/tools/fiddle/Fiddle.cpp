/*
 * Edits a window's colour table in 768-byte RGB buffers and writes the result to the colour
 * library. Fiddle_Press builds the working table and fills the drag's buffers; paint steps change
 * only those buffers until Fiddle_Store or Fiddle_End writes them out and sets the table on the
 * window again. The plan carries the mode and the restore name from one drag to the next.
 */
#include "tools/fiddle/Fiddle.h"

#include <cstdio>
#include <cstring>

#include "core/model/Plan.h"
#include "plot/color/ClrEdit.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"

void Fiddle_TableName(const Plan *plan, int mode, char out[FIDDLE_NAME_MAX])
{
    char base[PLAN_NAME_MAX];
    if (plan->title[0])
        std::snprintf(base, sizeof base, "%s", plan->title);
    else
        Plan_FormatName(base, plan, 1);
    const char *suffix = mode == FIDDLE_STRETCH ? ".fiddle" : ".change";
    // Cut the base, not the suffix, so the two names of a window differ.
    int room = FIDDLE_NAME_MAX - 1 - static_cast<int>(std::strlen(suffix));
    // Both suffixes have 7 characters, which leaves 256 - 1 - 7 = 248 for the base.
    std::snprintf(out, FIDDLE_NAME_MAX, "%.*s%s", room, base, suffix);
}

static bool is_builtin(const char *name)
{
    int flags = 0;
    return CLR_TableFlags(name, &flags) == 0 && (flags & 1);
}

bool Fiddle_MakeTable(const char *to, const char *from)
{
    const uint8_t *rgb = CLR_TableRGB(from);
    if (!rgb || is_builtin(to))
        return false;
    // The colours are copied out first because rgb points at data the library handed out, and the
    // calls below change the library.
    uint8_t copy[768];
    std::memcpy(copy, rgb, sizeof copy);
    if (CLR_FindTable(to)) {
        CLR_UpdateTableRGB(to, copy);
        return true;
    }
    return CLR_AddTable(to, copy, 0) == 0;
}

bool Fiddle_Press(FiddleDrag *d, Plan *p)
{
    int m = p->fiddle_mode;
    if (m < FIDDLE_STRETCH || m > FIDDLE_ROTATE)
        return false;
    char t[FIDDLE_NAME_MAX], r[FIDDLE_NAME_MAX], c[FIDDLE_NAME_MAX];
    Fiddle_TableName(p, m, t);
    // p->restore_table may be overwritten below, while the old name is still tested after that.
    std::snprintf(r, sizeof r, "%s", p->restore_table);
    CLR_GetWindowTableName(p, c);
    bool on_t = std::strcmp(c, t) == 0;
    if (m == FIDDLE_STRETCH) {
        // With a restore name set, a stretch on the window's own table starts over from the
        // restore colours; if another table is shown, the next step replaces them with that
        // table's. The other modes carry on from the edits already in their table.
        if (r[0] && !Fiddle_MakeTable(t, r))
            return false;
        if (!on_t && !Fiddle_MakeTable(t, c))
            return false;
        if (!r[0] || !on_t)
            std::snprintf(p->restore_table, sizeof p->restore_table, "%s", c);
    } else if (!on_t) {
        if (!Fiddle_MakeTable(t, c))
            return false;
        std::snprintf(p->restore_table, sizeof p->restore_table, "%s", c);
    }
    CLR_SetTable(p, t);
    const uint8_t *rgb = CLR_TableRGB(t);
    if (!rgb)
        return false;
    *d = FiddleDrag{};
    d->mode = m;
    std::snprintf(d->table, sizeof d->table, "%s", t);
    std::memcpy(d->start, rgb, 768);
    std::memcpy(d->working, rgb, 768);
    std::memcpy(d->snapshot, rgb, 768);
    const uint8_t *restore = r[0] ? CLR_TableRGB(p->restore_table) : nullptr;
    std::memcpy(d->restore, restore ? restore : rgb, 768);
    d->dragging = true;
    return true;
}

bool Fiddle_PaintStep(FiddleDrag *d, const Plan *p, int idx, bool shift, bool ctrl)
{
    if (!d->keys_seen) {
        d->keys_seen = true;
        d->shift = d->ctrl = false;
    }
    // A change of Ctrl freezes the current result as the new base for reverting, and a Shift still
    // down gets a new anchor.
    if (ctrl != d->ctrl) {
        std::memcpy(d->snapshot, d->working, 768);
        d->ctrl = ctrl;
        if (d->shift)
            d->anchor = idx;
    }
    if (shift != d->shift) {
        d->shift = shift;
        if (shift)
            d->anchor = idx;
    }
    if (ctrl) {
        // Ctrl alone returns to the snapshot before each copy, so restored entries do not pile up
        // along the pointer's path; with Shift they do.
        if (!shift)
            std::memcpy(d->working, d->snapshot, 768);
        CLR_CopyRange(p, d->restore, d->working, shift ? d->anchor : idx, idx);
        return true;
    }
    int entry = d->mode == FIDDLE_WHITE ? 255 : d->mode == FIDDLE_BLACK ? 0 : d->source;
    if (shift)
        CLR_PaintRange(p, d->working, d->working, d->anchor, idx, entry);
    else
        CLR_PaintRange(p, d->start, d->working, idx, idx, entry);
    return true;
}

void Fiddle_Store(FiddleDrag *d, Plan *p)
{
    CLR_UpdateTableRGB(d->table, d->working);
    CLR_SetTable(p, d->table);
}

void Fiddle_End(FiddleDrag *d, Plan *p, bool keep)
{
    if (!d->dragging)
        return;
    d->dragging = false;
    // Fiddle_Store may already have put the drag's colours in the library, so dropping them takes
    // a write of the press colours.
    CLR_UpdateTableRGB(d->table, keep ? d->working : d->start);
    CLR_SetTable(p, d->table);
}

bool Fiddle_Restore(Plan *p)
{
    char c[FIDDLE_NAME_MAX], own_fiddle[FIDDLE_NAME_MAX], own_change[FIDDLE_NAME_MAX];
    CLR_GetWindowTableName(p, c);
    if (!p->restore_table[0] || std::strcmp(c, p->restore_table) == 0)
        return false;
    // Only the window's own working tables take the colours back: a table
    // picked from the menu since (a built-in above all) stays as it is.
    Fiddle_TableName(p, FIDDLE_STRETCH, own_fiddle);
    // The modes other than the stretch share one name, so FIDDLE_WHITE stands for them all.
    Fiddle_TableName(p, FIDDLE_WHITE, own_change);
    if (std::strcmp(c, own_fiddle) != 0 && std::strcmp(c, own_change) != 0)
        return false;
    if (!Fiddle_MakeTable(c, p->restore_table))
        return false;
    CLR_SetTable(p, c);
    return true;
}
