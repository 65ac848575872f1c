/*
 * Turns the steps of a computation into gauge updates, message pumping and a cancel flag, for one
 * current scope at a time. Pushing a scope, setting a range and the "Working..." pair all go
 * through PROG_Tick, which starts the busy period when none runs; popping to the root ends it.
 * Scopes are linked only by the pointer PROG_Push returns, so a caller keeps its record alive
 * until it hands that pointer to PROG_Pop, innermost scope first.
 */
#include "core/feedback/PROG.h"

#include "core/feedback/Inv.h"

namespace {

struct ProgState {
    ProgressRecord *current;   // null before the first use
    bool busy;
    bool cancelled;
    uint32_t last_update;      // milliseconds of the last gauge update
    int saved_level;           // INV_Begin's result at the start of the busy period
};

uint32_t no_clock(void) { return 0; }

}  // namespace

// The root is cancellable because PROG_Push combines the new flag with the previous scope's; with
// 0 here no push could give a cancellable scope.
static ProgressRecord g_root = {0, 100, 1, 0, "Working...", 1};
// Static because it stays current after PROG_BeginWorking returns; PROG_EndWorking knows it by its
// address.
static ProgressRecord g_working = {0, 100, 1, 0, "Working...", 0};
static ProgState g_state = {nullptr, false, false, 0, 0};
static ProgHost g_host = {no_clock, nullptr, nullptr, nullptr, nullptr, nullptr};

enum { kUpdateMs = 500 };

void PROG_SetHost(const ProgHost *host)
{
    g_host = host ? *host : ProgHost{};
    // PROG_Tick calls the clock without a null check, unlike the other members.
    if (!g_host.now_ms)
        g_host.now_ms = no_clock;
}

static ProgressRecord *current(void) { return g_state.current ? g_state.current : &g_root; }

static void show_text(const char *text)
{
    if (g_host.show_text)
        g_host.show_text(text ? text : "");
}

static void show_gauge(int value)
{
    if (g_host.show_gauge)
        g_host.show_gauge(value);
}

// Gauge percent of a scope: start + (end - start) * step / total, in 64-bit
// so that large step counts cannot overflow.
static int gauge_of(const ProgressRecord *r)
{
    // Steps 0 to 10 over the range 20 to 60 put step 5 at 20 + 40 * 5 / 10 = 40.
    int total = r->total > 0 ? r->total : 1;
    return static_cast<int>(r->start_percent + static_cast<int64_t>(r->end_percent - r->start_percent) * r->current / total);
}

ProgressRecord *PROG_Push(ProgressRecord *record, int cancellable, const char *text)
{
    ProgressRecord *previous = current();
    if (!record)
        return previous;
    record->start_percent = previous->start_percent;
    record->end_percent = previous->end_percent;
    record->total = previous->total;
    record->current = previous->current;
    record->text = text;
    record->cancellable = previous->cancellable ? (cancellable != 0) : 0;
    g_state.current = record;
    if (g_state.busy)
        show_text(text);
    PROG_Tick(0);
    return previous;
}

void PROG_Pop(ProgressRecord *previous)
{
    ProgressRecord *to = previous ? previous : &g_root;
    g_state.current = to;
    if (to == &g_root) {
        // Kept because the flag is cleared before INV_End, and only a period that a tick started
        // has an INV_Begin and a begin_wait to undo.
        bool was_busy = g_state.busy;
        show_gauge(-1);
        show_text("");
        g_state.busy = false;
        g_state.cancelled = false;
        if (was_busy) {
            INV_End(g_state.saved_level);
            if (g_host.end_wait)
                g_host.end_wait();
        }
        return;
    }
    show_text(to->text);
    show_gauge(gauge_of(to));
}

void PROG_SetText(const char *text)
{
    ProgressRecord *r = current();
    r->text = text;
    show_text(text);
}

void PROG_SetRange(int start, int end, int total)
{
    ProgressRecord *r = current();
    if (start < 0)
        start = 0;
    else if (start >= 100)
        start = 99;
    if (end < start || end > 100)
        end = 100;
    if (total < 1)
        total = 1;
    r->start_percent = start;
    r->end_percent = end;
    r->total = total;
    r->current = 0;
    PROG_Tick(0);
}

int PROG_Tick(int step)
{
    if (g_state.cancelled)
        return 1;
    ProgressRecord *r = current();
    uint32_t now = g_host.now_ms();
    // The first tick sets last_update to now, so a step below the total returns at the time check
    // and leaves the gauge alone.
    if (!g_state.busy) {
        g_state.last_update = now;
        g_state.busy = true;
        g_state.saved_level = INV_Begin();
        g_state.cancelled = false;
        if (g_host.begin_wait)
            g_host.begin_wait();
        show_text(r->text);
    }
    // Unsigned difference: the tick count wraps after 49 days.
    if (now - g_state.last_update <= kUpdateMs && step < r->total)
        return g_state.cancelled;
    // Reached after more than 500 ms or when step has reached the total. A skipped step is not
    // stored, so r->current holds the last step shown. The clock may wrap: from 0xFFFFFF00 to
    // 0x100 the difference is 512.
    g_state.last_update = now;
    if (step < 0) {
        show_gauge(-2);
    } else {
        r->current = step;
        show_gauge(gauge_of(r));
    }
    if (g_host.pump && g_host.pump(r->cancellable))
        g_state.cancelled = true;
    return g_state.cancelled;
}

int PROG_AllowCancel(void)
{
    ProgressRecord *r = current();
    if (r == &g_root)
        return 1;
    int previous = r->cancellable;
    r->cancellable = 1;
    return previous;
}

void PROG_RestoreCancel(int flag)
{
    ProgressRecord *r = current();
    if (r != &g_root)
        r->cancellable = flag;
}

int PROG_BeginWorking(void)
{
    // Inside a busy period the caller's scope stays current, so the matching PROG_EndWorking does
    // not close it.
    if (!g_state.busy)
        PROG_Push(&g_working, 0, "Working...");
    ProgressRecord *r = current();
    int held = r->cancellable;
    // Cleared just for this tick, so the pump gets 0 and does not take Esc or a right click as a
    // cancel.
    r->cancellable = 0;
    int cancelled = PROG_Tick(-1);
    r->cancellable = held;
    return cancelled;
}

void PROG_EndWorking(void)
{
    if (current() == &g_working)
        PROG_Pop(nullptr);
}

bool PROG_IsBusy(void) { return g_state.busy; }
bool PROG_IsCancelled(void) { return g_state.cancelled; }
const ProgressRecord *PROG_Current(void) { return current(); }

ProgMessageAction PROG_ClassifyMessage(unsigned message, uintptr_t wparam, int cancellable)
{
    const unsigned kKeyDown = 0x100, kRButtonDown = 0x204, kEscape = 0x1B;
    // Tested before the ranges below, since 0x100 and 0x204 lie inside them and would be dropped.
    if (cancellable && (message == kRButtonDown || (message == kKeyDown && wparam == kEscape)))
        return PROG_MSG_CANCEL;
    if ((message >= 0x100 && message <= 0x108) || (message >= 0x200 && message <= 0x209) ||
        (message >= 0xA0 && message <= 0xA9) || (message >= 0x380 && message <= 0x38F))
        return PROG_MSG_DROP;
    return PROG_MSG_DISPATCH;
}
