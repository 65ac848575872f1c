// MacroMemHost: datasets, stored macros and boxes kept in memory.
#include "macro/host/MacroMemHost.h"

#include "core/base/Str.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct MemState {
    std::vector<MemDataset *> datasets;
    std::vector<std::pair<std::string, std::string>> macros;
    std::string log;
    bool notebook = true;
    // Ticks left until a cancel is reported; 0 or less means none is pending.
    int cancel_after = 0;
    FILE *echo = nullptr;
};

// Apart from MemHost_Install and MemHost_Clear, the functions here use it without a null test, so
// the install has to come first.
MemState *g = nullptr;  // made by the first install

void log_line(const std::string &line)
{
    g->log += line;
    g->log += '\n';
    if (g->echo) {
        std::fputs(line.c_str(), g->echo);
        std::fputc('\n', g->echo);
        // Flushed line by line, so the echo is complete up to the last entry even if the program
        // dies right after.
        std::fflush(g->echo);
    }
}

// Returns a new buffer that the caller frees, or null when memory runs out. Without a source it
// holds the default scale: n = 4 gives 0, 1, 2, 3.
float *copy_or_ramp(const float *src, int n)
{
    float *p = static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
    for (int i = 0; p && i < n; ++i)
        p[i] = src ? src[i] : static_cast<float>(i);
    return p;
}

// Also takes a half-built record, since free accepts the null pointers of buffers that were never
// allocated.
void free_dataset(MemDataset *d)
{
    std::free(d->data);
    std::free(d->colscale);
    std::free(d->rowscale);
    delete d;
}

// Adds an empty record to the list and returns it, still owned by the list. The values are left
// unset, so the caller has to fill them; both scales start as 0, 1, 2 and so on.
MemDataset *make_dataset(const char *name, int cols, int rows)
{
    if (!name || cols < 1 || rows < 1 || MemHost_FindDataset(name))
        return nullptr;
    // Computed in 64 bits so that large sizes cannot wrap. The limit is 268,435,456 values: 16384
    // x 16384 just passes, one more row is refused.
    const int64_t count = static_cast<int64_t>(cols) * rows;
    if (count > (int64_t(1) << 28))
        return nullptr;
    MemDataset *d = new MemDataset;
    d->name = name;
    d->cols = cols;
    d->rows = rows;
    d->data = static_cast<float *>(std::malloc(static_cast<size_t>(count) * sizeof(float)));
    d->colscale = copy_or_ramp(nullptr, cols);
    d->rowscale = copy_or_ramp(nullptr, rows);
    // The record is not in the list yet, so it can be freed without leaving a dangling entry.
    if (!d->data || !d->colscale || !d->rowscale) {
        free_dataset(d);
        return nullptr;
    }
    g->datasets.push_back(d);
    return d;
}

// --- the host -------------------------------------------------------------

int h_find_dataset(const char *name, MacroDatasetView *view)
{
    MemDataset *d = MemHost_FindDataset(name);
    if (!d)
        return 0;
    // The view points straight at the dataset's buffers, so it is good only until MemHost_Clear
    // frees them.
    if (view)
        *view = MacroDatasetView{reinterpret_cast<Dataset *>(d), d->cols, d->rows, d->data,
                                 d->colscale, d->rowscale};
    return 1;
}

// A computed array becomes a new dataset with its values (first layer) and
// scales; a view of a dataset becomes a copy of that dataset.
int h_assign_dataset(const char *name, MacroNode *array)
{
    // The zero bytes after the name give Sym_MakeValidName room to lengthen it in place. The
    // string's size then no longer matches the name, so it is read through c_str().
    std::string valid(std::strlen(name) + 2, '\0');
    std::memcpy(&valid[0], name, std::strlen(name));
    Sym_MakeValidName(&valid[0]);
    if (array->cols < 1 || array->rows < 1)
        return MS_CANNOT_COMPLETE;
    MemDataset *d = make_dataset(valid.c_str(), array->cols, array->rows);
    if (!d)
        return MS_NO_MEMORY;
    std::memcpy(d->data, array->data, static_cast<size_t>(d->cols) * d->rows * sizeof(float));
    // Without a scale of its own the array keeps the ramp that make_dataset put there.
    if (array->colscale)
        std::memcpy(d->colscale, array->colscale, static_cast<size_t>(d->cols) * sizeof(float));
    if (array->rowscale)
        std::memcpy(d->rowscale, array->rowscale, static_cast<size_t>(d->rows) * sizeof(float));
    return 0;
}

