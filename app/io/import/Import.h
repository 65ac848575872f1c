// Import: the import engine of velplot3 and the routines every reader
// shares.
//
// One import is one call of IMP_AutoIdentify: an ImportRequest (the
// settings, mirrored by the import_* macro variables) and an ImportJob (the
// state: path, type, record table, the arrays and columns the reader made,
// the whole-file text of text files). The engine identifies the file type,
// lists and chooses records, detects 3-D data, calls the reader of the type
// and turns the arrays into datasets.
//
// Readers are plain C++: they read from a file by path (through the IMP_
// file wrappers) or from the job's text, and report through the installed
// ImportHost instead of showing boxes, so that they run natively under the
// sanitizers and libFuzzer. The Win32 side installs a host that shows the
// "File Import" boxes over the frame, names the frame, and runs the import
// dialogs. Without a host, boxes go to stderr and the busy poll is
// PROG_BeginWorking. Paths are in Windows form; files are opened through
// FILE_NativePath, the program's one native-path boundary.
//
// Reader contract: a reader is given the job and the request; it appends
// arrays (IMP_AddArray) or columns (IMP_AddColumn), fills them, computes
// their ranges and adds 1 to the job's count per finished array. It
// returns 0, or -1 after reporting its status code through IMP_Report.
// Arrays it made stay in the job and are freed with it. Sizes taken from a
// file are checked against the file (or its text) in 64-bit arithmetic
// before anything is allocated.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/W32Types.h"

struct Dataset;

// ImportFileType: the value of import_filetype.
enum ImportFileType {
    IMP_TYPE_UNKNOWN = 0,
    IMP_TYPE_HDF = 1,
    IMP_TYPE_HDF2 = 2,          // read like 1
    IMP_TYPE_HDF_VDATA = 3,
    IMP_TYPE_TIFF = 6,
    IMP_TYPE_FITS = 7,
    IMP_TYPE_BIN_MATRIX = 8,
    IMP_TYPE_BIN_COLUMNS = 9,
    IMP_TYPE_PNM = 10,          // raw P4, P5, P6
    IMP_TYPE_MATLAB = 12,
    IMP_TYPE_XWD = 13,
    IMP_TYPE_GIF = 14,
    IMP_TYPE_TEXT_MATRIX = 15,
    IMP_TYPE_ASCII_SPECIAL = 16,
    IMP_TYPE_TEXT_SCALED = 17,  // matrix with scales ("Table Format")
    IMP_TYPE_TEXT_COLUMNS = 18,
    IMP_TYPE_PLAIN_PNM = 19,    // P1, P2, P3
    IMP_TYPE_DIB = 20,
};

// NumberType: element type of imported data (import_numtype holds code + 1).
enum NumberType {
    NT_INT8 = 0,
    NT_UINT8 = 1,
    NT_INT16 = 2,
    NT_UINT16 = 3,
    NT_INT32 = 4,
    NT_UINT32 = 5,
    NT_FLOAT = 6,
    NT_DOUBLE = 7,
    NT_VAX = 8,
    NT_RGB = 9,          // R, G, B bytes per pixel
    NT_RGB_PLANES = 10,  // all R, then all G, then all B
    NT_UINT8_ALT = 11,   // a second name for unsigned bytes (IMP_ArrayMinMax)
};
// The dialogs' texts of codes 0-8; null for other codes.
const char *IMP_NumberTypeName(int type);
// Bytes per element: 1, 1, 2, 2, 4, 4, 4, 8, 4; 3 for 9 and 10; 1 for 11;
// 0 for any other code.
int IMP_TypeSize(int type);

// DelimiterKind (import_delimiter, default 3).
enum DelimiterKind {
    DELIM_TAB = 0,
    DELIM_SPACE = 1,
    DELIM_COMMA = 2,
    DELIM_TAB_SPACE = 3,
    DELIM_TAB_COMMA = 4,
    DELIM_COMMA_SPACE = 5,
    DELIM_ALL = 6,
    DELIM_FIXED = 7,
};
// "Tab Only" ... "Fixed Field"; null for other codes.
const char *IMP_DelimiterName(int kind);

