/*
 * Turns text files into float arrays and columns, and plain PNM images into integer arrays.
 * Identification comes first: the estimate functions store header lines, sizes and a file type in
 * the ImportRequest, and the readers trust those numbers later. IMP_ReadTextKinds then picks a
 * reader for the type, hands it a status pointer and reports whatever failure it leaves there. The
 * matrix layouts work from the job's TextScan, a list of converted values that can be made without
 * keeping the text. The column and PNM readers need job->text instead, and loading that text
 * through IMP_JobText discards the scan.
 */
#include "io/text/ImportText.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/Num.h"
#include "core/prefs/FilePath.h"
#include "io/text/TextScan.h"
#include "io/text/Txt.h"

// ---- Small helpers ---------------------------------------------------------

static const char *skip_lines(const char *text, int64_t n)
{
    const char *p = text;
    // The test of *p ends the walk at the terminating NUL, so an n beyond the last line gives an
    // empty string. A zero or negative n gives text itself.
    for (int64_t i = 0; i < n && *p; ++i)
        p = TXT_NextLine(p);
    return p;
}

// a x b x c, or INT64_MAX when that overflows (the factors are not negative).
static int64_t product(int64_t a, int64_t b, int64_t c = 1)
{
    int64_t ab, abc;
    // The || matters: abc is computed only when ab is valid. Callers pass the INT64_MAX result on
    // to values_fit, which refuses it for any real text length, so they need no overflow test of
    // their own.
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc))
        return INT64_MAX;
    return abc;
}

// count values can stand in a text of length characters: each needs at
// least itself and a separator.
static bool values_fit(int64_t count, int64_t length)
{
    // The last value needs no separator, hence the + 1: "1 2 3 4" has length 7, and 7 / 2 + 1 = 4
    // values fit while 5 do not. Readers test this before allocating, so a huge size claimed by a
    // small file is refused cheaply.
    return count >= 0 && count <= length / 2 + 1;
}

// snprintf cuts the result to the size of a->name and terminates it, so with a very long base name
// it is the suffix that gets lost.
static void set_base_name(ImportedArray *a, const char *path, const char *suffix = nullptr)
{
    const char *base = IMP_BaseName(path);
    std::snprintf(a->name, sizeof a->name, "%s%s", base ? base : "", suffix ? suffix : "");
}

// A copy of the header text before end (null when empty or out of memory).
static char *header_copy(const char *text, const char *end)
{
    // end must not lie before text, because the difference is turned into an unsigned size.
    size_t n = static_cast<size_t>(end - text);
    if (n == 0)
        return nullptr;
    char *notes = static_cast<char *>(std::malloc(n + 1));
    if (!notes)
        return nullptr;
    std::memcpy(notes, text, n);
    notes[n] = 0;
    return notes;
}

// Prefers the cached length and measures the text only when that is 0. The scan's length serves a
// job that holds no text, which lets values_fit work in both cases.
static int64_t text_length(const ImportJob *job)
{
    if (job->text_length > 0)
        return job->text_length;
    if (job->text)
        return static_cast<int64_t>(std::strlen(job->text));
    return job->scan ? job->scan->length : 0;
}

// TXS_Free releases what the scan holds and free the struct itself. Any pointer taken from the
// scan, such as its values or header, is dead afterwards.
static void drop_scan(ImportJob *job)
{
    TXS_Free(job->scan);
    std::free(job->scan);
    job->scan = nullptr;
}

// The job's scan of the tokens after skip header lines (every token's
// value with all_values, else the leading numbers): the scan it holds when
// that fits, else a new one of the job's text or, without text, of its
// file in one pass. Null with *status 3 (no memory) or 4 (cannot read).
static TextScan *job_scan(ImportJob *job, int skip, bool all_values, int *status)
{
    TextScan *s = job->scan;
    // The held scan fits when it starts after the same header and stores exactly the wanted
    // values. With 10 tokens of which the seventh is a word, a scan storing the 6 leading numbers
    // serves the matrix readers but not the slices. If every token is a number the two counts
    // agree and one scan serves both.
    if (s && !s->plain_pnm && s->skip == skip && s->stored == (all_values ? s->count : s->numbers))
        return s;
    drop_scan(job);
    s = static_cast<TextScan *>(std::calloc(1, sizeof(TextScan)));
    if (!s) {
        *status = IMP_ERR_MEMORY;
        return nullptr;
    }
    int flags = all_values ? TXS_ALL_VALUES : 0;
    // Text already held by the job goes before the file, so text given through IMP_SetJobText is
    // what gets scanned.
    int r = job->text ? TXS_ScanText(job->text, text_length(job), flags, skip, s)
                      : TXS_ScanFile(job->path, flags, skip, s);
    // Every failure except lack of memory is passed on as a read error.
    if (r != 0) {
        std::free(s);
        *status = r == IMP_ERR_MEMORY ? IMP_ERR_MEMORY : IMP_ERR_READ;
        return nullptr;
    }
    job->scan = s;
    job->free_scan = TXS_Free;
    // Without text the scan is the only source of the length; IMP_ReadTextKinds derives r->length
    // from this field. With text, the field already describes that text.
    if (!job->text)
        job->text_length = static_cast<int32_t>(s->length);
    return s;
}

// The scan's header lines as notes (null when there are none).
static char *scan_notes(const TextScan *s)
{
    // The notes are a separate copy because they belong to the array and must outlive the scan,
    // which IMP_ReadTextMatrix drops before it returns.
    return s->header ? header_copy(s->header, s->header + std::strlen(s->header)) : nullptr;
}

// ---- Identification --------------------------------------------------------

int IMP_IsTextBytes(const void *bytes, size_t n)
{
    const unsigned char *b = static_cast<const unsigned char *>(bytes);
    for (size_t i = 0; i < n; ++i) {
        unsigned c = b[i];
        // Plain ASCII only: a NUL, any other control character or a byte of 127 and above, such as
        // part of an accented UTF-8 letter, makes the whole range non-text.
        bool ok = (c >= 32 && c < 127) || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        if (!ok)
            return 0;
    }
    // An empty range gets here too and counts as text.
    return 1;
}

// Judges the file by its first IMP_IDENTIFY_BYTES bytes at most, so binary data further on goes
// unnoticed. A file that cannot be opened, measured or read is reported as not text.
int IMP_IsText(const char *path)
{
    int fd;
    if (IMP_Open(path, &fd) != 0)
        return 0;
    int64_t len = 0;
    unsigned char head[IMP_IDENTIFY_BYTES];
    int ok = 0;
    if (IMP_Length(fd, &len) == 0) {
        size_t n = len < int64_t(IMP_IDENTIFY_BYTES) ? static_cast<size_t>(len) : size_t(IMP_IDENTIFY_BYTES);
        if (IMP_Read(fd, n, head) == 0)
            ok = IMP_IsTextBytes(head, n);
    }
    IMP_Close(fd);
    return ok;
}

