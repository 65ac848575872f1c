// LineReader: block reading and line splitting.
#include "LineReader.h"

#include "MirelText.h"
#include "common.h"

namespace mirel {

// Splits a file into lines without needing a line to fit in one block. Next scans buffer_ and
// calls Fill when it is used up; pos_, len_ and skipLF_ carry the position from call to call, so
// one reader must serve the whole pass.
LineReader::LineReader(std::FILE *file, size_t maxLength, bool throwOnLong)
    : file_(file), maxLength_(maxLength), throwOnLong_(throwOnLong)
{
}

bool LineReader::Fill()
{
    if (eof_)
        return false;
    len_ = std::fread(buffer_, 1, kBlockSize, file_);
    pos_ = 0;
    // A short fread means either an error or the end of the file, and ferror tells them apart.
    if (len_ < kBlockSize) {
        if (std::ferror(file_))
            throw FileError(FormatText(text::kFileRead, path_));
        eof_ = true;
    }
    return len_ > 0;
}

bool LineReader::Next(std::string *line, bool *terminated, bool *overlong)
{
    line->clear();
    bool tooLong = false;
    bool any = false;
    while (true) {
        if (pos_ == len_ && !Fill())
            break;
        // The flag outlives Fill, so a CR LF pair split between two blocks still ends one line.
        if (skipLF_) {
            skipLF_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        size_t start = pos_;
        while (pos_ < len_ && buffer_[pos_] != '\r' && buffer_[pos_] != '\n')
            ++pos_;
        size_t run = pos_ - start;
        if (run > 0)
            any = true;
        if (!tooLong) {
            if (line->size() + run >= maxLength_) {
                if (throwOnLong_)
                    throw Exception(text::kLineTooLong);
                // The rest of the line is scanned but dropped, so the next call starts at a line
                // beginning.
                tooLong = true;
                line->clear();
            } else {
                line->append(buffer_ + start, run);
            }
        }
        if (pos_ < len_) {
            skipLF_ = buffer_[pos_] == '\r';
            ++pos_;
            *terminated = true;
            if (overlong)
                *overlong = tooLong;
            return true;
        }
    }
    *terminated = false;
    if (overlong)
        *overlong = tooLong;
    return any;
}

}  // namespace mirel
