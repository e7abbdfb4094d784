// Cache hints for passes over many objects that live apart on the heap.
#pragma once

#include <cstdint>

namespace suds {

// Asks for the cache lines from `first` to `last` (both inclusive): the few fields of a large object
// that a pass reads. Asking for the whole object fills the core's miss buffers with lines nobody
// reads, and the lines that are read then wait behind them. A hint only: it changes no result.
inline void PrefetchSpan(const void* first, const void* last) {
    const char* at = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(first) & ~uintptr_t{63});
    const char* end = static_cast<const char*>(last);
    for (; at <= end; at += 64) __builtin_prefetch(at);
}

// The span of the fields `first` to `last` of one object.
template <class A, class B>
inline void PrefetchFields(const A* first, const B* last) {
    PrefetchSpan(first, reinterpret_cast<const char*>(last + 1) - 1);
}

}  // namespace suds
