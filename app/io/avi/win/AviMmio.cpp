/*
 * Backs an AviSink with a Windows multimedia file handle. AviMmio_Install makes AVI_MmioSink the
 * opener that AVI_MakeFromHdf uses, so it has to run before a film is made to have an effect.
 */
#include "io/avi/win/AviMmio.h"

#include "io/avi/Avi.h"
#include "io/avi/AviHdf.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

HMMIO m(void *h) { return static_cast<HMMIO>(h); }

int s_write(void *h, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        LONG n = size > 0x40000000 ? 0x40000000 : static_cast<LONG>(size);
        if (mmioWrite(m(h), p, n) != n)
            return -1;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}
// mmioSeek takes a LONG as well; an offset past 2 GiB - 1 is refused here, as the cast would
// change its value.
int s_seek(void *h, int64_t p)
{
    return p >= 0 && p <= 0x7FFFFFFF && mmioSeek(m(h), static_cast<LONG>(p), SEEK_SET) == p ? 0 : -1;
}
int64_t s_tell(void *h) { return mmioSeek(m(h), 0, SEEK_CUR); }
int s_flush(void *h) { return mmioFlush(m(h), 0) == 0 ? 0 : -1; }
int s_close(void *h) { return mmioClose(m(h), 0) == 0 ? 0 : -1; }

// wine_get_dos_file_name (kernel32 under wine) gives the Windows form of a
// Unix path in memory of the process heap; without it the path is taken as
// it stands.
typedef WCHAR *(CDECL *DosName)(const char *);

} // namespace

int AVI_MmioSink(AviSink *sink, const char *nativePath)
{
    if (!sink || !nativePath)
        return 0;
    static DosName dos = reinterpret_cast<DosName>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    HMMIO h = nullptr;
    if (dos) {
        WCHAR *name = dos(nativePath);
        if (!name)
            return 0;
        h = mmioOpenW(name, nullptr, MMIO_CREATE | MMIO_WRITE | MMIO_EXCLUSIVE);
        // The name is needed only for the open, so it is freed before h is tested and neither
        // outcome leaks it.
        HeapFree(GetProcessHeap(), 0, name);
    } else {
        h = mmioOpenA(const_cast<char *>(nativePath), nullptr, MMIO_CREATE | MMIO_WRITE | MMIO_EXCLUSIVE);
    }
    if (!h)
        return 0;
    *sink = {h, s_write, s_seek, s_tell, s_flush, s_close};
    return 1;
}

void AviMmio_Install(void) { AVI_SetSinkOpener(AVI_MmioSink); }