// A %d of scanf: blanks, a sign, at least one digit (saturated).
static bool scan_decimal(const char *&p, int *out)
{
    // Works on a copy of the cursor; p moves only on success, so a failed try leaves the caller
    // where it was.
    const char *q = p;
    while (std::isspace(static_cast<unsigned char>(*q)))
        ++q;
    bool neg = false;
    if (*q == '+' || *q == '-') {
        neg = *q == '-';
        ++q;
    }
    if (!(*q >= '0' && *q <= '9'))
        return false;
    long long v = 0;
    while (*q >= '0' && *q <= '9') {
        // Once v has passed INT_MAX it stops growing, which keeps it far inside long long, but the
        // remaining digits are still consumed. "99999999999" stops at 9999999999 and is then
        // clamped to INT_MAX.
        if (v <= INT_MAX)
            v = v * 10 + (*q - '0');
        ++q;
    }
    if (neg) v = -v;
    *out = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    p = q;
    return true;
}

// "(%d%*c%d%*c%d)": numbers separated by any one character.
int IMP_DimsFromName(ImportRequest *r)
{
    // Only the first parenthesis of the whole path is tried.
    const char *p = r ? std::strchr(r->path, '(') : nullptr;
    if (!p)
        return 0;
    ++p;
    int v[3], n = 0;
    // A name with "(20x256x512)" gives z = 20, y = 256, x = 512. With "(256x512).txt" the
    // character after 512 is skipped as a separator, the third number fails on the dot, and the
    // two found become y and x.
    while (n < 3 && scan_decimal(p, &v[n])) {
        ++n;
        if (n < 3) {
            if (!*p)
                break;
            // The separator is skipped unseen, so in "(10-20)" the minus is a separator and not
            // the sign of 20.
            ++p;
        }
    }
    if (n == 3) {
        // The slowest varying size comes first in the name. Values are not range-checked here;
        // zero or negative ones are left for the readers to deal with.
        r->z = v[0];
        r->y = v[1];
        r->x = v[2];
        r->is_3d = 1;
        return 1;
    }
    if (n == 2) {
        r->y = v[0];
        r->x = v[1];
        r->is_3d = 0;
        return 1;
    }
    return 0;
}

// Returns text that the caller must free, or null on any failure. r->length is set on success
// only, to one more than the number of characters; other code subtracts that 1 again.
char *IMP_ReadWholeText(ImportRequest *r)
{
    int fd;
    if (!r || IMP_Open(r->path, &fd) != 0)
        return nullptr;
    int64_t len = 0;
    char *text = nullptr;
    // The limit keeps the length plus its spare bytes within a 32-bit int, the type used for text
    // lengths throughout.
    if (IMP_Length(fd, &len) == 0 && len >= 0 && len < INT32_MAX - 2) {
        text = static_cast<char *>(std::calloc(static_cast<size_t>(len) + 2, 1));
        if (text && IMP_Read(fd, static_cast<size_t>(len), text) != 0) {
            std::free(text);
            text = nullptr;
        }
    }
    // A failed close also discards the text, although it was read completely.
    if (IMP_Close(fd) != 0 && text) {
        std::free(text);
        text = nullptr;
    }
    if (!text)
        return nullptr;
    int n = 0;
    TXT_NormalizeLineEnds(text, &n);
    // Taken from n and not from len, because the length that counts is the one after the line ends
    // were normalized.
    r->length = n + 1;
    return text;
}

// Reads at most n bytes into *out, which the caller frees. The result is 0, or 3 for a null out,
// too large a size or no memory, 4 for a failed read, 5 for a failed open and 6 for an unknown
// length; *out is null after each failure that had an out to clear.
int IMP_ReadTextHead(const char *path, size_t n, char **out)
{
    if (!out)
        return 3;
    *out = nullptr;
    int fd;
    if (IMP_Open(path, &fd) != 0)
        return 5;
    int64_t len = 0;
    if (IMP_Length(fd, &len) != 0) {
        IMP_Close(fd);
        return 6;
    }
    size_t take = static_cast<uint64_t>(len) < n ? static_cast<size_t>(len) : n;
    if (take >= static_cast<size_t>(INT32_MAX) - 2) {
        IMP_Close(fd);
        return 3;
    }
    // Of the two spare zero bytes one may take the added newline and the other ends the string.
    char *text = static_cast<char *>(std::calloc(take + 2, 1));
    if (!text) {
        IMP_Close(fd);
        return 3;
    }
    if (IMP_Read(fd, take, text) != 0) {
        std::free(text);
        IMP_Close(fd);
        return 4;
    }
    IMP_Close(fd);
    size_t k = std::strlen(text);
    // A head cut in the middle of a line still gets a line end: "1 2" becomes "1 2" plus a
    // newline, which fills the first spare byte.
    if (k == 0 || text[k - 1] != '\n')
        text[k] = '\n';
    *out = text;
    return 0;
}

// Loads the text on first use and keeps it in the job. The job owns the returned pointer, so
// callers must not free it; null means the read failed, and a later call tries again.
const char *IMP_JobText(ImportJob *job, ImportRequest *r)
{
    if (!job || !r)
        return nullptr;
    if (!job->text) {
        // The whole text replaces a scan: the text readers start from it.
        drop_scan(job);
        job->text = IMP_ReadWholeText(r);
        if (job->text)
            job->text_length = r->length - 1;
    }
    return job->text;
}

int IMP_SetJobText(ImportJob *job, ImportRequest *r, const void *bytes, size_t n)
{
    if (!job)
        return -1;
    int len = 0;
    // The new text is made before the old one is freed, so a failure leaves the job as it was.
    char *text = TXT_FromBytes(bytes, n, &len);
    if (!text)
        return -1;
    std::free(job->text);
    job->text = text;
    job->text_length = len;
    if (r)
        r->length = len + 1;
    return 0;
}

