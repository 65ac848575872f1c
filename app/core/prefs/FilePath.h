// FilePath: paths relative to the open and save folders, and base names.
//
// Paths are in Windows form (drive letters and backslashes), as the
// program's settings hold them.
#pragma once
#include <cstddef>

enum { FILE_PATH_MAX = 260 };

// out (FILE_PATH_MAX bytes) receives path when it is absolute (a leading
// backslash or a drive letter and colon), else file_directory, a backslash
// and path; a null path gives the folder itself. An unset folder counts as
// the program directory (the folders are set after the preferences file
// runs). Returns 0, or -1 when the result does not fit (out is then empty).
int FILE_ResolveOpenPath(char *out, const char *path);
// The same against file_savedirectory.
int FILE_ResolveSavePath(char *out, const char *path);
// The same against any folder (null or empty: none, the path stays relative).
int FILE_ResolveAgainst(char *out, size_t size, const char *folder, const char *path);
// True for a path with a leading backslash or a drive letter and colon.
bool FILE_IsAbsolute(const char *path);

// The text after the last backslash, the whole text when there is none,
// null for null.
const char *IMP_BaseName(const char *path);
