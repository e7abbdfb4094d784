// LargeArrayAllocator: storage for the engine's per-object arrays (one entry per collider), which
// run to megabytes in a big scene.
#pragma once

#include <cstddef>
#include <new>

namespace suds {

namespace detail {
// From `kLargeArrayBytes` on, storage is mapped in whole 2 MiB pages that the system is asked to
// back with huge pages, so that a pass over the array needs a few address translations instead of
// hundreds; smaller arrays come from the heap. Sanitized builds always use the heap, whose bounds
// the sanitizer checks.
constexpr size_t kLargeArrayBytes = size_t{1} << 20;
void* AllocateLargeArray(size_t bytes, size_t alignment);
void FreeLargeArray(void* p, size_t bytes, size_t alignment);
}  // namespace detail

template <class T>
struct LargeArrayAllocator {
    using value_type = T;
    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) {}  // NOLINT: rebinding, as allocators do
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(detail::AllocateLargeArray(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, size_t n) { detail::FreeLargeArray(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const {
        return true;
    }
};

}  // namespace suds
