// Plain PBM/PGM/PPM (type 19): the test and the reader.
#include "FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_PLAIN_PNM);
    if (!job)
        return 0;
    IMP_IsPlainPnm(job->text);
    if (IMP_ReadPlainPnm(job, &r) == 0)
        convert_all(job);
    IMP_FreeJob(job);
    return 0;
}
