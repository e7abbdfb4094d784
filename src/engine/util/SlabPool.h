// SlabPool: fixed-size slots carved one after another from large blocks, for the objects the engine
// makes by the thousand (components, game objects).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace suds {

// Objects made one after another sit side by side, each kind in blocks of its own: a pass over
// one kind (the physics step over colliders and bodies, the frame over transforms) then reads
// dense memory instead of lines scattered between every other kind's. Every slot starts on a cache
// line. A freed slot is reused by the next object of its kind; blocks are kept for reuse, never
// returned, and come from large regions shared by all pools (see SlabPool.cpp). Not thread-safe:
// objects are made and freed on the game's thread.
class SlabPool {
public:
    static constexpr size_t kAlign = 64;
    explicit SlabPool(size_t objectSize);
    ~SlabPool();  // its blocks stay with the program: a pool lives as long as its class
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    void* Allocate();
    void Free(void* p);
    size_t slotSize() const { return slot_; }

private:
    size_t slot_;
    size_t slotsPerBlock_;
    void* free_ = nullptr;  // the last freed slot; each free slot holds the one freed before it
    char* next_ = nullptr;  // the next never-used slot of the newest block
    char* end_ = nullptr;
    std::vector<void*> blocks_;
};

namespace detail {
// The pool of one class. Made on first use and never destroyed, so an object freed while statics
// are being torn down still finds it.
template <class T>
SlabPool& PoolOf() {
    static SlabPool* pool = new SlabPool(sizeof(T));
    return *pool;
}
// An object of exactly T comes from T's pool; a class derived further, which inherits T's
// allocation functions, is bigger and goes to the global heap (aligned like the pool's slots).
template <class T>
void* PooledNew(size_t size) {
    static_assert(alignof(T) <= SlabPool::kAlign, "a slot starts on a cache line, no further");
    if (size == sizeof(T)) return PoolOf<T>().Allocate();
    return ::operator new(size, std::align_val_t{SlabPool::kAlign});
}
template <class T>
void PooledDelete(void* p, size_t size) {
    if (!p) return;
    if (size == sizeof(T)) return PoolOf<T>().Free(p);
    ::operator delete(p, size, std::align_val_t{SlabPool::kAlign});
}
}  // namespace detail

// Declares a class's allocation functions as the pool of `T` (the class itself). Both the plain and
// the over-aligned forms are declared, so that `new` finds the pool whatever the class's alignment.
#define SUDS_POOLED(T)                                                         \
    static void* operator new(size_t size) {                                   \
        return ::suds::detail::PooledNew<T>(size);                             \
    }                                                                          \
    static void* operator new(size_t size, std::align_val_t) {                 \
        return ::suds::detail::PooledNew<T>(size);                             \
    }                                                                          \
    static void operator delete(void* p, size_t size) {                        \
        ::suds::detail::PooledDelete<T>(p, size);                              \
    }                                                                          \
    static void operator delete(void* p, size_t size, std::align_val_t) {      \
        ::suds::detail::PooledDelete<T>(p, size);                              \
    }

}  // namespace suds
