// OwnedCallback: a callback tied to an owner object; skipped once the owner is gone, re-pointed by copies.
#pragma once

#include <functional>

#include "engine/Object.h"

namespace suds {

// The function receives its owner, so a copy made by Instantiate (which re-points the owner Ref at
// the owner's copy) calls the copy and not the template.
template <class... Args>
struct OwnedCallback {
    Ref<Object> owner;  // null: a free callback that always runs
    std::function<void(Object*, Args...)> fn;
    bool hasOwner = false;

    OwnedCallback() = default;
    // A free callback with no owner.
    OwnedCallback(std::function<void(Args...)> f)  // NOLINT: implicit on purpose
        : fn(f ? [f](Object*, Args... a) { f(a...); } : std::function<void(Object*, Args...)>{}) {}

    // Calls `(owner->*method)(args...)` on the live owner.
    template <class C>
    static OwnedCallback Bind(C* owner, void (C::*method)(Args...)) {
        OwnedCallback cb;
        cb.owner = Ref<Object>(owner);
        cb.hasOwner = true;
        cb.fn = [method](Object* o, Args... a) { (static_cast<C*>(o)->*method)(a...); };
        return cb;
    }
    // Calls `f(owner, args...)` while the owner lives.
    template <class C>
    static OwnedCallback Bind(C* owner, std::function<void(C*, Args...)> f) {
        OwnedCallback cb;
        cb.owner = Ref<Object>(owner);
        cb.hasOwner = true;
        cb.fn = [f](Object* o, Args... a) { f(static_cast<C*>(o), a...); };
        return cb;
    }

    explicit operator bool() const { return static_cast<bool>(fn); }
    // False when there is nothing to call or the owner has been destroyed.
    bool Callable() const { return fn && (!hasOwner || owner.Get() != nullptr); }
    // Runs the callback when callable; answers whether it ran.
    bool operator()(Args... args) const {
        if (!Callable()) return false;
        fn(owner.Get(), args...);
        return true;
    }
};

}  // namespace suds
