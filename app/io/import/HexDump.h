// HexDump: the text of View File for a binary file.
#pragma once
#include <cstddef>
#include <cstdint>

enum { IMP_HEX_MAX_BYTES = 4096 };   // bytes a dump shows at most

// The dump of the first n bytes (at most IMP_HEX_MAX_BYTES): one line per
// 16 bytes, "OOO: " (the offset's bits 8-11 and 4-7 as upper-case hex
// digits, then 0), each byte as two upper-case hex digits and a blank, then
// the bytes as characters (a byte that is not isgraph in the C locale and
// not a blank shown as "."), each line ended by CR LF. A last line of fewer
// bytes pads its hex part with blanks so that its characters stand in the
// same place. A new text (malloc'ed; the caller frees it), null when out of
// memory; "" for no bytes.
char *IMP_HexDump(const uint8_t *bytes, size_t n);
