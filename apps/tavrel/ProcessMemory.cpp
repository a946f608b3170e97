#include "ProcessMemory.h"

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
