// GIF (type 14): the test and the reader with its LZW decoder.
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 0, &r, IMP_TYPE_GIF);
    if (!job)
        return 0;
    IMP_IsGif(r.path);
    list_and_read(job, &r, nullptr, IMP_ReadGif);
    IMP_FreeJob(job);
    return 0;
}
