/*
 * Writes an AVI film front to back except for its headers, which are complete only once the frames
 * are known. AVI_Open takes the sink, AVI_AddStream records the formats, and the first
 * AVI_WriteChunk fixes the movie start from them and seeks there, after which no stream can be
 * added. Each chunk goes straight to the sink and leaves an entry in the memory index. AVI_Close
 * then goes back to position 0 for the headers, returns to the end for the index and frees the
 * writer. The DIB routines build and measure the packed bitmaps that serve as format and frames.
 */
#include "io/avi/Avi.h"

#include <cstdlib>
#include <cstring>

namespace {

void put32(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t get32(const uint8_t *p)
{
    // Only the top byte needs the cast: shifted by 24 as an int it could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t fourcc(const char *s)
{
    return static_cast<uint8_t>(s[0]) | (static_cast<uint8_t>(s[1]) << 8) |
           (static_cast<uint8_t>(s[2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

int put(AviWriter *w, const void *data, size_t size)
{
    return size == 0 || w->sink.write(w->sink.handle, data, size) == 0 ? 0 : -1;
}

// A chunk or list header: id, size and (for lists) the list type.
int put_header(AviWriter *w, const char *id, uint32_t size, const char *list_type)
{
    uint8_t b[12];
    std::memcpy(b, id, 4);
    put32(b + 4, size);
    if (list_type)
        std::memcpy(b + 8, list_type, 4);
    return put(w, b, list_type ? 12 : 8);
}

// A whole chunk, padded to an even length.
int put_chunk(AviWriter *w, const char *id, const void *data, uint32_t size)
{
    static const uint8_t zero = 0;
    if (put_header(w, id, size, nullptr) != 0 || put(w, data, size) != 0)
        return -1;
    // The size field keeps the true length: 5 data bytes give a size of 5 but take 8 + 5 + 1 = 14
    // bytes in the file.
    return (size & 1) ? put(w, &zero, 1) : 0;
}

void pack_main(uint8_t *b, const AviMainHeader &m)
{
    const uint32_t v[14] = {m.usec_per_frame, m.max_bytes_per_sec, m.padding_granularity, m.flags,
                            m.total_frames, m.initial_frames, m.streams, m.suggested_buffer_size,
                            m.width, m.height, m.reserved[0], m.reserved[1], m.reserved[2], m.reserved[3]};
    for (int i = 0; i < 14; ++i)
        put32(b + 4 * i, v[i]);
}

void pack_stream(uint8_t *b, const AviStreamHeader &s)
{
    std::memcpy(b, s.type, 4);
    const uint32_t v[11] = {s.handler, s.flags, s.priority, s.initial_frames, s.scale, s.rate,
                            s.start, s.length, s.suggested_buffer_size, s.quality, s.sample_size};
    for (int i = 0; i < 11; ++i)
        put32(b + 4 + 4 * i, v[i]);
}

// Leaves 512 bytes per stream beside its format, more than the headers of one stream take, so the
// headers written later fit before it. A single 1064-byte format gives 1576, raised to 4096.
int64_t movie_position(const AviWriter *w)
{
    int64_t m = 0;
    for (uint32_t i = 0; i < w->main.streams; ++i)
        m += static_cast<int64_t>(w->format_length[i]) + 512;
    return m < 4096 ? 4096 : m;
}

void free_writer(AviWriter *w)
{
    for (int i = 0; i < AVI_MAX_STREAMS; ++i)
        std::free(w->format[i]);
    std::free(w->index);
    std::free(w);
}

// Everything before the movie data, written from position 0 once the
// frames are known. The JUNK chunk fills up to M - 12.
int write_headers(AviWriter *w, int64_t end)
{
    uint32_t strl_bytes = 0;
    for (uint32_t i = 0; i < w->main.streams; ++i)
        strl_bytes += 12 + 8 + AVI_STREAM_HEADER_SIZE + 8 + ((w->format_length[i] + 1) & ~1u);
    const uint32_t hdrl_size = 4 + 8 + AVI_MAIN_HEADER_SIZE + strl_bytes;
    const int64_t after_hdrl = 12 + 8 + static_cast<int64_t>(hdrl_size);
    const int64_t list_movi = w->movie_start - 12;
    if (after_hdrl + 8 > list_movi)
        return -1;
    const uint32_t index_bytes = w->index_count * AVI_INDEX_ENTRY_SIZE;
    // The whole file less its first 8 bytes: the 8 of the idx1 header and the 8 of the RIFF header
    // cancel out.
    const int64_t riff_size = end + 8 + index_bytes - 8;
    if (riff_size > 0xFFFFFFFFll)
        return -1;
    if (w->sink.seek(w->sink.handle, 0) != 0 ||
        put_header(w, "RIFF", static_cast<uint32_t>(riff_size), "AVI ") != 0 ||
        put_header(w, "LIST", hdrl_size, "hdrl") != 0)
        return -1;
    uint8_t b[AVI_MAIN_HEADER_SIZE];
    pack_main(b, w->main);
    if (put_chunk(w, "avih", b, AVI_MAIN_HEADER_SIZE) != 0)
        return -1;
    for (uint32_t i = 0; i < w->main.streams; ++i) {
        uint32_t strl = 4 + 8 + AVI_STREAM_HEADER_SIZE + 8 + ((w->format_length[i] + 1) & ~1u);
        uint8_t s[AVI_STREAM_HEADER_SIZE];
        pack_stream(s, w->stream[i]);
        if (put_header(w, "LIST", strl, "strl") != 0 || put_chunk(w, "strh", s, AVI_STREAM_HEADER_SIZE) != 0 ||
            put_chunk(w, "strf", w->format[i], w->format_length[i]) != 0)
            return -1;
    }
    // With one stream and a 1064-byte format the header list has size 1208 and ends at 1228; the
    // movie list starts at 4084, so the pad is 4084 - 1228 - 8 = 2848 bytes.
    const uint32_t junk = static_cast<uint32_t>(list_movi - after_hdrl - 8);
    if (put_header(w, "JUNK", junk, nullptr) != 0)
        return -1;
    static const uint8_t zeros[512] = {};
    for (uint32_t left = junk; left > 0;) {
        uint32_t n = left < sizeof zeros ? left : static_cast<uint32_t>(sizeof zeros);
        if (put(w, zeros, n) != 0)
            return -1;
        left -= n;
    }
    return put_header(w, "LIST", static_cast<uint32_t>(end - list_movi - 8), "movi");
}

int write_index(AviWriter *w, int64_t end)
{
    // write_headers leaves the sink at the start of the frames, so without this seek the index
    // would overwrite them.
    if (w->sink.seek(w->sink.handle, end) != 0 ||
        put_header(w, "idx1", w->index_count * AVI_INDEX_ENTRY_SIZE, nullptr) != 0)
        return -1;
    for (uint32_t i = 0; i < w->index_count; ++i) {
        uint8_t b[AVI_INDEX_ENTRY_SIZE];
        const AviIndexEntry &e = w->index[i];
        put32(b, e.id);
        put32(b + 4, e.flags);
        put32(b + 8, e.offset);
        put32(b + 12, e.size);
        if (put(w, b, sizeof b) != 0)
            return -1;
    }
    return 0;
}

} // namespace

int AVI_Open(AviWriter **out, const AviSink *sink, const AviMainHeader *main)
{
    if (out)
        *out = nullptr;
    if (!sink || !sink->handle || !out || !main)
        return -11;
    // Zeroed memory matters: movie_start 0 means no chunk yet, and free_writer can pass unused
    // null formats to free.
    AviWriter *w = static_cast<AviWriter *>(std::calloc(1, sizeof(AviWriter)));
    if (!w) {
        sink->close(sink->handle);
        return -3;
    }
    w->sink = *sink;
    w->main = *main;
    w->main.streams = 0;
    w->index = static_cast<AviIndexEntry *>(std::calloc(AVI_INDEX_STEP, sizeof(AviIndexEntry)));
    if (!w->index) {
        w->sink.close(w->sink.handle);
        std::free(w);
        return -10;
    }
    w->index_capacity = AVI_INDEX_STEP;
    *out = w;
    return 0;
}

int AVI_AddStream(AviWriter *w, int *number, const AviStreamHeader *header, const void *format,
                  uint32_t format_length)
{
    if (!w || !header || (!format && format_length))
        return -1;
    // The movie start was computed from the formats known at the first chunk, so a later stream
    // could outgrow the space before it.
    if (w->main.streams >= AVI_MAX_STREAMS || w->movie_start != 0)
        return -3;
    uint32_t n = w->main.streams;
    // At least one byte is asked for, so that null can only mean failure.
    uint8_t *copy = static_cast<uint8_t *>(std::malloc(format_length ? format_length : 1));
    if (!copy)
        return -3;
    if (format_length)
        std::memcpy(copy, format, format_length);
    w->format[n] = copy;
    w->format_length[n] = format_length;
    w->stream[n] = *header;
    w->stream[n].length = 0;
    w->stream[n].sample_size = 0;
    if (std::memcmp(header->type, "vids", 4) == 0 && format_length >= 12) {
        uint32_t width = get32(copy + 4);
        int32_t height = static_cast<int32_t>(get32(copy + 8));
        // A negative height marks a top-down bitmap; -480 counts as 480. Widening to 64 bits first
        // keeps the negation of the lowest 32-bit value from overflowing.
        uint32_t h = height < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(height)) : static_cast<uint32_t>(height);
        if (width > w->main.width)
            w->main.width = width;
        if (h > w->main.height)
            w->main.height = h;
    }
    w->main.streams = n + 1;
    if (number)
        *number = static_cast<int>(n);
    return 0;
}

int AVI_WriteChunk(AviWriter *w, int stream, const void *data, uint32_t size, const char *type,
                   uint32_t index_flags)
{
    if (!w || stream < 0 || static_cast<uint32_t>(stream) >= w->main.streams || stream > 9)
        return -6;
    if (!type || (!data && size))
        return -10;
    if (w->movie_start == 0) {
        w->movie_start = movie_position(w);
        if (w->sink.seek(w->sink.handle, w->movie_start) != 0)
            return -10;
    }
    // Room for the entry is made before anything is written, so a failed allocation leaves no
    // chunk in the file without an entry; the old index stays valid.
    if (w->index_count == w->index_capacity) {
        uint32_t grown = w->index_capacity + AVI_INDEX_STEP;
        void *p = std::realloc(w->index, static_cast<size_t>(grown) * sizeof(AviIndexEntry));
        if (!p)
            return -3;
        w->index = static_cast<AviIndexEntry *>(p);
        w->index_capacity = grown;
    }
    int64_t at = w->sink.tell(w->sink.handle);
    // Index offsets and sizes are 32-bit, so the chunk with its 8-byte header and a possible pad
    // byte must end within that range.
    if (at < 0 || at + 8 + static_cast<int64_t>(size) + 1 > 0xFFFFFFFFll)
        return -10;
    const char id[4] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10), type[0], type[1]};
    if (put_chunk(w, id, data, size) != 0)
        return -10;
    AviStreamHeader &s = w->stream[stream];
    // Chunks flagged AVIIF_NOTIME take no playing time and are not counted. AVI_AddStream stored a
    // sample size of 0, so any other chunk adds one.
    if (!(index_flags & AVIIF_NOTIME))
        s.length += s.sample_size ? size / s.sample_size : 1;
    w->index[w->index_count++] = {fourcc(id), index_flags, static_cast<uint32_t>(at), size};
    return 0;
}

int AVI_Close(AviWriter *w)
{
    if (!w)
        return -10;
    int result = 0;
    if (w->main.usec_per_frame == 0)
        w->main.usec_per_frame = AVI_DEFAULT_PERIOD;
    w->main.flags |= AVIF_HASINDEX;
    w->main.flags &= ~static_cast<uint32_t>(AVIF_ISINTERLEAVED | AVIF_MUSTUSEINDEX | AVIF_WASCAPTUREFILE);
    w->main.total_frames = w->main.streams ? w->stream[0].length : 0;
    w->main.initial_frames = 0;
    // Without a chunk there is no movie start, and end = -1 skips the headers and index while the
    // sink is still flushed and closed.
    int64_t end = w->movie_start ? w->sink.tell(w->sink.handle) : -1;
    if (end < 0 || write_headers(w, end) != 0 || write_index(w, end) != 0)
        result = -10;
    if (w->sink.flush(w->sink.handle) != 0)
        result = -10;
    if (w->sink.close(w->sink.handle) != 0)
        result = -10;
    free_writer(w);
    return result;
}

int AVI_CreateVideo(AviWriter **out, const AviSink *sink, const uint8_t *dib, uint32_t period)
{
    if (out)
        *out = nullptr;
    size_t packed = DIB_PackedSize(dib);
    if (packed == 0) {
        // AVI_Open is not reached, so the sink it would have taken over is closed here.
        if (sink && sink->handle)
            sink->close(sink->handle);
        return -1;
    }
    if (period == 0)
        period = AVI_DEFAULT_PERIOD;
    AviMainHeader m = {};
    m.usec_per_frame = period;
    m.flags = AVIF_HASINDEX;
    m.width = get32(dib + 4);
    m.height = get32(dib + 8);
    int r = AVI_Open(out, sink, &m);
    if (r != 0)
        return r;
    AviStreamHeader s = {};
    std::memcpy(s.type, "vids", 4);
    // Rate over scale is frames per second: 1000000 / 66666 is about 15.
    s.scale = period;
    s.rate = 1000000;
    s.suggested_buffer_size = get32(dib + 20);
    uint32_t colours = get32(dib + 32);
    // The stream format is the header and colour table without the image: 40 + 4 * 256 = 1064
    // bytes for 256 colours.
    uint32_t format = get32(dib) + 4 * colours;
    r = AVI_AddStream(*out, nullptr, &s, dib, format);
    if (r != 0) {
        // Closing frees the writer and closes the sink, so *out is cleared to leave no dangling
        // pointer; its result is dropped in favour of r.
        AVI_Close(*out);
        *out = nullptr;
    }
    return r;
}

int AVI_WriteFrame(AviWriter *w, const uint8_t *dib, const uint8_t *bits, uint32_t index_flags)
{
    if (!w || !dib || DIB_PackedSize(dib) == 0)
        return -1;
    // A frame of another size than the film's format would make a file
    // that contradicts its own headers.
    if (w->main.streams == 0 || w->format_length[0] < 12 ||
        get32(dib + 4) != get32(w->format[0] + 4) || get32(dib + 8) != get32(w->format[0] + 8))
        return -1;
    if (!bits)
        bits = dib + get32(dib) + 4 * get32(dib + 32);
    return AVI_WriteChunk(w, 0, bits, get32(dib + 20), get32(dib + 16) ? "dc" : "db", index_flags);
}

// Needs at least 36 readable bytes, as the colour count at offset 32 is read before the checks; 0
// stands for a bad bitmap.
size_t DIB_PackedSize(const uint8_t *dib)
{
    if (!dib)
        return 0;
    uint32_t header = get32(dib);
    uint32_t colours = get32(dib + 32);
    if (header < AVI_BITMAP_HEADER_SIZE || header > 4096 || colours > 256)
        return 0;
    return static_cast<size_t>(header) + 4u * colours + get32(dib + 20);
}

uint8_t *DIB_FromRaster8(int width, int height, const uint8_t *pixels, const uint8_t *palette)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || !pixels || !palette)
        return nullptr;
    // Rounds the row up to whole 32-bit words: width 5 gives (40 + 31) / 32 = 2 words, 8 bytes.
    const size_t stride = ((static_cast<size_t>(width) * 8 + 31) / 32) * 4;
    const size_t image = stride * static_cast<size_t>(height);
    if (image > 0x7FFFFFFF)
        return nullptr;
    // Zeroed, so the row padding, the fourth byte of each colour and the header fields not set
    // below stay 0.
    uint8_t *dib = static_cast<uint8_t *>(std::calloc(1, AVI_BITMAP_HEADER_SIZE + 1024 + image));
    if (!dib)
        return nullptr;
    put32(dib, AVI_BITMAP_HEADER_SIZE);
    put32(dib + 4, static_cast<uint32_t>(width));
    put32(dib + 8, static_cast<uint32_t>(height));
    dib[12] = 1;   // planes
    dib[14] = 8;   // bits per pixel
    put32(dib + 20, static_cast<uint32_t>(image));
    put32(dib + 32, 256);
    uint8_t *colours = dib + AVI_BITMAP_HEADER_SIZE;
    for (int i = 0; i < 256; ++i) {
        colours[4 * i] = palette[3 * i + 2];
        colours[4 * i + 1] = palette[3 * i + 1];
        colours[4 * i + 2] = palette[3 * i];
    }
    uint8_t *bits = colours + 1024;
    // Row 0 of the pixels lands in the last row of the bitmap: with height 3, y = 0, 1, 2 go to
    // rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(bits + stride * static_cast<size_t>(height - 1 - y),
                    pixels + static_cast<size_t>(width) * y, static_cast<size_t>(width));
    return dib;
}
