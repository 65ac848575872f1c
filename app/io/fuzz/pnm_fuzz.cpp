// Raw PBM/PGM/PPM (type 10): the test and the reader.
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 0, &r, IMP_TYPE_PNM);
    if (!job)
        return 0;
    IMP_IsPnm(r.path);
    list_and_read(job, &r, nullptr, IMP_ReadPnm);
    IMP_FreeJob(job);
    return 0;
}
