// ExpData: text and raw-float exports of a dataset.
#include "io/export/ExpData.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/Fmt.h"
#include "core/base/Num.h"
#include "core/base/Replace.h"
#include "core/model/Dataset.h"

namespace {

// A safe printf form of a dataset format.
void safe_format(const char *format, char *out, size_t out_size)
{
    // The stored format is first turned into a printf form, and the check below is made on that
    // result, the very string that snprintf will get.
    FMT_SpecToPrintf(format, out, out_size, format);
    if (!format_is_float_conversion(out))
        std::snprintf(out, out_size, "%s", "%6.1f");
}

void append_value(std::string *text, const char *format, float v)
{
    char cell[128];
    int n = std::snprintf(cell, sizeof cell, format, static_cast<double>(v));
    // snprintf returns the length the whole text would have had, not what it stored. A format that
    // asks for 200 characters therefore adds the 127 that fit in the cell, and a negative return
    // adds nothing.
    if (n > 0)
        text->append(cell, static_cast<size_t>(n) < sizeof cell ? static_cast<size_t>(n) : sizeof cell - 1);
}

}  // namespace

std::string EXP_TextOf(const Dataset *ds)
{
    char sfmt[FMT_TEXT_MAX], dfmt[FMT_TEXT_MAX];
    safe_format(ds->scale_format, sfmt, sizeof sfmt);
    safe_format(ds->data_format, dfmt, sizeof dfmt);
    std::string text = "\t";
    for (int c = 0; c < ds->ncols; ++c) {
        append_value(&text, sfmt, ds->col_scale[c]);
        text += '\t';
    }
    text += "\r\n";
    for (int r = 0; r < ds->nrows; ++r) {
        append_value(&text, sfmt, ds->row_scale[r]);
        // Values lie row after row, so row 2 of a 5-column dataset starts at value 10. The product
        // is taken in size_t so that a large dataset does not overflow int.
        const float *row = ds->values + static_cast<size_t>(r) * static_cast<size_t>(ds->ncols);
        for (int c = 0; c < ds->ncols; ++c) {
            text += '\t';
            append_value(&text, dfmt, row[c]);
        }
        text += "\r\n";
    }
    return text;
}

int EXP_WriteTextFile(const Dataset *ds, const char *native_path)
{
    if (!ds || !native_path)
        return -1;
    std::string text = EXP_TextOf(ds);
    return FILE_ReplaceWrite(native_path, text.data(), text.size());
}

int EXP_WriteRawFile(const Dataset *ds, const char *native_path)
{
    if (!ds || !native_path)
        return -1;
    size_t count = static_cast<size_t>(ds->nrows) * static_cast<size_t>(ds->ncols);
    std::vector<uint8_t> bytes(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint32_t w;
        // The float's bits are copied into an integer unchanged, and shifting that integer puts
        // the low byte first whatever the machine's own byte order. The value 1.0 is 0x3F800000
        // and is stored as 00 00 80 3F.
        std::memcpy(&w, &ds->values[i], 4);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>(w >> (8 * b));
    }
    return FILE_ReplaceWrite(native_path, bytes.data(), bytes.size());
}
