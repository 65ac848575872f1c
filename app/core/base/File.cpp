/*
 * Reads files into allocated buffers and derives names from backslash paths. Both readers go
 * through read_file, which converts the path first and returns a zero-terminated buffer that the
 * caller must free, or null on failure.
 */
#include "core/base/File.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static int (*g_convert)(const char *, char *, size_t) = nullptr;

void FILE_SetPathConverter(int (*convert)(const char *path, char *out, size_t out_size))
{
    g_convert = convert;
}

int FILE_NativePath(const char *path, char *out, size_t out_size)
{
    if (!path || !out || out_size == 0)
        return 0;
    // An installed converter takes over completely, including the check against out_size.
    if (g_convert)
        return g_convert(path, out, out_size);
    size_t len = std::strlen(path);
    if (len >= out_size)
        return 0;
    std::memcpy(out, path, len + 1);
    return 1;
}

static char *read_file(const char *path, size_t max_bytes, size_t *length)
{
    if (length)
        *length = 0;
    char native[4096];
    if (!FILE_NativePath(path, native, sizeof native))
        return nullptr;
    FILE *f = std::fopen(native, "rb");
    if (!f)
        return nullptr;
    char *buf = nullptr;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        size_t want = static_cast<size_t>(size);
        if (want > max_bytes)
            want = max_bytes;
        // Keeps want + 1, the extra byte being for the terminator, from wrapping to 0.
        if (want < SIZE_MAX - 1)
            buf = static_cast<char *>(std::malloc(want + 1));
        if (buf) {
            size_t got = std::fread(buf, 1, want, f);
            // A short read without an error is accepted, and length then reports the bytes really
            // read.
            if (got < want && std::ferror(f)) {
                std::free(buf);
                buf = nullptr;
            } else {
                buf[got] = 0;
                if (length)
                    *length = got;
            }
        }
    }
    std::fclose(f);
    return buf;
}

char *FILE_ReadAll(const char *path, size_t *length)
{
    return read_file(path, SIZE_MAX - 2, length);
}

char *FILE_ReadHead(const char *path, size_t max_bytes, size_t *length)
{
    return read_file(path, max_bytes, length);
}

const char *FILE_BaseName(const char *path)
{
    if (!path)
        return nullptr;
    const char *slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

int FILE_BackupName(const char *path, char *out, size_t out_size)
{
    if (!path || !out || out_size == 0)
        return 0;
    const char *name = FILE_BaseName(path);
    // Cuts at the first point of the base name, so points in directories do not count:
    // C:\A.B\PLAN.V2.DAT becomes C:\A.B\PLAN.BAK.
    const char *point = std::strchr(name, '.');
    size_t keep = point ? static_cast<size_t>(point - path) : std::strlen(path);
    // The 5 covers .BAK and its terminator: PLAN.DAT keeps 4 bytes and needs a buffer of 9.
    if (keep + 5 > out_size)
        return 0;
    std::memcpy(out, path, keep);
    std::memcpy(out + keep, ".BAK", 5);
    return 1;
}
