// SafeWrite: links followed, the temporary beside the target, devices
// written in place.
#include "SafeWrite.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MirelText.h"
#include "common.h"

namespace mirel {

namespace {

[[noreturn]] void Refuse(const std::string &path) { throw FileError(FormatText(text::kFileWrite, path)); }

// The folder part of a Unix path ("." when it has none).
std::string Folder(const std::string &p)
{
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

// The permission bits of a newly created file under the current umask.
unsigned NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~unsigned(mask);
}

bool WriteAll(int fd, const std::vector<uint8_t> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

WriteTarget ResolveWriteTarget(const std::string &path)
{
    WriteTarget t;
    t.native = NativePath(path);
    // Follow links one step at a time, so a link to a missing file still
    // names the file to create.
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(t.native.c_str(), &st) != 0) {
            t.mode = NewFileMode();
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.exists = true;
            if (S_ISREG(st.st_mode)) {
                t.mode = unsigned(st.st_mode) & 07777u;
                return t;
            }
            if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode)) {
                t.regular = false;
                return t;
            }
            Refuse(path);   // a folder, a socket
        }
        if (hops >= 40)
            Refuse(path);
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = readlink(t.native.c_str(), buf.data(), buf.size() - 1);
        if (n < 0)
            Refuse(path);
        std::string to(buf.data(), size_t(n));
        t.native = to[0] == '/' ? to : Folder(t.native) + "/" + to;
    }
}

std::string MakeTempBeside(const WriteTarget &target, const std::string &path)
{
    if (!target.regular)
        Refuse(path);
    std::string temp = target.native + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        Refuse(path);
    close(fd);
    return temp;
}

void CommitTemp(const std::string &temp, const WriteTarget &target, const std::string &path)
{
    if (chmod(temp.c_str(), mode_t(target.mode)) != 0 || std::rename(temp.c_str(), target.native.c_str()) != 0) {
        std::remove(temp.c_str());
        Refuse(path);
    }
}

void WriteFileSafely(const std::string &path, const std::vector<uint8_t> &bytes)
{
    const WriteTarget target = ResolveWriteTarget(path);
    if (!target.regular) {
        // A device or a pipe: written in place. A pipe nobody reads fails
        // at once instead of blocking.
        const int fd = open(target.native.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            Refuse(path);
        const int flags = fcntl(fd, F_GETFL);
        bool ok = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, bytes);
        ok = close(fd) == 0 && ok;
        if (!ok)
            Refuse(path);
        return;
    }
    std::string temp = target.native + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        Refuse(path);
    bool ok = WriteAll(fd, bytes);
    ok = close(fd) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        Refuse(path);
    }
    CommitTemp(temp, target, path);
}

}  // namespace mirel
