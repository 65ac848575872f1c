#include "io/readers/ReadFile.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/prefs/FilePath.h"

int ReadFile::open(const char *path)
{
    close();
    if (IMP_Open(path, &fd) != 0) {
        fd = -1;
        return IMP_ERR_OPEN;
    }
    if (IMP_Length(fd, &length) != 0 || IMP_Seek(fd, 0, 0) != 0) {
        close();
        return IMP_ERR_OPEN;
    }
    return 0;
}

bool ReadFile::read_at(int64_t offset, size_t n, void *out) const
{
    if (fd < 0 || !fits_in(offset, int64_t(n), length))
        return false;
    return IMP_Seek(fd, offset, 0) == 0 && IMP_Read(fd, n, out) == 0;
}

uint8_t *ReadFile::read_all() const
{
    uint8_t *b = static_cast<uint8_t *>(alloc_bytes(length));
    if (b && !read_at(0, size_t(length), b)) {
        std::free(b);
        return nullptr;
    }
    return b;
}

void ReadFile::close()
{
    if (fd >= 0)
        IMP_Close(fd);
    fd = -1;
}

int64_t size_product(int64_t x, int64_t y, int64_t z, int64_t s)
{
    if (x < 1 || y < 1 || z < 1 || s < 0)
        return -1;
    const int64_t lim = int64_t(1) << 62;
    int64_t p = x;
    for (int64_t f : {y, z, s}) {
        if (f != 0 && p > lim / f)
            return -1;
        p *= f;
    }
    return p;
}

void set_base_name(ImportedArray *a, const char *path)
{
    const char *b = IMP_BaseName(path);
    std::snprintf(a->name, sizeof a->name, "%s", b ? b : "");
}

void *alloc_bytes(int64_t n)
{
    if (n < 0 || uint64_t(n) > SIZE_MAX / 2)
        return nullptr;
    void *p = std::malloc(n ? size_t(n) : 1);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Large buffers are filled at once by one read: huge pages spare most
    // of the page faults of the first touch.
    const uintptr_t page = 2u << 20;
    if (p && n >= int64_t(4 * page)) {
        uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
        uintptr_t to = (reinterpret_cast<uintptr_t>(p) + uintptr_t(n)) & ~(page - 1);
        if (to > from)
            madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    }
#endif
    return p;
}
