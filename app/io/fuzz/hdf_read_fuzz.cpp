// HDF (types 1 and 3): identification, the record scan, the reader of every record and the Vdata reader; every file passes the structure check before HDF4 sees it.
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 1, &r, IMP_TYPE_HDF);
    if (!job)
        return 0;
    const uint8_t p = param(data, size, 0);
    r.slice_plane = uint8_t(p % 4);
    std::strcpy(r.slices, (p & 4) ? "all" : "0,1");
    int vdata_only = 0;
    if (IMP_IsHdfFile(r.path, &vdata_only)) {
        if (p & 8)
            IMP_ReadHdfVdata(job, &r);
        else
            list_and_read(job, &r, IMP_ListHdf, IMP_ReadHdf);
    }
    IMP_FreeJob(job);
    return 0;
}
