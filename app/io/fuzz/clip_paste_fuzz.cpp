// Pasted clipboard text: the measure and the read against a slow reader
// that splits the text into lines and fields by the paste rules, and the
// paste into a small dataset, which either writes exactly the block at the
// selection or (refused) changes nothing. The first two bytes choose the
// dataset's size and the selection; the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/Num.h"
#include "core/model/Dataset.h"
#include "io/clip/ClipText.h"

namespace {

bool gap(char c) { return c == ' ' || c == '\t'; }
bool end(char c) { return c == '\r' || c == '\n'; }

// The rows of text: each a list of fields ("" for the empty field that a
// blank or tab directly before a line end adds).
std::vector<std::vector<std::string>> reference_rows(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    size_t i = 0, n = text.size();
    while (i < n) {
        size_t stop = i;
        while (stop < n && !end(text[stop]))
            ++stop;
        std::vector<std::string> fields;
        std::string field;
        for (size_t k = i; k < stop; ++k) {
            if (gap(text[k])) {
                if (!field.empty())
                    fields.push_back(field);
                field.clear();
            } else {
                field += text[k];
            }
        }
        if (!field.empty())
            fields.push_back(field);
        else if (stop < n && stop > i && gap(text[stop - 1]) && !fields.empty())
            fields.push_back("");
        if (!fields.empty())
            rows.push_back(fields);
        i = stop;
        if (i < n) {   // one CR or LF, and a directly following one
            ++i;
            if (i < n && end(text[i]))
                ++i;
        }
    }
    return rows;
}

uint32_t bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    uint8_t shape = data[0], at = data[1];
    std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
    text = text.c_str();   // the clipboard's text ends at its first NUL
    std::vector<std::vector<std::string>> ref = reference_rows(text);
    int rows = 0, cols = 0;
    CLIP_MeasureText(text.c_str(), &rows, &cols);
    size_t want_cols = 0;
    for (const auto &r : ref)
        want_cols = r.size() > want_cols ? r.size() : want_cols;
    if (static_cast<size_t>(rows) != ref.size() || static_cast<size_t>(cols) != want_cols)
        std::abort();
    std::vector<float> got(static_cast<size_t>(rows) * cols, -1.0f);
    CLIP_ReadText(text.c_str(), got.data(), rows, cols);
    std::vector<float> want(got.size(), 0.0f);
    for (int r = 0; r < rows; ++r)
        for (size_t c = 0; c < ref[r].size(); ++c) {
            float v = 0.0f;
            if (!ref[r][c].empty() && parse_float_token(&v, ref[r][c].c_str(), 1, 1))
                want[static_cast<size_t>(r) * cols + c] = v;
        }
    for (size_t k = 0; k < got.size(); ++k)
        if (bits(got[k]) != bits(want[k]))
            std::abort();

    // Into a dataset of 1-8 columns and 1-8 rows, selection from -1 on.
    int ncols = 1 + (shape & 7), nrows = 1 + (shape >> 3 & 7);
    std::vector<float> values(static_cast<size_t>(ncols) * nrows), before;
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = 1000.0f + static_cast<float>(k);
    before = values;
    Dataset d{};
    d.ncols = ncols;
    d.nrows = nrows;
    d.values = values.data();
    d.sel_first_col = (at & 15) - 1;
    d.sel_first_row = (at >> 4) - 1;
    int pr = 0, pc = 0;
    int status = CLIP_PasteIntoDataset(&d, text.c_str(), &pr, &pc);
    if (pr != rows || pc != cols)
        std::abort();
    bool fits = rows > 0 && cols > 0 && d.sel_first_col >= 0 && d.sel_first_row >= 0 &&
                d.sel_first_col + cols <= ncols && d.sel_first_row + rows <= nrows;
    if ((status == CLIP_PASTE_OK) != fits)
        std::abort();
    if (rows == 0 && status != CLIP_PASTE_BAD_DATA)
        std::abort();
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) {
            size_t k = static_cast<size_t>(r) * ncols + c;
            int br = r - d.sel_first_row, bc = c - d.sel_first_col;
            bool inside = fits && br >= 0 && br < rows && bc >= 0 && bc < cols;
            float expect = inside ? want[static_cast<size_t>(br) * cols + bc] : before[k];
            if (bits(values[k]) != bits(expect))
                std::abort();
        }
    return 0;
}
