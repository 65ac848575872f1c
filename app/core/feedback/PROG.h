// PROG: nested progress scopes, the busy period and user cancel.
//
// Every long computation opens a scope (PROG_Push) with a status text, sets
// its range (PROG_SetRange), steps it (PROG_Tick) and closes it (PROG_Pop).
// The first tick starts a busy period: wait cursor, deferred invalidation
// (Inv), the status text. Ticks update the gauge and pump messages at most
// every 500 ms (and at the last step); while pumping, a right click or Esc
// cancels a cancellable scope, input is dropped and everything else is
// dispatched. The cancel flag lives until the busy period ends; once set,
// every tick returns 1 at once. A scope inside a non-cancellable one cannot
// be cancelled.
//
// The state machine is portable; the clock, the status bar, the cursor and
// the message pump are a host that the Win32 side installs (tests install
// their own, with a clock they drive).
#pragma once
#include <cstdint>

// One nested progress scope, usually on the caller's stack. Percentages are
// of the whole gauge, not of the enclosing scope.
struct ProgressRecord {
    int start_percent;  // gauge position at step 0
    int end_percent;    // gauge position at the last step
    int total;          // number of steps (at least 1)
    int current;        // current step
    const char *text;   // status text (not owned)
    int cancellable;    // Esc / right click may cancel
};

// What the pump does with one queued message.
enum ProgMessageAction {
    PROG_MSG_DISPATCH = 0,   // translate and dispatch
    PROG_MSG_DROP = 1,       // input during a busy period: thrown away
    PROG_MSG_CANCEL = 2,     // the user cancels: set the flag, stop pumping
};

struct ProgHost {
    uint32_t (*now_ms)(void);          // GetTickCount (wraps; compared unsigned)
    void (*show_text)(const char *);   // BHBar_SetText
    void (*show_gauge)(int value);     // BHBar_Progress: 0-100, -1 clear, -2 busy step
    void (*begin_wait)(void);          // show the wait cursor
    void (*end_wait)(void);            // give the normal cursor back
    // Pumps queued messages (or hands over to the print job's pump) and
    // returns 1 when the user cancelled; cancellable tells whether Esc and
    // right clicks count.
    int (*pump)(int cancellable);
};
// Installs the host (copied); null installs the no-op host (clock 0).
void PROG_SetHost(const ProgHost *host);

// Makes record the current scope: start, end, total, step and the
// cancellable flag are copied from the previous scope (the root when none),
// the text is text, and record is cancellable only when cancellable is set
// and so was the previous scope. While busy the text is shown at once. Then
// PROG_Tick(0). Returns the previous scope, to be handed to PROG_Pop.
ProgressRecord *PROG_Push(ProgressRecord *record, int cancellable, const char *text);
// Makes previous (null: the root) the current scope. For the root the busy
// period ends: gauge cleared, status text emptied, busy and cancel flags
// cleared, deferred windows invalidated, the normal cursor back. For
// another scope its text and gauge position are shown.
void PROG_Pop(ProgressRecord *previous);
// New text of the current scope, shown at once.
void PROG_SetText(const char *text);
// Range of the current scope: start < 0 gives 0, start >= 100 gives 99; an
// end below start or above 100 gives 100; a total below 1 gives 1; the step
// becomes 0; then PROG_Tick(0).
void PROG_SetRange(int start, int end, int total);
// Steps the current scope and returns the cancel flag (1 cancelled). A
// negative step shows the busy animation instead of a position.
int PROG_Tick(int step);
// Makes the current scope cancellable; returns its previous flag (1 and no
// change when no scope is open or the current scope is the root).
int PROG_AllowCancel(void);
// Puts back the flag PROG_AllowCancel returned (never on the root).
void PROG_RestoreCancel(int flag);
// Outside a busy period pushes the program's "Working..." scope (not
// cancellable); then one busy-animation tick that cannot cancel. Returns
// the cancel flag.
int PROG_BeginWorking(void);
// Pops to the root when the current scope is the "Working..." scope.
void PROG_EndWorking(void);

// A busy period is running (the message loop ends it after each message;
// the frame shows the wait cursor and refuses to close while it runs).
bool PROG_IsBusy(void);
// The user cancelled during this busy period.
bool PROG_IsCancelled(void);
// The current scope (the root before the first push).
const ProgressRecord *PROG_Current(void);

// The pump's rule for one message: with a cancellable scope WM_RBUTTONDOWN
// and WM_KEYDOWN of Esc cancel; keyboard (0x100-0x108), client mouse
// (0x200-0x209), non-client mouse (0xA0-0xA9) and pen (0x380-0x38F)
// messages are dropped; the rest is dispatched.
ProgMessageAction PROG_ClassifyMessage(unsigned message, uintptr_t wparam, int cancellable);
