/*
 * Runs the macro built-ins that act on windows, datasets and working folders. A worker reads its
 * arguments from the BuiltinCall, resolves a name to a Plan and then changes the plan, its dataset
 * or a symbol, leaving an error status on the result when a lookup or check fails. Work that needs
 * the window system goes through g_hooks, which stays empty until MacWindows_SetHooks fills it.
 * MacWindows_Register ties the workers to their numeric codes and can run before or after the
 * hooks are set, since they are read at call time.
 */
#include "macro/windows/MacWindows.h"

#include <cstring>
#include <sys/stat.h>

#include "core/base/File.h"
#include "core/base/Fmt.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/project/HdfMacro.h"
#include "macro/numerics/ArrayMath.h"
#include "plot/select/Sel.h"

namespace {

// Both pointers start null, so a worker must test its hook before calling it.
MacWindowsHooks g_hooks = {};

// An argument without text reads as "", so the lookups and setters below get a valid string.
const char *text_arg(const BuiltinCall *c, int i) { return c->args[i]->text ? c->args[i]->text : ""; }
int int_arg(const BuiltinCall *c, int i) { return Array_ArgToInt(c->args[i]->number); }

// The window named by argument i, or null with -108 on the result.
Plan *window_arg(BuiltinCall *c, int i)
{
    // A plan without a dataset counts as not found; workers rely on this and use plan->dataset
    // without a test of their own.
    Plan *plan = Plan_FindByName(text_arg(c, i));
    if (!plan || !plan->dataset)
        c->result->status = MS_WINDOW_NOT_FOUND;
    return plan && plan->dataset ? plan : nullptr;
}

// The spreadsheet window of the dataset named by argument i, or null with
// -107 on the result.
Plan *dataset_arg(BuiltinCall *c, int i)
{
    Plan *plan = find_text_window(text_arg(c, i));
    if (!plan || !plan->dataset)
        c->result->status = MS_VARIABLE_NOT_FOUND;
    return plan && plan->dataset ? plan : nullptr;
}

void w_getdatasetname(BuiltinCall *c)
{
    if (Plan *plan = window_arg(c, 0))
        MacroNode_SetString(c->result, plan->dataset->name);
}

void w_setselection(BuiltinCall *c)
{
    Plan *plan = window_arg(c, 0);
    if (!plan)
        return;
    // The window is looked up before the hook is tested, so a wrong name gives -108 even where no
    // hook is installed.
    if (!g_hooks.change_selection) {
        c->result->status = MS_CANNOT_COMPLETE;
        return;
    }
    SelectionRequest request = {};
    request.takeWholeFlags = 1;  // both flags from the request: cleared
    request.propagate = 1;
    request.makeVisible = 1;
    // Arguments 1 and 2 are the column and row of the anchor cell, 3 and 4 those of the moving
    // cell; column comes first in both pairs.
    request.anchorColumn = int_arg(c, 1);
    request.anchorRow = int_arg(c, 2);
    request.movingColumn = int_arg(c, 3);
    request.movingRow = int_arg(c, 4);
    g_hooks.change_selection(plan, &request);
}

void w_extractselection(BuiltinCall *c)
{
    if (Plan *plan = window_arg(c, 0))
        DS_ExtractSelection(plan);
}

void w_close(BuiltinCall *c)
{
    if (Plan *plan = window_arg(c, 0))
        Plan_close(plan);
}

void w_var(BuiltinCall *c)
{
    Plan *plan = window_arg(c, 0);
    if (!plan)
        return;
    Dataset *d = plan->dataset;
    MacroNode_SetView(c->result, d->ncols, d->nrows, d->values, d->col_scale, d->row_scale, d);
    c->result->status = 0;
}

void w_setnames(BuiltinCall *c)
{
    if (Plan *plan = dataset_arg(c, 0))
        VW_ChangeNames(plan, text_arg(c, 1), text_arg(c, 2), text_arg(c, 3));
}

void w_setformats(BuiltinCall *c)
{
    Plan *plan = dataset_arg(c, 0);
    if (!plan)
        return;
    Dataset *d = plan->dataset;
    // The current formats are also inputs to the conversion, so the results go to local buffers;
    // converting in place would overwrite the text being read. The buffers have the size of the
    // fields, which lets memcpy copy them whole.
    char data[sizeof d->data_format], scale[sizeof d->scale_format];
    FMT_SpecToPrintf(text_arg(c, 1), data, sizeof data, d->data_format);
    FMT_SpecToPrintf(text_arg(c, 2), scale, sizeof scale, d->scale_format);
    std::memcpy(d->data_format, data, sizeof data);
    std::memcpy(d->scale_format, scale, sizeof scale);
    // Sent after both formats are stored, so whatever reacts to the change finds the new pair.
    Text_OnDatasetChanged(1 | 2, plan);
}

void w_setoverlayrect(BuiltinCall *c)
{
    Plan *plan = window_arg(c, 0);
    if (!plan)
        return;
    plan->overlay_rect.left = int_arg(c, 1);
    plan->overlay_rect.top = int_arg(c, 2);
    plan->overlay_rect.right = int_arg(c, 3);
    plan->overlay_rect.bottom = int_arg(c, 4);
    // The rectangle is stored in any case; a repaint is requested only when the host offers one
    // and the plan has a window.
    const PlanHost *host = Plan_Host();
    if (host && host->invalidate && plan->window)
        host->invalidate(plan->window);
}

void send(BuiltinCall *c, int command)
{
    Plan *plan = window_arg(c, 0);
    if (!plan)
        return;
    if (!g_hooks.send_command) {
        c->result->status = MS_CANNOT_COMPLETE;
        return;
    }
    g_hooks.send_command(plan, command);
}

void w_copy(BuiltinCall *c) { send(c, 13); }
void w_paste(BuiltinCall *c) { send(c, 14); }
void w_clearoverlay(BuiltinCall *c) { send(c, 15); }
void w_printwindow(BuiltinCall *c) { send(c, 8); }

// The window name is argument 1, after the file. The lookup bypasses window_arg, so a plan without
// a dataset is accepted too.
void w_loadhdfnotes(BuiltinCall *c)
{
    // No window: nothing happens and no status.
    if (Plan *plan = Plan_FindByName(text_arg(c, 1)))
        Notes_ReadHdf(text_arg(c, 0), int_arg(c, 2), plan);
}

// Tests the path first, then writes the same text to both symbols, so a rejected path leaves the
// two as they were. The symbols get the path as the macro wrote it, not its native form.
void set_folder(BuiltinCall *c, const char *directory, const char *folder)
{
    const char *path = text_arg(c, 0);
    const int status = MAC_CheckFolder(path);
    if (status != 0) {
        c->result->status = status;
        return;
    }
    Sym_SetString(directory, path);
    Sym_SetString(folder, path);
}

void w_setfolder(BuiltinCall *c) { set_folder(c, "file_directory", "file_folder"); }
void w_setsavefolder(BuiltinCall *c) { set_folder(c, "file_savedirectory", "file_savefolder"); }

} // namespace

