// File: whole-file reads, file-name parts and the native path boundary.
//
// velplot3 works on Windows-form paths ("Z:\data\a.hdf"). Every call into a
// native library (stdio, HDF4, libpng) goes through FILE_NativePath, which
// asks the converter the Win32 side installs (wine_get_unix_file_name);
// without one (native builds and tests) paths are used as given.
#pragma once
#include <cstddef>

// Converts path to the form native libraries open into out (out_size bytes).
// 1 ok, 0 when the path is null, cannot be converted or does not fit.
int FILE_NativePath(const char *path, char *out, size_t out_size);
// Installs the converter (null restores "use as given"). It returns 1/0 as
// FILE_NativePath does.
void FILE_SetPathConverter(int (*convert)(const char *path, char *out, size_t out_size));

// The whole file, opened in binary mode, in a new buffer with a terminating
// zero byte; its length (without the zero) goes to *length when given.
// Null when the file cannot be opened, sized or read, or is too large for
// memory; a read that ends early at end of file keeps what was read. The
// caller frees the buffer with free().
char *FILE_ReadAll(const char *path, size_t *length = nullptr);
// The same, reading at most max_bytes.
char *FILE_ReadHead(const char *path, size_t max_bytes, size_t *length = nullptr);

// Pointer to the part of path after its last backslash; path itself when it
// has none (null for null).
const char *FILE_BaseName(const char *path);
// The backup name of path: the file name (the part after the last
// backslash) cut at its first point, then ".BAK" ("a\b.c\d.x.y" ->
// "a\b.c\d.BAK"; ".BAK" is appended when the name has no point). 1 ok, 0
// when path is null or the name does not fit out_size.
int FILE_BackupName(const char *path, char *out, size_t out_size);