// Recognizes a file made of rows, columns, two range values, one scale value for each row and each
// column, then the data. The count of numbers must match exactly.
int IMP_IsAsciiSpecial(const char *text, int header_lines)
{
    if (!text)
        return 0;
    const char *line = skip_lines(text, header_lines);
    // The first line holds exactly two tokens.
    int tokens = TXT_BlankTokens(line);
    if (tokens != 2)
        return 0;
    const char *p = line;
    float a, b;
    if (TXT_ScanFloat(&p, &a, 1) != 1 || TXT_ScanFloat(&p, &b, 1) != 1)
        return 0;
    int64_t rows = float_to_int_sat(a), cols = float_to_int_sat(b);
    if (rows < 1 || cols < 1)
        return 0;
    // For 2 rows and 3 columns this is 4 + 2 + 3 + 6 = 15 numbers; the smallest case, 1 by 1, has
    // 7.
    int64_t n = 4 + rows + cols + rows * cols;
    int64_t rest = static_cast<int64_t>(std::strlen(line));
    // Each number takes at least one character, so a text shorter than n is refused without
    // parsing it.
    if (n < 7 || rest < n)
        return 0;
    // Starts again at the line's beginning because n includes the two sizes already read.
    p = line;
    float v;
    for (int64_t i = 0; i < n; ++i)
        if (TXT_ScanFloat(&p, &v, 0) != 1)
            return 0;
    // One more number after the expected ones means another layout. A word there does no harm.
    return TXT_ScanFloat(&p, &v, 0) != 1;
}

// Recognizes a first line of x scale values followed by lines that each carry a row scale value
// and x data values. The request is changed only on a match; r->skip and r->length must be set
// beforehand.
int IMP_IsScaledText(ImportRequest *r, const char *text)
{
    if (!r || !text)
        return 0;
    const char *line = skip_lines(text, r->skip);
    int a = TXT_NumbersOnLine(line);
    if (a < 1 || !(static_cast<int64_t>(r->length) - r->skip - 1 > 1))
        return 0;
    int count = 0;
    // With lines of 3, 4 and 4 numbers, a is 3 and count becomes 2, giving x = 3 and y = 2.
    // Counting stops at the first line that differs, so trailing remarks do not spoil the match.
    for (const char *q = TXT_NextLine(line); *q && TXT_NumbersOnLine(q) == a + 1; q = TXT_NextLine(q))
        ++count;
    if (count < 1)
        return 0;
    r->x = a;
    r->y = count;
    r->z = 1;
    r->table_format = 1;
    r->file_type = IMP_TYPE_TEXT_SCALED;
    return 1;
}

// Tries the most particular layout first: the special one, then the scaled one, then a plain
// matrix. IMP_EstimateFromScan makes the same choices in the same order, so a change here belongs
// there as well.
void IMP_EstimateText(ImportRequest *r, const char *text)
{
    if (!r || !text)
        return;
    // A name's 3-D dimensions stand; only the header lines are counted.
    if (!r->is_3d)
        r->x = r->y = r->z = 1;
    r->skip = 0;
    const char *p = text;
    int header = 0;
    // Header lines are the leading lines that do not start with a number. Without any numeric line
    // the whole text counts as header and p ends at the NUL.
    while (*p && !TXT_FirstTokenIsNumber(p)) {
        IMP_Busy();
        ++header;
        p = TXT_NextLine(p);
    }
    r->skip = header;
    // Returns with file_type untouched; for a 3-D name the type is left to the caller.
    if (r->is_3d)
        return;
    if (IMP_IsAsciiSpecial(text, header)) {
        const char *q = p;
        float rows, cols;
        TXT_ScanFloat(&q, &rows, 1);
        TXT_ScanFloat(&q, &cols, 1);
        // The file gives rows before columns, so the second number becomes x.
        r->x = float_to_int_sat(cols);
        r->y = float_to_int_sat(rows);
        r->file_type = IMP_TYPE_ASCII_SPECIAL;
        return;
    }
    if (IMP_IsScaledText(r, text))
        return;
    int k = TXT_NumbersOnLine(p);
    int lines = 0;
    bool same = k >= 1;
    for (const char *q = p; same && *q; q = TXT_NextLine(q)) {
        // A single line with another count of numbers rejects the guess, and x and y then stay at
        // 1. The type becomes a text matrix either way.
        if (TXT_NumbersOnLine(q) != k)
            same = false;
        ++lines;
    }
    if (same && lines > 0) {
        r->x = k;
        r->y = lines;
    }
    r->file_type = IMP_TYPE_TEXT_MATRIX;
}

// IMP_IsAsciiSpecial over a scan from the header's end.
static bool scan_is_ascii_special(const TextScan *s)
{
    // numbers counts the leading numbers, so the equality below means the same as the parse in
    // IMP_IsAsciiSpecial: exactly n numbers, then a word or the end.
    if (s->first_blank_tokens != 2 || s->numbers < 2)
        return false;
    int64_t rows = float_to_int_sat(s->values[0]), cols = float_to_int_sat(s->values[1]);
    if (rows < 1 || cols < 1)
        return false;
    int64_t n = 4 + rows + cols + rows * cols;
    return n >= 7 && s->rest >= n && s->numbers == n;
}

// Needs r->length set first, as IMP_ScanTextFile does, because the scaled test below uses it.
void IMP_EstimateFromScan(ImportRequest *r, const TextScan *s)
{
    if (!r || !s)
        return;
    if (!r->is_3d)
        r->x = r->y = r->z = 1;
    r->skip = s->skip;
    if (r->is_3d)
        return;
    if (scan_is_ascii_special(s)) {
        r->x = float_to_int_sat(s->values[1]);
        r->y = float_to_int_sat(s->values[0]);
        r->file_type = IMP_TYPE_ASCII_SPECIAL;
        return;
    }
    int a = s->first_numbers;
    if (a >= 1 && static_cast<int64_t>(r->length) - r->skip - 1 > 1 && s->scaled_rows >= 1) {
        r->x = a;
        r->y = static_cast<int32_t>(s->scaled_rows);
        r->z = 1;
        r->table_format = 1;
        r->file_type = IMP_TYPE_TEXT_SCALED;
        return;
    }
    if (s->same && s->lines > 0 && a >= 1) {
        r->x = a;
        r->y = static_cast<int32_t>(s->lines);
    }
    r->file_type = IMP_TYPE_TEXT_MATRIX;
}

// Scans the file once and keeps the result for the reader. Returns 1 with the request estimated, 0
// for a plain PNM, and -1 on failure; in the last two cases neither the job nor the request has
// changed.
int IMP_ScanTextFile(ImportJob *job, ImportRequest *r)
{
    if (!job || !r)
        return -1;
    // The name is tried on a copy, because the flags depend on it before it is known whether the
    // request may be changed.
    ImportRequest named = *r;
    IMP_DimsFromName(&named);
    TextScan *s = static_cast<TextScan *>(std::calloc(1, sizeof(TextScan)));
    if (!s)
        return -1;
    // A 3-D set is read in slices, which take every token.
    int flags = TXS_ESTIMATE | (named.is_3d ? TXS_ALL_VALUES : 0);
    if (TXS_ScanFile(r->path, flags, 0, s) != 0) {
        std::free(s);
        return -1;
    }
    if (s->plain_pnm) {
        std::free(s);
        return 0;
    }
    // The previous scan is given up only now that the new one is complete.
    TXS_Free(job->scan);
    std::free(job->scan);
    job->scan = s;
    job->free_scan = TXS_Free;
    job->text_length = static_cast<int32_t>(s->length);
    r->length = static_cast<int32_t>(s->length + 1);
    // Must come before the estimate, which keeps the sizes of a 3-D name. Sizes from a name with
    // two numbers do not last: the estimate resets x and y and takes them from the scan.
    IMP_DimsFromName(r);
    IMP_EstimateFromScan(r, s);
    return 1;
}

