// RunFile: the result files of one run. Each is written under a temporary
// name beside the file it becomes and put in place only when the whole run
// has succeeded, so a failed run leaves every file of an earlier run as it
// was and nothing of its own.
//
// What a name stands for is kept: a symbolic link is written through (its
// target is replaced, the link stays), an existing file keeps its
// permissions, and a name that exists as anything but a regular file (a
// device, a pipe, a folder) is refused, never replaced.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/Status.h"

struct RunFile {
    std::string name;     // the name in messages, relative to the run folder
    std::string target;   // the path written (a link's target)
    std::string temp;     // the temporary name beside the target
};

struct RunWriter;

struct RunFiles {
    std::string dir;              // the run folder ("" = working directory)
    std::vector<RunFile> files;   // in the order first written
    RunWriter* writer = nullptr;  // writes files while the run goes on (null: at once); owned
};

// Where the file `path` is to be written: the path itself, or the end of the
// chain of symbolic links it names (the end need not exist yet). Returns
// false with *why set when the end exists and is not a regular file, or the
// links cannot be followed.
bool RunFile_Resolve(const std::string& path, std::string* target, std::string* why);

// Opens the temporary file of name (relative to the run folder) for writing
// from its start, with the permissions of the file it will replace, and
// records it in *r. Returns null with *err filled (SURGE_ERR_WRITE naming
// the file) on failure. The caller closes the stream (RunFile_Close).
std::FILE* RunFile_Open(RunFiles* r, const std::string& name, SurgeError* err);

// Closes a stream of RunFile_Open; false with *err filled when a write or
// the close failed.
bool RunFile_Close(std::FILE* f, const std::string& name, SurgeError* err);

// Writes the pieces, in order, as the whole content of name's temporary file.
bool RunFile_Write(RunFiles* r, const std::string& name, const std::string* pieces, std::size_t count,
                   SurgeError* err);

// Writes the pieces as the whole content of name's temporary file: with a
// writer, handed to it (opened, written and closed while the run goes on; a
// file of the same name still being written is waited for first), else at
// once. False with *err filled when the name cannot be written, or a write
// handed over before has failed (a failure of this one shows in a later
// call, RunFile_Check or RunFile_Commit).
bool RunFile_WriteLater(RunFiles* r, const std::string& name, std::vector<std::string> pieces, SurgeError* err);

// Starts the writer of r (a few threads of its own, writing files of
// different names at the same time). False when it cannot be
// started; the files are then written at once.
bool RunFile_StartWriter(RunFiles* r);

// Without waiting: false with *err filled when a write handed to the writer
// has failed so far.
bool RunFile_Check(RunFiles* r, SurgeError* err);

// Puts every file in place (renames each temporary name onto its target)
// once the writer has finished; stops the writer.
// On failure *err names the file; the files not yet in place are removed.
bool RunFile_Commit(RunFiles* r, SurgeError* err);

// Removes every temporary file of the run once the writer has finished
// (and stops it); what stood at the names stays.
void RunFile_Abandon(RunFiles* r);
