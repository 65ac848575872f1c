// Shared set-up of the file-reader fuzz targets: the readers open their
// files by path, so the input (after a few parameter bytes) is written to a
// file of this process and the reader is given its path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "FuzzText.h"
#include "io/import/Import.h"
#include "io/readers/Readers.h"

namespace fuzz_file {

using fuzz_text::param;
using fuzz_text::quiet_host;

// Writes bytes to this process's input file; its path.
inline const char *write_input(const uint8_t *data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        // The memory file system when there is one, else the temporary folder.
        const char *env = std::getenv("TMPDIR");
        const char *dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : env && *env ? env : P_tmpdir;
        path = std::string(dir) + "/vp_fuzz_" + std::to_string(getpid()) + ".in";
    }
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path.c_str();
}

// A non-interactive request and a job for the input file of type.
inline ImportJob *job_for(const uint8_t *data, size_t size, size_t params, ImportRequest *r, uint32_t type)
{
    quiet_host();
    size_t skip = size < params ? size : params;
    const char *path = write_input(data + skip, size - skip);
    std::memset(r, 0, sizeof *r);
    std::snprintf(r->path, sizeof r->path, "%s", path);
    r->file_type = type;
    r->slices_wanted = 1;
    r->non_interactive = 1;
    ImportJob *job = IMP_NewJob();
    if (!job)
        return nullptr;
    std::snprintf(job->path, sizeof job->path, "%s", path);
    job->file_type = type;
    return job;
}

using fuzz_text::convert_all;

// Lists the records (when lister is given), selects each in turn or all,
// then reads.
inline void list_and_read(ImportJob *job, ImportRequest *r, int (*lister)(ImportJob *, ImportRequest *),
                          int (*reader)(ImportJob *, ImportRequest *))
{
    if (lister) {
        if (lister(job, r) != 0)
            return;
        for (int i = 0; i < r->records_found && i < IMP_RECORDS_MAX; ++i)
            job->records[i].selected = 1;
    }
    IMP_Find3D(job, r);
    if (reader(job, r) == 0)
        convert_all(job);
}

}  // namespace fuzz_file