// Header of a plain PNM: kind 1-3, width, height, maximum (1 for P1); the
// cursor behind the header. False when it is none.
static bool plain_pnm_header(const char *text, int *kind, int *w, int *h, int *maxval, const char **cursor)
{
    if (!text || text[0] != 'P' || text[1] < '1' || text[1] > '3')
        return false;
    *kind = text[1] - '0';
    const char *p = text + 2;
    // P1 has no maximum, so two numbers are read and v[2] keeps its initial 1.
    int need = *kind == 1 ? 2 : 3;
    int v[3] = {0, 0, 1};
    for (int i = 0; i < need; ++i) {
        // Looks for one number, stepping over comments and stray characters. In "P2 # note",
        // newline, "3 2 255" the first try stops at the #, the comment is skipped to its line end,
        // and the next try finds 3.
        for (;;) {
            int r = TXT_ScanInt(&p, &v[i], 1);
            if (r == 1)
                break;
            if (r == -1)
                return false;
            if (*p == '#') {
                while (*p && *p != '\n')
                    ++p;
            } else {
                ++p;
            }
        }
        // Refusing zero and negative values here lets callers multiply and divide by them without
        // further tests.
        if (v[i] <= 0)
            return false;
    }
    *w = v[0];
    *h = v[1];
    *maxval = v[2];
    *cursor = p;
    return true;
}

// The next integer of a PNM body: "#" comments and other characters are
// stepped over. 1 with *v, 0 at the end of the text.
static int next_pnm_int(const char **p, int *v)
{
    // Each failed try moves the cursor by at least one character, so the loop ends at the latest
    // with the text.
    for (;;) {
        int r = TXT_ScanInt(p, v, 1);
        if (r == 1)
            return 1;
        if (r == -1)
            return 0;
        if (**p == '#') {
            while (**p && **p != '\n')
                ++*p;
        } else {
            ++*p;
        }
    }
}

// Reads the entire body and accepts only an exact count of samples, so a text that merely begins
// like a PNM is turned down.
int IMP_IsPlainPnm(const char *text)
{
    int kind, w, h, maxval;
    const char *p;
    if (!plain_pnm_header(text, &kind, &w, &h, &maxval, &p))
        return 0;
    IMP_Busy();
    int64_t count = 0;
    int v;
    while (next_pnm_int(&p, &v))
        ++count;
    // w x h fits in 64 bits; three times it may not.
    int64_t pixels = static_cast<int64_t>(w) * h;
    // Dividing the count avoids tripling pixels: a 2 by 2 P3 has 12 samples, 12 % 3 is 0 and 12 /
    // 3 equals 4 pixels.
    return kind == 3 ? count % 3 == 0 && count / 3 == pixels : count == pixels;
}

// One pass of the column estimate.
namespace {
// header counts the short lines before the first data line, data the lines with at least two
// fields, and columns the widest of these. counted_fields tells whether words counted as fields or
// just numbers did.
struct ColumnPass {
    int header, data, columns;
    bool inconsistent, counted_fields;
};
}

static ColumnPass column_pass(const char *text, int kind, int strict)
{
    ColumnPass s = {0, 0, 0, false, false};
    bool numbers = !strict && (kind == 1 || kind == 3);
    s.counted_fields = !numbers;
    for (const char *p = text; *p; p = TXT_NextLine(p)) {
        IMP_Busy();
        int fields = numbers ? TXT_NumbersOnLine(p) : TXT_CountFields(p, kind, strict);
        // A line with fewer than two fields is header as long as no data line has been seen; later
        // ones are ignored.
        if (fields < 2) {
            if (s.data == 0)
                ++s.header;
            continue;
        }
        ++s.data;
        // The first two data lines may differ, which allows for a titles line. Counts of 3, 4, 4
        // are consistent with 4 columns, while 4, 4, 3 are not.
        if (s.data >= 3 && fields != s.columns)
            s.inconsistent = true;
        if (fields > s.columns)
            s.columns = fields;
    }
    return s;
}

int IMP_EstimateColumns(ImportJob *job, ImportRequest *r, const char *text)
{
    if (!r || !text)
        return 0;
    // Fixed-width columns come from the ranges in the request, so just the rows are counted here.
    if (r->delimiter == DELIM_FIXED) {
        int lines = TXT_CountLines(text);
        r->y = lines - r->skip > 0 ? lines - r->skip : 0;
        return 0;
    }
    ColumnPass s = column_pass(text, r->delimiter, r->strict_delim);
    int status = 0;
    if (s.inconsistent) {
        // Tries the opposite delimiter rule once. If it gives even lines it replaces the request's
        // setting; if not, the first pass's counts are still stored and the error is returned with
        // them.
        ColumnPass t = column_pass(text, r->delimiter, !r->strict_delim);
        if (t.inconsistent) {
            IMP_Report(job, IMP_ERR_COLUMNS, job ? job->path : r->path);
            status = IMP_ERR_COLUMNS;
        } else {
            r->strict_delim = !r->strict_delim;
            s = t;
        }
    }
    // The titles line counts as a data line when fields were counted.
    if (r->col_titles && s.counted_fields && s.header > 0 && s.data > 0) {
        // With one remark, a titles line and 10 rows the pass found header 1 and data 11, which
        // become 2 and 10. IMP_ReadTextColumns expects this: it looks for the titles in the last
        // skipped line.
        ++s.header;
        --s.data;
    }
    r->skip = s.header;
    r->y = s.data;
    r->x = s.columns;
    return status;
}

// ---- Readers ---------------------------------------------------------------

// Takes n values from the scan at *i into out; false (the value that is
// missing set to NaN) when the leading numbers run out first.
static bool take_numbers(const TextScan *s, int64_t *i, float *out, int64_t n)
{
    int64_t have = s->numbers - *i;
    if (have >= n) {
        if (n > 0)
            std::memcpy(out, s->values + *i, static_cast<size_t>(n) * sizeof(float));
        *i += n;
        return true;
    }
    if (have > 0)
        std::memcpy(out, s->values + *i, static_cast<size_t>(have) * sizeof(float));
    // have is less than n here, so the slot lies within out. Moving *i to the end makes any later
    // call fail as well.
    out[have > 0 ? have : 0] = float_nan();
    *i = s->numbers;
    return false;
}

