// TextScan: one pass over a text file (or a text in memory) that counts its
// header lines, estimates its layout and converts its number tokens.
//
// The file is read in large blocks and normalised block by block exactly as
// TXT_NormalizeLineEnds normalises a whole text (CR LF, CR and FF become one
// LF, the text ends at its first NUL and in an LF), so lines, header lines
// and tokens are those of the whole-file text, without holding the text:
// the values and the header lines are all the scan keeps. The text readers
// of the matrix layouts take their values from a scan, and identification
// takes its estimate and the values from the same scan, so a file opened
// through File > Open is read and converted once.
#pragma once
#include <cstddef>
#include <cstdint>

struct TextScan {
    int32_t skip;               // header lines before the values
    int64_t length;             // the normalised text's length (without its NUL)
    int64_t rest;               // characters from the first line after the header to the end
    char *header;               // the header lines as the normalised text holds them (malloc'ed), or null
    // Values of the tokens after the header in text order: every token
    // (NaN for one that is not a number) when scanned with TXS_ALL_VALUES,
    // else the leading tokens that are numbers. malloc'ed; may be taken
    // over (set to null).
    float *values;
    int64_t stored;             // values held
    int64_t count;              // tokens after the header
    int64_t numbers;            // leading tokens that are numbers
    // The layout estimate (TXS_ESTIMATE only), over the lines after the header:
    int32_t first_numbers;      // numbers on the first line (0 when one token is not a number)
    int32_t first_blank_tokens; // tokens of that line split at blank, TAB, CR and VT
    int64_t lines;              // lines
    int32_t same;               // every line holds first_numbers numbers
    int64_t scaled_rows;        // lines after the first holding first_numbers + 1 numbers, up to the first that does not
    int32_t plain_pnm;          // the text begins "P1", "P2" or "P3": nothing else was scanned
};

enum {
    TXS_ESTIMATE = 1,           // header lines end at the first line whose first token is a number; estimate the layout
    TXS_ALL_VALUES = 2,         // keep every token's value, not only the leading numbers
};

// Scans the file at path (Windows form, opened through IMP_Open). Without
// TXS_ESTIMATE the first skip lines are the header. Returns 0 with *scan
// filled (free it with TXS_Free), or an ImportErrorCode with *scan empty:
// 5 the file cannot be opened or measured, or is 2^31 - 3 bytes or longer,
// 4 cannot be read, 3 out of memory.
int TXS_ScanFile(const char *path, int flags, int skip, TextScan *scan);
// The same reading blocks of about block bytes (TXS_ScanFile: 2 MiB).
int TXS_ScanFileBlocks(const char *path, int flags, int skip, size_t block, TextScan *scan);
// The same over a normalised text (it ends at its first NUL); length is
// the text's length as its owner counts it (the scan's length).
int TXS_ScanText(const char *text, int64_t length, int flags, int skip, TextScan *scan);
// Frees the scan's buffers and empties it; a null scan is ignored.
void TXS_Free(TextScan *scan);
