/*
 * Collects windows while work is in progress and invalidates them when the outermost bracket
 * closes. INV_End restores the level that INV_Begin returned, so brackets must be closed in
 * reverse order.
 */
#include "core/feedback/Inv.h"

static HWND g_windows[INV_MAX_WINDOWS];
static int g_level = 0;
static void (*g_invalidate)(HWND) = nullptr;

void INV_SetInvalidator(void (*invalidate)(HWND window)) { g_invalidate = invalidate; }

int INV_Level(void) { return g_level; }

int INV_Begin(void)
{
    int previous = g_level;
    if (previous == 0)
        for (HWND &w : g_windows)
            w = nullptr;
    ++g_level;
    return previous;
}

void INV_Defer(HWND window)
{
    if (!window)
        return;
    HWND *free_slot = nullptr;
    for (HWND &w : g_windows) {
        if (w == window)
            return;
        if (!w && !free_slot)
            free_slot = &w;
    }
    if (free_slot)
        *free_slot = window;
}

void INV_End(int level)
{
    // The level drops before the callbacks run, so an invalidator that asks INV_Level already sees
    // 0.
    g_level = level < 0 ? 0 : level;
    if (g_level != 0)
        return;
    for (HWND &w : g_windows) {
        if (w && g_invalidate)
            g_invalidate(w);
        w = nullptr;
    }
}
