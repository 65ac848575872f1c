// Avi: a small RIFF writer of uncompressed AVI films.
//
// The writer lays out the file itself (headers, a JUNK pad up to the movie
// list, one chunk per frame, the index) over a byte sink with seek, write
// and tell; AviStdio gives the stdio sink. Every header field is written as
// a little-endian 32-bit word, so the layout does not depend on the host's
// structure packing.
//
// Layout for one video stream: "RIFF" "AVI " { "LIST" "hdrl" { "avih" (56
// bytes), "LIST" "strl" { "strh" (48), "strf" (the format block) } },
// "JUNK" up to M - 12, "LIST" "movi" at M - 12 with the frames from M,
// "idx1" } with M = max(4096, sum over the streams of format length + 512).
#pragma once
#include <cstddef>
#include <cstdint>

enum { AVI_MAX_STREAMS = 16, AVI_INDEX_STEP = 256 };

enum {
    AVIF_HASINDEX = 0x10, AVIF_MUSTUSEINDEX = 0x20, AVIF_ISINTERLEAVED = 0x100,
    AVIF_WASCAPTUREFILE = 0x10000,
    AVIIF_KEYFRAME = 0x10, AVIIF_NOTIME = 0x100,
    AVI_DEFAULT_PERIOD = 66666   // microseconds per frame: 15 frames per second
};

// The byte sink a film is written to. Each routine returns 0 on success.
struct AviSink {
    void *handle;
    int (*write)(void *handle, const void *data, size_t size);
    int (*seek)(void *handle, int64_t position);
    int64_t (*tell)(void *handle);   // -1 on failure
    int (*flush)(void *handle);
    int (*close)(void *handle);      // also frees the handle
};

// The main header (56 bytes in the file, in this order).
struct AviMainHeader {
    uint32_t usec_per_frame, max_bytes_per_sec, padding_granularity, flags;
    uint32_t total_frames, initial_frames, streams, suggested_buffer_size;
    uint32_t width, height, reserved[4];
};
// The stream header (48 bytes in the file, in this order).
struct AviStreamHeader {
    char type[4];
    uint32_t handler, flags, priority, initial_frames, scale, rate, start;
    uint32_t length, suggested_buffer_size, quality, sample_size;
};
// One index entry (16 bytes): offset is the absolute file position of the
// chunk's 8-byte header.
struct AviIndexEntry {
    uint32_t id, flags, offset, size;
};

struct AviWriter {
    AviSink sink;
    int64_t movie_start;                       // M; 0 until the first chunk
    uint8_t *format[AVI_MAX_STREAMS];          // owned copies
    uint32_t format_length[AVI_MAX_STREAMS];
    AviStreamHeader stream[AVI_MAX_STREAMS];
    AviIndexEntry *index;
    uint32_t index_count, index_capacity;
    AviMainHeader main;                        // streams = the writer's count
};

// Sizes in the file.
enum { AVI_MAIN_HEADER_SIZE = 56, AVI_STREAM_HEADER_SIZE = 48, AVI_INDEX_ENTRY_SIZE = 16,
       AVI_BITMAP_HEADER_SIZE = 40 };

// Opens a film on the sink (the writer owns it from here, also on
// failure) with a copy of the main header. 0; -3 no memory; -10 the index
// buffer could not be allocated; -11 no sink.
int AVI_Open(AviWriter **out, const AviSink *sink, const AviMainHeader *main);
// Adds a stream: copies the header (its length and sample size set to 0)
// and the format block. For "vids" the main header's width and height grow
// to the format's (a bitmap header). 0; -3 no memory or no room for a
// stream; -1 a bad argument. The number goes to *number when given.
int AVI_AddStream(AviWriter *w, int *number, const AviStreamHeader *header, const void *format,
                  uint32_t format_length);
// Writes one chunk of stream `stream` with the two-letter type ("db",
// "dc"). 0; -6 no such stream; -10 a write error; -3 the index could not
// grow.
int AVI_WriteChunk(AviWriter *w, int stream, const void *data, uint32_t size, const char *type,
                   uint32_t index_flags);
// Writes the headers, the pad, the movie list's size and the index, and
// closes the sink. 0 or -10 (also for a film without any chunk). Always
// frees the writer.
int AVI_Close(AviWriter *w);

// Opens a film of one video stream whose format is the packed bitmap dib
// (40-byte header and its colour table); period in microseconds per frame,
// 0 for AVI_DEFAULT_PERIOD. The result of AVI_Open, or 0; -1 a bad bitmap.
int AVI_CreateVideo(AviWriter **out, const AviSink *sink, const uint8_t *dib, uint32_t period);
// Writes a frame of stream 0 from the packed bitmap dib; bits null means the
// bits follow its header and colour table. The chunk is "dc" when the
// bitmap is compressed, else "db", of the header's image size. -1 without a
// header or (mended) when the frame's width or height differ from the
// film's; else the result of AVI_WriteChunk.
int AVI_WriteFrame(AviWriter *w, const uint8_t *dib, const uint8_t *bits, uint32_t index_flags);

// A packed 8-bit bitmap (40-byte header, 256 colours blue-green-red-0 from
// the RGB palette, rows bottom-up padded to four bytes) of the top-down
// pixels; null for a bad size or no memory. The caller frees it (free).
uint8_t *DIB_FromRaster8(int width, int height, const uint8_t *pixels, const uint8_t *palette);
// Bytes of a packed bitmap: header, colour table and image.
size_t DIB_PackedSize(const uint8_t *dib);
