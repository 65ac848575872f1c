// IniFile: reading, updating and safely rewriting UTF-8 INI files.
#include "IniFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "LineReader.h"
#include "MirelText.h"
#include "SafeWrite.h"
#include "common.h"

namespace mirel {

// Reads and updates INI text, with ParseIniLine as the one grammar behind all lookups. IniFile
// keeps the file as a list of lines, so that Load, Write and Save carry comments, blank lines and
// order along; Write changes memory only, and Save puts it on disk. IniSection goes straight from
// the file to the name and value pairs of one section. Both classes treat a missing file as an
// empty one.
static constexpr size_t kIniLineMax = 65536;

static std::string StripBom(const std::string &line)
{
    // These three bytes are the UTF-8 byte order mark. Left in place, they would hide a '[' at the
    // start of the first line and its section would not be recognised.
    if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF &&
        static_cast<unsigned char>(line[1]) == 0xBB && static_cast<unsigned char>(line[2]) == 0xBF)
        return line.substr(3);
    return line;
}

// Returns 1 for a section header, 2 for an entry and 0 for anything else. Callers must check the
// kind first: 0 leaves both outputs as they were, and 1 leaves value as it was.
int ParseIniLine(const std::string &raw, std::string *name, std::string *value)
{
    std::string line = TrimLeft(raw);
    if (line.empty() || line[0] == ';')
        return 0;
    if (line[0] == '[') {
        // Text after ']' is ignored, and without a ']' the whole rest of the line is the name.
        size_t close = line.find(']');
        *name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return 1;
    }
    // The first '=' splits the line, so "a=b=c" is the name a with the value b=c.
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return 0;
    *name = Trim(line.substr(0, eq));
    std::string v = Trim(line.substr(eq + 1));
    // One matching pair of quotes is removed after trimming, which lets quoted values keep spaces
    // at their ends. The size test keeps a lone quote character as a value.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    *value = v;
    return 2;
}

// Opens a file for reading; nullptr for a missing file; FileError when it
// exists but cannot be opened.
static std::FILE *OpenForReading(const std::string &path)
{
    std::FILE *f = OpenNative(path, "rb");
    // errno is tested right after the open, before another call can change it.
    if (!f && errno != ENOENT && errno != ENOTDIR)
        throw FileError(FormatText(text::kFileRead, path));
    return f;
}

namespace {
struct FileCloser {
    void operator()(std::FILE *f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

// ------------------------------------------------------------------ IniFile

void IniFile::Load(const std::string &path)
{
    // Lines are collected in a local list and swapped in at the end, so an exception while reading
    // leaves the previous content in place.
    std::vector<std::string> lines;
    FilePtr f(OpenForReading(path));
    if (f) {
        LineReader reader(f.get(), kIniLineMax, false);
        reader.SetPathForMessages(path);
        std::string line;
        bool terminated = false, overlong = false;
        while (reader.Next(&line, &terminated, &overlong)) {
            if (lines.empty())
                line = StripBom(line);
            if (!overlong)
                lines.push_back(line);
        }
    }
    lines_.swap(lines);
}

// The first matching entry wins, and sections that repeat the name are searched too. value is left
// alone when nothing matches.
bool IniFile::Read(const std::string &section, const std::string &key, std::string *value) const
{
    bool inSection = false;
    std::string name, v;
    for (const std::string &line : lines_) {
        int kind = ParseIniLine(line, &name, &v);
        if (kind == 1)
            inSection = SameText(name, section);
        else if (kind == 2 && inSection && SameText(name, key)) {
            *value = v;
            return true;
        }
    }
    return false;
}

static std::string EncodeValue(const std::string &value)
{
    std::string v = value;
    // An entry is exactly one line, so a line break inside the value would split it when the file
    // is read again.
    for (char &c : v)
        if (c == '\r' || c == '\n')
            c = ' ';
    bool quote = false;
    if (!v.empty()) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and pass for
        // blanks in the test below.
        unsigned char first = static_cast<unsigned char>(v.front());
        unsigned char last = static_cast<unsigned char>(v.back());
        if (first <= 32 || last <= 32)
            quote = true;
        // ParseIniLine strips one pair of quotes, so a value that already carries a pair gets a
        // second one and comes back unchanged.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            quote = true;
    }
    return quote ? "\"" + v + "\"" : v;
}

void IniFile::Write(const std::string &section, const std::string &key, const std::string &value)
{
    std::string entry = key + "=" + EncodeValue(value);
    std::string name, v;
    // sectionLine tells whether the section exists; lastInSection is its last line that is not
    // blank, where a new entry goes.
    size_t sectionLine = std::string::npos, lastInSection = std::string::npos;
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        int kind = ParseIniLine(lines_[i], &name, &v);
        if (kind == 1) {
            if (inSection)
                break;  // the end of the first matching section
            inSection = SameText(name, section);
            if (inSection)
                sectionLine = lastInSection = i;
        } else if (inSection) {
            if (kind == 2 && SameText(name, key)) {
                // The whole line is replaced, so the key takes the caller's spelling and any
                // spacing around '=' is lost.
                lines_[i] = entry;
                return;
            }
            // Blank lines are passed over so that they stay between sections: in "[A]", "x=1", "",
            // "[B]" a new key of A lands directly after x=1.
            if (!Trim(lines_[i]).empty())
                lastInSection = i;
        }
    }
    if (sectionLine == std::string::npos) {
        // Sets a new section apart with one blank line, unless the text is empty or already ends
        // in a blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.push_back("");
        lines_.push_back("[" + section + "]");
        lines_.push_back(entry);
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastInSection + 1), entry);
}

void IniFile::Save(const std::string &path) const
{
    std::vector<uint8_t> bytes;
    for (const std::string &line : lines_) {
        // Every line gets CR LF, the last one included, whatever line ends the file had; the byte
        // order mark removed by Load is not written back.
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    WriteFileSafely(path, bytes);
}

// --------------------------------------------------------------- IniSection

void IniSection::Read(const std::string &path, const std::string &section)
{
    // Filled locally and swapped in at the end, so a read error keeps the earlier entries.
    std::vector<std::pair<std::string, std::string>> entries;
    FilePtr f(OpenForReading(path));
    if (f) {
        LineReader reader(f.get(), kIniLineMax, false);
        reader.SetPathForMessages(path);
        std::string line, name, value;
        bool terminated = false, overlong = false, first = true, inSection = false;
        while (reader.Next(&line, &terminated, &overlong)) {
            if (first) {
                line = StripBom(line);
                first = false;
            }
            if (overlong)
                continue;
            int kind = ParseIniLine(line, &name, &value);
            if (kind == 1)
                inSection = SameText(name, section);
            else if (kind == 2 && inSection)
                entries.emplace_back(name, value);
        }
    }
    entries_.swap(entries);
}

bool IniSection::Get(const std::string &key, std::string *value) const
{
    for (const auto &e : entries_) {
        if (SameText(e.first, key)) {
            *value = e.second;
            return true;
        }
    }
    return false;
}

}  // namespace mirel
