// Readers: the binary, image and scientific-data readers of the import
// engine (raw binary matrices and columns, raw PNM, BMP, FITS, GIF, HDF,
// MATLAB level 4, TIFF and XWD).
//
// Every reader follows the engine's reader contract (io/import/Import.h):
// it opens the job's path itself through the IMP_ file wrappers, appends
// arrays or columns, and returns 0, or -1 after reporting its status. Sizes
// taken from a header are checked in 64 bits against the file's length
// before anything is allocated; a file that is truncated or inconsistent
// gets the reader's status and text. Arrays made before a failure stay in
// the job and are freed with it (the engine makes no dataset of a failed
// read).
#pragma once
#include <cstdint>

#include "io/import/Import.h"

// ---- Raw binary (types 8 and 9) and the reading core of FITS and MATLAB ----

// The reader of types 8 (matrix) and 9 (columns).
int IMP_ReadBinary(ImportJob *job, ImportRequest *request);
// Status 7 when the bytes after the skip are fewer than X x Y x Z elements
// (computed in 64 bits; a dimension below 1 counts as too many), else 0.
void IMP_CheckSize(const ImportRequest *request, int *status);
// Reads one whole matrix from the descriptor's position into the job's
// current array (one is added when the job has none). The request's
// length less its skip is the number of data bytes; it must cover X x Y x Z
// elements (status 7 otherwise).
void IMP_ReadBinaryMatrix(ImportJob *job, ImportRequest *request, int fd, int *status);
// The column-order part of the whole-matrix read.
void IMP_ReadColumnMajor(ImportJob *job, ImportRequest *request, int fd, int *status);
// The chosen 2-D slices of a 3-D matrix, one array each, named base_name
// followed by "_xy_%d", "_xz_%d" or "_yz_%d".
void IMP_ReadBinarySlices(ImportJob *job, ImportRequest *request, int fd, const char *base_name, int *status);
// A binary column table into X columns of Y f32 values.
void IMP_ReadBinaryColumns(ImportJob *job, ImportRequest *request, int fd, int *status);
// Puts the byte order of the job's current array right, or turns its VAX
// floats into IEEE singles (number type 6), in place.
void IMP_SwapArray(ImportJob *job);

// The slice list of a slice read: n indexes into out (at most max) for an
// axis of length len; "all" takes 0..len-1. Returns n; *all is set for "all".
int IMP_SliceList(const char *list, int plane, int len, int *out, int max, int *all);

// ---- PNM, BMP, FITS, GIF ---------------------------------------------------

int IMP_ReadPnm(ImportJob *job, ImportRequest *request);
int IMP_ReadDib(ImportJob *job, ImportRequest *request);
// True when the three characters after the first "." are "bmp" in any case.
int IMP_HasBmpName(const char *path);
int IMP_ReadFits(ImportJob *job, ImportRequest *request);
// The FITS record scanner: the request's X, Y, Z and 3-D flag from the
// header; 0, or -1 with the request unchanged.
int IMP_FitsDims(const char *path, ImportRequest *request);
int IMP_ReadGif(ImportJob *job, ImportRequest *request);

// ---- MATLAB level 4, TIFF, XWD ---------------------------------------------

// Fills the job's record table with the file's numeric variables; 0, or
// -1 when none was found.
int IMP_ListMatlab(ImportJob *job, ImportRequest *request);
int IMP_ReadMatlab(ImportJob *job, ImportRequest *request);
int IMP_ReadTiff(ImportJob *job, ImportRequest *request);
int IMP_ReadXwd(ImportJob *job, ImportRequest *request);
// The byte with its bit order reversed.
uint8_t IMP_ReverseBits(uint8_t b);

// ---- HDF (types 1, 2 and 3) --------------------------------------------------

// Lists the data sets, 8-bit and 24-bit images of the file as records; 0,
// or -1 when there is none (or the file fails the structure check).
int IMP_ListHdf(ImportJob *job, ImportRequest *request);
int IMP_ReadHdf(ImportJob *job, ImportRequest *request);
int IMP_ReadHdfVdata(ImportJob *job, ImportRequest *request);
// HDF number type to NumberType and element size (the library's native,
// custom and little-endian bits ignored; unknown codes count as f32).
void IMP_HdfTypeMap(int32_t hdf_type, int *num_type, int *size);
