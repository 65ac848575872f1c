#include "io/readers/ReadFile.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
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
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Large buffers are filled at once by one read: huge pages spare most
    // of the page faults of the first touch. The buffer starts on a huge
    // page so that the whole of it can be one (it is freed with free()).
    const size_t page = size_t(2) << 20;
    if (n >= int64_t(4 * page)) {
        const size_t whole = (size_t(n) + page - 1) & ~(page - 1);
        void *p = std::aligned_alloc(page, whole);
        if (p)
            madvise(p, whole, MADV_HUGEPAGE);
        return p;
    }
#endif
    return std::malloc(n ? size_t(n) : 1);
}

bool copy_mapped_floats(int fd, size_t n, float *out, float *mn, float *mx)
{
#if defined(__linux__)
    // The kernel's copy of a read leaves the values out of the cache, so a
    // range pass after it reads them from memory a second time; copying
    // them out of a mapping takes the range on the way.
    struct stat st;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (n == 0 || at < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < at ||
        uint64_t(st.st_size - at) < n)
        return false;
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return false;
    const off_t base = at - at % page;
    const size_t lead = size_t(at - base);
    void *map = mmap(nullptr, n + lead, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, base);
    if (map == MAP_FAILED)
        return false;
    const uint8_t *from = static_cast<const uint8_t *>(map) + lead;
    if (reinterpret_cast<uintptr_t>(from) % alignof(float) == 0) {
        IMP_CopyRange(out, reinterpret_cast<const float *>(from), n / sizeof(float), mn, mx);
    } else {
        std::memcpy(out, from, n);   // an odd offset: copy, then range
        IMP_RangeOf(out, NT_FLOAT, n / sizeof(float), mn, mx);
    }
    munmap(map, n + lead);
    lseek(fd, at + off_t(n), SEEK_SET);
    return true;
#else
    (void)fd, (void)n, (void)out, (void)mn, (void)mx;
    return false;
#endif
}
