#include "HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vantrel {

void KeepLargeBlocksOutOfTheHeap()
{
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 1 << 20;
    // A fixed threshold also stops the allocator from raising it on its own.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

void ReturnFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace vantrel
