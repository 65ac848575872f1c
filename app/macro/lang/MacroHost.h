// MacroHost: what the macro language needs of the rest of the program, as
// one table of function pointers. The interpreter, the dispatcher and the
// built-ins of the language core reach datasets, the stored-macro
// library, the message boxes, the progress scopes and files only through
// it, so the core is portable and runs natively against a test double
// (MacroMemHost) as well as inside velplot3 (MacroBind, bound to the
// program's datasets, boxes and progress).
//
// Every member may be null; the MacroHost_* wrappers then give the answer
// of a program without that part: no datasets, no stored macros, silent
// boxes, a progress that never cancels.
#pragma once

#include <cstddef>
#include <cstdio>

struct Dataset;     // the dataset model's record (opaque here)
struct MacroNode;

// What an array node needs of a dataset to view it (not owned).
struct MacroDatasetView {
    Dataset *dataset;
    int cols, rows;
    float *data;        // rows x cols values, row-major
    float *colscale;    // cols values
    float *rowscale;    // rows values
};

struct MacroHost {
    // Datasets, found by the name of their spreadsheet window (ignoring
    // case). Returns 1 and fills *view (when given) when a dataset has the
    // name, else 0.
    int (*find_dataset)(const char *name, MacroDatasetView *view);
    // Makes a new dataset `name` from an array node (a computed array or a
    // view of a dataset) and opens its spreadsheet window. Returns 0 or a
    // MacroStatus.
    int (*assign_dataset)(const char *name, MacroNode *array);

    // Runs the stored macro `name` of the macro library and returns its
    // status; *found is set to 0 when the library has no macro of that name
    // (the status is then -105), else 1.
    int (*run_stored_macro)(const char *name, int *found);

    // Boxes: the syntax-error box with the current line and the number of
    // characters the scanner had read; the run-time error box with a status
    // and the current line; "Feature not implemented [%s][0x%x]." as a
    // system error.
    void (*syntax_error)(const char *line, size_t length, size_t position);
    void (*runtime_error)(int status, const char *line, size_t length);
    void (*not_implemented)(const char *routine, int code);
    // A line for the notebook under evaluation (nothing when none runs).
    void (*print)(const char *line);
    // UTIL_Beep: kind 1 is 440 Hz for 100 ms.
    void (*beep)(int kind);

    // Progress: the "Working..." tick after each evaluated node, and one
    // nested scope at a time for long built-ins (push returns a token that
    // pop takes back). begin_working and tick return 1 when the user
    // cancelled.
    int (*begin_working)(void);
    void *(*progress_push)(int cancellable, const char *text);
    void (*progress_range)(int start_percent, int end_percent, int total);
    void (*progress_text)(const char *text);
    int (*progress_tick)(int step);
    void (*progress_pop)(void *token);

    // Opens a macro text file for reading: `path` made absolute against
    // file_directory and opened in binary mode. Null when it cannot be
    // opened. The caller closes it.
    FILE *(*open_macro_file)(const char *path);
};

// Installs the host (copied); null installs the empty host.
void Macro_SetHost(const MacroHost *host);
// The installed host (never null).
const MacroHost *Macro_GetHost(void);

// Wrappers with the empty host's answers.
int MacroHost_FindDataset(const char *name, MacroDatasetView *view);
int MacroHost_AssignDataset(const char *name, MacroNode *array);        // -100 without a host
int MacroHost_RunStoredMacro(const char *name, int *found);             // -105, found 0
void MacroHost_SyntaxError(const char *line, size_t length, size_t position);
void MacroHost_RuntimeError(int status, const char *line, size_t length);
void MacroHost_NotImplemented(const char *routine, int code);
void MacroHost_Print(const char *line);
void MacroHost_Beep(int kind);
int MacroHost_BeginWorking(void);
void *MacroHost_ProgressPush(int cancellable, const char *text);
void MacroHost_ProgressRange(int start_percent, int end_percent, int total);
void MacroHost_ProgressText(const char *text);
int MacroHost_ProgressTick(int step);
void MacroHost_ProgressPop(void *token);
// Without a host: the path as given when absolute ("/", "\" or a drive
// letter), else file_directory, a "/" and the path; fopen "rb".
FILE *MacroHost_OpenMacroFile(const char *path);
