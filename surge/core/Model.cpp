/*
 * Creates and clears the run's record, and hints to the Linux kernel where to use 2 MB pages; a
 * refused hint is ignored, as the contents do not depend on it.
 */
#include "core/Model.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25   // synchronous collapse into huge pages (Linux 6.1)
#endif
#endif

SurgeState* Model_Create()
{
    try {
        return new SurgeState();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Model_Reset(SurgeState* s)
{
    *s = SurgeState();
}

void Model_HugePages(const void* data, std::size_t bytes)
{
#if defined(__linux__)
    const uintptr_t huge = (uintptr_t)2 << 20;
    // Rounds outwards to whole pages: 3 MB to 5 MB becomes 2 MB to 6 MB.
    const uintptr_t a = (uintptr_t)data / huge * huge;
    const uintptr_t b = ((uintptr_t)data + bytes + huge - 1) / huge * huge;
    (void)madvise(reinterpret_cast<void*>(a), b - a, MADV_COLLAPSE);
#else
    (void)data;
    (void)bytes;
#endif
}

void Model_HugePagesAhead(const void* data, std::size_t bytes)
{
#if defined(__linux__)
    const uintptr_t huge = (uintptr_t)2 << 20;
    // Rounds inwards: 3 MB to 7 MB becomes 4 MB to 6 MB.
    const uintptr_t a = ((uintptr_t)data + huge - 1) / huge * huge;
    const uintptr_t b = ((uintptr_t)data + bytes) / huge * huge;
    if (a < b)
        (void)madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
