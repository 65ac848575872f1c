/*
 * Stores one element in an existing HDF file, with every check made before the file is opened for
 * writing.
 */
#include "core/base/Hdf.h"

#include <climits>
#include <cstdio>
#include <cstdint>

#include <hdf.h>

#include "core/base/File.h"
#include "core/base/HdfCheck.h"

int Hdf_PutElement(const void *data, size_t size, const char *path, int reference, int tag)
{
    // HDF4 takes an int32 length and 16-bit tags and references; without these limits the casts
    // below would turn tag 65537 into 1.
    if (!data || size > static_cast<size_t>(INT32_MAX) || tag <= 0 || tag > 0xFFFF || reference > 0xFFFF)
        return -1;
    char native[4096];
    if (!FILE_NativePath(path, native, sizeof native))
        return -1;
    // Only an existing file (HDF4 would create a missing one) whose
    // structure is sound (HDF4 trusts the file's bytes).
    if (!HdfCheck_File(native, nullptr))
        return -1;
    int32 fid = Hopen(native, DFACC_RDWR, 0);
    if (fid == FAIL)
        return -1;
    int ref = reference;
    if (ref <= 0)
        ref = Hnewref(fid);
    int result = -1;
    if (ref > 0 && Hputelement(fid, static_cast<uint16>(tag), static_cast<uint16>(ref),
                               static_cast<const uint8 *>(data), static_cast<int32>(size)) != FAIL)
        result = ref;
    // Closed whether or not the write worked; a failed close turns a written reference into -1.
    if (Hclose(fid) == FAIL)
        result = -1;
    return result;
}
