#include "io/text/TextScan.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "io/import/Import.h"
#include "io/text/Txt.h"

namespace {

// A growing malloc'ed byte buffer (the header lines).
struct Bytes {
    char *data;
    size_t size, cap;
};

// The state of one scan between blocks.
struct Scanner {
    TextScan *s;
    bool estimate, all;
    int32_t given_skip;
    bool started;           // a block was fed: a leading LF run continues the last line end
    bool in_data;           // the header is behind
    int64_t offset;         // normalised characters fed
    int64_t data_start;     // offset of the first line after the header
    int64_t capacity;       // values the buffer holds
    bool scaled_open;       // the lines after the first all held first_numbers + 1 so far
    bool no_memory;
    Bytes header;
};

}  // namespace

static bool bytes_append(Bytes *b, const char *p, size_t n)
{
    if (n == 0)
        return true;
    if (b->size + n + 1 > b->cap) {
        size_t cap = b->cap ? b->cap : 256;
        while (cap < b->size + n + 1)
            cap *= 2;
        char *d = static_cast<char *>(std::realloc(b->data, cap));
        if (!d)
            return false;
        b->data = d;
        b->cap = cap;
    }
    std::memcpy(b->data + b->size, p, n);
    b->size += n;
    b->data[b->size] = 0;
    return true;
}

static bool push_value(Scanner *sc, float v)
{
    TextScan *s = sc->s;
    if (s->stored == sc->capacity) {
        // Large blocks come from mmap and grow by mremap: no copy, and
        // only the pages written count as memory.
        int64_t cap = sc->capacity < 4096 ? 4096 : sc->capacity * 2;
        float *d = static_cast<float *>(std::realloc(s->values, static_cast<size_t>(cap) * sizeof(float)));
        if (!d) {
            sc->no_memory = true;
            return false;
        }
        s->values = d;
        sc->capacity = cap;
    }
    s->values[s->stored++] = v;
    return true;
}

static const char *line_end(const char *p, const char *e)
{
    const void *lf = std::memchr(p, '\n', static_cast<size_t>(e - p));
    return lf ? static_cast<const char *>(lf) : e;
}

// The lines from p (a line start) to e, all after the header: tokens
// converted and kept, the line counts of the estimate.
static void data_lines(Scanner *sc, const char *p, const char *e)
{
    TextScan *s = sc->s;
    while (p < e) {
        if (s->lines == 0)
            s->first_blank_tokens = TXT_BlankTokens(p);
        int64_t tokens = 0;
        bool numbers_only = true;
        for (;;) {
            while (*p == ' ' || *p == '\t' || *p == ',')
                ++p;
            if (*p == '\n' || !*p)
                break;
            bool keep = sc->all || s->numbers == s->count;
            float v;
            const char *end;
            int r = TXT_ScanToken(p, &end, &v, keep);
            p = end;
            ++tokens;
            if (r == 1) {
                if (s->numbers == s->count)
                    ++s->numbers;
            } else {
                numbers_only = false;
            }
            ++s->count;
            if (keep && (sc->all || r == 1) && !push_value(sc, v))
                return;
        }
        while (*p == '\n')
            ++p;
        // As TXT_NumbersOnLine counts: 0 when one token is not a number.
        int32_t on_line = numbers_only ? static_cast<int32_t>(tokens) : 0;
        if (s->lines == 0) {
            s->first_numbers = on_line;
            s->same = 1;
        } else {
            if (on_line != s->first_numbers)
                s->same = 0;
            if (sc->scaled_open && on_line == s->first_numbers + 1)
                ++s->scaled_rows;
            else
                sc->scaled_open = false;
        }
        ++s->lines;
    }
}

