// MacroMemHost: an in-memory host of the macro language for the native
// tests and the command-line runner. It keeps datasets in a list of its
// own and stored macros as texts, and records every box, notebook line and
// beep in a log, one entry per line ("syntax: ...", "runtime: ...", "print: ...",
// "system: ...", "beep: 1"), optionally echoed to a stream.
//
// The dataset handles it gives the interpreter (Dataset*) are its own
// records, never dereferenced outside this module.
#pragma once

#include <cstdio>
#include <string>

struct Dataset;

// A dataset of the in-memory model.
struct MemDataset {
    std::string name;
    int cols = 0, rows = 0;
    float *data = nullptr;      // rows x cols, owned
    float *colscale = nullptr;  // cols, owned
    float *rowscale = nullptr;  // rows, owned
};

// Clears every list and installs the host (Macro_SetHost).
void MemHost_Install(void);
// Frees every list; the host stays installed but empty.
void MemHost_Clear(void);

// A new dataset of cols x rows values, all `value`, with scales 0, 1, ...;
// null when the name is taken (ignoring case)
// or a size is below 1.
MemDataset *MemHost_AddDataset(const char *name, int cols, int rows, float value = 0.0f);
MemDataset *MemHost_FindDataset(const char *name);
// Stores macro text under a name (case-sensitive; replaces).
void MemHost_SetMacro(const char *name, const char *text);
// Notebook evaluation running: print lines are logged only then (default on).
void MemHost_SetNotebook(bool evaluating);
// The progress reports a cancel at its n-th tick or working tick from now
// (0: never).
void MemHost_CancelAfter(int ticks);
// Echo of the log lines (null: none).
void MemHost_SetEcho(FILE *stream);

// The log since the last install or MemHost_ClearLog.
const std::string &MemHost_Log(void);
void MemHost_ClearLog(void);
