/*
 * Lists a folder through one walker that hands each plain file's name to a callback. Both entry
 * points count names in that callback, and the lookup also ends the walk at its match. Nothing is
 * kept between calls, so an index holds only while the folder's listing stays the same.
 */
#include "io/filecmds/DirList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "core/base/File.h"

namespace {

enum { NATIVE_MAX = 4096 };

// Walks the plain files; visit returns true to stop. 0 listed, -1 not.
template <class Visit> int walk(const char *folder, Visit visit)
{
    char native[NATIVE_MAX];
    if (!folder || !*folder || !FILE_NativePath(folder, native, sizeof native))
        return -1;
    DIR *dir = opendir(native);
    if (!dir)
        return -1;
    std::string base(native);
    if (base.empty() || base.back() != '/')
        base += '/';
    while (dirent *e = readdir(dir)) {
        // stat follows links, so a link to a folder is skipped like "." and "..", while a link to
        // a file counts.
        struct stat st;
        std::string full = base + e->d_name;
        // A name whose kind cannot be read is not counted as a plain file.
        if (stat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (visit(e->d_name))
            break;
    }
    closedir(dir);
    return 0;
}

}  // namespace

int DIR_NthPlainFile(const char *folder, int n, std::string *name)
{
    int seen = 0, found = 0;
    int listed = walk(folder, [&](const char *entry) {
        // With n 3 and two files, seen ends at 2, found stays 0 and the result is 1.
        if (++seen != n)
            return false;
        if (name)
            *name = entry;
        found = 1;
        return true;
    });
    if (listed != 0)
        return -1;
    return found ? 0 : 1;
}

int DIR_CountPlainFiles(const char *folder, int *count)
{
    int seen = 0;
    int listed = walk(folder, [&](const char *) {
        ++seen;
        return false;
    });
    if (count)
        *count = listed == 0 ? seen : 0;
    return listed;
}
