// ReadFile: the open-measure-read steps the readers of this folder share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/import/Import.h"

// An opened input file with its length.
struct ReadFile {
    int fd = -1;
    int64_t length = 0;
    // 0, or 5 when the path cannot be opened or measured.
    int open(const char *path);
    // Reads n bytes at offset; false when they are not all in the file.
    bool read_at(int64_t offset, size_t n, void *out) const;
    // The whole file into a new buffer (free()); null on failure.
    uint8_t *read_all() const;
    void close();
    ~ReadFile() { close(); }
};

// True when offset + n lies inside a file of the given length (64-bit sums).
inline bool fits_in(int64_t offset, int64_t n, int64_t length)
{
    return offset >= 0 && n >= 0 && offset <= length && n <= length - offset;
}

// x * y * z * s, or -1 when a factor is below 1 (s below 0) or the product
// passes 2^62.
int64_t size_product(int64_t x, int64_t y, int64_t z, int64_t s);

// The array's name: the base name of path, cut to fit.
void set_base_name(ImportedArray *a, const char *path);
// A buffer of n bytes (at least 1) for free(); null when n is negative or
// too large.
void *alloc_bytes(int64_t n);
// Copies n bytes of floats from the descriptor's offset into out through a
// mapping of the file, widening [*mn, *mx] with their range in the same
// pass (NaN is skipped), and moves the offset past them. False, with the
// offset, out and the range untouched, when the file cannot be mapped (not
// a regular file, fewer than n bytes left): the caller then reads instead.
bool copy_mapped_floats(int fd, size_t n, float *out, float *mn, float *mx);
// Element count fits the arrays' 32-bit count and the engine's f32 copy.
inline bool count_fits(int64_t n) { return n >= 0 && n <= 0x7FFFFFFF / 4; }

// Big- and little-endian loads.
inline uint16_t be16(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t be32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline uint16_t le16(const uint8_t *p) { return uint16_t(p[1] << 8 | p[0]); }
inline uint32_t le32(const uint8_t *p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
