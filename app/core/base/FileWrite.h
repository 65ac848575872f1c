// FileWrite: replacing a file's content the way a user expects of its name.
//
// Files the program rewrites (macro texts, preferences, the support
// report, backups) are written in full under a temporary name and renamed
// over the name, so a failed write never leaves half a file in place of a
// good one. A rename replaces whatever stood at the name, so the name is
// resolved first: a symbolic link is followed to its target (the link
// stays a link; a link to a missing file creates that file); the
// temporary is made beside the target (one folder, one file system) and
// takes the target's permission bits (a new file those of a newly created
// file); a name that is not a regular file (a device, a pipe) is written
// in place and never replaced, and a folder or socket is refused.
//
// Paths here are native (Unix) paths: callers convert Windows-form paths
// with FILE_NativePath first.
#pragma once
#include <cstddef>
#include <cstdio>

enum FileTargetKind {
    FILE_TARGET_MISSING = 0,   // nothing stands at the name (or its link's target)
    FILE_TARGET_REGULAR = 1,
    FILE_TARGET_SPECIAL = 2,   // a device or a pipe: written in place
};

// Follows the links of native into target (target_size bytes) and gives
// the kind of what stands there, with its permission bits into *mode when
// given (a missing file: those of a new file). -1 for a folder, a socket,
// a chain of links that does not end, or a path that does not fit.
int FILE_ResolveTarget(const char *native, char *target, size_t target_size, unsigned *mode = nullptr);

// Produces a file's content into f; 1 when every byte went out.
typedef int (*FileWriteFn)(FILE *f, void *context);

// Writes the file at native with write(f, context) as described above.
// 0 ok; -1 on any failure, the name then standing as it was (the
// temporary removed).
int FILE_WriteReplacing(const char *native, FileWriteFn write, void *context);
// Writes size bytes of data the same way.
int FILE_WriteBytes(const char *native, const void *data, size_t size);

// Copies the regular file at native (links followed) to backup (written
// with FILE_WriteReplacing, keeping the source's permission bits). 0 ok;
// -1 when the source is not a regular file or a read or write fails.
int FILE_CopyFile(const char *native, const char *backup);
