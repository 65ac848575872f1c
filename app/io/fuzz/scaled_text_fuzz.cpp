// Text identification estimate and the matrix with scales (type 17). The
// estimate from a one-pass scan must be the whole text's estimate.
#include <cstdlib>

#include "FuzzText.h"
#include "io/text/TextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_TEXT_SCALED);
    if (!job)
        return 0;
    ImportRequest from_scan = r;
    IMP_EstimateText(&r, job->text);
    TextScan scan;
    if (TXS_ScanText(job->text, job->text_length, TXS_ESTIMATE, 0, &scan) == 0) {
        if (!scan.plain_pnm) {
            IMP_EstimateFromScan(&from_scan, &scan);
            if (std::memcmp(&from_scan, &r, sizeof r) != 0)
                std::abort();
        }
        TXS_Free(&scan);
    }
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
