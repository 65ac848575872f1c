// Text identification estimate and the matrix with scales (type 17).
#include "FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_TEXT_SCALED);
    if (!job)
        return 0;
    IMP_EstimateText(&r, job->text);
    if (param(data, size, 0) & 1) {
        // Dimensions from the settings instead of the estimate.
        r.x = dimension(param(data, size, 1));
        r.y = dimension(param(data, size, 2));
        r.skip = param(data, size, 3) % 4;
    }
    r.file_type = IMP_TYPE_TEXT_SCALED;
    if (IMP_ReadTextKinds(job, &r) == 0)
        convert_all(job);
    IMP_FreeJob(job);
    return 0;
}
