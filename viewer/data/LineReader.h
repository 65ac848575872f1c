// LineReader: the line splitter every text file of mirel goes through. It
// reads a file in blocks of 32768 bytes and hands out one line at a time;
// a line ends at CR, at LF or at a CR LF pair (one line end), so the passes
// over a data file all see the same lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace mirel {

class LineReader {
public:
    static constexpr size_t kBlockSize = 32768;

    // Reads from `file` (not owned). A line of `maxLength` bytes or more is
    // too long: with `throwOnLong` Next throws Exception("1行の文字数が多すぎ
    // ます"), otherwise it returns the line empty with `overlong` set.
    LineReader(std::FILE *file, size_t maxLength, bool throwOnLong);

    // The next line, without its line end. False at the end of the file (a
    // last run of bytes without a line end is still returned, with
    // *terminated false; an empty one is not a line). Throws FileError when
    // the file cannot be read (`path` names it in the message).
    bool Next(std::string *line, bool *terminated, bool *overlong = nullptr);

    void SetPathForMessages(const std::string &path) { path_ = path; }

private:
    bool Fill();

    std::FILE *file_;
    size_t maxLength_;
    bool throwOnLong_;
    char buffer_[kBlockSize];
    size_t pos_ = 0;
    size_t len_ = 0;
    bool eof_ = false;
    bool skipLF_ = false;  // the previous line ended with CR: a leading LF belongs to it
    std::string path_;
};

}  // namespace mirel
