// Replace: replacing a file only once its new content is complete.
//
// A writer gets a temporary file beside the target (in the target's own
// folder, so the final rename stays on one file system), writes it in full
// and commits: the temporary file then takes the target's name in one
// rename, with the old file's permission bits. A failed or abandoned write
// removes the temporary file and leaves the old file as it was. A symbolic
// link is followed, so the file it points at is replaced and the link stays;
// a target that is not a regular file (a device, a pipe) is written in place,
// since it cannot be renamed over. A target the caller may not write is
// refused, as removing it would be. Paths here are native paths (after
// FILE_NativePath).
#pragma once
#include <cstddef>

enum { FILE_REPLACE_PATH_MAX = 4096 };

struct FileReplace {
    char target[FILE_REPLACE_PATH_MAX];   // the file that is replaced (links followed)
    char temp[FILE_REPLACE_PATH_MAX];     // where to write; equals target when written in place
    int in_place;                         // 1: target is not a regular file
    int target_existed;                   // 1: target existed when the job began
    unsigned mode;                        // permission bits for the new file
};

// Begins a replacement of path. With copy_old and an existing regular target
// the temporary file starts as a copy of it (for writers that append),
// otherwise it is created empty. 0 ok; -1 when the target exists but may not
// be written, the temporary file cannot be made or the copy fails (nothing is
// left behind).
int FILE_ReplaceBegin(FileReplace *job, const char *path, int copy_old);
// Renames the temporary file over the target. 0 ok; -1 on failure (the
// temporary file is removed and the old file stays).
int FILE_ReplaceCommit(FileReplace *job);
// Removes the temporary file (nothing when written in place).
void FILE_ReplaceAbort(FileReplace *job);
// Writes size bytes to path through a replacement: 0 when all were written
// and committed, -1 otherwise (the old file stays). A pipe nobody reads
// fails at once instead of blocking.
int FILE_ReplaceWrite(const char *path, const void *data, size_t size);
// 1 when path (links followed) is an existing regular file, else 0: what a
// backup can be made of (a device or pipe has no content to keep).
int FILE_IsRegular(const char *path);
// Copies the regular file from (links followed) to the path to through a
// replacement, with from's permission bits: used for backups, so the file
// itself stays at its name (a link stays a link). 0 ok; -1 when from is not
// a regular file or the read or write fails (to then stands as it was).
int FILE_ReplaceCopy(const char *from, const char *to);
