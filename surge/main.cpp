// surge: storm-surge simulation of a bay under a moving typhoon. Reads
// card.dat, map.dat, dep.dat and TyphoonTrack.dat from the working directory
// and writes its result files there (snapshots into the folder "output").
#include <cstdio>
#include <new>

#include "core/Cal.h"
#include "core/Status.h"

int main()
{
    SurgeError err;
    bool ok;
    try {
        ok = SURGE("", stdout, &err);
    } catch (const std::bad_alloc&) {
        ok = Status_Fail(&err, SURGE_ERR_MEMORY, "", 0, "");
    }
    std::fflush(stdout);
    if (!ok) {
        std::fprintf(stderr, "%s\n", Status_Message(err).c_str());
        return 1;
    }
    return 0;
}
