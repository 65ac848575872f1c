// AppExit: the program's list of exit handlers.
//
// Modules register their clean-up during start-up and on the first use of a
// feature; the list runs once at the end of the program, last registered
// first. Entries are never removed before then.
#pragma once

typedef void (*ExitCallback)(void);

// One entry of the list.
struct ExitHandler {
    ExitCallback callback;   // procedure without arguments or result
    ExitHandler *next;       // the entry registered before this one
};

// Empties the list without running it (program entry).
void App_ClearExitHandlers(void);
// Puts a new entry at the head of the list. Returns 1, 0 when out of memory
// (nothing is registered then).
int App_AddExitHandler(ExitCallback callback);
// Runs the list from the head (the last registered) to the end, freeing
// each entry after its callback; the list is empty afterwards.
void App_RunExitHandlers(void);
