// XWD (type 13): the reader.
#include "FuzzFile.h"

// Hands the input to the XWD reader as a file job, with a null listing function.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 0, &r, IMP_TYPE_XWD);
    if (!job)
        return 0;
    list_and_read(job, &r, nullptr, IMP_ReadXwd);
    IMP_FreeJob(job);
    return 0;
}