// Feeds the normalised characters [b, e) (*e is NUL): whole lines, the
// last one ending in an LF or at e.
static void feed(Scanner *sc, const char *b, const char *e)
{
    TextScan *s = sc->s;
    const char *p = b;
    if (sc->started) {
        // The line end before this block may go on here.
        const char *q = p;
        while (q < e && *q == '\n')
            ++q;
        if (!sc->in_data && !bytes_append(&sc->header, p, static_cast<size_t>(q - p)))
            sc->no_memory = true;
        p = q;
    }
    sc->started = true;
    while (p < e && !sc->in_data && !sc->no_memory) {
        bool header_line = sc->estimate ? !TXT_FirstTokenIsNumber(p) : s->skip < sc->given_skip;
        if (!header_line) {
            sc->in_data = true;
            sc->data_start = sc->offset + (p - b);
            break;
        }
        if (sc->estimate)
            IMP_Busy();
        const char *q = line_end(p, e);
        while (q < e && *q == '\n')
            ++q;
        if (!bytes_append(&sc->header, p, static_cast<size_t>(q - p)))
            sc->no_memory = true;
        ++s->skip;
        p = q;
    }
    if (sc->in_data && !sc->no_memory) {
        IMP_Busy();
        data_lines(sc, p, e);
    }
    sc->offset += e - b;
}

static void start(Scanner *sc, TextScan *s, int flags, int skip, int64_t size_hint)
{
    std::memset(s, 0, sizeof *s);
    std::memset(sc, 0, sizeof *sc);
    sc->s = s;
    sc->estimate = (flags & TXS_ESTIMATE) != 0;
    sc->all = (flags & TXS_ALL_VALUES) != 0;
    sc->given_skip = skip;
    sc->scaled_open = true;
    // A first guess at the token count; the buffer grows beyond it.
    int64_t guess = size_hint / 8 + 1024;
    s->values = static_cast<float *>(std::malloc(static_cast<size_t>(guess) * sizeof(float)));
    sc->capacity = s->values ? guess : 0;
}

static int finish(Scanner *sc)
{
    TextScan *s = sc->s;
    if (sc->no_memory) {
        std::free(sc->header.data);
        TXS_Free(s);
        return IMP_ERR_MEMORY;
    }
    if (!sc->in_data)
        sc->data_start = sc->offset;
    s->length = sc->offset;
    s->rest = sc->offset - sc->data_start;
    s->header = sc->header.data;
    if (s->stored == 0) {
        std::free(s->values);
        s->values = nullptr;
    } else if (s->stored < sc->capacity) {
        float *d = static_cast<float *>(std::realloc(s->values, static_cast<size_t>(s->stored) * sizeof(float)));
        if (d)
            s->values = d;
    }
    return 0;
}

static bool begins_plain_pnm(const char *t, size_t n)
{
    return n >= 2 && t[0] == 'P' && t[1] >= '1' && t[1] <= '3';
}

int TXS_ScanText(const char *text, int64_t length, int flags, int skip, TextScan *scan)
{
    if (!scan)
        return IMP_ERR_MEMORY;
    if (!text)
        text = "";
    size_t n = std::strlen(text);
    Scanner sc;
    if ((flags & TXS_ESTIMATE) && begins_plain_pnm(text, n)) {
        std::memset(scan, 0, sizeof *scan);
        scan->plain_pnm = 1;
        scan->length = length;
        return 0;
    }
    start(&sc, scan, flags, skip, static_cast<int64_t>(n));
    feed(&sc, text, text + n);
    int status = finish(&sc);
    if (status == 0)
        scan->length = length;
    return status;
}

// Normalises n fresh bytes at s in place (CR LF, CR, FF -> LF); a CR that
// ended the bytes before makes a leading LF part of its line end. Stops at
// a NUL (*ended set). Returns the bytes kept.
static size_t normalise_block(char *s, size_t n, bool *pending_cr, bool *ended)
{
    size_t r = 0;
    if (*pending_cr && n > 0 && s[0] == '\n')
        r = 1;
    *pending_cr = false;
    if (r == 0 && !std::memchr(s, '\r', n) && !std::memchr(s, '\f', n) && !std::memchr(s, 0, n))
        return n;
    size_t w = 0;
    for (; r < n; ++r) {
        char c = s[r];
        if (c == 0) {
            *ended = true;
            break;
        }
        if (c == '\r') {
            if (r + 1 < n) {
                if (s[r + 1] == '\n')
                    ++r;
            } else {
                *pending_cr = true;
            }
            c = '\n';
        } else if (c == '\f') {
            c = '\n';
        }
        s[w++] = c;
    }
    return w;
}