// Reads the layout that IMP_IsAsciiSpecial describes. The sizes come from the file itself and
// replace those in the array. The status stays at a format error until the last step, so the plain
// returns need not set it.
void IMP_ReadAsciiSpecial(ImportJob *job, int header_lines, int *status)
{
    TextScan *s = job_scan(job, header_lines, false, status);
    if (!s)
        return;
    *status = IMP_ERR_FORMAT;
    if (s->numbers < 4)
        return;
    float rows = s->values[0], cols = s->values[1], r1 = s->values[2], r2 = s->values[3];
    int64_t y = float_to_int_sat(rows), x = float_to_int_sat(cols);
    if (x < 1 || y < 1 || !values_fit(4 + x + y + x * y, s->length))
        return;
    if (!job->array && IMP_AddArray(job) != 0) {
        *status = IMP_ERR_MEMORY;
        return;
    }
    ImportedArray *a = job->array;
    a->ndims = 2;
    a->x = static_cast<int32_t>(x);
    a->y = static_cast<int32_t>(y);
    a->z = 1;
    set_base_name(a, job->path);
    if (!IMP_AllocArrayData(a, 1)) {
        *status = IMP_ERR_MEMORY;
        return;
    }
    a->num_type = NT_FLOAT;
    int64_t i = 4;
    // The file order is row scale, column scale, data, starting after the four leading numbers;
    // the || chain keeps that order and stops at the first shortage.
    if (!take_numbers(s, &i, a->axis[1].scale, y) || !take_numbers(s, &i, a->axis[0].scale, x) ||
        !take_numbers(s, &i, static_cast<float *>(a->data), x * y))
        return;
    IMP_ArrayMinMax(a);
    // The two range values may come in either order. A zero end leaves its display field alone: 5
    // and 0 give lo = 0 and hi = 5, so just display_max is set.
    float lo = r1 < r2 ? r1 : r2, hi = r1 < r2 ? r2 : r1;
    if (lo != 0)
        a->display_min = lo;
    if (hi != 0)
        a->display_max = hi;
    for (auto &ax : a->axis)
        ax.label[0] = 0;
    ++job->count;
    *status = 0;
}

// Expects job->array with x and y filled in from the request, as IMP_ReadTextKinds does.
void IMP_ReadScaledText(ImportJob *job, ImportRequest *r, int *status)
{
    ImportedArray *a = job->array;
    int64_t x = a->x, y = a->y;
    if (x < 1 || y < 1) {
        *status = IMP_ERR_FORMAT;
        return;
    }
    TextScan *s = job_scan(job, r->skip, false, status);
    if (!s)
        return;
    // For x = 3 and y = 2 this asks for 3 + 2 * 4 = 11 values: the scale line and two rows with a
    // leading scale value.
    if (!values_fit(x + y * (x + 1), s->length)) {
        *status = IMP_ERR_FEWER;
        return;
    }
    a->z = 1;
    if (!IMP_AllocArrayData(a, 1)) {
        *status = IMP_ERR_MEMORY;
        return;
    }
    if (r->skip > 0) {
        std::free(a->notes);
        a->notes = scan_notes(s);
    }
    a->num_type = NT_FLOAT;
    int64_t i = 0;
    *status = IMP_ERR_FORMAT;
    // Running out within the scale line counts as a wrong format, running out later as too few
    // values; the status is preset before each part.
    if (!take_numbers(s, &i, a->axis[0].scale, x))
        return;
    *status = IMP_ERR_FEWER;
    float *data = static_cast<float *>(a->data);
    for (int64_t row = 0; row < y; ++row) {
        IMP_Busy();
        if (!take_numbers(s, &i, &a->axis[1].scale[row], 1) || !take_numbers(s, &i, data + row * x, x))
            return;
    }
    a->ndims = 2;
    IMP_ArrayMinMax(a);
    for (auto &ax : a->axis)
        ax.label[0] = 0;
    set_base_name(a, job->path);
    ++job->count;
    *status = 0;
}

// Takes the first x * y * z leading numbers of the scan as the data; numbers beyond these are
// ignored.
void IMP_ReadTextMatrix(ImportJob *job, ImportRequest *r, int *status)
{
    ImportedArray *a = job->array;
    int64_t x = a->x, y = a->y, z = a->z;
    if (x < 1 || y < 1 || z < 1) {
        *status = IMP_ERR_FORMAT;
        return;
    }
    TextScan *s = job_scan(job, r->skip, false, status);
    if (!s)
        return;
    int64_t n = product(x, y, z);
    if (!values_fit(n, s->length)) {
        *status = IMP_ERR_FEWER;
        return;
    }
    a->ndims = z > 1 ? 3 : 2;
    if (r->skip > 0) {
        std::free(a->notes);
        a->notes = scan_notes(s);
    }
    if (s->numbers < n) {
        // Not enough numbers: refused as when the data were being filled.
        *status = IMP_AllocArrayData(a, 0) ? IMP_ERR_FEWER : IMP_ERR_MEMORY;
        std::free(a->data);
        a->data = nullptr;
        return;
    }
    // The array takes over the scan's values: they are the data in file
    // order, and no copy is made.
    float *data = s->values;
    // If shrinking fails, realloc leaves the old block valid and the larger one is simply kept.
    if (s->stored > n) {
        float *shrunk = static_cast<float *>(std::realloc(data, static_cast<size_t>(n) * sizeof(float)));
        if (shrunk)
            data = shrunk;
    }
    // Ownership moves here: without clearing the pointer, drop_scan would free the block the array
    // is about to use. s itself is invalid after that call.
    s->values = nullptr;
    drop_scan(job);
    std::free(a->data);
    a->data = data;
    a->count = static_cast<int32_t>(n);
    a->num_type = NT_FLOAT;
    IMP_ArrayMinMax(a);
    set_base_name(a, job->path);
    ++job->count;
    *status = 0;
}

// Removes the job's current array from its list and frees it.
static void drop_current_array(ImportJob *job)
{
    ImportedArray *a = job->array;
    if (!a)
        return;
    ImportedArray *prev = nullptr;
    // The list is singly linked, so the predecessor has to be found from the front. The current
    // array is treated as the tail: its predecessor becomes both the end of the list and the job's
    // current array.
    for (ImportedArray *q = a->first; q && q != a; q = q->next)
        prev = q;
    IMP_FreeArrayData(a);
    if (prev)
        prev->next = nullptr;
    job->array = prev;
    std::free(a);
}

// Steps over n tokens of the scan; false when the text ends first.
static bool skip_values(const TextScan *s, int64_t *i, int64_t n)
{
    *i += n;
    // Landing exactly on the end is still a success; it is the next take_value that fails.
    return *i <= s->count;
}

