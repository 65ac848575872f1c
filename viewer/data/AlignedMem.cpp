// AlignedMem: the registry of aligned blocks.
#include "AlignedMem.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MirelText.h"
#include "common.h"

namespace mirel {

namespace {
struct Entry {
    void *aligned;  // the address handed out
    void *block;    // the address malloc gave
};
}  // namespace

static std::vector<Entry> &Registry()
{
    // Built on first use, so an allocation made while other static objects are being set up still
    // finds a working registry.
    static std::vector<Entry> registry;
    return registry;
}

static void *Allocate(size_t size, size_t alignment)
{
    // Without this test size + alignment could wrap round, and malloc would return a block far
    // smaller than the caller asked for.
    if (size > SIZE_MAX - alignment)
        throw Exception(text::kOutOfMemory);
    void *block = std::malloc(size + alignment);
    if (!block)
        throw Exception(text::kOutOfMemory);
    uintptr_t p = reinterpret_cast<uintptr_t>(block);
    // Rounds up to a multiple of alignment: p = 100 with 32 gives 131 / 32 * 32 = 128. At most
    // alignment - 1 bytes are skipped, so size bytes still fit.
    uintptr_t a = (p + alignment - 1) / alignment * alignment;
    void *aligned = reinterpret_cast<void *>(a);
    try {
        Registry().push_back({aligned, block});
    } catch (...) {
        // The block has no entry yet, so nothing else could free it.
        std::free(block);
        throw Exception(text::kOutOfMemory);
    }
    return aligned;
}

void *AllocAligned(size_t size) { return Allocate(size, 8); }

void *AllocAligned32(size_t size) { return Allocate(size, 32); }

void FreeAligned(void *address)
{
    if (!address)
        return;
    std::vector<Entry> &r = Registry();
    for (size_t i = r.size(); i-- > 0;) {
        if (r[i].aligned == address) {
            std::free(r[i].block);
            // erase keeps the remaining entries in order of registration, which AlignedMemFinish
            // relies on.
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    std::free(address);
}

size_t AlignedMemCount() { return Registry().size(); }

size_t AlignedMemFinish()
{
    std::vector<Entry> &r = Registry();
    size_t left = r.size();
    while (!r.empty()) {
        std::free(r.back().block);
        r.pop_back();
    }
    return left;
}

}  // namespace mirel
