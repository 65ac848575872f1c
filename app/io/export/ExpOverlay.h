// ExpOverlay: the stored form of an overlay picture (HDF element 802).
//
// Bytes 0-15 are four little-endian 32-bit words: mapping mode, x extent,
// y extent and a handle word that means nothing in a file (written 0,
// ignored on reading); the metafile's bits follow.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum { OVL_HEAD = 16, OVL_MIN_BITS = 18 };   // head bytes; a metafile header is 18 bytes

// The element bytes of a picture.
std::vector<uint8_t> OVL_Record(int32_t mapping, int32_t xext, int32_t yext, const uint8_t *bits, size_t size);

// Reads an element: 0 with the picture record and the offset and size of
// the bits; -1 when the element is shorter than the head and a metafile
// header, or the bits do not begin with a metafile header (type 1 or 2,
// header size 9 words).
int OVL_Parse(const uint8_t *data, size_t length, int32_t *mapping, int32_t *xext, int32_t *yext, size_t *bits_at,
              size_t *bits_size);
