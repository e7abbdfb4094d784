// SlabPool: blocks of cache-line slots, a free list through the freed ones.
#include "engine/util/SlabPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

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

// Every pool's blocks are carved from regions of 2 MiB, which the system is asked to back with
// huge pages where it offers them: thousands of objects of a dozen kinds then sit under a few
// address translations instead of thousands, which is most of what a pass over 10,000 colliders
// waits for. The regions live as long as the program (they are listed, so a leak checker sees
// them in use); a block never goes back.
constexpr size_t kRegionBytes = size_t{2} << 20;
struct Arena {
    char* next = nullptr;
    char* end = nullptr;
    std::vector<void*> regions;
};

Arena& TheArena() {
    static Arena* arena = new Arena;
    return *arena;
}

char* TakeBlock(size_t bytes) {
    Arena& arena = TheArena();
    if (bytes > kRegionBytes) {
        void* own = std::aligned_alloc(SlabPool::kAlign, bytes);
        if (!own) throw std::bad_alloc();
        arena.regions.push_back(own);
        return static_cast<char*>(own);
    }
    if (static_cast<size_t>(arena.end - arena.next) < bytes) {
        void* region = std::aligned_alloc(kRegionBytes, kRegionBytes);
        if (!region) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(region, kRegionBytes, MADV_HUGEPAGE);  // a hint: without huge pages, plain pages
#endif
        arena.regions.push_back(region);
        arena.next = static_cast<char*>(region);
        arena.end = arena.next + kRegionBytes;
    }
    char* block = arena.next;
    arena.next += bytes;
    return block;
}
}  // namespace

SlabPool::SlabPool(size_t objectSize)
    : slot_((std::max(objectSize, sizeof(void*)) + kAlign - 1) / kAlign * kAlign),
      slotsPerBlock_(std::max<size_t>(16, kBlockBytes / slot_)) {}

// The blocks stay in the arena; they are only made readable again.
SlabPool::~SlabPool() {
    for (void* block : blocks_) SUDS_UNPOISON(block, slot_ * slotsPerBlock_);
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
        char* block = TakeBlock(bytes);
        blocks_.push_back(block);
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
