/*
 * Keeps the program's one MathLink connection: it loads the link library at run time, opens a link
 * and serves the requests that arrive on it. VML_OpenLink starts a timer once the handshake
 * succeeds, and its ticks go through VML_OnTimer and VML_Poll to VML_ProcessPacket, which handles
 * one request. A request moves an array or a string in or out, or runs as macro text, and is
 * answered with $VeltrixReady or $Failed unless the link itself broke. All of this shares the
 * state in g. Opening, polling, serving and closing run under run_guarded, and an access violation
 * there drops the link and unloads the library.
 */
#include "macro/link/win/VML.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/AppExit.h"
#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/feedback/win/MSG.h"
#include "core/frame/UM.h"
#include "core/process/win/AppState.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"
#include "macro/link/MLArgs.h"
#include "macro/link/MLProto.h"
#include "macro/link/MLRequest.h"

namespace {

// The library's calls, bound by name.
struct LinkApi {
    ML_Open_fn open;
    ML_Link_fn ready, connect, flush;
    ML_Close_fn close;
    ML_GetString_fn get_string;
    ML_DisownString_fn disown_string;
    ML_PutText_fn put_string, put_symbol;
    ML_NextPacket_fn next_packet;
    ML_Link_fn new_packet, end_packet;
    ML_PutFloatArray_fn put_float_array;
    ML_GetFloatArray_fn get_float_array;
    ML_DisownFloatArray_fn disown_float_array;
    ML_Link_fn error, clear_error;
    ML_SetError_fn set_error;
    ML_ErrorMessage_fn error_message;
    ML_SetYieldFunction_fn set_yield_function;
};

struct LinkState {
    int loaded;                 // the calls are bound
    HMODULE library;
    LinkApi api;
    MLINK link;                 // the open link or null
    UINT_PTR timer;             // the poll timer while the link is open
    int poll_depth;             // polls in progress
    int yield;                  // [MathLink] Yield
    int exit_registered;
    HWND owner;                 // where link errors show (null: the frame)
    char link_text[256];        // the last link opened
    // The scope data sits here and not in locals because a jump out of a guard skips the code that
    // would pop the scope. The caller of run_guarded reads the flag to learn whether a pop is
    // still due.
    ProgressRecord *open_prev;  // scope of the open attempt, while open
    int open_scope;
    ProgressRecord *packet_prev;   // scope of the packet in hand, while open
    int packet_scope;
};

LinkState g = {0, nullptr, {}, nullptr, 0, 0, 0, 0, nullptr, "3000", nullptr, 0, nullptr, 0};

const char *const k_av_open =
    "An ACCESS VIOLATION occurred while trying to connect to Mathematica.\nVeltrix will abort the attempt.";
const char *const k_av_poll =
    "An ACCESS VIOLATION occurred while polling the MathLink connection for data.\nThis is probably due to the "
    "other side closing the link.\nVeltrix will abort the link.";
const char *const k_av_packet =
    "An ACCESS VIOLATION occurred during communication via the MathLink connection.\nVeltrix will abort the link.";

// The access-violation guard. winelib code compiled by GCC has no
// structured exception handling of its own, and Wine's frame-based
// __TRY/__EXCEPT does not unwind through these frames, so the guard is a
// vectored handler: an access violation raised while a guard is active
// jumps back to the innermost guard's run_guarded (guards nest through
// prev). The skipped frames are abandoned, not unwound; what they held is
// dropped with the link.
struct Guard {
    void *jump[5];   // __builtin_setjmp buffer
    Guard *prev;     // the guard this one is nested in
};
Guard *g_guard;

LONG CALLBACK on_exception(EXCEPTION_POINTERS *e)
{
    // Faults outside a guard, and other exceptions inside one, are left to the remaining handlers.
    if (!g_guard || e->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    Guard *guard = g_guard;
    // The guard is popped before the jump, so a later violation reaches the enclosing guard and
    // not a frame that has already returned.
    g_guard = guard->prev;
    __builtin_longjmp(guard->jump, 1);
}

// Runs fn(ctx); 1 when an access violation was raised inside it (the rest
// of fn is skipped), else 0.
__attribute__((noinline)) int run_guarded(void (*fn)(void *), void *ctx)
{
    // The handler is registered once, ahead of the others, and stays for the life of the process.
    // With no guard active it passes everything on.
    static PVOID handler;
    if (!handler)
        handler = AddVectoredExceptionHandler(1, on_exception);
    Guard guard;
    guard.prev = g_guard;
    if (__builtin_setjmp(guard.jump))
        return 1;   // on_exception has popped the guard
    // The guard becomes active only after its jump buffer is filled, since on_exception may jump
    // to it from this point on.
    g_guard = &guard;
    fn(ctx);
    g_guard = guard.prev;
    return 0;
}

// While the link dialog is up it owns the warnings; otherwise the main frame does.
HWND message_owner(void) { return g.owner ? g.owner : App_Frame(); }

void error_box(const char *text) { MSG_Box(App_Frame(), text, "ERROR!", MB_OK | MB_ICONERROR | MB_TASKMODAL); }

// The link after an access violation: dropped without touching it again,
// the library unloaded.
void abandon_link(void)
{
    if (g.timer) {
        KillTimer(App_Frame(), g.timer);
        g.timer = 0;
    }
    // With the link null, the VML_CloseLink call inside VML_Shutdown returns at once, so no flush
    // or close reaches the broken link.
    g.link = nullptr;
    VML_Shutdown();
}

// Fills g.api from the loaded library and stops at the first missing routine with a message and 0.
// Slots bound before that stay set, but g.loaded is not, so the link is not opened through them.
int bind_calls(void)
{
    const struct { const char *name; void **slot; } table[] = {
        {"MLOpen", reinterpret_cast<void **>(&g.api.open)},
        {"MLReady", reinterpret_cast<void **>(&g.api.ready)},
        {"MLConnect", reinterpret_cast<void **>(&g.api.connect)},
        {"MLFlush", reinterpret_cast<void **>(&g.api.flush)},
        {"MLClose", reinterpret_cast<void **>(&g.api.close)},
        {"MLGetString", reinterpret_cast<void **>(&g.api.get_string)},
        {"MLDisownString", reinterpret_cast<void **>(&g.api.disown_string)},
        {"MLPutString", reinterpret_cast<void **>(&g.api.put_string)},
        {"MLPutSymbol", reinterpret_cast<void **>(&g.api.put_symbol)},
        {"MLNextPacket", reinterpret_cast<void **>(&g.api.next_packet)},
        {"MLNewPacket", reinterpret_cast<void **>(&g.api.new_packet)},
        {"MLEndPacket", reinterpret_cast<void **>(&g.api.end_packet)},
        {"MLPutFloatArray", reinterpret_cast<void **>(&g.api.put_float_array)},
        {"MLGetFloatArray", reinterpret_cast<void **>(&g.api.get_float_array)},
        {"MLDisownFloatArray", reinterpret_cast<void **>(&g.api.disown_float_array)},
        {"MLError", reinterpret_cast<void **>(&g.api.error)},
        {"MLClearError", reinterpret_cast<void **>(&g.api.clear_error)},
        {"MLSetError", reinterpret_cast<void **>(&g.api.set_error)},
        {"MLErrorMessage", reinterpret_cast<void **>(&g.api.error_message)},
        {"MLSetYieldFunction", reinterpret_cast<void **>(&g.api.set_yield_function)},
    };
    // MLSetYieldFunction must stay the last entry: with Yield off the count is one less (19 of
    // 20), so a library without that routine still loads.
    const size_t count = sizeof table / sizeof table[0] - (g.yield ? 0 : 1);
    for (size_t i = 0; i < count; ++i) {
        FARPROC p = GetProcAddress(g.library, table[i].name);
        if (!p) {
            MSG_SystemError(0, MSG_LITERAL, "VML_Initialize: cannot find routine %s.", table[i].name);
            return 0;
        }
        *table[i].slot = reinterpret_cast<void *>(p);
    }
    return 1;
}

// Ends a request. The flush sends the symbol out now, as the peer waits for it before its next
// request.
void reply(int ok)
{
    g.api.put_symbol(g.link, ok ? "$VeltrixReady" : "$Failed");
    g.api.flush(g.link);
}

// A failed request: its text (fmt with name) becomes the last error.
void fail(const char *fmt, const char *name = "")
{
    // A longer text is cut to fit the buffer by snprintf.
    char text[MLR_NAME_MAX + 64];
    std::snprintf(text, sizeof text, fmt, name);
    VML_SetLastError(text);
    reply(0);
}

// Reads a two-dimensional array from the link into a new dataset and opens a window on it. The
// name must not belong to an existing window.
void get_array(const char *name)
{
    float *data = nullptr;
    int *dims = nullptr;
    char **heads = nullptr;
    int depth = 0;
    // If the read failed because of a link error, VML_CheckError has closed the link and no reply
    // can be sent. Otherwise the link still works and gets $Failed.
    if (!g.api.get_float_array(g.link, &data, &dims, &heads, &depth)) {
        if (!VML_CheckError())
            fail(MLR_TEXT_BAD_COMMAND);
        return;
    }
    const char *problem = nullptr;
    Dataset *d = nullptr;
    // The dataset is created only after the other checks pass, so a non-null d means there is no
    // problem. The array's first dimension is the rows: a 3x2 array arrives as dims {3, 2} and is
    // created with 2 and 3, columns first.
    if (depth != 2)
        problem = MLR_TEXT_BAD_COMMAND;
    else if (find_text_window(name))
        problem = MLR_TEXT_NAME_CONFLICT;
    else if (!(d = new_dataset(name, dims[1], dims[0])))
        problem = MLR_TEXT_NO_MEMORY;
    if (d) {
        const size_t count = size_t(d->ncols) * size_t(d->nrows);
        std::memcpy(d->values, data, count * sizeof(float));
        for (int c = 0; c < d->ncols; ++c)
            d->col_scale[c] = float(c);
        for (int r = 0; r < d->nrows; ++r)
            d->row_scale[r] = float(r);
        std::snprintf(d->path, sizeof d->path, "%s", name);
        d->modified = 1;
        RangeMinMax(d->values, count, &d->data_max, &d->data_min);
        d->display_max = d->data_max;
        d->display_min = d->data_min;
    }
    // The values have been copied, so the library gets its array back here, on the failing paths
    // as well.
    g.api.disown_float_array(g.link, data, dims, heads, depth);
    if (problem)
        return fail(problem);
    // A dataset without its window is lost: that is no success.
    if (!open_text_window(d)) {
        Dataset_Release(d);
        return fail(MLR_TEXT_NO_MEMORY);
    }
    reply(1);
}

// Sends a dataset as rows by columns, the same order get_array reads, followed by the reply
// symbol. A window that holds no dataset counts as an unknown name.
void put_array(const char *name)
{
    Plan *p = find_text_window(name);
    if (!p || !p->dataset)
        return fail(MLR_TEXT_UNKNOWN_DATASET, name);
    const int dims[2] = {p->dataset->nrows, p->dataset->ncols};
    g.api.put_float_array(g.link, p->dataset->values, dims, nullptr, 2);
    g.api.flush(g.link);
    reply(1);
}

void get_value(const char *name, size_t request_len)
{
    const char *value = nullptr;
    if (!g.api.get_string(g.link, &value)) {
        if (VML_CheckError())
            return;
        // The peer gets the error text as a string first, then the $Failed symbol from fail.
        g.api.put_string(g.link, MLR_TEXT_BAD_COMMAND);
        return fail(MLR_TEXT_BAD_COMMAND);
    }
    // The whole request text and the value must each be shorter than the limit. A value that does
    // not fit is never stored, because the next line tests fits first.
    const bool fits = request_len < MLR_VALUE_LIMIT && std::strlen(value) < MLR_VALUE_LIMIT;
    const bool set = fits && Sym_SetString(name, value) == 0;
    // The value belongs to the library, so it is stored and measured before this call and not used
    // after it.
    g.api.disown_string(g.link, value);
    if (!fits)
        return fail(MLR_TEXT_VALUE_TOO_LONG, name);
    if (!set)
        return fail(MLR_TEXT_SCALAR_REFUSED, name);
    reply(1);
}

void put_value(const char *name)
{
    const char *value = Sym_GetString(name);
    if (!value)
        return fail(MLR_TEXT_UNKNOWN_SCALAR, name);
    g.api.put_string(g.link, value);
    g.api.flush(g.link);
    reply(1);
}

// Takes one packet from the link and sends one final symbol for it, unless a link error closes the
// link on the way.
void serve_request(void)
{
    if (g.api.next_packet(g.link) != ML_MESSAGEPKT) {
        if (VML_CheckError())
            return;
        // Skips what is left of the unwanted packet, so the next poll starts at a new one.
        g.api.new_packet(g.link);
        return fail(MLR_TEXT_PACKET_TYPE);
    }
    const char *first = nullptr;
    if (!g.api.get_string(g.link, &first)) {
        if (VML_CheckError())
            return;
        g.api.new_packet(g.link);
        return fail(MLR_TEXT_FIRST_TOKEN);
    }
    // The request is the library's until disowned: keep a copy.
    char name[MLR_NAME_MAX + 1];
    const MlRequestKind kind = VML_ParseRequest(first, name);
    const std::string request(first);
    g.api.disown_string(g.link, first);
    switch (kind) {
    case MLR_GETLINK: return get_array(name);
    case MLR_PUTLINK: return put_array(name);
    case MLR_GETLINKVAL: return get_value(name, request.size());
    case MLR_PUTLINKVAL: return put_value(name);
    case MLR_MACRO: break;
    }
    // Anything that is not one of the four link requests runs as macro text, and status 0 means
    // success.
    const int status = Macro_ExecText(request.c_str());
    if (status == 0)
        return reply(1);
    char text[MACRO_ERROR_TEXT_SIZE];
    Macro_ErrorText(status, text);
    // The text goes in as an argument, so a percent sign in it is not taken as a format.
    fail("%s", text);
}

// Carries the arguments in and the result out, because run_guarded passes a single pointer and its
// own return value only reports a violation.
struct OpenAttempt {
    std::vector<char *> argv;
    int result;
};

void open_guarded(void *ctx)
{
    OpenAttempt *a = static_cast<OpenAttempt *>(ctx);
    // The vector has one element more than the count passed: five elements give a count of 4.
    g.link = g.api.open(int(a->argv.size()) - 1, a->argv.data());
    if (!g.link) {
        // No link exists yet, so the error is asked for with a null link.
        const int code = g.api.error(nullptr);
        char text[MSG_TEXT_MAX];
        std::snprintf(text, sizeof text, "MathLink Error: %d -- %s", code, g.api.error_message(nullptr));
        PROG_Pop(g.open_prev);
        g.open_scope = 0;
        MSG_Warning(text, message_owner());
        a->result = 0;
        return;
    }
    if (g.yield)
        g.api.set_yield_function(g.link, VML_YieldProc);
    // A failed handshake has already closed the link through VML_CheckError, so a result of 0
    // leaves g.link null.
    a->result = VML_Handshake();
    PROG_Pop(g.open_prev);
    g.open_scope = 0;
}

void close_guarded(void *)
{
    // The timer stops before the link is touched, so it is already off if the flush or the close
    // faults.
    if (g.timer) {
        KillTimer(App_Frame(), g.timer);
        g.timer = 0;
    }
    g.api.flush(g.link);
    g.api.close(g.link);
}

void ready_guarded(void *ctx) { *static_cast<int *>(ctx) = g.api.ready(g.link); }

void packet_guarded(void *) { VML_ProcessPacket(); }

}  // namespace

int VML_Initialize(void)
{
    VML_SetLastError(MLR_TEXT_NO_ERROR);
    if (!g.exit_registered && App_AddExitHandler(VML_Shutdown) == 0)
        g.exit_registered = 1;
    // Must be read before bind_calls, which uses it to decide whether the yield routine is
    // required.
    g.yield = GetPrivateProfileIntA("MathLink", "Yield", 0, App_IniPath());
    // A library left loaded by a failed bind_calls is used again on the next try.
    if (!g.library) {
        char file[261];
        GetPrivateProfileStringA("MathLink", "mthlnk32", "mthlnk32.dll", file, sizeof file, App_IniPath());
        g.library = LoadLibraryA(file);
        if (!g.library) {
            MSG_Warning("Cannot find or load the MTHLNK32 library.  Please verify that it resides in a directory in "
                        "your path.",
                        App_Frame());
            return 0;
        }
    }
    if (!bind_calls())
        return 0;
    g.loaded = 1;
    return 1;
}

// Returns 1 when the link is open, 0 when the attempt failed, and -1 when the library cannot be
// used or a link is already open.
int VML_OpenLink(const char *text)
{
    if (!g.loaded && !VML_Initialize())
        return -1;
    if (g.link)
        return -1;
    MlArgs args;
    if (!VML_BuildArgs(text, &args))
        return 0;
    OpenAttempt attempt{VML_ArgVector(&args), 0};
    ProgressRecord scope;
    g.open_prev = PROG_Push(&scope, 1, "Attempting to open link");
    g.open_scope = 1;
    if (run_guarded(open_guarded, &attempt)) {
        // open_guarded may have popped the scope before the fault; the flag prevents a second pop.
        if (g.open_scope)
            PROG_Pop(g.open_prev);
        g.open_scope = 0;
        abandon_link();
        error_box(k_av_open);
        return 0;
    }
    if (attempt.result == 1) {
        // Polling starts only after a good handshake. Each tick, every 500 ms, serves at most one
        // packet.
        g.timer = SetTimer(App_Frame(), IDT_MathLinkPoll, 500, nullptr);
        while (*text == ' ' || *text == '\t')
            ++text;
        // Only a successful open changes the remembered text, which is stored without leading
        // blanks.
        std::snprintf(g.link_text, sizeof g.link_text, "%s", text);
    }
    return attempt.result;
}

// Connects and sends $VeltrixReady as the greeting. Each step is checked because an error closes
// the link, and the next call would then use a null one.
int VML_Handshake(void)
{
    g.api.connect(g.link);
    if (VML_CheckError())
        return 0;
    g.api.new_packet(g.link);
    if (VML_CheckError())
        return 0;
    g.api.put_string(g.link, "$VeltrixReady");
    if (VML_CheckError())
        return 0;
    g.api.end_packet(g.link);
    if (VML_CheckError())
        return 0;
    g.api.flush(g.link);
    if (VML_CheckError())
        return 0;
    g.api.new_packet(g.link);
    return VML_CheckError() ? 0 : 1;
}

// Returns 1 when the link had an error and has been closed, so callers must stop using it. Returns
// 0 with no link or no error.
int VML_CheckError(void)
{
    if (!g.link)
        return 0;
    const int code = g.api.error(g.link);
    if (!code)
        return 0;
    // The message belongs to the link: copy it before the link goes.
    char text[MSG_TEXT_MAX];
    std::snprintf(text, sizeof text, "MathLink Error: %d -- %s\nClosing connection.", code,
                  g.api.error_message(g.link));
    // Closing comes before the warning, so the timer is already stopped while the message shows.
    VML_CloseLink();
    MSG_Warning(text, message_owner());
    return 1;
}

int VML_CloseLink(void)
{
    if (!g.link)
        return 0;
    if (run_guarded(close_guarded, nullptr)) {
        abandon_link();
        return 0;
    }
    g.link = nullptr;
    return 0;
}

void VML_Shutdown(void)
{
    if (g.loaded)
        VML_CloseLink();
    // If closing faulted, abandon_link has already run this function and cleared g.library, so the
    // library is not freed twice. The library can also be set with g.loaded 0, after a failed
    // bind_calls.
    if (g.library)
        FreeLibrary(g.library);
    g.library = nullptr;
    g.loaded = 0;
    g.api = LinkApi{};
}

void VML_OnTimer(HWND, UINT_PTR id)
{
    // A request may run code that handles messages, and a tick arriving then must not start a
    // second poll on the same link. The count drops even after a violation, since VML_Poll still
    // returns normally.
    if (id != IDT_MathLinkPoll || g.poll_depth > 0)
        return;
    ++g.poll_depth;
    VML_Poll();
    --g.poll_depth;
}

void VML_Poll(void)
{
    if (!g.link)
        return;
    int ready = 0;
    if (run_guarded(ready_guarded, &ready)) {
        abandon_link();
        error_box(k_av_poll);
        return;
    }
    if (!ready)
        return;
    if (run_guarded(packet_guarded, nullptr)) {
        // The jump skipped the pop at the end of VML_ProcessPacket, so it is made up here before
        // the link is dropped.
        if (g.packet_scope)
            PROG_Pop(g.packet_prev);
        g.packet_scope = 0;
        abandon_link();
        error_box(k_av_packet);
    }
}

void VML_ProcessPacket(void)
{
    ProgressRecord scope;
    g.packet_prev = PROG_Push(&scope, 1, "Processing command from MathLink");
    g.packet_scope = 1;
    serve_request();
    g.packet_scope = 0;
    PROG_Pop(g.packet_prev);
}

// Keeps the text in a symbol that macros and put_value can look up. A successful request does not
// clear it.
void VML_SetLastError(const char *text) { Sym_SetString("mathlink_lasterror", text); }

int VML_IsOpen(void) { return g.link != nullptr; }

void VML_SetMessageOwner(HWND owner) { g.owner = owner; }

// The caller's buffer must hold at least 256 bytes.
void VML_GetLinkName(char *out) { std::snprintf(out, sizeof g.link_text, "%s", g.link_text); }

int VML_YieldProc(void) { return g.yield ? PROG_BeginWorking() : 0; }
