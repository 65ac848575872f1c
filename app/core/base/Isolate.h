// Isolate: running HDF4 work in a child process.
//
// HDF4 does not recover from a failed write (a full disk, say): the failed
// file keeps an open access record, every later data-set write of the
// process fails too, and some failure paths free memory twice. Writers
// therefore run their HDF4 calls in a child process, which hands back its
// result and a byte string through a pipe; the program's own library state
// never sees a failure. Readers try HDF4 calls whose failure paths are
// unsafe on a child first. When no child process can be made the work runs
// in the calling process.
#pragma once
#include <string>

// Runs work(arg, out) in a child process and returns its result, with the
// bytes it put in *out copied back. A child that dies or reports nothing
// gives -1 and an empty *out; so does one still at work after limit_ms
// milliseconds (when positive), which is then stopped.
int Isolate_Run(int (*work)(void *arg, std::string *out), void *arg, std::string *out, int limit_ms = 0);
