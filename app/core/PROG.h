// PROG: nested progress scopes and the busy state.
//
// Every long computation opens a scope with a title, sets a range, ticks it
// (which updates the status-bar gauge, pumps messages at most every 500 ms
// and reports a user cancel) and closes it. The first tick of a scope
// starts a busy period; popping back to the root ends it.
#pragma once

// One progress scope, usually on the caller's stack.
struct ProgressRecord {
    int start_percent;   // gauge position at step 0
    int end_percent;     // gauge position at the last step
    int total;           // number of steps
    int current;         // current step
    const char *text;    // status text (not owned)
    int cancellable;     // Esc or a right click may cancel
};

// Makes rec the current scope (inheriting range and position); returns the
// previous scope, to be handed to PROG_Pop.
ProgressRecord *PROG_Push(ProgressRecord *rec, int cancellable, const char *text);
// Makes prev current again; null means the root, which ends the busy period.
void PROG_Pop(ProgressRecord *prev);
void PROG_SetText(const char *text);
// True while a busy period runs.
bool PROG_IsBusy(void);
