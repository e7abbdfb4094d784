// LargeArrayAllocator: huge-page-backed mappings for big arrays, the heap for the rest.
#include "engine/util/LargeArray.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#define SUDS_MAPPED_ARRAYS 1
#endif

namespace suds::detail {

#if defined(SUDS_MAPPED_ARRAYS)
namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// Whether an array of this size and alignment is mapped rather than taken from the heap.
bool IsMapped(size_t bytes, size_t alignment) {
    return bytes >= kLargeArrayBytes && alignment <= 4096;
}
size_t Mapped(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
}  // namespace
#endif

void* AllocateLargeArray(size_t bytes, size_t alignment) {
#if defined(SUDS_MAPPED_ARRAYS)
    if (IsMapped(bytes, alignment)) {
        void* p = mmap(nullptr, Mapped(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, Mapped(bytes), MADV_HUGEPAGE);  // a hint: without huge pages, plain pages
        return p;
    }
#endif
    return ::operator new(bytes, std::align_val_t{alignment});
}

void FreeLargeArray(void* p, [[maybe_unused]] size_t bytes, size_t alignment) {
    if (!p) return;
#if defined(SUDS_MAPPED_ARRAYS)
    if (IsMapped(bytes, alignment)) {
        munmap(p, Mapped(bytes));
        return;
    }
#endif
    ::operator delete(p, std::align_val_t{alignment});
}

}  // namespace suds::detail
