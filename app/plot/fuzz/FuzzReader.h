// FuzzReader: takes values one by one from a fuzzer's input for the plot
// fuzz targets; past its end every byte reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzReader {
    const uint8_t *p;
    size_t n;
    uint8_t byte() { return n ? (--n, *p++) : 0; }
    // Four bytes as a float, any bit pattern (NaN and infinities included).
    float real()
    {
        uint32_t b = 0;
        for (int i = 0; i < 4; ++i)
            b |= uint32_t(byte()) << (8 * i);
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    int16_t i16() { return int16_t(byte() | (byte() << 8)); }
    // A raw float, or a small whole number when `small` is set.
    float value(bool small) { return small ? float(int(byte() % 9) - 2) : real(); }
};
