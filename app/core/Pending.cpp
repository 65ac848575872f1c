/*
 * Tracks the open progress scope through one pointer; each scope's opener holds the previous
 * pointer and hands it back to close. With no scope open, PROG_Push copies g_root.
 */
#include "core/Pending.h"
#include "core/PROG.h"

int FMT_InitList(void) { return 1; }
int close_all_plans(void) { return 0; }

static ProgressRecord g_root = {0, 100, 1, 0, "Working...", 1};
static ProgressRecord *g_current = nullptr;
ProgressRecord *PROG_Push(ProgressRecord *rec, int cancellable, const char *text)
{
    ProgressRecord *prev = g_current;
    const ProgressRecord *from = prev ? prev : &g_root;
    *rec = *from;
    rec->text = text;
    // A scope opened inside a non-cancellable one stays non-cancellable.
    rec->cancellable = from->cancellable ? cancellable : 0;
    g_current = rec;
    return prev;
}
void PROG_Pop(ProgressRecord *prev) { g_current = prev; }
void PROG_SetText(const char *text) { if (g_current) g_current->text = text; }
bool PROG_IsBusy(void) { return false; }
