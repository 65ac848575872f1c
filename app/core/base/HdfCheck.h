// HdfCheck: the structure check every HDF file passes before HDF4 sees it.
//
// HDF4 trusts a file's bytes: a descriptor that points past the end, a
// block chain that loops back or a header whose counts disagree with its
// length make Hopen, Vstart or the annotation calls overrun their buffers,
// fault or allocate gigabytes (and leak what they allocated). This module
// reads the bytes itself, without HDF4, and accepts a file only when
//   - it starts with the HDF magic 0e 03 13 01;
//   - every block of descriptors lies inside the file, holds a positive
//     count and the chain of blocks ends without returning to a block;
//   - every descriptor's element lies inside the file, no tag and
//     reference pair is described twice, and empty slots are either blank
//     or inside the file;
//   - the version element (tag 30) is at most 92 bytes, the size HDF4
//     reads it into;
//   - the headers HDF4 unpacks on opening the V interface (Vdata headers,
//     tag 1962; Vgroups, tag 1965) fit their elements, with their counts,
//     Vdata field sizes (order times the type's size, fields back to back)
//     and name lengths in range, and no Vgroup member is blank or names a
//     Vgroup or Vdata the file does not describe; elements HDF4 reads as headers or into
//     fixed tables (version, annotations, palettes, V headers, the
//     program's own records) are plain;
//   - every data or raster image group (tags 306, 700, 720) is a list of
//     tag and reference pairs, none blank, whose number types, dimension
//     records, image dimensions and data elements (for a raster image
//     group: every member) the file describes, and whose scales hold a
//     byte at least for each value the dimension record gives them;
//   - every dimension record (tag 701) holds a positive rank, fits it and
//     names number types the file describes,
//     and every number type (tag 106) is the four bytes HDF4 reads;
//   - every special element (tag with bit 0x4000) has a known kind and a
//     header of that kind's size; linked-block tables exist, have the
//     size their header gives and their chain does not loop.
// Paths are Unix paths (callers convert Windows-form paths first).
#pragma once
#include <cstddef>
#include <cstdint>

// Why a file was refused; the texts are HdfCheck_Text's.
enum HdfCheckStatus {
    HDFCHECK_OK = 0,
    HDFCHECK_UNREADABLE,     // the file cannot be opened or read
    HDFCHECK_NOT_HDF,        // no HDF magic
    HDFCHECK_BAD_BLOCK,      // a descriptor block outside the file or with a bad count
    HDFCHECK_BLOCK_LOOP,     // the chain of descriptor blocks returns to a block
    HDFCHECK_BAD_DESCRIPTOR, // an element outside the file, or an invalid tag or reference
    HDFCHECK_DUPLICATE,      // one tag and reference described twice
    HDFCHECK_BAD_VERSION,    // a version element of the wrong size
    HDFCHECK_BAD_HEADER,     // a Vdata or Vgroup header that does not fit its element
    HDFCHECK_BAD_SPECIAL,    // a special element of unknown kind or with a bad header
    HDFCHECK_BAD_GROUP,      // a data or raster image group naming a missing element
    HDFCHECK_STATUS_COUNT
};

// Where a refused file went wrong.
struct HdfCheckResult {
    int status;       // an HdfCheckStatus
    int64_t offset;   // byte offset of the faulty block or descriptor, -1 when none
    int tag, ref;     // the element concerned, 0 when none
};

// The fixed text of a status ("not an HDF file", ...); "unknown" for a
// value outside the list.
const char *HdfCheck_Text(int status);

// Checks the file image data[0..size). True when the structure is sound;
// false otherwise with the reason in *why (when given). Reads nothing
// outside the buffer; data may be null when size is 0.
bool HdfCheck_Buffer(const uint8_t *data, size_t size, HdfCheckResult *why);

// Checks the file at unixPath, reading only the descriptor blocks and the
// headers named above (never the whole file). True when sound; false when
// the file is not a regular file, cannot be read or fails, with the reason
// in *why.
bool HdfCheck_File(const char *unixPath, HdfCheckResult *why);
