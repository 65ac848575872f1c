// SaveAside: a file written in place of an older one without losing the
// older one on failure. The old file is moved aside (renamed beside it)
// before the writer runs, so a writer that appends starts a fresh file; it
// is deleted once the writer succeeded and moved back when it failed.
#pragma once

// Runs write(context) for path. 0 written; -1 the old file could not be
// moved aside (nothing written); -2 the writer failed (the old file is
// back at path).
int FILE_WriteAside(const char *path, bool (*write)(void *context), void *context);