// ImportErrorCode: status of a reader or scanner, each code with its fixed
// text beside it (the one place they are written down; IMP_ErrorText
// formats them with the path for the one %s). IMP_ERR_SHOWN has no text:
// the reader showed its own box.
#define IMPORT_ERROR_LIST(X)                                                                        \
    X(IMP_ERR_FORMAT, 1, "Data format in File: %s does not match the specified format.\n")          \
    X(IMP_ERR_NODATA, 2, "No useful data found in file: %s\n")                                       \
    X(IMP_ERR_MEMORY, 3, "Insufficient memory to import data: %s\n")                                 \
    X(IMP_ERR_READ, 4, "Error reading file: %s\n")                                                   \
    X(IMP_ERR_OPEN, 5, "Unable to open file: %s\n")                                                  \
    X(IMP_ERR_PAST_END, 6, "Attempting to read past end of file: %s\n")                              \
    X(IMP_ERR_FEWER, 7, "File contains fewer data than were requested to read: %s")                 \
    X(IMP_ERR_STORAGE, 8, "The storage option encountered is currently not supported: %s\n")         \
    X(IMP_ERR_COLUMNS, 9,                                                                           \
      "File contains an inconsistent number of columns, missing entries are stored as NaN's: %s\n") \
    X(IMP_ERR_RECORDS, 10, "Unable to read all requested records in file: %s\n")                     \
    X(IMP_ERR_SHOWN, 11, nullptr)                                                                   \
    X(IMP_ERR_ACCESS, 14, "Unable to access file: %s\n")

enum ImportErrorCode {
    IMP_OK = 0,
#define IMPORT_ERROR_ENUM(name, code, text) name = code,
    IMPORT_ERROR_LIST(IMPORT_ERROR_ENUM)
#undef IMPORT_ERROR_ENUM
};

enum {
    IMP_PATH_MAX = 256,         // bytes of a path field, terminator included
    IMP_NAME_MAX = 256,
    IMP_FORMAT_MAX = 32,
    IMP_SLICES_MAX = 257,
    IMP_RECORDS_MAX = 256,      // entries of a job's record table
    IMP_IDENTIFY_BYTES = 2000,  // bytes tested before a file counts as text
};

// The settings of one import (the import_* variables). Every dataset made
// by an import keeps a malloc'ed copy (Dataset::import_settings).
struct ImportRequest {
    HWND owner;                 // owner of every box and dialog (the frame)
    char path[IMP_PATH_MAX];
    uint32_t file_type;         // ImportFileType
    int32_t length;             // text: normalised length + 1; binary: file length
    int32_t skip;               // header lines (text) or bytes (binary)
    int32_t x, y, z;            // columns, rows, layers
    int16_t records_found;
    int16_t record;             // chosen record, from 1
    int32_t num_type;           // NumberType
    int32_t delimiter;          // DelimiterKind
    uint8_t non_interactive;    // not user_interactive
    uint8_t columns;            // a column type was chosen in the format dialog
    uint8_t byte_swap;
    uint8_t column_major;       // set from a MATLAB record
    uint8_t table_format;       // X scale in the first row, Y scale in the first column
    uint8_t col_titles;
    uint8_t strict_delim;       // every delimiter ends a field
    uint8_t is_3d;
    uint8_t slices_wanted;      // always 1: the slice readers run only while set
    uint8_t slice_plane;        // 0 XY, 1 XZ, 2 YZ
    char fixed_ranges[256];     // "a:b,c:d" 1-based character ranges of fixed fields
    char slices[IMP_SLICES_MAX];   // "all" or a list of slice numbers
};

// One item of a file with several data sets (HDF group or image, MATLAB
// variable), filled by the record scanners.
struct ImportRecord {
    uint32_t offset;            // data offset in the file
    uint32_t size;              // data size in bytes
    int16_t selected;
    int16_t swap;
    int16_t column_major;
    uint16_t hdf_tag;           // 700 data group, 306 raster image
    uint16_t hdf_ref;
    uint16_t hdf_extra;
    int32_t num_type;
    int32_t x, y, z;
    char name[IMP_NAME_MAX];
};

