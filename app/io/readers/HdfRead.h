// HdfRead: the shared step of every HDF4 call group of the readers.
#pragma once
#include <cstddef>

// Converts path (Windows form) into native (size bytes) and passes the file
// through the HDF structure check; false when either fails, and then HDF4
// must not see the file.
bool HDF_NativeChecked(const char *path, char *native, size_t size);
