// Fuzz target of the link's wire frames: the input is a byte stream as a
// peer may send it, read frame by frame the way the link library does
// (header, then the payload checked for its kind).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "macro/link/MLWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    size_t pos = 0;
    while (pos < size) {
        int kind = 0;
        uint32_t len = 0;
        if (MLW_ParseHeader(data + pos, size - pos, &kind, &len) != 1)
            break;
        if (size - pos - MLW_HEADER < len)
            break;
        const uint8_t *p = data + pos + MLW_HEADER;
        if (kind == ML_F_FARRAY) {
            MlwArray a;
            if (MLW_DecodeArray(p, len, &a) == 0) {
                std::vector<float> v(a.count);
                MLW_CopyValues(&a, v.data());
                std::vector<uint8_t> out;
                MLW_PutArray(&out, v.data(), a.dims, a.depth);
            }
        } else if (kind == ML_F_STRING || kind == ML_F_SYMBOL) {
            MLW_IsText(p, len);
        } else if (kind == ML_F_BEGIN && len == 4) {
            MLW_GetU32(p);
        }
        pos += MLW_HEADER + len;
    }
    return 0;
}
