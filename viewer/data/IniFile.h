// IniFile: mirel's INI files, UTF-8 text read and written by its own code
// (the profile functions of the platform would turn Japanese face names into
// question marks on a machine with another code page).
//
// The layout follows the classic INI rules so hand-made and older files
// read as before: "[section]" lines, "key=value" lines, section names and
// keys compared without regard to ASCII case, blanks around keys and values
// ignored, one pair of surrounding quotes taken off a value, lines starting
// with ';' and lines without '=' ignored, the first of two equal keys read.
// Lines end at CR, LF or CR LF; a UTF-8 byte-order mark is skipped. Files are
// written with CR LF line ends and without a byte-order mark.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mirel {

// A whole INI file held in memory for an update.
class IniFile {
public:
    // Reads the file; a missing file gives an empty one. Throws FileError
    // ("ファイル %s を読み込めません") when the file exists but cannot be
    // read; the object is then unchanged.
    void Load(const std::string &path);
    // The value of a key; false when the section or the key is absent.
    bool Read(const std::string &section, const std::string &key, std::string *value) const;
    // Sets a key, replacing its first line in the section, else adding it at
    // the section's end (a missing section is added at the file's end).
    // Line ends in the value become blanks; a value that would not read back
    // as written (surrounding blanks or quotes) is put in double quotes.
    void Write(const std::string &section, const std::string &key, const std::string &value);
    // Writes the file with WriteFileSafely: under a temporary name beside
    // the target (links followed) renamed over it, so a failed write never
    // leaves a half-written file in its place. Throws FileError
    // ("ファイル %s に書き込めません").
    void Save(const std::string &path) const;

    const std::vector<std::string> &Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The keys of one section, gathered in one pass over a file of any size
// (a data file carrying its own settings section is read this way). Lines of
// 65536 bytes or more are skipped.
class IniSection {
public:
    // Reads `section` of the file at `path`; a missing file gives no keys.
    // Throws FileError when the file exists but cannot be read.
    void Read(const std::string &path, const std::string &section);
    // The value of a key (first occurrence); false when absent.
    bool Get(const std::string &key, std::string *value) const;
    size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Splits one INI line: a section header gives kind 1 and its name, a key
// line kind 2 with key and value (blanks and one pair of quotes removed),
// anything else kind 0.
int ParseIniLine(const std::string &line, std::string *name, std::string *value);

}  // namespace mirel