// Null clears both hooks, after which the built-ins that need them answer -100 again.
void MacWindows_SetHooks(const MacWindowsHooks *hooks) { g_hooks = hooks ? *hooks : MacWindowsHooks{}; }

int MAC_CheckFolder(const char *path)
{
    if (!path || !*path)
        return MS_BAD_PARAMETERS;
    char native[1024];
    struct stat st;
    // The order matters: native is filled by FILE_NativePath, so stat may look at it only once
    // that has succeeded. An existing path that is a plain file fails the last test.
    if (!FILE_NativePath(path, native, sizeof native) || stat(native, &st) != 0 || !S_ISDIR(st.st_mode))
        return MS_BAD_DIRECTORY;
    return 0;
}

void MacWindows_Register(void)
{
    // Codes 809 and 810 share one worker, as do 813 and 814, because the folder built-ins go by
    // two names.
    const struct {
        int code;
        BuiltinWorker worker;
    } rows[] = {
        {826, w_getdatasetname}, {855, w_setselection}, {856, w_extractselection},
        {817, w_close},          {409, w_var},          {861, w_setnames},
        {1005, w_setformats},    {860, w_setoverlayrect}, {853, w_copy},
        {854, w_paste},          {859, w_clearoverlay}, {16104, w_printwindow},
        {837, w_loadhdfnotes},   {809, w_setfolder},    {810, w_setfolder},
        {813, w_setsavefolder},  {814, w_setsavefolder},
    };
    for (const auto &r : rows)
        Builtin_SetWorker(r.code, r.worker);
}
