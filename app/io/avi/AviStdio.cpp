/*
 * Backs an AviSink with a stdio FILE: the sink carries the pointer as its handle, and the
 * callbacks turn stdio results into 0 or -1.
 */
#include "io/avi/AviStdio.h"

#include <cstdio>

namespace {

FILE *f(void *h) { return static_cast<FILE *>(h); }
int s_write(void *h, const void *d, size_t n) { return std::fwrite(d, 1, n, f(h)) == n ? 0 : -1; }
int s_seek(void *h, int64_t p) { return fseeko(f(h), static_cast<off_t>(p), SEEK_SET) == 0 ? 0 : -1; }
int64_t s_tell(void *h) { return static_cast<int64_t>(ftello(f(h))); }
// ferror stays set after a failed write, so a flush also reports an earlier loss.
int s_flush(void *h) { return std::fflush(f(h)) == 0 && !std::ferror(f(h)) ? 0 : -1; }
int s_close(void *h) { return std::fclose(f(h)) == 0 ? 0 : -1; }

} // namespace

int AVI_StdioSink(AviSink *sink, const char *nativePath)
{
    FILE *file = nativePath ? std::fopen(nativePath, "wb") : nullptr;
    if (!file)
        return 0;
    *sink = {file, s_write, s_seek, s_tell, s_flush, s_close};
    return 1;
}
