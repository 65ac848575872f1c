// ImportText: the text layouts of the import engine: identification tests,
// size estimates and the readers of the text matrix (15), "Veltrix ASCII
// Special" (16), the matrix with scales (17), text columns (18), slices of
// a 3-D text matrix and plain PBM/PGM/PPM (19).
//
// The matrix layouts (15, 16, 17 and slices) read their values from a
// one-pass scan of the file (TextScan.h), or of the job's text when it has
// one (set from memory with IMP_SetJobText); text columns work on the
// normalised whole-file text (Txt.h), read from the file when the job has
// none yet. Every count that comes from the text or the request is
// checked against the text before anything is allocated: a value needs at
// least two characters (itself and a separator), so a layout that asks for
// more values than the text can hold is refused with the reader's status.
#pragma once
#include <cstddef>

#include "io/import/Import.h"

// 1 when each of the first min(2000, size) bytes of the file is printable
// or white space in the C locale (an empty file is text); 0 otherwise and
// when the file cannot be opened or read.
int IMP_IsText(const char *path);
// The same test over n bytes of memory.
int IMP_IsTextBytes(const void *bytes, size_t n);
// Dimensions written in the path as "(ZxYxX)" (3-D set) or "(YxX)" (3-D
// cleared), any one character between the numbers; 1 when found, else 0
// and nothing changed.
int IMP_DimsFromName(ImportRequest *request);
// The whole file as a normalised text (malloc'ed, the caller frees it);
// request->length := its length + 1. Null when the file cannot be opened,
// measured or read, or memory runs out.
char *IMP_ReadWholeText(ImportRequest *request);
// Reads at most n bytes of the file as a text ending in LF and NUL into
// *out (malloc'ed); 0, or status 5 (cannot open), 6 (cannot measure), 3
// (no memory), 4 (cannot read).
int IMP_ReadTextHead(const char *path, size_t n, char **out);
// The job's normalised whole-file text, read from the request's path when
// the job has none yet (identification leaves none for a text file it
// scanned in one pass, so a dialog that needs the text takes it here);
// request->length and job->text_length are set. Null when it cannot be
// read.
const char *IMP_JobText(ImportJob *job, ImportRequest *request);
// Gives the job the normalised text of n bytes (replacing any text); 0, or
// -1 when out of memory. request->length is set when request is given.
int IMP_SetJobText(ImportJob *job, ImportRequest *request, const void *bytes, size_t n);

// Header lines, type (15, 16 or 17) and dimensions of a text file. A 3-D
// request (dimensions from the file name) keeps its type and dimensions
// and only gets the header count.
void IMP_EstimateText(ImportRequest *request, const char *text);
// IMP_DimsFromName and IMP_EstimateText for a text file in one pass over
// the file (TextScan.h), without reading its text: the job keeps the scan,
// whose values the matrix readers take next; job->text_length and
// request->length are set as for the text. 1 done; 0 when the file begins
// like a plain PNM (nothing changed: read its text); -1 when it cannot be
// read.
int IMP_ScanTextFile(ImportJob *job, ImportRequest *request);
// IMP_EstimateText from a scan made with TXS_ESTIMATE (request->length
// set to the text's length + 1).
void IMP_EstimateFromScan(ImportRequest *request, const struct TextScan *scan);
// 1 when the text after header lines is "Veltrix ASCII Special": a line of
// rows and columns, then exactly 4 + rows + columns + rows x columns
// numbers.
int IMP_IsAsciiSpecial(const char *text, int header_lines);
// 1 (X, Y, Z, table format and type 17 set) when the text after the
// request's header lines is a matrix with scales.
int IMP_IsScaledText(ImportRequest *request, const char *text);
// 1 when the text is a plain PBM/PGM/PPM whose value count fits its header.
int IMP_IsPlainPnm(const char *text);
// Header lines, rows and columns of a Text Columns file into request;
// may invert its strict-delimiter flag; reports status 9 when the field
// counts stay inconsistent. Returns 0, or 9.
int IMP_EstimateColumns(ImportJob *job, ImportRequest *request, const char *text);

// Readers (reader contract): 0, or -1 after IMP_Report.
int IMP_ReadTextKinds(ImportJob *job, ImportRequest *request);
int IMP_ReadPlainPnm(ImportJob *job, ImportRequest *request);
// The layouts; each sets *status (0 or an ImportErrorCode).
void IMP_ReadAsciiSpecial(ImportJob *job, int header_lines, int *status);
void IMP_ReadScaledText(ImportJob *job, ImportRequest *request, int *status);
void IMP_ReadTextMatrix(ImportJob *job, ImportRequest *request, int *status);
void IMP_ReadTextSlices(ImportJob *job, ImportRequest *request, int *status);
void IMP_ReadTextColumns(ImportJob *job, ImportRequest *request, int *status);
