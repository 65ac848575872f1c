// ProjectAppend: a dataset appended to an HDF file as a scientific data set,
// exactly as the project file's first element (the same strings, scales
// and range), optionally with its notes as the annotation description of
// (700, the data set's reference).
//
// The file is appended through a replacement (core/base/Replace): a copy of
// the old file takes the new data set and replaces it only when complete,
// and the HDF4 calls run in a child process (core/base/Isolate), so a failure
// leaves the old file and the program's HDF4 state as they were. An
// existing file that is not a sound HDF file is refused. Paths are native.
#pragma once

struct Dataset;

// The data set (and, when with_notes and the dataset has notes, the notes)
// appended to the file at native_path, creating it when absent. The data
// set's reference, or -1.
int PROJ_AppendDataset(const Dataset *ds, const char *native_path, int with_notes);
