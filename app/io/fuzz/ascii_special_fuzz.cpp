// "Veltrix ASCII Special" (type 16): the test and the reader.
#include "FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_ASCII_SPECIAL);
    if (!job)
        return 0;
    r.skip = param(data, size, 0) % 4;
    IMP_IsAsciiSpecial(job->text, r.skip);
    if (IMP_ReadTextKinds(job, &r) == 0)
        convert_all(job);
    IMP_FreeJob(job);
    return 0;
}
