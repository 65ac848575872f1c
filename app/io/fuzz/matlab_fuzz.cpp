// MATLAB level 4 (type 12): the test, the record scan and the reader of every record.
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 0, &r, IMP_TYPE_MATLAB);
    if (!job)
        return 0;
    IMP_IsMatlab(r.path);
    list_and_read(job, &r, IMP_ListMatlab, IMP_ReadMatlab);
    IMP_FreeJob(job);
    return 0;
}
