#include "ThreadCache.h"

#include <cstdlib>
#include <thread>
#include <vector>

void GiveBackThreadCache()
{
#ifdef __GLIBC__
    // The cache answers the thread's next allocations of each size: taking
    // a few more blocks of every cached size than it can hold empties it.
    // Freed by a thread that then ends, they do not come back here: an
    // ending thread gives its own cache back to the heap.
    constexpr std::size_t kSmallest = 24, kLargest = 1032, kStep = 16, kPerSize = 8;
    std::vector<void *> blocks;
    blocks.reserve(((kLargest - kSmallest) / kStep + 1) * kPerSize);
    for (std::size_t size = kSmallest; size <= kLargest; size += kStep)
        for (std::size_t i = 0; i < kPerSize; ++i)
            if (void *p = std::malloc(size))
                blocks.push_back(p);
    std::thread([&blocks] {
        for (void *p : blocks)
            std::free(p);
    }).join();
#endif
}
