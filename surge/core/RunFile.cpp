#include "core/RunFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Input.h"

bool RunFile_Resolve(const std::string& path, std::string* target, std::string* why)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                *target = p;   // a new file (or a link to one that is not there yet)
                return true;
            }
            *why = std::strerror(errno);
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            *target = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            *why = "not a regular file (a device, pipe or folder); it is not replaced";
            return false;
        }
        std::vector<char> buf((std::size_t)st.st_size + 256);
        ssize_t n = readlink(p.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) {
            *why = std::strerror(errno);
            return false;
        }
        std::string to(buf.data(), (std::size_t)n);
        if (to.empty() || to[0] != '/') {
            // Relative to the folder that holds the link.
            std::size_t slash = p.rfind('/');
            if (slash != std::string::npos)
                to = p.substr(0, slash + 1) + to;
        }
        p = to;
    }
    *why = std::strerror(ELOOP);
    return false;
}

static RunFile* Find(RunFiles* r, const std::string& name)
{
    for (RunFile& f : r->files)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::FILE* RunFile_Open(RunFiles* r, const std::string& name, SurgeError* err)
{
    RunFile* f = Find(r, name);
    if (!f) {
        RunFile nf;
        nf.name = name;
        std::string why;
        if (!RunFile_Resolve(Input_Path(r->dir, name.c_str()), &nf.target, &why)) {
            Status_Fail(err, SURGE_ERR_WRITE, name, 0, why);
            return nullptr;
        }
        nf.temp = nf.target + ".part";
        r->files.push_back(nf);
        f = &r->files.back();
    }
    // The permissions of the file it replaces; a new file gets the usual
    // ones (0666 less the umask).
    mode_t mode = 0666;
    struct stat st;
    bool keep = stat(f->target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    int fd = open(f->temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, keep ? 0600 : mode);
    if (fd < 0) {
        Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(errno));
        return nullptr;
    }
    if (keep && fchmod(fd, st.st_mode & 07777) != 0) {
        Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    std::FILE* s = fdopen(fd, "wb");
    if (!s) {
        Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(errno));
        close(fd);
    }
    return s;
}

bool RunFile_Close(std::FILE* f, const std::string& name, SurgeError* err)
{
    bool ok = std::ferror(f) == 0;
    int e = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok)
        return Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(e ? e : EIO));
    return true;
}

bool RunFile_Write(RunFiles* r, const std::string& name, const std::string* pieces, std::size_t count,
                   SurgeError* err)
{
    std::FILE* f = RunFile_Open(r, name, err);
    if (!f)
        return false;
    for (std::size_t k = 0; k < count; ++k)
        if (std::fwrite(pieces[k].data(), 1, pieces[k].size(), f) != pieces[k].size()) {
            int e = errno;
            std::fclose(f);
            return Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(e ? e : EIO));
        }
    return RunFile_Close(f, name, err);
}

bool RunFile_Commit(RunFiles* r, SurgeError* err)
{
    for (std::size_t k = 0; k < r->files.size(); ++k) {
        const RunFile& f = r->files[k];
        if (std::rename(f.temp.c_str(), f.target.c_str()) != 0) {
            Status_Fail(err, SURGE_ERR_WRITE, f.name, 0, std::strerror(errno));
            r->files.erase(r->files.begin(), r->files.begin() + (long)k);
            RunFile_Abandon(r);
            return false;
        }
    }
    r->files.clear();
    return true;
}

void RunFile_Abandon(RunFiles* r)
{
    for (const RunFile& f : r->files)
        unlink(f.temp.c_str());
    r->files.clear();
}