// One value of a slice (NaN for a token that is not a number); false at
// the end of the text.
static bool take_value(const TextScan *s, int64_t *i, float *out)
{
    // Indexing up to count relies on a scan made with all_values, in which words have their place
    // too and do not shift the numbers behind them.
    if (*i >= s->count)
        return false;
    *out = s->values[(*i)++];
    return true;
}

// Makes one 2-D array for each requested slice of a 3-D set stored layer by layer, row by row.
// Slices finished before a failure stay in the job and are counted.
void IMP_ReadTextSlices(ImportJob *job, ImportRequest *r, int *status)
{
    int64_t x = r->x, y = r->y, z = r->z;
    int plane = r->slice_plane;
    bool all = std::strncmp(r->slices, "all", 3) == 0;
    if (plane > 2) {
        plane = 0;
        all = true;
    }
    // The array prepared by IMP_ReadTextKinds is not used, since each slice adds its own.
    drop_current_array(job);
    job->count = 0;
    if (x < 1 || y < 1 || z < 1) {
        *status = IMP_ERR_FORMAT;
        return;
    }
    // Planes 0, 1 and 2 cut across z, y and x, so that size limits the slice number.
    const int64_t extent = plane == 0 ? z : plane == 1 ? y : x;
    TextScan *scan = job_scan(job, r->skip, true, status);
    if (!scan)
        return;
    // The slice numbers: every one, the list, or slice 0 for an empty list.
    const char *list = r->slices;
    bool empty_list = TXT_CountInts(list) == 0;
    int64_t next_all = 0;
    const char *lp = list;
    static const char *const suffix[] = {"_xy_", "_xz_", "_yz_"};
    *status = 0;
    for (;;) {
        int64_t s;
        if (all) {
            if (next_all >= extent)
                break;
            s = next_all++;
        } else if (empty_list) {
            if (next_all++ > 0)
                break;
            s = 0;
        } else {
            int v;
            if (TXT_ScanInt(&lp, &v, 1) != 1)
                break;
            s = v;
        }
        // Numbers outside the set are passed over without an error, so a list holding no valid
        // number ends with status 0 and no arrays. A number listed twice gives two arrays.
        if (s < 0 || s >= extent)
            continue;
        if (job->count == INT16_MAX) {   // the job counts its arrays in 16 bits
            *status = IMP_ERR_RECORDS;
            return;
        }
        IMP_Busy();
        int64_t cols = plane == 2 ? y : x;
        int64_t rows = plane == 0 ? y : z;
        // Values up to the slice's last one must be able to stand in the text.
        int64_t volume = product(z, y, x);
        // With x = 4, y = 3, z = 2 and slice 0 of plane 1, the last row needed ends at token (2 -
        // 1) * 3 * 4 + 1 * 4 = 16 of 24. That sum stays below the volume, so it cannot overflow
        // once the volume has not.
        int64_t needed = plane == 0        ? product(s + 1, y, x)
                         : volume == INT64_MAX ? volume
                         : plane == 1      ? (z - 1) * y * x + (s + 1) * x   // within the volume
                                           : volume;
        if (!values_fit(needed, text_length(job))) {
            *status = IMP_ERR_FEWER;
            return;
        }
        if (IMP_AddArray(job) != 0) {
            *status = IMP_ERR_MEMORY;
            return;
        }
        ImportedArray *a = job->array;
        a->x = static_cast<int32_t>(cols);
        a->y = static_cast<int32_t>(rows);
        a->z = 1;
        a->ndims = 2;
        if (!IMP_AllocArrayData(a, 0)) {
            *status = IMP_ERR_MEMORY;
            return;
        }
        char suffix_text[40];
        std::snprintf(suffix_text, sizeof suffix_text, "%s%lld", suffix[plane], static_cast<long long>(s));
        set_base_name(a, job->path, suffix_text);
        float *out = static_cast<float *>(a->data);
        // Each slice counts from the first token again, so the list may be in any order.
        int64_t p = 0;   // the token the slice reads from
        bool ok = true;
        if (plane == 0) {
            ok = skip_values(scan, &p, s * y * x);
            for (int64_t i = 0; ok && i < y * x; ++i)
                ok = take_value(scan, &p, &out[i]);
        } else if (plane == 1) {
            for (int64_t layer = 0; ok && layer < z; ++layer) {
                // In each layer s rows are skipped, one is taken, and the remaining y - s - 1 are
                // skipped to reach the next layer. The last layer omits that final skip, so a file
                // may end right after the last value needed.
                ok = skip_values(scan, &p, s * x);
                for (int64_t i = 0; ok && i < x; ++i)
                    ok = take_value(scan, &p, &out[layer * x + i]);
                if (ok && layer + 1 < z)
                    ok = skip_values(scan, &p, (y - s - 1) * x);
            }
        } else {
            for (int64_t layer = 0; ok && layer < z; ++layer) {
                for (int64_t row = 0; ok && row < y; ++row) {
                    // Each file row gives a single value, the one at position s; layers become the
                    // rows of the result and file rows its columns.
                    ok = skip_values(scan, &p, s) && take_value(scan, &p, &out[layer * y + row]);
                    if (ok && !(layer + 1 == z && row + 1 == y))
                        ok = skip_values(scan, &p, x - s - 1);
                }
            }
        }
        if (!ok) {
            *status = IMP_ERR_FEWER;
            return;
        }
        a->num_type = NT_FLOAT;
        IMP_ArrayMinMax(a);
        ++job->count;
    }
}

static const char kEmptyField[] = "";

