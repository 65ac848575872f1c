/*
 * Turns a name into a path, a kind and permission bits through resolve, then lets the kind choose
 * how content goes out: straight into a device or pipe, or through a temporary that is renamed
 * over the path. The content comes from a callback; writing a block of bytes is one such callback,
 * and copying a file reads the source whole and then writes it as a block. Nothing is kept between
 * calls, so each one looks at the name afresh.
 */
#include "core/base/FileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The permission bits of a newly created file under the current umask.
unsigned new_file_mode()
{
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

std::string folder_of(const std::string &p)
{
    // A bare name lies in the current folder. For "/a" the slash is at 0 and the prefix would be
    // empty, hence "/".
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

// Follows links one step at a time (so a link to a missing file still
// names the file to create).
int resolve(const char *native, std::string *target, unsigned *mode)
{
    if (!native || !*native)
        return -1;
    std::string at = native;
    // Bounds circular links: 40 links can be followed, and a 41st ends in -1.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st;
        // lstat sees the link itself, where stat would fail on a link to a missing file. A missing
        // folder also lands here and fails later, when the temporary cannot be made.
        if (lstat(at.c_str(), &st) != 0) {
            *target = at;
            *mode = new_file_mode();
            return FILE_TARGET_MISSING;
        }
        if (!S_ISLNK(st.st_mode)) {
            *target = at;
            *mode = static_cast<unsigned>(st.st_mode) & 07777u;
            if (S_ISREG(st.st_mode))
                return FILE_TARGET_REGULAR;
            if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode))
                return FILE_TARGET_SPECIAL;
            return -1;
        }
        std::vector<char> buf(PATH_MAX + 1);
        ssize_t n = readlink(at.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0)
            return -1;
        std::string to(buf.data(), static_cast<size_t>(n));
        // A relative link counts from the folder that holds it: "/a/b" pointing to "c/d" gives
        // "/a/c/d".
        at = to[0] == '/' ? to : folder_of(at) + "/" + to;
    }
    return -1;
}

struct Bytes {
    const void *data;
    size_t size;
};

int write_bytes(FILE *f, void *context)
{
    const Bytes *b = static_cast<const Bytes *>(context);
    // With no bytes the data pointer may be null, so fwrite is skipped.
    return !b->size || std::fwrite(b->data, 1, b->size, f) == b->size;
}

} // namespace

int FILE_ResolveTarget(const char *native, char *target, size_t target_size, unsigned *mode)
{
    std::string t;
    unsigned m = 0;
    int kind = resolve(native, &t, &m);
    if (kind < 0 || !target || t.size() + 1 > target_size)
        return -1;
    std::memcpy(target, t.c_str(), t.size() + 1);
    if (mode)
        *mode = m;
    return kind;
}

int FILE_WriteReplacing(const char *native, FileWriteFn write, void *context)
{
    std::string target;
    unsigned mode = 0;
    int kind = resolve(native, &target, &mode);
    if (kind < 0 || !write)
        return -1;
    if (kind == FILE_TARGET_SPECIAL) {
        // In place; a pipe nobody reads fails at once instead of blocking.
        int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return -1;
        int flags = fcntl(fd, F_GETFL);
        // Only the open must not block; with the flag cleared, writes to a slow reader wait
        // instead of failing.
        FILE *f = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "wb") : nullptr;
        if (!f) {
            close(fd);
            return -1;
        }
        int ok = write(f, context);
        // fclose stands first so that it runs even after a failed write, and because flushing the
        // last buffered bytes can fail too.
        ok = std::fclose(f) == 0 && ok;
        return ok ? 0 : -1;
    }
    std::string temp = target + ".XXXXXX";
    // mkstemp fills in the X characters in place, so temp holds the real name from here on.
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return -1;
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        std::remove(temp.c_str());
        return -1;
    }
    int ok = write(f, context);
    ok = std::fclose(f) == 0 && ok;
    // mkstemp creates the file with owner-only access, so the bits are set before the rename makes
    // it visible under the target's name.
    if (!ok || chmod(temp.c_str(), static_cast<mode_t>(mode)) != 0 || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return -1;
    }
    return 0;
}

int FILE_WriteBytes(const char *native, const void *data, size_t size)
{
    Bytes b = {data, size};
    return FILE_WriteReplacing(native, write_bytes, &b);
}

int FILE_CopyFile(const char *native, const char *backup)
{
    std::string source;
    unsigned mode = 0;
    if (resolve(native, &source, &mode) != FILE_TARGET_REGULAR || !backup)
        return -1;
    FILE *in = std::fopen(source.c_str(), "rb");
    if (!in)
        return -1;
    std::vector<char> bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    bool read_ok = !std::ferror(in);
    // The source is read and closed before anything is written, so a backup name that leads back
    // to the source still gets complete bytes.
    std::fclose(in);
    if (!read_ok || FILE_WriteBytes(backup, bytes.data(), bytes.size()) != 0)
        return -1;
    // The backup keeps the source's permission bits.
    std::string made;
    unsigned ignored = 0;
    // Resolved again because the write gave the backup its own earlier bits or those of a new
    // file. A device or pipe keeps its bits.
    if (resolve(backup, &made, &ignored) == FILE_TARGET_REGULAR)
        chmod(made.c_str(), static_cast<mode_t>(mode));
    return 0;
}
