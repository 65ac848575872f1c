// Rec: the input files as sequences of records (lines), read the way the
// formatted-input run time reads them: list-directed reads (values separated
// by blanks or commas, a read may continue over several records and drops the
// rest of its last record) and fixed-width fields (I1, F10.0).
//
// Line ends may be LF, CR LF or CR. Every failure names the file and line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Status.h"

struct RecText {
    std::string name;                     // file name used in messages
    std::string data;                     // whole file
    std::vector<std::size_t> start, len;  // records (lines)
    std::size_t next = 0;                 // index of the next record to read
};

// Loads a whole file. On failure fills *err (SURGE_ERR_OPEN naming `name`)
// and returns false; *t is then unchanged.
bool Rec_Load(const std::string& path, const std::string& name, RecText* t, SurgeError* err);

// Makes a RecText from text in memory (for tests and fuzzing).
void Rec_FromString(const std::string& name, std::string_view text, RecText* t);

// Line number (1-based) of the record read last; 0 before the first.
long Rec_LastLine(const RecText* t);

// Next record; false at end of file (the view is then empty).
bool Rec_Next(RecText* t, std::string_view* rec);

// Skips one record whole. At end of file fills SURGE_ERR_EOF and returns false.
bool Rec_Skip(RecText* t, SurgeError* err);

// One item of a list-directed read.
struct RecItem {
    enum Kind { INT, REAL } kind;
    void* p;   // int* or float*
    const char* name;   // for messages
};

enum RecReadResult { REC_READ_OK = 1, REC_READ_EOF = 0, REC_READ_ERROR = -1 };

// List-directed read of n items starting at the next record. Values are
// separated by blanks, tabs, commas or ends of record; "r*v" repeats a value,
// an empty value between commas (or "r*") leaves the item unchanged, "/" ends
// the read leaving the remaining items unchanged. The rest of the last record
// read is dropped. Integers take no decimal point; reals take the forms
// 12, -1.5, .5, 1.5E3, 1.5D3, 1.5e-3. Returns REC_READ_EOF when the file ends
// before every item was read (err filled with SURGE_ERR_EOF), REC_READ_ERROR
// with err filled for an unreadable value.
RecReadResult Rec_ListRead(RecText* t, const RecItem* items, int n, SurgeError* err);

// Parses one real in the forms above (whole token, no blanks). Returns false
// for anything else, or a value outside the float range.
bool Rec_ParseReal(std::string_view tok, float* v);

// Parses one integer ([+-]digits, within int range).
bool Rec_ParseInt(std::string_view tok, int* v);

// Reads field k (0-based) of width w from a record, padded with blanks when
// the record is shorter.
std::string_view Rec_Field(std::string_view rec, std::size_t k, std::size_t w, char* pad);

// Fixed-width real field (Fw.0): blanks inside the field are ignored, an
// all-blank field is 0, a field without a decimal point is a whole number.
// Returns false for an unreadable field.
bool Rec_FieldReal(std::string_view field, float* v);
