// Text columns (type 18): the column estimate and the delimited and
// fixed-field readers.
#include "FuzzText.h"

// Builds a column request from parameter bytes, takes its dimensions from the estimate or from
// further bytes, reads the text and looks up the columns by number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_TEXT_COLUMNS);
    if (!job)
        return 0;
    uint8_t p0 = param(data, size, 0), p1 = param(data, size, 1);
    r.delimiter = p0 % 8;
    r.strict_delim = (p0 >> 3) & 1;
    r.col_titles = (p0 >> 4) & 1;
    const char *ranges[] = {"1:3,4:8,9", "2,1:1,5:2", "0:99999999999", "1:2 3:4 x 7", ""};
    // The top three bits give 0 to 7, so 5, 6 and 7 pick the first three range texts again.
    std::strcpy(r.fixed_ranges, ranges[(p0 >> 5) % 5]);
    if (p1 & 1) {
        IMP_EstimateColumns(job, &r, job->text);
    } else {
        r.x = dimension(param(data, size, 2));
        r.y = dimension(param(data, size, 3));
        r.skip = (p1 >> 1) % 4;
    }
    IMP_ReadTextKinds(job, &r);
    // Columns are numbered from 1; the lookup runs whatever the read returned.
    for (int i = 1; i <= job->count; ++i)
        IMP_NthColumn(job, i);
    IMP_FreeJob(job);
    return 0;
}
