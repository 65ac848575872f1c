/*
 * Appends one dataset to a file by way of a replacement: PROJ_AppendDataset begins the job, put
 * writes the data and notes in the isolated process, and the reference that comes back decides
 * whether the job is committed or aborted.
 */
#include "io/project/ProjectAppend.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <hdf.h>
#include <mfhdf.h>

#include "core/base/HdfCheck.h"
#include "core/base/Replace.h"
#include "core/model/Dataset.h"
#include "core/base/Isolate.h"
#include "io/project/ProjectFile.h"

namespace {

enum { TAG_NOTES = 700 };

struct AppendJob {
    const Dataset *ds;
    const char *path;
    int with_notes;
    int file_existed;   // else the empty temporary file goes, so the write creates it
};

int put(void *arg, std::string *)
{
    const AppendJob *job = static_cast<const AppendJob *>(arg);
    if (!job->file_existed)
        std::remove(job->path);
    int ref = PROJ_PutDataset(job->ds, job->path);
    if (ref <= 0)
        return -1;
    const char *notes = job->ds->notes;
    if (job->with_notes && notes && notes[0]) {
        DFANclear();
        intn r = DFANputdesc(const_cast<char *>(job->path), TAG_NOTES, static_cast<uint16>(ref),
                             const_cast<char *>(notes), static_cast<int32>(std::strlen(notes)));
        DFANclear();
        // Failed notes fail the whole append: the data set is already in the temporary file, but
        // the caller then aborts the job.
        if (r == FAIL)
            return -1;
    }
    return ref;
}

}  // namespace

int PROJ_AppendDataset(const Dataset *ds, const char *native_path, int with_notes)
{
    if (!ds || !native_path)
        return -1;
    FileReplace job;
    if (FILE_ReplaceBegin(&job, native_path, 1) != 0)
        return -1;
    HdfCheckResult why;
    if (job.in_place || (job.target_existed && !HdfCheck_File(job.temp, &why))) {
        if (!job.in_place)
            FILE_ReplaceAbort(&job);
        return -1;
    }
    AppendJob work = {ds, job.temp, with_notes, job.target_existed};
    std::string unused;
    int ref = Isolate_Run(put, &work, &unused);
    if (ref <= 0) {
        FILE_ReplaceAbort(&job);
        return -1;
    }
    // The reference is handed out only once the replacement has succeeded; a failed commit gives
    // -1.
    return FILE_ReplaceCommit(&job) == 0 ? ref : -1;
}
