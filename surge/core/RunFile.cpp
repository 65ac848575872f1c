#include "core/RunFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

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

// The entry of name, made (its target resolved) on first use; null with
// *err filled when the name cannot be written.
static const RunFile* Entry(RunFiles* r, const std::string& name, SurgeError* err)
{
    RunFile* f = Find(r, name);
    if (f)
        return f;
    RunFile nf;
    nf.name = name;
    std::string why;
    if (!RunFile_Resolve(Input_Path(r->dir, name.c_str()), &nf.target, &why)) {
        Status_Fail(err, SURGE_ERR_WRITE, name, 0, why);
        return nullptr;
    }
    nf.temp = nf.target + ".part";
    r->files.push_back(nf);
    return &r->files.back();
}

// Opens the temporary file of f from its start, with the permissions of the
// file it will replace (a new file gets the usual ones, 0666 less the umask).
static std::FILE* OpenTemp(const RunFile& f, SurgeError* err)
{
    struct stat st;
    bool keep = stat(f.target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    int fd = open(f.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, keep ? 0600 : 0666);
    if (fd < 0) {
        Status_Fail(err, SURGE_ERR_WRITE, f.name, 0, std::strerror(errno));
        return nullptr;
    }
    if (keep && fchmod(fd, st.st_mode & 07777) != 0) {
        Status_Fail(err, SURGE_ERR_WRITE, f.name, 0, std::strerror(errno));
        close(fd);
        return nullptr;
    }
    std::FILE* s = fdopen(fd, "wb");
    if (!s) {
        Status_Fail(err, SURGE_ERR_WRITE, f.name, 0, std::strerror(errno));
        close(fd);
    }
    return s;
}

std::FILE* RunFile_Open(RunFiles* r, const std::string& name, SurgeError* err)
{
    const RunFile* f = Entry(r, name, err);
    return f ? OpenTemp(*f, err) : nullptr;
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

// The writer: a few threads that write the files handed to them, each file
// by one thread, files of different names at the same time (the system's
// work of taking in a file's pages then goes on in parallel too).
namespace {
struct WriteJob {
    RunFile file;   // opened by the writer: emptying a file is slow
    std::vector<std::string> pieces;
    unsigned long seq = 0;   // order handed over
};
}  // namespace

// Threads of a writer.
static const int kWriters = 4;

struct RunWriter {
    std::vector<std::thread> threads;
    std::mutex m;
    std::condition_variable work, idle;
    std::deque<WriteJob> jobs;
    std::vector<std::string> current;   // the names of the jobs being written
    bool stop = false;
    bool failed = false;           // a write failed: error holds it
    SurgeError error;
    unsigned long failedSeq = 0;   // the failed job (the earliest handed over, if several)
    unsigned long handed = 0;      // jobs handed over so far
};

static bool WritePieces(std::FILE* f, const std::string& name, const std::vector<std::string>& pieces,
                        SurgeError* err)
{
    for (const std::string& p : pieces)
        if (std::fwrite(p.data(), 1, p.size(), f) != p.size()) {
            int e = errno;
            std::fclose(f);
            return Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(e ? e : EIO));
        }
    return RunFile_Close(f, name, err);
}

static void WriterLoop(RunWriter* w)
{
    std::unique_lock<std::mutex> lock(w->m);
    for (;;) {
        while (w->jobs.empty() && !w->stop)
            w->work.wait(lock);
        if (w->jobs.empty())
            return;
        WriteJob job = std::move(w->jobs.front());
        w->jobs.pop_front();
        w->current.push_back(job.file.name);
        lock.unlock();
        SurgeError e;
        std::FILE* f = OpenTemp(job.file, &e);
        bool ok = f && WritePieces(f, job.file.name, job.pieces, &e);
        job.pieces.clear();
        lock.lock();
        w->current.erase(std::find(w->current.begin(), w->current.end(), job.file.name));
        if (!ok && (!w->failed || job.seq < w->failedSeq)) {
            w->failed = true;
            w->error = e;
            w->failedSeq = job.seq;
        }
        if (w->jobs.empty() && w->current.empty())
            w->idle.notify_all();
    }
}

static void JoinWriters(RunWriter* w)
{
    {
        std::lock_guard<std::mutex> lock(w->m);
        w->stop = true;
        w->work.notify_all();
    }
    for (std::thread& t : w->threads)
        t.join();
}

bool RunFile_StartWriter(RunFiles* r)
{
    if (r->writer)
        return true;
    RunWriter* w = new RunWriter();
    try {
        for (int k = 0; k < kWriters; ++k)
            w->threads.emplace_back(WriterLoop, w);
    } catch (const std::exception&) {
        JoinWriters(w);   // those that did start
        delete w;
        return false;
    }
    r->writer = w;
    return true;
}

// Waits until the writer is idle; false with *err when a write failed.
static bool WaitWriter(RunWriter* w, SurgeError* err)
{
    std::unique_lock<std::mutex> lock(w->m);
    while (!w->jobs.empty() || !w->current.empty())
        w->idle.wait(lock);
    if (w->failed) {
        if (err)
            *err = w->error;
        return false;
    }
    return true;
}

static bool StopWriter(RunFiles* r, SurgeError* err)
{
    RunWriter* w = r->writer;
    if (!w)
        return true;
    bool ok = WaitWriter(w, err);
    JoinWriters(w);
    delete w;
    r->writer = nullptr;
    return ok;
}

bool RunFile_Check(RunFiles* r, SurgeError* err)
{
    RunWriter* w = r->writer;
    if (!w)
        return true;
    std::lock_guard<std::mutex> lock(w->m);
    if (w->failed && err)
        *err = w->error;
    return !w->failed;
}

bool RunFile_WriteLater(RunFiles* r, const std::string& name, std::vector<std::string> pieces, SurgeError* err)
{
    RunWriter* w = r->writer;
    if (!w)
        return RunFile_Write(r, name, pieces.data(), pieces.size(), err);
    {
        // A failure so far stops the run; a file of this name still on its
        // way must be written before its temporary file is opened again.
        std::unique_lock<std::mutex> lock(w->m);
        bool pending = std::find(w->current.begin(), w->current.end(), name) != w->current.end();
        for (const WriteJob& j : w->jobs)
            pending |= j.file.name == name;
        if (pending || w->failed) {
            lock.unlock();
            if (!WaitWriter(w, err))
                return false;
        }
    }
    const RunFile* f = Entry(r, name, err);
    if (!f)
        return false;
    std::lock_guard<std::mutex> lock(w->m);
    w->jobs.push_back(WriteJob{*f, std::move(pieces), ++w->handed});
    w->work.notify_one();
    return true;
}

bool RunFile_Commit(RunFiles* r, SurgeError* err)
{
    if (!StopWriter(r, err)) {
        RunFile_Abandon(r);
        return false;
    }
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
    StopWriter(r, nullptr);
    for (const RunFile& f : r->files)
        unlink(f.temp.c_str());
    r->files.clear();
}
