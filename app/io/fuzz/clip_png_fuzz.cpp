// PNG pictures from the clipboard: whatever the bytes, the reader gives
// nothing or a packed DIB whose header and size agree with the picture.
#include <cstdint>
#include <cstdlib>

#include "io/clip/ClipImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    size_t dib_size = 0;
    int w = 0, h = 0;
    uint8_t *dib = CLIP_PngToDib(data, size, &dib_size, &w, &h);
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