// One axis of an imported array.
struct ImportAxis {
    float *scale;               // owned, the axis length, or null
    float min, max, display_min, display_max;
    char label[IMP_NAME_MAX];   // the axis name
    char format[IMP_FORMAT_MAX];   // the scale format (spec or printf form)
};

// One array made by a reader.
struct ImportedArray {
    int32_t num_type;           // NumberType; new arrays start as 1
    void *data;                 // owned, count elements, or null
    int32_t ndims;              // 2 matrix, 3 volume
    int32_t x, y, z;            // new arrays start 1, 1, 1
    int32_t count;
    char name[IMP_NAME_MAX];    // becomes the dataset name
    char format[IMP_FORMAT_MAX];   // data format: spec ("F8.2") or printf form
    char *notes;                // owned text or null
    uint8_t *palette;           // owned 256 RGB triples or null
    float data_min, data_max, display_min, display_max;
    ImportAxis axis[3];         // X, Y, Z
    ImportedArray *first;       // first node of the list
    ImportedArray *next;
};

// One column of a column import.
struct ImportColumn {
    int32_t rows;
    int32_t first_char, width;  // fixed fields: 0-based first character and width
    char title[IMP_NAME_MAX];
    float *values;              // owned, rows values, or null
    // Owned table of rows pointers into the job's text: a delimited field
    // as a NUL-ended text; a fixed field's first character (at most width
    // characters, never past its line). Null when not read.
    const char **row_texts;
    float min, max, display_min, display_max;
    float fill;                 // background for cells no row reaches
    ImportColumn *first;
    ImportColumn *next;
};

// The state of one import; owns the records, arrays, columns and text.
struct ImportJob {
    char path[IMP_PATH_MAX];
    int16_t count;              // complete arrays made (columns: columns made)
    uint32_t file_type;
    ImportRecord *records;      // IMP_RECORDS_MAX entries, zeroed
    ImportedArray *array;       // last appended, or null
    ImportColumn *column;       // last appended, or null
    char *text;                 // normalised whole-file text, or null
    int32_t text_length;        // its length without the NUL (also set by a scan without text)
    struct TextScan *scan;      // owned one-pass scan of a text file (TextScan.h), or null
    void (*free_scan)(struct TextScan *scan);  // releases scan's storage (set with it by the
                                // text readers, which sit above the engine)
    HWND owner;
};

// What the window side provides; any member may be null.
struct ImportHost {
    // Shows a box; returns the button (1 for OK).
    int (*box)(HWND owner, const char *text, const char *caption, unsigned style);
    // The "Working..." busy tick (PROG_BeginWorking); returns the cancel flag.
    int (*busy)(void);
    // The frame window: owner of the boxes of an import.
    HWND (*frame)(void);
    // The import dialogs, each 0 on OK, -2 cancelled, -1 failed. ask_format
    // is told kind 1 for a text file and 2 for a binary one; ask_type is
    // the dialog of the chosen type (8, 9, 15, 18).
    int (*ask_format)(ImportJob *job, ImportRequest *request, int kind);
    int (*ask_type)(ImportJob *job, ImportRequest *request);
    int (*ask_records)(ImportJob *job, ImportRequest *request);
    int (*ask_slices)(ImportJob *job, ImportRequest *request);
    // The column import (gridding of the job's columns): 0 datasets made,
    // -1 failed, 1 cancelled at its column choice.
    int (*grid_columns)(ImportJob *job, ImportRequest *request);
    // Adds a 768-byte RGB table to the colour-table library under name
    // (CLR_AddTable); 0 ok, -1 failed.
    int (*add_color_table)(const char *name, const uint8_t *rgb);
};
// Installs the host (copied); null restores the native defaults.
void IMP_SetHost(const ImportHost *host);
const ImportHost *IMP_Host(void);

// Message-box styles of the import boxes (the Win32 values).
enum {
    IMP_MB_ICONERROR = 0x10,
    IMP_MB_ICONWARNING = 0x30,
    IMP_MB_ICONINFO = 0x40,
};

// ---- Entry points ----------------------------------------------------------

