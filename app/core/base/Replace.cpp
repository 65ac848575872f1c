/*
 * Builds new content under a temporary name and moves it into place with one rename.
 * FILE_ReplaceBegin fills the record with the resolved target, the temporary name and the mode;
 * the caller writes to job->temp, closes it, then calls FILE_ReplaceCommit or FILE_ReplaceAbort.
 * FILE_ReplaceWrite and FILE_ReplaceCopy run that whole sequence themselves. With in_place set,
 * temp and target are the same name, so commit and abort leave the file system alone.
 */
#include "core/base/Replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Loops because write may take fewer bytes than asked; each round advances by what was taken. A
// return of zero counts as failure, since repeating it might never end.
static int write_all(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes at the current offset of to, which stays open for the caller to close.
static int copy_into(int to, const char *from)
{
    int in = open(from, O_RDONLY);
    if (in < 0)
        return -1;
    char buf[65536];
    int result = 0;
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = -1;
        if (n <= 0)
            break;
        if (write_all(to, buf, static_cast<size_t>(n)) != 0) {
            result = -1;
            break;
        }
    }
    close(in);
    return result;
}

int FILE_ReplaceBegin(FileReplace *job, const char *path, int copy_old)
{
    if (!job || !path || !*path)
        return -1;
    // Zeroing leaves temp empty, which tells FILE_ReplaceAbort that there is nothing to remove
    // until a name is stored.
    std::memset(job, 0, sizeof *job);
    // Follow a link to the file it names; a dangling link is replaced by a
    // file at the link's own place only when its target cannot be resolved.
    char resolved[PATH_MAX];
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved))
        std::snprintf(job->target, sizeof job->target, "%s", resolved);
    else if (std::snprintf(job->target, sizeof job->target, "%s", path) >= static_cast<int>(sizeof job->target))
        return -1;
    if (stat(job->target, &st) == 0) {
        // A file the user may not write is not replaced behind its back.
        if (access(job->target, W_OK) != 0)
            return -1;
        job->target_existed = 1;
        job->mode = st.st_mode & 07777;
        if (!S_ISREG(st.st_mode)) {
            job->in_place = 1;
            std::snprintf(job->temp, sizeof job->temp, "%s", job->target);
            return 0;
        }
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0666 & ~022 = 0644.
        mode_t mask = umask(0);
        umask(mask);
        job->mode = 0666 & ~mask;
    }
    if (std::snprintf(job->temp, sizeof job->temp, "%s.XXXXXX", job->target) >= static_cast<int>(sizeof job->temp))
        return -1;
    int fd = mkstemp(job->temp);
    if (fd < 0)
        return -1;
    int ok = 0;
    if (copy_old && job->target_existed)
        ok = copy_into(fd, job->target);
    // A delayed write error may surface only at close, so its result counts too.
    if (close(fd) != 0)
        ok = -1;
    if (ok != 0) {
        unlink(job->temp);
        return -1;
    }
    return 0;
}

int FILE_ReplaceCommit(FileReplace *job)
{
    if (!job)
        return -1;
    if (job->in_place)
        return 0;
    // Flush the content before the name moves, so a crash cannot leave an
    // empty file under the name.
    int fd = open(job->temp, O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    // mkstemp creates the file readable and writable by its owner only. The mode is set before the
    // rename, so the target's name does not show that narrower mode in between.
    chmod(job->temp, job->mode);
    if (rename(job->temp, job->target) != 0) {
        unlink(job->temp);
        return -1;
    }
    return 0;
}

void FILE_ReplaceAbort(FileReplace *job)
{
    if (job && !job->in_place && job->temp[0])
        unlink(job->temp);
}

int FILE_ReplaceWrite(const char *path, const void *data, size_t size)
{
    FileReplace job;
    if (FILE_ReplaceBegin(&job, path, 0) != 0)
        return -1;
    // In place (a device or pipe): opened without waiting for a reader,
    // then written blocking.
    int flags = job.in_place ? (O_WRONLY | O_NONBLOCK) : (O_WRONLY | O_TRUNC);
    int fd = open(job.temp, flags);
    // O_NONBLOCK was needed only for the open; it is cleared here so that write_all waits on a
    // full pipe instead of failing with EAGAIN.
    if (fd >= 0 && job.in_place) {
        int now = fcntl(fd, F_GETFL);
        if (now < 0 || fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
            close(fd);
            fd = -1;
        }
    }
    int ok = fd >= 0 ? write_all(fd, data, size) : -1;
    if (fd >= 0 && close(fd) != 0)
        ok = -1;
    if (ok != 0) {
        FILE_ReplaceAbort(&job);
        return -1;
    }
    return FILE_ReplaceCommit(&job);
}

int FILE_IsRegular(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int FILE_ReplaceCopy(const char *from, const char *to)
{
    struct stat st;
    if (!from || stat(from, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    FileReplace job;
    if (FILE_ReplaceBegin(&job, to, 0) != 0)
        return -1;
    if (job.in_place)
        return -1;   // a backup is a regular file
    int fd = open(job.temp, O_WRONLY | O_TRUNC);
    int ok = fd >= 0 ? copy_into(fd, from) : -1;
    if (fd >= 0 && close(fd) != 0)
        ok = -1;
    if (ok != 0) {
        FILE_ReplaceAbort(&job);
        return -1;
    }
    // Overrides the mode chosen by FILE_ReplaceBegin, which came from the old target or the umask;
    // the commit applies it.
    job.mode = st.st_mode & 07777;
    return FILE_ReplaceCommit(&job);
}
