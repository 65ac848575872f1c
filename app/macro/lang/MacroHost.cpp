// MacroHost: the installed host and the empty host's answers.
#include "macro/lang/MacroHost.h"

#include "core/symbols/Sym.h"
#include "macro/lang/MacroStatus.h"

#include <string>

// Keeps one static table of function pointers and sends every wrapper call through it, testing the
// entry at each call, so a partly filled table works. A null entry yields a fixed answer or no
// action, except that opening a macro file falls back to the C library. Installing a host replaces
// the whole table; entries are not merged with the previous ones.
static MacroHost g_host;  // zero-initialised: the empty host

// The struct is copied, so the caller's table may go away afterwards, but the functions it points
// to must stay callable.
void Macro_SetHost(const MacroHost *host) { g_host = host ? *host : MacroHost{}; }

const MacroHost *Macro_GetHost(void) { return &g_host; }

int MacroHost_FindDataset(const char *name, MacroDatasetView *view)
{
    return g_host.find_dataset ? g_host.find_dataset(name, view) : 0;
}

int MacroHost_AssignDataset(const char *name, MacroNode *array)
{
    return g_host.assign_dataset ? g_host.assign_dataset(name, array) : MS_CANNOT_COMPLETE;
}

int MacroHost_RunStoredMacro(const char *name, int *found)
{
    // With the entry set, `found` is passed on unchecked; without it, the code below writes
    // through `found`, so it must not be null.
    if (g_host.run_stored_macro)
        return g_host.run_stored_macro(name, found);
    *found = 0;
    return MS_FUNCTION_NOT_FOUND;
}

void MacroHost_SyntaxError(const char *line, size_t length, size_t position)
{
    if (g_host.syntax_error)
        g_host.syntax_error(line, length, position);
}

void MacroHost_RuntimeError(int status, const char *line, size_t length)
{
    if (g_host.runtime_error)
        g_host.runtime_error(status, line, length);
}

void MacroHost_NotImplemented(const char *routine, int code)
{
    if (g_host.not_implemented)
        g_host.not_implemented(routine, code);
}

void MacroHost_Print(const char *line)
{
    if (g_host.print)
        g_host.print(line);
}

void MacroHost_Beep(int kind)
{
    if (g_host.beep)
        g_host.beep(kind);
}

int MacroHost_BeginWorking(void) { return g_host.begin_working ? g_host.begin_working() : 0; }

void *MacroHost_ProgressPush(int cancellable, const char *text)
{
    return g_host.progress_push ? g_host.progress_push(cancellable, text) : nullptr;
}

void MacroHost_ProgressRange(int start_percent, int end_percent, int total)
{
    if (g_host.progress_range)
        g_host.progress_range(start_percent, end_percent, total);
}

void MacroHost_ProgressText(const char *text)
{
    if (g_host.progress_text)
        g_host.progress_text(text);
}

int MacroHost_ProgressTick(int step) { return g_host.progress_tick ? g_host.progress_tick(step) : 0; }

void MacroHost_ProgressPop(void *token)
{
    if (g_host.progress_pop)
        g_host.progress_pop(token);
}

FILE *MacroHost_OpenMacroFile(const char *path)
{
    if (g_host.open_macro_file)
        return g_host.open_macro_file(path);
    if (!path)
        return nullptr;
    std::string full = path;
    // OR with 0x20 folds ASCII capitals to lower case: 'C' (0x43) becomes 'c' (0x63), so
    // "C:\m.txt" counts as absolute. path[1] is read only after a letter, hence never past the
    // terminator of an empty path.
    const bool absolute = path[0] == '/' || path[0] == '\\' ||
                          (((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':');
    const char *folder = Sym_GetString("file_directory");
    // With folder "/data", "m.txt" becomes "/data/m.txt". With a null or empty folder the path
    // stays relative to the process's working directory.
    if (!absolute && folder && *folder)
        full = std::string(folder) + "/" + path;
    return std::fopen(full.c_str(), "rb");
}
