// ExpData: a dataset written as tab-separated text or as raw floats.
//
// Both writers go through a replacement (core/base/Replace): the file is
// written in full beside its target and then renamed over it, so a failed
// write (no room, no permission) leaves any older file as it was.
#pragma once
#include <cstddef>
#include <string>

struct Dataset;

// The text form of ds: line 1 is a tab, then each column-scale value in the
// scale format followed by a tab; then one line per row, first row first:
// the row-scale value, then a tab and the value for each column in the data
// format. Every line ends with CR LF. Formats that are not one float
// conversion are replaced by "%6.1f", so a format from a file never reaches
// printf as anything else.
std::string EXP_TextOf(const Dataset *ds);

// Writes EXP_TextOf(ds) to the native path. 0 ok; -1 when the file cannot be
// written (the old file stays).
int EXP_WriteTextFile(const Dataset *ds, const char *native_path);

// Writes the values as rows x columns 32-bit little-endian floats, first row
// first, no header. 0 ok; -1 on failure (the old file stays).
int EXP_WriteRawFile(const Dataset *ds, const char *native_path);
