/*
 * Replaces a file through a caller's write callback, using a rename as the way back. The old file
 * waits under the same path plus ".~vp" until the callback's result decides which of the two is
 * deleted.
 */
#include "io/project/win/SaveAside.h"

#include <windows.h>

#include <string>

int FILE_WriteAside(const char *path, bool (*write)(void *), void *context)
{
    if (!path || !*path || !write)
        return -1;
    const std::string aside = std::string(path) + ".~vp";
    const bool existed = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    if (existed) {
        // MoveFileA fails when its target exists, so a leftover would block the save.
        DeleteFileA(aside.c_str());   // left by an earlier run that ended midway
        if (!MoveFileA(path, aside.c_str()))
            return -1;
    }
    if (write(context)) {
        if (existed)
            DeleteFileA(aside.c_str());
        return 0;
    }
    if (existed) {
        DeleteFileA(path);   // whatever the failed writer left
        MoveFileA(aside.c_str(), path);
    }
    return -2;
}
