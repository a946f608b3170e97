#include "ProcessMemory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavrel {

void handLargeBlocksBackWhenFreed() {
#if defined(__GLIBC__)
    // glibc's starting threshold, held there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace tavrel
