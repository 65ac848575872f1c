// HdfDataset: the loadhdfdataset built-in (a two-dimensional HDF data set
// read by reference into a new dataset).
#pragma once

struct Plan;

// Reads the data set ref of file (a Windows-form path) into a new dataset
// named by its label (made an identifier; the file's name when it has
// none), with its dimension scales, names, formats and stored range, and
// opens its spreadsheet window. The window, or null when the file fails the
// structure check, the set is not two-dimensional or cannot be read, the
// name is taken or memory runs out (nothing is left behind).
Plan *HDF_ReadDataset(const char *file, int ref);
// The built-in's status: file resolved against file_directory; -112 when
// the file or the data set cannot be read, -114 when a dataset already has
// the set's name (nothing is loaded); otherwise 0 after HDF_ReadDataset.
int MAC_LoadHdfDataset(const char *file, int ref);
// Registers the worker of loadhdfdataset (code 831).
void HdfDataset_Register(void);
