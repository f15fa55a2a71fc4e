#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Paints allocate scratch bands of a megabyte or so. By default glibc maps blocks that large afresh
// and hands them back on free, so every paint pays again for zeroed pages; keeping them in the heap
// lets the next paint reuse them. 32 MB is the largest threshold glibc accepts.
inline void KeepLargeBlocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}
