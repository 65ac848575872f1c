// Text matrix (type 15) and its 3-D slices.
#include "FuzzText.h"

// Sets sizes, skipped lines and a slice list from four parameter bytes, reads the text as a matrix
// and converts it when the read returned 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_TEXT_MATRIX);
    if (!job)
        return 0;
    uint8_t p2 = param(data, size, 2), p3 = param(data, size, 3);
    r.x = dimension(param(data, size, 0));
    r.y = dimension(param(data, size, 1));
    // A low nibble of 15 asks for the largest depth; others give 0 to 4, so 7 gives 2.
    r.z = (p2 & 0x0F) == 0x0F ? 0x7FFFFFFF : p2 % 5;
    r.skip = (p2 >> 4) % 4;
    r.is_3d = r.z > 1;
    r.slice_plane = p3 % 4;
    const char *lists[] = {"all", "0,2", "", "1 x 3", "-1,999999999999"};
    std::strcpy(r.slices, lists[(p3 >> 2) % 5]);
    if (IMP_ReadTextKinds(job, &r) == 0)
        convert_all(job);
    IMP_FreeJob(job);
    return 0;
}
