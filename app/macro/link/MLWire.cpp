/*
 * Converts between values and length-prefixed frames in memory, and reads the options that open a
 * link. Writers append to the caller's vector; readers check sizes before they use the bytes they
 * describe. MLW_CopyValues checks nothing itself and relies on a successful MLW_DecodeArray, whose
 * result points into the payload, so that buffer must stay in place until the copy is done.
 */
#include "macro/link/MLWire.h"

#include <cstring>
#include <strings.h>

uint32_t MLW_GetU32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void MLW_PutU32(std::vector<uint8_t> *out, uint32_t v)
{
    // Shifting makes the order independent of the host: 258 is written as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

void MLW_PutFrame(std::vector<uint8_t> *out, int kind, const void *payload, size_t n)
{
    MLW_PutU32(out, uint32_t(n));
    out->push_back(uint8_t(kind));
    const uint8_t *b = static_cast<const uint8_t *>(payload);
    if (n)
        out->insert(out->end(), b, b + n);
}

void MLW_PutBegin(std::vector<uint8_t> *out, int type)
{
    std::vector<uint8_t> p;
    MLW_PutU32(&p, uint32_t(type));
    MLW_PutFrame(out, ML_F_BEGIN, p.data(), p.size());
}

int MLW_PutArray(std::vector<uint8_t> *out, const float *data, const int *dims, int depth)
{
    if (depth < 1 || depth > ML_DEPTH_MAX)
        return -1;
    uint64_t count = 1;
    for (int i = 0; i < depth; ++i) {
        if (dims[i] < 1)
            return -1;
        // Testing after each factor keeps this in range: count is at most 2^26 before it and a
        // dimension is below 2^31, so the product stays below 2^57.
        count *= uint64_t(dims[i]);
        if (count > ML_FRAME_MAX)
            return -1;
    }
    // A 2 by 3 array takes 4 + 8 + 24 = 36 bytes.
    const uint64_t n = 4 + 4 * uint64_t(depth) + 4 * count;
    if (n > ML_FRAME_MAX)
        return -1;
    std::vector<uint8_t> p;
    p.reserve(size_t(n));
    MLW_PutU32(&p, uint32_t(depth));
    for (int i = 0; i < depth; ++i)
        MLW_PutU32(&p, uint32_t(dims[i]));
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &data[i], 4);
        MLW_PutU32(&p, bits);
    }
    MLW_PutFrame(out, ML_F_FARRAY, p.data(), p.size());
    return 0;
}

int MLW_ParseHeader(const uint8_t *p, size_t n, int *kind, uint32_t *length)
{
    // Zero asks for more bytes and is no error; -1 means that more bytes cannot help.
    if (n < MLW_HEADER)
        return 0;
    const uint32_t len = MLW_GetU32(p);
    const int k = p[4];
    if (len > ML_FRAME_MAX)
        return -1;
    switch (k) {
    case ML_F_HELLO: case ML_F_BEGIN: case ML_F_END: case ML_F_STRING: case ML_F_SYMBOL: case ML_F_FARRAY:
        break;
    default:
        return -1;
    }
    *kind = k;
    *length = len;
    return 1;
}

int MLW_DecodeArray(const uint8_t *payload, size_t n, MlwArray *out)
{
    if (n < 4)
        return -1;
    const uint32_t depth = MLW_GetU32(payload);
    // Depth is bounded before the dimensions are read, which also keeps the writes to out->dims
    // inside its ML_DEPTH_MAX entries.
    if (depth < 1 || depth > ML_DEPTH_MAX || n < 4 + 4 * size_t(depth))
        return -1;
    uint64_t count = 1;
    for (uint32_t i = 0; i < depth; ++i) {
        const uint32_t d = MLW_GetU32(payload + 4 + 4 * i);
        if (d < 1 || d > 0x7fffffffu)
            return -1;
        count *= d;
        if (count > ML_FRAME_MAX)   // beyond any frame: also keeps count * 4 from overflowing
            return -1;
        out->dims[i] = int(d);
    }
    const size_t head = 4 + 4 * size_t(depth);
    // The subtraction cannot wrap, because n was found to cover the head above. For 2 by 3, 36 -
    // 12 must equal 6 * 4.
    if (uint64_t(n - head) != count * 4)
        return -1;
    out->depth = int(depth);
    out->count = size_t(count);
    out->values = payload + head;
    return 0;
}

void MLW_CopyValues(const MlwArray *a, float *data)
{
    for (size_t i = 0; i < a->count; ++i) {
        // The values may sit at any address, so they are put together from bytes instead of being
        // read through a float pointer.
        const uint32_t bits = MLW_GetU32(a->values + 4 * i);
        std::memcpy(&data[i], &bits, 4);
    }
}

int MLW_IsText(const uint8_t *payload, size_t n) { return n == 0 || !std::memchr(payload, 0, n); }

static int parse_port(const char *s)
{
    if (!s || !*s)
        return -1;
    long v = 0;
    for (const char *p = s; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        v = v * 10 + (*p - '0');
        // Stopping inside the loop keeps v from overflowing on a long run of digits.
        if (v > 65535)
            return -1;
    }
    return v >= 1 ? int(v) : -1;
}

int MLW_ParseOpen(int argc, char **argv, MlwOpen *out)
{
    out->port = -1;
    out->listen = 0;
    for (int i = 0; i < argc && argv[i]; ++i) {
        const char *opt = argv[i];
        const char *val = (i + 1 < argc) ? argv[i + 1] : nullptr;
        if (opt[0] != '-')
            continue;
        if (!strcasecmp(opt, "-linkname")) {
            // A missing or bad number gives -1, which the final test refuses; when the option is
            // repeated, the last one counts.
            out->port = parse_port(val);
        } else if (!strcasecmp(opt, "-linkhost")) {
            if (!val || (strcasecmp(val, "localhost") && strcmp(val, "127.0.0.1")))
                return -1;
        } else if (!strcasecmp(opt, "-linkprotocol")) {
            if (!val || strcasecmp(val, "TCP"))
                return -1;
        } else if (!strcasecmp(opt, "-linkmode")) {
            if (!val)
                return -1;
            if (!strcasecmp(val, "Listen") || !strcasecmp(val, "Launch"))
                out->listen = 1;
            else if (strcasecmp(val, "Connect"))
                return -1;
        } else {
            // An unknown option moves on by one word only, so its value is looked at next and
            // passed over unless it starts with a dash.
            continue;
        }
        // A known option's value is stepped over here and never read as an option itself.
        if (val)
            ++i;
    }
    return out->port > 0 ? 0 : -1;
}
