/*
 * Formats bytes as fixed-width hex lines in one allocated text. The size is worked out first from
 * the line count, so the writing loop needs no bounds checks.
 */
#include "io/import/HexDump.h"

#include <cstdlib>

static const char kDigits[] = "0123456789ABCDEF";

// Printing characters of the C locale and the blank, by value (isgraph
// would follow a changed locale).
static bool shows_as_itself(uint8_t c) { return c >= 0x20 && c < 0x7f; }

char *IMP_HexDump(const uint8_t *bytes, size_t n)
{
    if (n > IMP_HEX_MAX_BYTES)
        n = IMP_HEX_MAX_BYTES;
    // Null bytes count as an empty input and give "", not null.
    if (!bytes)
        n = 0;
    // 71 characters for a full line; 20 bytes need 2 lines, so 143 bytes are allocated with the
    // final zero, and a short last line leaves some unused.
    const size_t line_chars = 5 + 16 * 3 + 16 + 2;
    size_t lines = (n + 15) / 16;
    char *out = static_cast<char *>(std::malloc(lines * line_chars + 1));
    if (!out)
        return nullptr;
    char *p = out;
    for (size_t at = 0; at < n; at += 16) {
        *p++ = kDigits[(at >> 8) & 15];
        *p++ = kDigits[(at >> 4) & 15];
        *p++ = '0';
        *p++ = ':';
        *p++ = ' ';
        size_t count = n - at < 16 ? n - at : 16;
        for (size_t k = 0; k < 16; ++k) {
            if (k < count) {
                *p++ = kDigits[bytes[at + k] >> 4];
                *p++ = kDigits[bytes[at + k] & 15];
            } else {
                *p++ = ' ';
                *p++ = ' ';
            }
            *p++ = ' ';
        }
        for (size_t k = 0; k < count; ++k)
            *p++ = shows_as_itself(bytes[at + k]) ? static_cast<char>(bytes[at + k]) : '.';
        *p++ = '\r';
        *p++ = '\n';
    }
    *p = 0;
    return out;
}
