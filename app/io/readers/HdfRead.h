// HdfRead: the steps the HDF readers and the data-set built-in share.
#pragma once
#include <cstddef>
#include <cstdint>

// Converts path (Windows form) into native (size bytes) and passes the file
// through the HDF structure check; false when either fails, and then HDF4
// must not see the file.
bool HDF_NativeChecked(const char *path, char *native, size_t size);
// Element i of values of HDF number type t (the readers' type table).
double HDF_ValueOf(const void *values, int32_t t, size_t i);
// True for the HDF types the table reads by their own size.
bool HDF_KnownType(int32_t t);
// True for the 64-bit integer types (refused).
bool HDF_Is64BitInt(int32_t t);
// The stored range of the data set just selected through DFSD (its range
// element), or for a set written through SD of the set ref (its attribute
// valid_range); false when it has none.
bool HDF_StoredRange(const char *native, uint16_t ref, float *mn, float *mx);
// The scale of dimension dim (from 1, length n) of the data set with
// reference ref, as f32 into out, with its label (IMP_NAME_MAX bytes) and
// format (IMP_FORMAT_MAX bytes): 0, or -1 with the index scale 0, 1, ...
// written and empty texts.
int HDF_DimScale(int dim, int32_t n, float *out, const char *native, uint16_t ref, char *label, char *format);
