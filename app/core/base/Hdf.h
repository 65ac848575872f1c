// Hdf: small element-level writes into the program's HDF files.
//
// The HDF4 headers clash with windows.h, so HDF4 is called only from
// translation units that include neither; callers pass Windows-form paths,
// which go through FILE_NativePath here.
#pragma once
#include <cstddef>

// Writes size bytes of data as the element (tag, reference) of the existing
// HDF file at path (opened for reading and writing, HDF4 H interface). A
// reference that is not positive is replaced by a new one of the file.
// Returns the reference written, -1 on any failure (the file is closed); a
// file that fails HdfCheck_File is not opened and stays as it is.
int Hdf_PutElement(const void *data, size_t size, const char *path, int reference, int tag);
