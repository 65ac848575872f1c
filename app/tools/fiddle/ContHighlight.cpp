/*
 * Recolours one index of a window's working colour table during a drag and undoes it afterwards.
 * Begin keeps two copies of the table's colours, Paint changes one and stores it, and End writes
 * the untouched one back before the window leaves the table. The active flag is raised last in
 * Begin, so Paint and End do nothing after a failed Begin or a finished End.
 */
#include "tools/fiddle/ContHighlight.h"

#include <cstdio>
#include <cstring>

#include "core/model/Plan.h"
#include "plot/color/ClrEdit.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"

bool ContHighlight_Begin(ContHighlight *h, Plan *p)
{
    *h = ContHighlight{};
    Fiddle_TableName(p, FIDDLE_STRETCH, h->table);
    CLR_GetWindowTableName(p, h->previous);
    // Equal names mean the window already shows the working table, so it is not made again and
    // restore_table keeps its value.
    if (std::strcmp(h->previous, h->table) != 0) {
        if (!Fiddle_MakeTable(h->table, h->previous))
            return false;
        std::snprintf(p->restore_table, sizeof p->restore_table, "%s", h->previous);
        CLR_SetTable(p, h->table);
    }
    const uint8_t *rgb = CLR_TableRGB(h->table);
    if (!rgb)
        return false;
    std::memcpy(h->start, rgb, sizeof h->start);
    std::memcpy(h->working, rgb, sizeof h->working);
    h->active = true;
    return true;
}

void ContHighlight_Paint(ContHighlight *h, Plan *p, int idx)
{
    if (!h->active)
        return;
    CLR_PaintRange(p, h->start, h->working, idx, idx, 0);
    CLR_UpdateTableRGB(h->table, h->working);
    CLR_SetTable(p, h->table);
}

void ContHighlight_End(ContHighlight *h, Plan *p)
{
    if (!h->active)
        return;
    h->active = false;
    CLR_UpdateTableRGB(h->table, h->start);
    CLR_SetTable(p, h->previous);
}
