// Shared set-up of the text-reader fuzz targets: a quiet import host and a
// job whose text is the fuzzer's input after a few parameter bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/import/Import.h"
#include "io/text/ImportText.h"

namespace fuzz_text {

// The first kParams bytes choose settings; the rest is the file.
const size_t kParams = 4;

inline void quiet_host()
{
    ImportHost host = {};
    host.box = [](HWND, const char *, const char *, unsigned) { return 1; };
    host.busy = [] { return 0; };
    IMP_SetHost(&host);
}

inline uint8_t param(const uint8_t *data, size_t size, int i) { return size > size_t(i) ? data[i] : 0; }

// A dimension from a parameter byte: small (below 17) for most values, and
// huge for bytes of 250 and up, so the size checks are reached too.
inline int32_t dimension(uint8_t b) { return b >= 250 ? int32_t(0x7FFFFFFF - (255 - b) * 1000) : b % 17; }

// A job named Z:\fuzz\in.txt holding the text; null when out of memory.
inline ImportJob *job_for(const uint8_t *data, size_t size, ImportRequest *r, uint32_t type)
{
    quiet_host();
    std::memset(r, 0, sizeof *r);
    std::strcpy(r->path, "Z:\\fuzz\\in.txt");
    r->file_type = type;
    r->slices_wanted = 1;
    r->non_interactive = 1;
    ImportJob *job = IMP_NewJob();
    if (!job)
        return nullptr;
    std::strcpy(job->path, r->path);
    job->file_type = type;
    size_t skip = size < kParams ? size : kParams;
    if (IMP_SetJobText(job, r, data + skip, size - skip) != 0) {
        IMP_FreeJob(job);
        return nullptr;
    }
    return job;
}

// Converts every array the reader made, as the engine does next.
inline void convert_all(ImportJob *job)
{
    for (int i = 1; i <= job->count; ++i)
        if (ImportedArray *a = IMP_NthArray(job, i))
            IMP_ArrayToFloat(a, nullptr);
}

}  // namespace fuzz_text
