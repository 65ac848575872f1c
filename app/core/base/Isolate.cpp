// Isolate: the child-process runner of the HDF4 calls.
#include "core/base/Isolate.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

bool write_all(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A pipe write may take only part of the bytes, so the loop goes on from done until the
        // rest is out.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int Isolate_Run(int (*work)(void *arg, std::string *out), void *arg, std::string *out, int limit_ms)
{
    out->clear();
    int fds[2];
    // Work run here, or after a failed fork, is in the caller's own process, where limit_ms has no
    // effect.
    if (pipe(fds) != 0)
        return work(arg, out);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return work(arg, out);
    }
    if (pid == 0) {
        close(fds[0]);
        std::string bytes;
        int32_t rc = work(arg, &bytes);
        // The reply is the four bytes of rc followed by the work's string, so a 6-byte string
        // travels as 10 bytes.
        std::string head(reinterpret_cast<const char *>(&rc), sizeof rc);
        // _exit skips the exit handlers and stdio flushing inherited from the parent. Status 1
        // makes the parent discard a reply cut short.
        _exit(write_all(fds[1], head + bytes) ? 0 : 1);
    }
    // While the parent held this write end open, read would never report the end of the data.
    close(fds[1]);
    std::string got;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    bool late = false;
    for (;;) {
        if (limit_ms > 0) {
            // Time left is recomputed from one fixed deadline, so neither partial data nor
            // interrupted polls extend the limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p = {fds[0], POLLIN, 0};
            const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                late = true;   // the child is stopped; its work counts as failed
                kill(pid, SIGKILL);
                break;
            }
        }
        // The pipe is drained before waitpid, since a child with a reply larger than the pipe's
        // buffer blocks until someone reads.
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    int32_t rc = -1;
    if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got.size() < sizeof rc)
        return -1;
    std::memcpy(&rc, got.data(), sizeof rc);
    *out = got.substr(sizeof rc);
    return rc;
}
