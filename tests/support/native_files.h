// Test support for native tests of code that works on Windows-form paths:
// the Wine drive mapping done by hand, and whole-file reads.
#pragma once

#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// "Z:\a\b" -> "/a/b": the drive letter and colon dropped and backslashes
// turned into slashes, as wine maps drive Z. Installed with
// FILE_SetPathConverter. 1 ok, 0 when out is too small.
inline int z_drive(const char *path, char *out, size_t size)
{
    std::string s = path;
    if (s.size() >= 2 && s[1] == ':')
        s = s.substr(2);
    for (char &c : s)
        if (c == '\\')
            c = '/';
    if (s.size() + 1 > size)
        return 0;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return 1;
}

// The whole file as bytes ("" when it cannot be read).
inline std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