int TXS_ScanFile(const char *path, int flags, int skip, TextScan *scan)
{
    return TXS_ScanFileBlocks(path, flags, skip, size_t(2) << 20, scan);
}

int TXS_ScanFileBlocks(const char *path, int flags, int skip, size_t block, TextScan *scan)
{
    if (!scan)
        return IMP_ERR_MEMORY;
    std::memset(scan, 0, sizeof *scan);
    int fd;
    if (IMP_Open(path, &fd) != 0)
        return IMP_ERR_OPEN;
    int64_t len = 0;
    if (IMP_Length(fd, &len) != 0 || len < 0 || len >= INT32_MAX - 2) {
        IMP_Close(fd);
        return IMP_ERR_OPEN;
    }
    const size_t kBlock = block > 0 ? block : 1;
    size_t cap = kBlock + 2;   // room for a final LF and the NUL
    char *buf = static_cast<char *>(std::malloc(cap));
    if (!buf) {
        IMP_Close(fd);
        return IMP_ERR_MEMORY;
    }
    Scanner sc;
    start(&sc, scan, flags, skip, len);
    int64_t remaining = len;
    size_t have = 0;   // normalised bytes not fed yet (a line's beginning)
    bool pending_cr = false, ended = false, checked_pnm = false, finished = false;
    int status = 0;
    while (status == 0) {
        if (!ended) {
            if (cap - 2 - have < kBlock / 2 + 1) {
                // A line longer than the buffer: make room for more of it.
                char *b = static_cast<char *>(std::realloc(buf, cap * 2));
                if (!b) {
                    status = IMP_ERR_MEMORY;
                    break;
                }
                buf = b;
                cap *= 2;
            }
            size_t want = static_cast<size_t>(remaining) < cap - 2 - have ? static_cast<size_t>(remaining) : cap - 2 - have;
            if (want > 0 && IMP_Read(fd, want, buf + have) != 0) {
                status = IMP_ERR_READ;
                break;
            }
            remaining -= static_cast<int64_t>(want);
            have += normalise_block(buf + have, want, &pending_cr, &ended);
            if (remaining == 0)
                ended = true;
        }
        if (!checked_pnm && (have >= 2 || ended || sc.started)) {
            // Only the text's first two characters make a plain PNM.
            checked_pnm = true;
            if ((flags & TXS_ESTIMATE) && !sc.started && begins_plain_pnm(buf, have)) {
                TXS_Free(scan);
                std::free(sc.header.data);
                scan->plain_pnm = 1;
                finished = true;
                break;
            }
        }
        size_t take;
        if (ended) {
            if (have == 0 && sc.started) {
                status = finish(&sc);
                finished = true;
                break;
            }
            if (have == 0 || buf[have - 1] != '\n')
                buf[have++] = '\n';
            take = have;
        } else {
            const void *lf = have ? memrchr(buf, '\n', have) : nullptr;
            if (!lf)
                continue;
            take = static_cast<size_t>(static_cast<const char *>(lf) - buf) + 1;
        }
        char saved = buf[take];
        buf[take] = 0;
        feed(&sc, buf, buf + take);
        buf[take] = saved;
        if (sc.no_memory) {
            status = finish(&sc);
            finished = true;
            break;
        }
        std::memmove(buf, buf + take, have - take);
        have -= take;
    }
    std::free(buf);
    if (!finished) {
        std::free(sc.header.data);
        TXS_Free(scan);
    }
    if (IMP_Close(fd) != 0 && status == 0 && !scan->plain_pnm) {
        TXS_Free(scan);
        status = IMP_ERR_READ;
    }
    return status;
}

void TXS_Free(TextScan *s)
{
    if (!s)
        return;
    std::free(s->values);
    std::free(s->header);
    std::memset(s, 0, sizeof *s);
}