int h_run_stored_macro(const char *name, int *found)
{
    for (const auto &m : g->macros)
        if (m.first == name) {
            *found = 1;
            const std::string text = m.second;  // the run may replace the macro
            return Macro_ExecText(text.c_str());
        }
    *found = 0;
    return MS_FUNCTION_NOT_FOUND;
}

void h_syntax_error(const char *line, size_t length, size_t position)
{
    char text[512];
    Macro_FormatSyntaxError(text, sizeof text, line, length, position);
    log_line(std::string("syntax: ") + text);
}

void h_runtime_error(int status, const char *line, size_t length)
{
    char text[512];
    Macro_FormatRuntimeError(text, sizeof text, status, line, length);
    log_line(std::string("runtime: ") + text);
}

void h_not_implemented(const char *routine, int code)
{
    char text[128];
    std::snprintf(text, sizeof text, "Feature not implemented [%s][0x%x].", routine, code);
    log_line(std::string("system: ") + text);
}

// Lines printed while no notebook evaluation is on are dropped, not kept for later.
void h_print(const char *line)
{
    if (g->notebook)
        log_line(std::string("print: ") + line);
}

void h_beep(int kind) { log_line("beep: " + std::to_string(kind)); }

// Counts down and reports the cancel once: with cancel_after at 3 the calls return 0, 0, 1 and
// then 0 again, as the counter rests at zero.
int cancel_tick()
{
    if (g->cancel_after <= 0)
        return 0;
    return --g->cancel_after == 0 ? 1 : 0;
}

// Draws on the same counter as h_progress_tick, so both kinds of tick bring the cancel nearer.
int h_begin_working(void) { return cancel_tick(); }
// This host keeps no scopes, so there is no token to give out and no pop function is installed.
void *h_progress_push(int, const char *) { return nullptr; }
int h_progress_tick(int) { return cancel_tick(); }

} // namespace

void MemHost_Install(void)
{
    if (!g)
        g = new MemState;
    // A repeated install starts from empty lists and default settings; only the echo stream
    // survives it.
    MemHost_Clear();
    g->log.clear();
    g->notebook = true;
    g->cancel_after = 0;
    MacroHost h{};
    h.find_dataset = h_find_dataset;
    h.assign_dataset = h_assign_dataset;
    h.run_stored_macro = h_run_stored_macro;
    h.syntax_error = h_syntax_error;
    h.runtime_error = h_runtime_error;
    h.not_implemented = h_not_implemented;
    h.print = h_print;
    h.beep = h_beep;
    h.begin_working = h_begin_working;
    h.progress_push = h_progress_push;
    h.progress_tick = h_progress_tick;
    Macro_SetHost(&h);
}

void MemHost_Clear(void)
{
    if (!g)
        return;
    // The list holds plain pointers, so the records are freed before clear() forgets them.
    for (MemDataset *d : g->datasets)
        free_dataset(d);
    g->datasets.clear();
    g->macros.clear();
}

MemDataset *MemHost_AddDataset(const char *name, int cols, int rows, float value)
{
    MemDataset *d = make_dataset(name, cols, rows);
    // A refused dataset is null, which ends the loop before its first step.
    for (int64_t i = 0; d && i < static_cast<int64_t>(cols) * rows; ++i)
        d->data[i] = value;
    return d;
}

MemDataset *MemHost_FindDataset(const char *name)
{
    // The comparison ignores case, and a null name matches nothing.
    for (MemDataset *d : g->datasets)
        if (name && Str_CompareNoCase(d->name.c_str(), name) == 0)
            return d;
    return nullptr;
}

void MemHost_SetMacro(const char *name, const char *text)
{
    // An existing entry is overwritten in place, so each name occurs once and the lookup cannot
    // meet an outdated text.
    for (auto &m : g->macros)
        if (m.first == name) {
            m.second = text;
            return;
        }
    g->macros.emplace_back(name, text);
}

void MemHost_SetNotebook(bool evaluating) { g->notebook = evaluating; }
void MemHost_CancelAfter(int ticks) { g->cancel_after = ticks; }
void MemHost_SetEcho(FILE *stream) { g->echo = stream; }
// A reference to the live log: it grows with later entries and is emptied by MemHost_ClearLog.
const std::string &MemHost_Log(void) { return g->log; }
void MemHost_ClearLog(void) { g->log.clear(); }