// Needs job->text and cuts it up in place for delimited files. The row texts point into that text,
// so it must live as long as the columns and can't be read as whole lines afterwards.
void IMP_ReadTextColumns(ImportJob *job, ImportRequest *r, int *status)
{
    int kind = r->delimiter;
    bool strict = r->strict_delim != 0;
    bool fixed = kind == DELIM_FIXED;
    int64_t length = text_length(job);
    int64_t want_rows = r->y;
    if (want_rows <= 0) {
        *status = IMP_ERR_FORMAT;
        return;
    }
    // The titles stand in the last skipped line, so without a skipped line there are none.
    bool titles = r->col_titles && r->skip > 0;
    const char *p = skip_lines(job->text, titles ? r->skip - 1 : r->skip);

    int64_t ncols = 0;
    if (fixed) {
        const char *q = r->fixed_ranges;
        int a;
        // Ranges count characters from 1. "1:8 12 20:15" gives offset 0 with width 8, offset 11
        // with width 1 and offset 19 with width 1, since an end before its start is raised to it.
        while (TXT_ScanInt(&q, &a, 1) == 1) {
            int b = a;
            if (*q == ':') {
                ++q;
                if (TXT_ScanInt(&q, &b, 1) != 1)
                    b = a;
            }
            if (a < 1) a = 1;
            if (b < a) b = a;
            if (IMP_AddColumn(job) != 0) {
                *status = IMP_ERR_MEMORY;
                return;
            }
            job->column->first_char = a - 1;
            job->column->width = static_cast<int32_t>(static_cast<int64_t>(b) - a + 1);
            ++ncols;
        }
    } else {
        ncols = r->x;
        // Each column takes at least one character of text, and job->count holds the number of
        // columns in 16 bits.
        if (ncols < 1 || ncols > length || ncols > INT16_MAX) {
            *status = IMP_ERR_FORMAT;
            return;
        }
        for (int64_t i = 0; i < ncols; ++i) {
            if (IMP_AddColumn(job) != 0) {
                *status = IMP_ERR_MEMORY;
                return;
            }
        }
    }
    // Repeated for the fixed case, where the number of columns is known only after the ranges are
    // read; it also catches a request without any range.
    if (ncols < 1 || ncols > INT16_MAX) {
        *status = IMP_ERR_FORMAT;
        return;
    }
    ImportColumn *first = job->column->first;

    if (titles && *p) {
        int len = TXT_LineLength(p);
        int pos = 0;
        for (ImportColumn *c = first; c; c = c->next) {
            int from, to;
            if (fixed) {
                from = c->first_char < len ? c->first_char : len;
                int64_t end = static_cast<int64_t>(c->first_char) + c->width;
                to = end < len ? static_cast<int>(end) : len;
            } else {
                // Blanks before a title are dropped. Once the line is used up, from and to both
                // equal len and the remaining titles come out empty.
                while (pos < len && (p[pos] == ' ' || p[pos] == '\t'))
                    ++pos;
                from = pos;
                while (pos < len && !TXT_IsDelimiter(static_cast<unsigned char>(p[pos]), kind))
                    ++pos;
                to = pos;
                if (pos < len)
                    ++pos;
            }
            int n = to - from > IMP_NAME_MAX - 1 ? IMP_NAME_MAX - 1 : to - from;
            std::memcpy(c->title, p + from, static_cast<size_t>(n));
            c->title[n] = 0;
        }
        p = TXT_NextLine(p);
    } else if (titles) {
        p = TXT_NextLine(p);
    }

    // Every row is one line; a line cannot hold more rows than there are lines.
    int64_t lines = TXT_CountLines(p);
    // The smaller of the two bounds keeps a large row count in the request from allocating more
    // than the text can fill.
    int64_t rows_cap = want_rows < lines ? want_rows : lines;
    if (ncols * (rows_cap > 0 ? rows_cap : 1) > (INT32_MAX / 12)) {
        *status = IMP_ERR_MEMORY;
        return;
    }
    // At least one element, because malloc of 0 may return null, which would be taken for lack of
    // memory.
    size_t cap = static_cast<size_t>(rows_cap > 0 ? rows_cap : 1);
    for (ImportColumn *c = first; c; c = c->next) {
        c->values = static_cast<float *>(std::malloc(cap * sizeof(float)));
        c->row_texts = static_cast<const char **>(std::malloc(cap * sizeof(const char *)));
        if (!c->values || !c->row_texts) {
            *status = IMP_ERR_MEMORY;
            return;
        }
    }

    char *text = job->text;
    // Gives a writable pointer at p's position, which the cutting below needs.
    char *q = text + (p - text);
    int64_t row = 0;
    while (*q == '\n')   // an empty first line is no row
        ++q;
    while (row < rows_cap && *q) {
        // An interruption ends the loop but is no error: the rows read so far are kept and the
        // status becomes 0.
        if (IMP_Busy())
            break;
        // Must be found before the fields are cut, since the NULs written into the line would look
        // like the end of the text.
        char *next = text + (TXT_NextLine(q) - text);
        int len = TXT_LineLength(q);
        char *line_end = q + len;
        if (fixed) {
            char field[IMP_NAME_MAX];
            for (ImportColumn *c = first; c; c = c->next) {
                if (c->first_char >= len) {
                    c->values[row] = TXT_ParseField("");
                    c->row_texts[row] = kEmptyField;
                    continue;
                }
                // The copy is limited by the rest of the line, the column's width and the buffer.
                int64_t n = len - c->first_char;
                if (n > c->width) n = c->width;
                if (n > IMP_NAME_MAX - 1) n = IMP_NAME_MAX - 1;
                std::memcpy(field, q + c->first_char, static_cast<size_t>(n));
                field[n] = 0;
                c->values[row] = TXT_ParseField(field);
                // Fixed fields are not cut, so this text runs on past the field; its extent
                // follows from the column's width and the line end.
                c->row_texts[row] = q + c->first_char;
            }
        } else {
            // Fields are cut in place: each ends in a NUL. A line with
            // fewer fields than columns leaves the rest of its row NaN;
            // fields beyond the last column are not read.
            char *f = q;
            for (ImportColumn *c = first; c; c = c->next) {
                // Without strict, a run of delimiters separates just once. With a comma as
                // delimiter "1,,3" gives 1 and 3; in strict mode it gives 1, an empty field read
                // as NaN, and 3.
                if (!strict)
                    while (f < line_end && TXT_IsDelimiter(static_cast<unsigned char>(*f), kind))
                        ++f;
                if (f >= line_end) {
                    c->values[row] = float_nan();
                    c->row_texts[row] = kEmptyField;
                    continue;
                }
                char *start = f;
                while (f < line_end && !TXT_IsDelimiter(static_cast<unsigned char>(*f), kind))
                    ++f;
                // Noted before the NUL is written, because at the line's end that NUL replaces the
                // newline and f must not step on into the next line.
                bool at_end = f >= line_end;
                *f = 0;
                if (!at_end)
                    ++f;
                const char *s = start;
                float v;
                // A field that does not start with a number becomes NaN, while its text stays
                // available in row_texts.
                c->values[row] = TXT_ScanFloat(&s, &v, 1) == 1 ? v : float_nan();
                c->row_texts[row] = start;
                if (at_end)
                    f = line_end + 1;   // past the line: the remaining fields are missing
            }
            // The newline is still there when the columns ran out before the line did.
            if (*line_end == '\n')
                *line_end = 0;
        }
        ++row;
        q = next;
    }
    for (ImportColumn *c = first; c; c = c->next) {
        c->rows = static_cast<int32_t>(row);
        IMP_ColumnMinMax(c);
        // Rounds a negative minimum down to a multiple of ten: -23.4 gives floor(-2.34) * 10 =
        // -30. It needs c->min, so it follows IMP_ColumnMinMax.
        c->fill = (c->min >= 0) ? 0.0f : static_cast<float>(std::floor(c->min * 0.1) * 10.0);
    }
    job->count = static_cast<int16_t>(ncols);
    *status = 0;
}

