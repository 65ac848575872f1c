// MacroBind: the macro host of velplot3.
#include "macro/host/MacroBind.h"

#include "core/model/Dataset.h"
#include "core/base/File.h"
#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "core/prefs/FilePath.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

MacroBindHooks g_hooks;  // zero: no library, no notebook, no beep

// One progress scope of a built-in. The record and its status text live
// here until the scope is popped (PROG keeps the text pointer).
struct Scope {
    ProgressRecord record;
    // What PROG_Push returned; PROG_Pop needs it to go back to the enclosing progress.
    ProgressRecord *previous;
    Scope *outer;
    char text[128];
};
// The innermost open scope, head of a list linked through outer; null when none is open.
Scope *g_scope = nullptr;

int b_find_dataset(const char *name, MacroDatasetView *view)
{
    // A dataset is reachable only through its window, so a window without a dataset counts as not
    // found. The view is optional: with null the call only tests that the name exists.
    Plan *text = find_text_window(name);
    if (!text || !text->dataset)
        return 0;
    Dataset *d = text->dataset;
    if (view)
        *view = MacroDatasetView{d, d->ncols, d->nrows, d->values, d->col_scale, d->row_scale};
    return 1;
}

int b_run_stored_macro(const char *name, int *found)
{
    // An installed hook answers alone, *found included; the fallback below is for a program
    // without a library.
    if (g_hooks.run_stored_macro)
        return g_hooks.run_stored_macro(name, found);
    *found = 0;
    return MS_FUNCTION_NOT_FOUND;
}

void b_syntax_error(const char *line, size_t length, size_t position)
{
    char text[MSG_TEXT_MAX];
    Macro_FormatSyntaxError(text, sizeof text, line, length, position);
    MSG_Warning(text, nullptr);
}

void b_runtime_error(int status, const char *line, size_t length)
{
    char text[MSG_TEXT_MAX];
    Macro_FormatRuntimeError(text, sizeof text, status, line, length);
    MSG_Warning(text, nullptr);
}

void b_not_implemented(const char *routine, int code)
{
    MSG_SystemError(0, IDS_NOTIMPL_ID, routine, code);
}

void b_print(const char *line)
{
    if (g_hooks.print)
        g_hooks.print(line);
}

void b_beep(int kind)
{
    if (g_hooks.beep)
        g_hooks.beep(kind);
}

int b_begin_working(void) { return PROG_BeginWorking(); }

void *b_progress_push(int cancellable, const char *text)
{
    Scope *s = static_cast<Scope *>(std::calloc(1, sizeof(Scope)));
    if (!s)
        return nullptr;
    // Copied because the caller's text may not outlive the scope; anything beyond 127 characters
    // is cut off.
    std::snprintf(s->text, sizeof s->text, "%s", text ? text : "");
    s->outer = g_scope;
    s->previous = PROG_Push(&s->record, cancellable, s->text);
    g_scope = s;
    return s;
}

void b_progress_range(int start_percent, int end_percent, int total)
{
    // Without an open scope there is no range of this host to set, so the call is dropped.
    if (g_scope)
        PROG_SetRange(start_percent, end_percent, total);
}

void b_progress_text(const char *text)
{
    if (!g_scope)
        return;
    // Rewrites the scope's own buffer, so the pointer PROG holds stays good until the pop.
    std::snprintf(g_scope->text, sizeof g_scope->text, "%s", text ? text : "");
    PROG_SetText(g_scope->text);
}

int b_progress_tick(int step) { return g_scope ? PROG_Tick(step) : 0; }

// Scopes have to be popped innermost first, because g_scope simply moves to the outer scope of the
// one given. A null token, as a failed push returns, is ignored.
void b_progress_pop(void *token)
{
    Scope *s = static_cast<Scope *>(token);
    if (!s)
        return;
    // PROG has to let go of the record and its text before the memory holding both is freed.
    PROG_Pop(s->previous);
    g_scope = s->outer;
    std::free(s);
}

