// RunState<T>: a field of run-time state that a template copy starts afresh (default-constructed).
#pragma once

#include <utility>

namespace suds {

// Components are copied member by member when a template is instantiated. Designer values must come
// along; what a component gathered while running (flags, handles of its own tweens, caches) must not.
// Wrapping the latter in RunState keeps the default copy right, so no hand-written copy constructor
// has to list every designer field (and silently drop the one added later).
template <class T>
class RunState {
public:
    RunState() = default;
    RunState(T v) : value_(std::move(v)) {}  // NOLINT: reads like the plain field it wraps
    RunState(const RunState&) : value_() {}
    RunState(RunState&& o) noexcept : value_(std::move(o.value_)) {}
    RunState& operator=(const RunState&) {
        value_ = T();
        return *this;
    }
    RunState& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }

    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    operator T&() { return value_; }              // NOLINT
    operator const T&() const { return value_; }  // NOLINT

private:
    T value_{};
};

}  // namespace suds
