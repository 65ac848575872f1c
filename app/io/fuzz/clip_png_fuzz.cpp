// PNG pictures from the clipboard: whatever the bytes, the reader gives
// nothing or a packed DIB whose header and size agree with the picture.
// The input's chunk checksums are made right first, so mutations reach
// the decoder rather than stopping at the first checksum.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "io/clip/ClipImage.h"

static void fix_checksums(std::vector<uint8_t> &png)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (size_t i = 0; i < 8 && i < png.size(); ++i)
        png[i] = kSignature[i];
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint64_t length = uint64_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (length > png.size() - at - 12)
            break;
        uLong crc = crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4));
        uint8_t *c = png.data() + at + 8 + length;
        c[0] = static_cast<uint8_t>(crc >> 24);
        c[1] = static_cast<uint8_t>(crc >> 16);
        c[2] = static_cast<uint8_t>(crc >> 8);
        c[3] = static_cast<uint8_t>(crc);
        at += 12 + length;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> png(data, data + size);
    fix_checksums(png);
    size_t dib_size = 0;
    int w = 0, h = 0;
    uint8_t *dib = CLIP_PngToDib(png.data(), png.size(), &dib_size, &w, &h);
    if (!dib)
        return 0;
    size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    if (w <= 0 || h <= 0 || w > CLIP_IMAGE_MAX_SIDE || h > CLIP_IMAGE_MAX_SIDE ||
        dib_size != CLIP_DIB_HEADER + stride * h || dib[0] != 40 || dib[14] != 24)
        std::abort();
    unsigned sum = 0;
    for (size_t i = 0; i < dib_size; ++i)   // every byte was written (ASan/MSan see the reads)
        sum += dib[i];
    std::free(dib);
    return static_cast<int>(sum & 0);
}
