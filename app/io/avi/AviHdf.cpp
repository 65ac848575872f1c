/*
 * Turns the 8-bit raster images of an HDF4 file into the frames of one AVI film. AVI_MakeFromHdf
 * steps through the images with the DFR8 calls, makes a DIB of each and hands it to an AviWriter
 * created with the first usable one. The bytes go through the opener held in g_open_sink into the
 * job's temporary file, and the commit comes only after the film is closed.
 */
#include "io/avi/AviHdf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <hdf.h>

#include "core/base/HdfCheck.h"
#include "core/feedback/MSG.h"
#include "core/base/Replace.h"
#include "io/avi/Avi.h"
#include "io/avi/AviStdio.h"

static int (*g_open_sink)(AviSink *, const char *) = AVI_StdioSink;

void AVI_SetSinkOpener(int (*open)(AviSink *sink, const char *nativePath))
{
    g_open_sink = open ? open : AVI_StdioSink;
}

int AVI_MakeFromHdf(const char *hdfPath, const char *aviPath)
{
    if (!hdfPath || !aviPath || !HdfCheck_File(hdfPath, nullptr))
        return 0;
    // HDF4 keeps its place in the image list between calls; without the restart a second run on
    // the same file could begin past the first image.
    DFR8restart();
    intn count = DFR8nimages(hdfPath);
    if (count <= 0)
        return 0;
    FileReplace job;
    if (FILE_ReplaceBegin(&job, aviPath, 0) != 0)
        return 0;
    uint8_t palette[768] = {};
    AviWriter *film = nullptr;
    int frames = 0, failed = 0, other_size = 0;
    for (intn i = 0; i < count && !failed; ++i) {
        int32 width = 0, height = 0;
        intn has_palette = 0;
        if (DFR8getdims(hdfPath, &width, &height, &has_palette) == FAIL)
            break;   // the next image cannot be found either
        // The 64-bit product keeps a size such as 65536 x 65536 from wrapping to 0 and passing the
        // limit.
        if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > 0x40000000)
            continue;
        uint8_t *pixels = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(width) * height));
        uint8_t pal[768];
        if (!pixels)
            continue;
        if (DFR8getimage(hdfPath, pixels, width, height, has_palette ? pal : nullptr) == FAIL) {
            std::free(pixels);
            continue;
        }
        // pal is taken over only after a good read, so a failed one cannot spoil the palette that
        // later images inherit.
        if (has_palette)
            std::memcpy(palette, pal, sizeof palette);
        uint8_t *dib = DIB_FromRaster8(width, height, pixels, palette);
        std::free(pixels);
        if (!dib)
            continue;
        if (!film) {
            AviSink sink;
            if (!g_open_sink(&sink, job.temp) || AVI_CreateVideo(&film, &sink, dib, 0) != 0)
                failed = 1;
        }
        if (!failed) {
            int r = AVI_WriteFrame(film, dib, nullptr, AVIIF_KEYFRAME);
            if (r == 0)
                ++frames;
            else if (r == -1)
                ++other_size;
            else
                failed = 1;   // a write error; -1 is a frame of another size, skipped
        }
        std::free(dib);
    }
    int ok = 0;
    if (film)
        ok = AVI_Close(film) == 0 && !failed && frames > 0;
    if (ok && FILE_ReplaceCommit(&job) == 0) {
        if (other_size > 0) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "%d of the images differ in size from the first and were left out of the film.",
                          other_size);
            MSG_Warning(text, nullptr);
        }
        return 1;
    }
    if (!ok)
        FILE_ReplaceAbort(&job);
    return 0;
}
