/*
 * Keeps the exit handlers as a linked stack of allocated entries, pushed and popped at the head.
 */
#include "core/base/AppExit.h"

#include <cstdlib>

static ExitHandler *g_exit_head = nullptr;

void App_ClearExitHandlers(void)
{
    while (g_exit_head) {
        ExitHandler *next = g_exit_head->next;
        std::free(g_exit_head);
        g_exit_head = next;
    }
}

int App_AddExitHandler(ExitCallback callback)
{
    ExitHandler *e = static_cast<ExitHandler *>(std::malloc(sizeof *e));
    if (!e)
        return 0;
    e->callback = callback;
    e->next = g_exit_head;
    g_exit_head = e;
    return 1;
}

void App_RunExitHandlers(void)
{
    while (g_exit_head) {
        ExitHandler *e = g_exit_head;
        // Unlinked before the call, so a handler registered by the callback lands on a valid list
        // and runs next.
        g_exit_head = e->next;   // a callback may register nothing new, but be safe
        if (e->callback)
            e->callback();
        std::free(e);
    }
}
