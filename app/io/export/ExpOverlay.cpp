// ExpOverlay: packing and checking overlay elements.
#include "io/export/ExpOverlay.h"

namespace {

void put32(uint8_t *p, uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<uint8_t>(v >> (8 * b));
}
int32_t get32(const uint8_t *p)
{
    // The top byte is made unsigned before its shift, since 0x80 or more moved up 24 places does
    // not fit in an int. Bytes FF FF FF FF give -1.
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

std::vector<uint8_t> OVL_Record(int32_t mapping, int32_t xext, int32_t yext, const uint8_t *bits, size_t size)
{
    // The zero fill also supplies the handle word at bytes 12-15, which no line below writes.
    std::vector<uint8_t> r(OVL_HEAD + size, 0);
    put32(&r[0], static_cast<uint32_t>(mapping));
    put32(&r[4], static_cast<uint32_t>(xext));
    put32(&r[8], static_cast<uint32_t>(yext));
    for (size_t i = 0; i < size; ++i)
        r[OVL_HEAD + i] = bits[i];
    return r;
}

int OVL_Parse(const uint8_t *data, size_t length, int32_t *mapping, int32_t *xext, int32_t *yext, size_t *bits_at,
              size_t *bits_size)
{
    // At least 34 bytes must be present, which keeps the header reads below inside the element. On
    // -1 the outputs are left untouched.
    if (!data || length < OVL_HEAD + OVL_MIN_BITS)
        return -1;
    const uint8_t *m = data + OVL_HEAD;
    unsigned type = m[0] | (m[1] << 8), header = m[2] | (m[3] << 8);
    if ((type != 1 && type != 2) || header != 9)
        return -1;
    *mapping = get32(data);
    *xext = get32(data + 4);
    *yext = get32(data + 8);
    *bits_at = OVL_HEAD;
    *bits_size = length - OVL_HEAD;
    return 0;
}