FILE *b_open_macro_file(const char *path)
{
    char full[FILE_PATH_MAX], native[1100];
    // The two calls signal success in opposite ways: FILE_ResolveOpenPath with 0, FILE_NativePath
    // with a nonzero value.
    if (FILE_ResolveOpenPath(full, path) != 0 || !FILE_NativePath(full, native, sizeof native))
        return nullptr;
    // Binary mode hands the reader the line ends just as they are in the file.
    return std::fopen(native, "rb");
}

} // namespace

int MacroBind_AssignDataset(const char *name, MacroNode *array)
{
    Dataset *d = nullptr;
    // An array that owns its values was computed; one that does not is a view and is copied from
    // its source dataset.
    if (array->owns) {
        d = new_dataset(name, array->cols, array->rows);
        if (!d)
            return MS_CANNOT_COMPLETE;
        // Columns times rows without the layers, which is why only the first layer is copied.
        // Widening before the multiplication keeps the product out of int range limits.
        const size_t count = static_cast<size_t>(d->ncols) * static_cast<size_t>(d->nrows);
        if (array->data)
            std::memcpy(d->values, array->data, count * sizeof(float));
        if (array->source)
            copy_dataset_attributes(d, array->source);
        // An array without a column scale gets the column numbers 0, 1, 2 and so on; the rows
        // below are treated alike.
        for (int c = 0; c < d->ncols; ++c)
            d->col_scale[c] = array->colscale ? array->colscale[c] : static_cast<float>(c);
        for (int r = 0; r < d->nrows; ++r)
            d->row_scale[r] = array->rowscale ? array->rowscale[r] : static_cast<float>(r);
        // Has to follow the copying of the values, since the range is taken from them; the display
        // range then starts out equal to it.
        RangeMinMax(d->values, count, &d->data_max, &d->data_min);
        d->display_max = d->data_max;
        d->display_min = d->data_min;
    } else {
        // A view without a source leaves nothing to copy.
        if (!array->source)
            return MS_CANNOT_COMPLETE;
        d = copy_dataset(array->source, name);
        if (!d)
            return MS_CANNOT_COMPLETE;
        d->first_index = Sym_GetInt("color_min");
        d->last_index = Sym_GetInt("color_max");
        d->low_outlier = Sym_GetInt("color_lowoutlier");
        d->high_outlier = Sym_GetInt("color_highoutlier");
        d->scale_method = 1;
    }
    if (!open_text_window(d))
        Dataset_Release(d);
    return 0;
}

void MacroBind_Install(const MacroBindHooks *hooks)
{
    MacroBind_SetHooks(hooks);
    MacroHost h{};
    h.find_dataset = b_find_dataset;
    h.assign_dataset = MacroBind_AssignDataset;
    h.run_stored_macro = b_run_stored_macro;
    h.syntax_error = b_syntax_error;
    h.runtime_error = b_runtime_error;
    h.not_implemented = b_not_implemented;
    h.print = b_print;
    h.beep = b_beep;
    h.begin_working = b_begin_working;
    h.progress_push = b_progress_push;
    h.progress_range = b_progress_range;
    h.progress_text = b_progress_text;
    h.progress_tick = b_progress_tick;
    h.progress_pop = b_progress_pop;
    h.open_macro_file = b_open_macro_file;
    Macro_SetHost(&h);
}

// Replaces the whole set, so a caller that wants to change one hook starts from a copy of
// MacroBind_Hooks, as MacroBind_InstallWin32 does.
void MacroBind_SetHooks(const MacroBindHooks *hooks) { g_hooks = hooks ? *hooks : MacroBindHooks{}; }

// Points at the live set, so a later MacroBind_SetHooks shows through a pointer obtained earlier.
const MacroBindHooks *MacroBind_Hooks(void) { return &g_hooks; }
