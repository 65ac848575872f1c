// AlignedMem: a registry of memory blocks handed out on 8- or 32-byte
// boundaries (the interpolation tables live in them). Each entry pairs the
// aligned address with the block actually allocated, so FreeAligned can free
// the block from the address its caller holds.
#pragma once

#include <cstddef>

namespace mirel {

// Allocates size + 8 bytes and returns the first address in the block that
// is a multiple of 8; the block is registered. Throws Exception("メモリが
// 不足しています") when the allocation fails. The caller frees with FreeAligned.
void *AllocAligned(size_t size);
// The same on a 32-byte boundary (size + 32 bytes allocated).
void *AllocAligned32(size_t size);
// Frees a block: when the registry holds the address, the underlying block
// and the entry go; any other non-null address is freed as an ordinary
// malloc block; null does nothing.
void FreeAligned(void *address);
// Number of blocks registered now.
size_t AlignedMemCount();
// The unit's end: frees every block still registered, the last registered
// first, and returns how many there were. The program shows the box
// "Allocated memory must be disposed" (caption "Error Message") when the
// result is not 0.
size_t AlignedMemFinish();

}  // namespace mirel