// Entry point for the matrix, special, scaled and column layouts. Returns 0, -1 for a null
// argument, or what IMP_Report gives for the failure.
int IMP_ReadTextKinds(ImportJob *job, ImportRequest *r)
{
    int status = 0;
    if (!job || !r)
        return -1;
    // This test and the one below depend on the order of the IMP_TYPE constants; a type inserted
    // between these two would be read as a matrix layout.
    bool layouts = r->file_type >= IMP_TYPE_TEXT_MATRIX && r->file_type <= IMP_TYPE_TEXT_SCALED;
    if (!job->text && layouts) {
        // The matrix layouts read the file in one pass without its text.
        bool all_values = r->file_type == IMP_TYPE_TEXT_MATRIX && r->is_3d && r->slices_wanted;
        // Skip and all_values must match what the reader chosen below asks for. Its own job_scan
        // call then finds this scan; otherwise the file would be scanned a second time.
        if (!job_scan(job, r->skip, all_values, &status))
            return IMP_Report(job, status, job->path);
        r->length = job->text_length + 1;
    } else if (!job->text && !IMP_JobText(job, r)) {
        return IMP_Report(job, IMP_ERR_READ, job->path);
    }
    job->file_type = r->file_type;
    if (r->file_type < IMP_TYPE_TEXT_MATRIX || r->file_type > IMP_TYPE_TEXT_COLUMNS)
        return IMP_Report(job, IMP_ERR_NODATA, job->path);
    if (r->file_type != IMP_TYPE_TEXT_COLUMNS) {
        if (!job->array && IMP_AddArray(job) != 0)
            return IMP_Report(job, IMP_ERR_MEMORY, job->path);
        ImportedArray *a = job->array;
        // No layer count (import_dimlayers 0) means one layer.
        a->x = r->x;
        a->y = r->y;
        a->z = r->z < 1 ? 1 : r->z;
        int64_t n = a->x < 0 || a->y < 0 ? 0 : product(a->x, a->y, a->z);
        // A provisional count, 0 when the sizes are negative or too large; the readers test the
        // sizes themselves.
        a->count = n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
        if (r->file_type == IMP_TYPE_ASCII_SPECIAL)
            IMP_ReadAsciiSpecial(job, r->skip, &status);
        else if (r->file_type == IMP_TYPE_TEXT_SCALED)
            IMP_ReadScaledText(job, r, &status);
        else if (r->is_3d && r->slices_wanted)
            IMP_ReadTextSlices(job, r, &status);
        else
            IMP_ReadTextMatrix(job, r, &status);
    } else {
        IMP_ReadTextColumns(job, r, &status);
    }
    if (status != 0)
        return IMP_Report(job, status, job->path);
    return 0;
}

// Works on text the job already holds and does not load it. Unlike the other readers it reports
// its own failures and sets the job's file type.
int IMP_ReadPlainPnm(ImportJob *job, ImportRequest *r)
{
    (void)r;
    if (!job)
        return -1;
    if (!job->text)
        return IMP_Report(job, IMP_ERR_READ, job->path);
    int kind, w, h, maxval;
    const char *p;
    if (!plain_pnm_header(job->text, &kind, &w, &h, &maxval, &p))
        return IMP_Report(job, IMP_ERR_FORMAT, job->path);
    int64_t n = static_cast<int64_t>(w) * h;
    // a->count is a 32-bit number of pixels. Below this limit 3 * n and the byte sizes also stay
    // well within 64 bits.
    if (n > INT32_MAX)
        return IMP_Report(job, IMP_ERR_FEWER, job->path);
    int64_t values = kind == 3 ? 3 * n : n;
    if (!values_fit(values, text_length(job)))
        return IMP_Report(job, IMP_ERR_FEWER, job->path);
    if (IMP_AddArray(job) != 0)
        return IMP_Report(job, IMP_ERR_MEMORY, job->path);
    ImportedArray *a = job->array;
    // The smallest type that holds the maximum is chosen: 255 gives NT_UINT8, 4095 gives NT_UINT16
    // and 65536 gives NT_UINT32. Colour is stored as bytes whatever its maximum.
    int type = kind == 3 ? NT_RGB : kind == 1 || maxval < 256 ? NT_UINT8 : maxval < 65536 ? NT_UINT16 : NT_UINT32;
    // One byte for colour, because values already counts the three samples of each pixel
    // separately.
    size_t size = kind == 3 ? 1 : static_cast<size_t>(IMP_TypeSize(type));
    void *data = std::malloc(static_cast<size_t>(values) * size);
    if (!data)
        return IMP_Report(job, IMP_ERR_MEMORY, job->path);
    // Attached at once, so that the returns below leave the block with the job's array instead of
    // losing it.
    a->data = data;
    a->num_type = type;
    int64_t every = n / 16 > 0 ? n / 16 : 1;
    int64_t got = 0;
    int v;
    for (; got < values && next_pnm_int(&p, &v); ++got) {
        if (got % every == 0)
            IMP_Busy();
        // Values outside 0..maximum are clamped so that none wraps.
        int64_t x = v < 0 ? 0 : v > maxval ? maxval : v;
        if (kind == 3) {
            // Larger maxima are scaled to bytes: 512 of 1023 gives 512 * 255 / 1023 = 127. The
            // product is formed in 64 bits, where it cannot overflow.
            if (maxval >= 256)
                x = x * 255 / maxval;
            static_cast<uint8_t *>(data)[got] = static_cast<uint8_t>(x);
        } else if (type == NT_UINT8) {
            static_cast<uint8_t *>(data)[got] = static_cast<uint8_t>(x);
        } else if (type == NT_UINT16) {
            uint16_t u = static_cast<uint16_t>(x);
            std::memcpy(static_cast<uint8_t *>(data) + 2 * got, &u, 2);
        } else {
            uint32_t u = static_cast<uint32_t>(x);
            std::memcpy(static_cast<uint8_t *>(data) + 4 * got, &u, 4);
        }
    }
    // A short body is refused as a whole; samples beyond the expected number are not read.
    if (got < values)
        return IMP_Report(job, IMP_ERR_FEWER, job->path);
    a->ndims = 2;
    a->x = w;
    a->y = h;
    a->z = 1;
    // Counts pixels, not samples, for colour too. Count and type are in place before
    // IMP_ArrayMinMax goes over the data.
    a->count = static_cast<int32_t>(n);
    set_base_name(a, job->path);
    IMP_ArrayMinMax(a);
    job->file_type = IMP_TYPE_PLAIN_PNM;
    ++job->count;
    return 0;
}
