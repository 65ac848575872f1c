// Fuzz target of the colour-table file reader: the input is a whole file
// (any bytes), written to a temporary file and loaded as a colour-table file
// (raw, or HDF through the structure check), then counted and read by
// reference as an HDF palette file. Every table the load adds has a name
// within its field; the library is emptied after each input.
#include "plot/color/ClrFile.h"
#include "plot/color/ClrLib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char path[] = "/tmp/vp_palette_fuzz_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (size && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);

    CLR_LoadFile(path);
    for (const ColorTable *t = CLR_LibraryHead(); t; t = t->next)
        if (std::memchr(t->name, 0, sizeof t->name) == nullptr)
            std::abort();
    int n = CLR_CountHdfPalettes(path);
    if (n > 0) {
        unsigned char rgb[768];
        for (int ref = 1; ref <= 3; ++ref)
            CLR_ReadHdfPalette(path, ref, rgb);
    }
    CLR_FreeLibrary();
    unlink(path);
    return 0;
}
