// HdfLabelled: an element of an HDF file found by its label, read with the
// HDF library's own calls (not the program's macro library), for checking
// what the program stored.
#pragma once
#include <string>

// The bytes of the element of tag whose label is label in the file at
// native_path; false when the file, the label or the element cannot be read.
bool Hdf_ReadLabelled(const char *native_path, int tag, const char *label, std::string *out);
