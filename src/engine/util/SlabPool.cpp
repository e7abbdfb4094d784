// SlabPool: blocks of cache-line slots, a free list through the freed ones.
#include "engine/util/SlabPool.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SUDS_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define SUDS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define SUDS_POISON(p, n) ((void)(p), (void)(n))
#define SUDS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace suds {

namespace {
constexpr size_t kBlockBytes = 64 * 1024;
}

SlabPool::SlabPool(size_t objectSize)
    : slot_((std::max(objectSize, sizeof(void*)) + kAlign - 1) / kAlign * kAlign),
      slotsPerBlock_(std::max<size_t>(16, kBlockBytes / slot_)) {}

SlabPool::~SlabPool() {
    for (void* block : blocks_) {
        SUDS_UNPOISON(block, slot_ * slotsPerBlock_);
        std::free(block);
    }
}

void* SlabPool::Allocate() {
    if (free_) {
        void* p = free_;
        SUDS_UNPOISON(p, slot_);
        free_ = *static_cast<void**>(p);
        return p;
    }
    if (next_ == end_) {
        const size_t bytes = slot_ * slotsPerBlock_;
        char* block = static_cast<char*>(std::aligned_alloc(kAlign, bytes));
        if (!block) throw std::bad_alloc();
        blocks_.push_back(block);  // kept, so that a leak checker sees every block as in use
        // Slots not handed out yet are out of bounds, for the sanitizer as for the code.
        SUDS_POISON(block, bytes);
        next_ = block;
        end_ = block + bytes;
    }
    void* p = next_;
    next_ += slot_;
    SUDS_UNPOISON(p, slot_);
    return p;
}

void SlabPool::Free(void* p) {
    *static_cast<void**>(p) = free_;
    free_ = p;
    // A freed object reads as freed: a use after it is caught in sanitized builds.
    SUDS_POISON(p, slot_);
}

}  // namespace suds