// One import of path: 0 datasets made, -1 failure, -2 a dialog was
// cancelled, 1 a column import ended without datasets at its own choice.
int IMP_AutoIdentify(const char *path);
// Open any data file without the Win32 frame: the project-file test
// open_own (HdfFile_OpenOwn; null: no project files) and then
// IMP_AutoIdentify. Shows "The filename specified is invalid" and "Unable
// to import file" (caption "Veltrix", error icon) as FILE_Open does and
// sets currentfile unless both steps failed. Returns the import's result
// (or open_own's when it opened the file).
int IMP_OpenFile(const char *path, int (*open_own)(const char *path));
// Writes the settings of an interactive request back into the import_*
// variables; with the request's columns flag and column (the
// ColumnImportSettings of a column import, or null) also the import_col*
// variables (the grid points used, not those asked). The slice plane is
// not written. Nothing for a null or non-interactive request.
void IMP_StoreSettings(const ImportRequest *request, const void *column);
// Fills request from the import_* variables (non-interactive = not
// user_interactive; number type and slice plane less 1; the slice and
// fixed-field texts only when their variables exist). Other fields stay.
void Prefs_ApplyImport(ImportRequest *request);

// ---- Job and list management ----------------------------------------------

// A new job for request (path, type, owner), or null after its box: "The
// specified filename is not valid.", "Unable to open the specified file.",
// "Insufficient memory to perform file import." (IMP_OpenErrorBox).
ImportJob *IMP_OpenJob(const ImportRequest *request);
// A zeroed job with a zeroed record table; null when out of memory.
ImportJob *IMP_NewJob(void);
// Frees the job with every array, column, their buffers, and the text.
void IMP_FreeJob(ImportJob *job);
// Appends a new default node and makes it current: 0, -1 for a null job or
// out of memory (the list is unchanged).
int IMP_AddArray(ImportJob *job);
int IMP_AddColumn(ImportJob *job);
// The n-th node from 1; null when n < 1, n exceeds the job's count or the
// list is shorter.
ImportedArray *IMP_NthArray(const ImportJob *job, int n);
ImportColumn *IMP_NthColumn(const ImportJob *job, int n);
// Copies the name (IMP_NAME_MAX bytes), empty for a null array.
void IMP_ArrayName(const ImportedArray *array, char *out);
char *IMP_CurrentNotes(const ImportJob *job);
uint8_t *IMP_CurrentPalette(const ImportJob *job);
// Frees an array's buffers (data, scales, notes, palette); the node stays.
void IMP_FreeArrayData(ImportedArray *array);
// Allocates the array's data of x * y * z floats (count set), and with
// scales the X and Y scales (and a Z scale when z is 2 or more). 1, or 0
// with nothing allocated (dimensions below 1, over 2^31 - 1 elements, or
// out of memory).
int IMP_AllocArrayData(ImportedArray *array, int scales);

// ---- Identification and reading steps (job, request; 0 to go on) ---------

// 0 type known, 1 a text file (ask the user), 2 a binary file (ask), -1.
int IMP_Identify(ImportJob *job, ImportRequest *request);
int IMP_ScanRecords(ImportJob *job, ImportRequest *request);
int IMP_SelectRecord(ImportJob *job, ImportRequest *request);
int IMP_Find3D(ImportJob *job, ImportRequest *request);
int IMP_ReadByType(ImportJob *job, ImportRequest *request);
// 0 when every counted array became a dataset, else -1.
int IMP_ArraysToDatasets(ImportJob *job, ImportRequest *request);

// ---- Conversion and statistics --------------------------------------------

