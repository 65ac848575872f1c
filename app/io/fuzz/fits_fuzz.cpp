// FITS (type 7): the test, the dimension scan and the reader; the first byte chooses the slice plane and list.
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 1, &r, IMP_TYPE_FITS);
    if (!job)
        return 0;
    const uint8_t p = param(data, size, 0);
    r.slice_plane = uint8_t(p % 4);
    std::strcpy(r.slices, (p & 4) ? "all" : (p & 8) ? "1,0" : "");
    IMP_IsFits(r.path);
    IMP_FitsDims(r.path, &r);
    list_and_read(job, &r, nullptr, IMP_ReadFits);
    IMP_FreeJob(job);
    return 0;
}
