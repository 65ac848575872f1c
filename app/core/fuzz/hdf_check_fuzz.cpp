// Fuzz target of the HDF structure check: the input is a whole file. The
// buffer and file forms of the check must agree; a file the check accepts
// must open in HDF4 (H and V interfaces, annotation directory) without a
// fault, an overrun or a leak, since accepted files are handed to HDF4.
#include "core/base/HdfCheck.h"

#include <hdf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

// Open descriptors of the process: HDF4 keeps a file open (and its
// records allocated) when it gives up on it half-way, which shows here
// at once instead of as a leak at exit.
static int open_descriptors()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HdfCheckResult mem{}, disk{};
    bool sound = HdfCheck_Buffer(data, size, &mem);
    if (sound != (mem.status == HDFCHECK_OK))
        std::abort();

    char path[] = "/tmp/vp_hdfcheck_fuzz_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    bool written = !size || write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        if (HdfCheck_File(path, &disk) != sound || disk.status != mem.status || disk.offset != mem.offset)
            std::abort();
        if (sound) {
            int before = open_descriptors();
            int32 fid = Hopen(path, DFACC_READ, 0);
            if (fid != FAIL) {
                if (Vstart(fid) != FAIL) {
                    VSgetid(fid, -1);
                    Vlone(fid, nullptr, 0);
                    Vend(fid);
                }
                Hclose(fid);
            }
            DFANclear();
            DFANgetdesclen(path, 700, 2);
            DFANclear();
            if (open_descriptors() != before)
                std::abort();
        }
    }
    unlink(path);
    return 0;
}