// Data and display range over the elements (NaN skipped), and each present
// axis scale's range. Nothing without data or for types 9 and 10.
void IMP_ArrayMinMax(ImportedArray *array);
// Widens [*min, *max] by n values of number type at data (NaN skipped);
// false for a type without a range (RGB).
bool IMP_RangeOf(const void *data, int type, size_t n, float *min, float *max);
// Copies n floats from in to out and widens [*min, *max] by them in the
// same pass (NaN skipped, as IMP_RangeOf).
void IMP_CopyRange(float *out, const float *in, size_t n, float *min, float *max);
// What IMP_ArrayMinMax sets, with the values' range already known (min
// FLT_MAX and max -FLT_MAX when there is none): the data and display
// ranges, and the ranges of the axis scales.
void IMP_ArraySetRange(ImportedArray *array, float min, float max);
void IMP_ColumnMinMax(ImportColumn *column);
// Values as f32 into out (count floats) or, with null, in place (type 6,
// ranges recomputed). RGB types become colour-cube indexes first.
void IMP_ArrayToFloat(ImportedArray *array, float *out);
// Values as bytes into out (count bytes) or in place (type 1): with clamp
// 0..255 of the truncated value; without, the low 8 bits of the linear map
// low -> 1, high -> 254. Nothing when that map is not finite.
void IMP_ArrayToBytes(ImportedArray *array, uint8_t *out, float low, float high, int clamp);
// x * y RGB pixels to colour-cube indexes 2..253 in out; *palette (made
// when null) receives the 256-entry cube table. 0, -1 when no palette could
// be made (out untouched).
int IMP_RgbToCube(int x, int y, const uint8_t *rgb, uint8_t *out, uint8_t **palette, int interleaved);
// Values, ranges, scales, formats and names of array into dataset (whose
// dimensions are the array's X and Y).
void IMP_ArrayToDataset(Dataset *dataset, ImportedArray *array);
// import_transpose, import_flipcols, import_fliprows in that order, then
// the extents.
void IMP_ApplyOrientation(Dataset *dataset);
// Only the transposition and the extents (column imports).
void IMP_ApplyTranspose(Dataset *dataset);
// The shift and count of a log scaling of the named columns (no command
// uses it). Returns the count.
int IMP_ColumnsLogShift(const ImportJob *job, const char *columns, float *shift, int *count);

// ---- Byte order ------------------------------------------------------------

void IMP_Swap16(void *value);
void IMP_Swap32(void *value);
void IMP_Swap64(void *value);
void IMP_Swap16Array(void *values, size_t n);
void IMP_Swap32Array(void *values, size_t n);
void IMP_SwapByType(ImportedArray *array);
void IMP_VaxToIeee(void *value);
// 1: the host is little-endian, so big-endian data is swapped.
int IMP_HostSwaps(void);

// ---- File I/O wrappers (binary) --------------------------------------------

int IMP_Open(const char *path, int *descriptor);   // 0 ok, 1 failure
int IMP_Create(const char *path);                  // descriptor, or negative
// 0 when exactly n bytes moved, else the shortfall (negative).
int IMP_Read(int descriptor, size_t n, void *buffer);
int IMP_Write(int descriptor, size_t n, const void *buffer);
int IMP_Seek(int descriptor, int64_t offset, int origin);   // 0 ok, 1 failure
int IMP_Tell(int descriptor, ImportRecord *record);         // into record->offset
int IMP_Length(int descriptor, int64_t *length);            // 0 ok, -1
int IMP_Close(int descriptor);                              // 0 ok, 1
int IMP_Delete(const char *path);                           // 0 ok, 1

// ---- Messages and busy state -----------------------------------------------

// The fixed text of a code with the path into out; empty for 0 and 11.
void IMP_ErrorText(int code, const char *path, char *out, size_t size);
// Shows the code's text captioned "File Import" (warning icon) over owner;
// nothing for 0 and 11.
void IMP_ErrorMessage(int code, const char *path, HWND owner);
// IMP_ErrorMessage with the job's owner; returns -1.
int IMP_Report(const ImportJob *job, int code, const char *path);
void IMP_InfoBox(const ImportJob *job, const char *text);
void IMP_ErrorBox(const ImportJob *job, const char *text);
void IMP_OpenErrorBox(const ImportRequest *request, const char *text);
void IMP_Message(const char *text);   // "Message", no owner
void IMP_Trace(const ImportJob *job, const char *text);
// The busy tick; returns the cancel flag.
int IMP_Busy(void);

// ---- Identification tests of the binary and image formats ------------------
// (each 1 when the file at path is of that format)
int IMP_IsHdfFile(const char *path, int *vdata_only);
int IMP_IsTiff(const char *path);
int IMP_IsDib(const char *path);
int IMP_IsFits(const char *path);
int IMP_IsPnm(const char *path);
int IMP_IsGif(const char *path);
int IMP_IsMatlab(const char *path);
