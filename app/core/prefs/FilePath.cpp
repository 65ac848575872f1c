/*
 * Joins relative paths to a folder taken from a macro variable, or to the program directory when
 * that variable is unset, and splits off base names.
 */
#include "core/prefs/FilePath.h"

#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

bool FILE_IsAbsolute(const char *path)
{
    if (!path)
        return false;
    if (path[0] == '\\')
        return true;
    // The cast keeps isalpha defined for characters above 127. An empty text stops at its
    // terminator, so path[1] is never read past the end.
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

int FILE_ResolveAgainst(char *out, size_t size, const char *folder, const char *path)
{
    if (!out || size == 0)
        return -1;
    std::string r;
    if (path && FILE_IsAbsolute(path)) {
        r = path;
    } else {
        r = folder ? folder : "";
        if (path) {
            // An empty folder gets no separator: "a.txt" would otherwise become "\a.txt", which
            // counts as absolute.
            if (!r.empty() && r.back() != '\\')
                r += '\\';
            r += path;
        }
    }
    // The terminator needs a byte too, so 260 bytes hold at most 259 characters.
    if (r.size() + 1 > size) {
        out[0] = 0;
        return -1;
    }
    std::memcpy(out, r.c_str(), r.size() + 1);
    return 0;
}

static int resolve(char *out, const char *var, const char *path)
{
    const char *folder = Sym_GetString(var);
    std::string f = folder ? folder : Prefs_ProgramDir();   // copy: getter texts are short-lived
    return FILE_ResolveAgainst(out, FILE_PATH_MAX, f.c_str(), path);
}

int FILE_ResolveOpenPath(char *out, const char *path) { return resolve(out, "file_directory", path); }
int FILE_ResolveSavePath(char *out, const char *path) { return resolve(out, "file_savedirectory", path); }

const char *IMP_BaseName(const char *path)
{
    if (!path)
        return nullptr;
    const char *slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}
