// Raw binary matrices, slices and columns (types 8 and 9); eight parameter bytes choose the layout.
#include "FuzzFile.h"

// Turns eight parameter bytes into a raw-binary request, runs the 3-D search and then the reader
// on the same job, and converts the result only when the read returned 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_file;
    ImportRequest r;
    ImportJob *job = job_for(data, size, 8, &r, IMP_TYPE_BIN_MATRIX);
    if (!job)
        return 0;
    // Bytes from 250 up give sizes near the 32-bit limit (250 gives 0x7FFFFFFF - 5000); smaller
    // ones give 0 to 8, so 20 gives 2.
    auto dim = [&](size_t i) { uint8_t b = param(data, size, i); return b >= 250 ? int32_t(0x7FFFFFFF - (255 - b) * 1000) : int32_t(b % 9); };
    const uint8_t flags = param(data, size, 4);
    r.x = dim(0);
    r.y = dim(1);
    r.z = dim(2);
    r.skip = param(data, size, 3) % 16;
    r.num_type = (flags & 15) % 12;
    r.byte_swap = (flags >> 4) & 1;
    r.column_major = (flags >> 5) & 1;
    r.slice_plane = param(data, size, 5) % 4;
    const uint8_t list = param(data, size, 6);
    std::strcpy(r.slices, list & 1 ? "all" : list & 2 ? "0, 2,-1 9" : "");
    if (param(data, size, 7) & 1) {
        r.file_type = job->file_type = IMP_TYPE_BIN_COLUMNS;
    }
    IMP_Find3D(job, &r);
    if (IMP_ReadBinary(job, &r) == 0)
        convert_all(job);
    IMP_FreeJob(job);
    return 0;
}
