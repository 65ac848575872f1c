// SafeWrite: writing a file under a name the way a user expects of it.
//
// Every file mirel writes (pictures, AVI, mirel.ini) is first written in
// full under a temporary name and then renamed over the name, so a failed
// write never leaves half a file in place of a good one. The rename
// replaces whatever stood at the name, so the name is resolved first:
//   - a symbolic link is followed to its target (the link stays a link and
//     the target gets the new content); a link to a missing file creates
//     that file;
//   - the temporary is made beside the target (the same folder, so the
//     rename stays within one file system) and takes the target's
//     permission bits (a new file those of a newly created file);
//   - a name that is not a regular file (a device, a pipe) is written in
//     place, never replaced; a folder or other kind is refused.
// Failures throw FileError with "ファイル %s に書き込めません" and the
// program path; the temporary is then removed and the name left as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirel {

// What stands at a name to be written.
struct WriteTarget {
    std::string native;   // the Unix path to write: links followed
    bool exists = false;  // something stands there
    bool regular = true;  // a regular file or nothing: write beside and rename
    unsigned mode = 0;    // permission bits for the file written
};

// Resolves the program path `path` (through NativePath). Throws FileError
// for a folder, a socket or a link chain that does not end.
WriteTarget ResolveWriteTarget(const std::string &path);

// Writes `bytes` to `path` as described above.
void WriteFileSafely(const std::string &path, const std::vector<uint8_t> &bytes);

// For writers that make the file themselves: creates an empty temporary
// beside the target and returns its Unix path. Throws FileError (naming
// `path`) when the target is not a regular file or the folder refuses.
std::string MakeTempBeside(const WriteTarget &target, const std::string &path);
// Gives the finished temporary the target's mode and renames it over the
// target; on failure removes it and throws FileError naming `path`.
void CommitTemp(const std::string &temp, const WriteTarget &target, const std::string &path);

}  // namespace mirel
