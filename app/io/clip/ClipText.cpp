#include "io/clip/ClipText.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/Num.h"
#include "core/model/Dataset.h"

namespace {

bool is_gap(char c) { return c == ' ' || c == '\t'; }
bool is_end(char c) { return c == '\r' || c == '\n'; }

// Past one line end: CR or LF, plus a directly following CR or LF.
const char *skip_line_end(const char *p)
{
    if (is_end(*p)) {
        ++p;
        if (is_end(*p))
            ++p;
    }
    return p;
}

// Walks the fields of one line from p, giving each (index, start, length)
// to take; returns the field count, or 0 when the line holds no value
// (nothing but blanks and tabs), and leaves *next at the next line. Blanks
// or tabs directly before a line end start one empty field there.
template <class Take> int walk_line(const char *p, const char **next, Take take)
{
    int fields = 0, values = 0;
    for (;;) {
        const char *gap = p;
        while (is_gap(*p))
            ++p;
        if (*p == 0 || (is_end(*p) && p == gap))
            break;
        const char *start = p;
        while (*p && !is_gap(*p) && !is_end(*p))
            ++p;
        take(fields, start, static_cast<size_t>(p - start));
        ++fields;
        if (p > start)
            ++values;
        if (*p == 0 || (is_end(*p) && p == start))
            break;
    }
    *next = skip_line_end(p);
    return values > 0 ? fields : 0;
}

} // namespace

char *CLIP_SelectionText(const Dataset *d, int with_scales, size_t *length, void (*tick)(void))
{
    if (!d || !d->values)
        return nullptr;
    int c0 = d->sel_first_col < 0 ? 0 : d->sel_first_col, r0 = d->sel_first_row < 0 ? 0 : d->sel_first_row;
    int c1 = d->sel_last_col >= d->ncols ? d->ncols - 1 : d->sel_last_col;
    int r1 = d->sel_last_row >= d->nrows ? d->nrows - 1 : d->sel_last_row;
    if (c0 > c1 || r0 > r1)
        return nullptr;
    std::string text;
    char buf[512];
    auto end_line = [&text]() {
        text.back() = '\r';   // the last tab becomes CR LF
        text += '\n';
    };
    if (with_scales) {
        text += '\t';
        for (int c = c0; c <= c1; ++c)
            text.append(format_float(buf, sizeof buf, d->scale_format, d->col_scale[c])).push_back('\t');
        end_line();
    }
    for (int r = r0; r <= r1; ++r) {
        if (with_scales)
            text.append(format_float(buf, sizeof buf, d->scale_format, d->row_scale[r])).push_back('\t');
        for (int c = c0; c <= c1; ++c)
            text.append(format_float(buf, sizeof buf, d->data_format,
                                     d->values[static_cast<size_t>(r) * d->ncols + c]))
                .push_back('\t');
        end_line();
        if (tick)
            tick();
    }
    char *out = static_cast<char *>(std::malloc(text.size() + 1));
    if (!out)
        return nullptr;
    std::memcpy(out, text.c_str(), text.size() + 1);
    if (length)
        *length = text.size();
    return out;
}

void CLIP_MeasureText(const char *text, int *rows, int *cols)
{
    int r = 0, c = 0;
    for (const char *p = text ? text : ""; *p;) {
        const char *next = p;
        int n = walk_line(p, &next, [](int, const char *, size_t) {});
        if (n > 0) {
            ++r;
            if (n > c)
                c = n;
        }
        p = next;
    }
    *rows = r;
    *cols = c;
}

void CLIP_ReadText(const char *text, float *out, int rows, int cols)
{
    int r = 0;
    for (const char *p = text ? text : ""; *p && r < rows;) {
        float *row = out + static_cast<size_t>(r) * cols;
        for (int c = 0; c < cols; ++c)
            row[c] = 0.0f;
        const char *next = p;
        int n = walk_line(p, &next, [row, cols](int i, const char *start, size_t len) {
            if (i >= cols || len == 0)
                return;
            // The field ends at a blank, tab, CR, LF or the end, where the
            // number reader stops too: read it in place, whatever its length.
            float v = 0.0f;
            row[i] = parse_float_token(&v, start, 1, 1) ? v : 0.0f;
        });
        if (n > 0)
            ++r;
        p = next;
    }
}

const char *CLIP_PasteText_Of(int status)
{
    switch (status) {
#define X(name, value, text) \
    case value:              \
        return text;
        CLIP_PASTE_LIST(X)
#undef X
    }
    return "";
}

int CLIP_PasteIntoDataset(Dataset *d, const char *text, int *rows, int *cols)
{
    int nr = 0, nc = 0;
    CLIP_MeasureText(text, &nr, &nc);
    if (rows)
        *rows = nr;
    if (cols)
        *cols = nc;
    if (nr == 0 || nc == 0)
        return CLIP_PASTE_BAD_DATA;
    if (!d || !d->values)
        return CLIP_PASTE_NO_ROOM;
    int c0 = d->sel_first_col, r0 = d->sel_first_row;
    if (c0 < 0 || r0 < 0 || static_cast<long long>(c0) + nc > d->ncols || static_cast<long long>(r0) + nr > d->nrows)
        return CLIP_PASTE_NO_ROOM;
    float *block = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(nr) * nc));
    if (!block)
        return CLIP_PASTE_NO_MEMORY;
    CLIP_ReadText(text, block, nr, nc);
    for (int r = 0; r < nr; ++r)
        std::memcpy(d->values + static_cast<size_t>(r0 + r) * d->ncols + c0, block + static_cast<size_t>(r) * nc,
                    sizeof(float) * nc);
    std::free(block);
    return CLIP_PASTE_OK;
}
