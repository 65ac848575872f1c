// surge: storm-surge simulation of a bay under a moving typhoon. Reads
// card.dat, map.dat, dep.dat and TyphoonTrack.dat from the working directory
// and writes its result files there (snapshots into the folder "output").
// SURGE_THREADS sets the number of threads (default: the processors).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/Cal.h"
#include "core/Status.h"

int main()
{
    SurgeError err;
    bool ok;
    try {
        ok = SURGE("", stdout, &err, stderr);
    } catch (const std::bad_alloc&) {
        ok = Status_Fail(&err, SURGE_ERR_MEMORY, "", 0, "");
    }
    // The console is output too: a failed write to it fails the program.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        int e = errno ? errno : EIO;
        if (ok)
            ok = Status_Fail(&err, SURGE_ERR_WRITE, "standard output", 0, std::strerror(e));
    }
    if (!ok) {
        std::fprintf(stderr, "%s\n", Status_Message(err).c_str());
        return 1;
    }
    return 0;
}
