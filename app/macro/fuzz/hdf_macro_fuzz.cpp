// Fuzz target of the readers of HDF files the program keeps or opens: the
// input is a whole file (any bytes), written to a temporary file and read
// as a macro library (label directory, find, read), a project file
// (startup record, foreign-object test) and a notes holder. Each reader
// either refuses the file or returns texts within their stated lengths.
#include "macro/project/HdfMacro.h"
#include "macro/library/MacLib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char path[] = "/tmp/vp_hdf_fuzz_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (size && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);

    if (MacroDirectory *d = MacLib_Directory(path)) {
        for (int i = 0; i < d->count; ++i)
            if (std::strlen(d->texts[i]) > static_cast<size_t>(d->pool_size))
                std::abort();
        if (d->count > 0) {
            int len = -1;
            char *text = MacLib_ReadText(d->texts[0], path, &len);
            if (text && (len < 0 || text[len] != 0))
                std::abort();
            std::free(text);
        }
        MacLib_FreeDirectory(d);
    }
    std::free(HdfFile_ReadMacro(path));
    HdfFile_HasForeignObjects(path);
    int len = -1;
    char *notes = HdfNotes_Read(path, 2, &len);
    if (notes && (len < 0 || notes[len] != 0))
        std::abort();
    std::free(notes);
    unlink(path);
    return 0;
}
