// Event<Args...>: multicast callbacks keyed by their subscriber; a destroyed subscriber is never called.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace suds {

namespace detail {
class EventBase {
public:
    EventBase();
    virtual ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    virtual void Clear() = 0;
};
// Clears every event in the program: a fresh engine starts with no stale listeners.
void ClearAllEvents();
}  // namespace detail

template <class... Args>
class Event : public detail::EventBase {
public:
    using Fn = std::function<void(Args...)>;

    // Subscribes a member function; the handler is skipped once `obj` is destroyed.
    template <class C>
    void Add(C* obj, void (C::*method)(Args...)) {
        auto h = std::make_shared<Handler>();
        h->key = obj;
        if constexpr (std::is_base_of_v<Object, C>) {
            if (obj) h->owner = static_cast<const Object*>(obj)->LifeToken();
            h->hasOwner = obj != nullptr;
        }
        h->method = MethodKey(method);
        h->fn = [obj, method](Args... a) { (obj->*method)(a...); };
        handlers_.push_back(std::move(h));
    }
    template <class C>
    void Remove(C* obj, void (C::*method)(Args...)) {
        const Key k = MethodKey(method);
        RemoveLast([&](const Handler& h) { return h.key == obj && h.method == k; });
    }

    // Subscribes a callable owned by `owner` (may be null for a free handler); `tag` tells apart
    // several handlers of one owner.
    void Add(const Object* owner, Fn fn, const void* tag = nullptr) {
        auto h = std::make_shared<Handler>();
        h->key = owner;
        if (owner) h->owner = owner->LifeToken();
        h->hasOwner = owner != nullptr;
        h->method = TagKey(tag);
        h->fn = std::move(fn);
        handlers_.push_back(std::move(h));
    }
    void Remove(const Object* owner, const void* tag = nullptr) {
        const Key k = TagKey(tag);
        RemoveLast([&](const Handler& h) { return h.key == owner && h.method == k; });
    }
    // Removes every handler of `owner`.
    void RemoveAll(const void* owner) {
        for (auto& h : handlers_)
            if (h->key == owner) h->removed = true;
        Compact();
    }

    // Calls every handler subscribed before the call began and not removed since; handlers may
    // subscribe and unsubscribe meanwhile. Raising allocates nothing.
    void Raise(Args... args) {
        const size_t n = handlers_.size();
        if (n == 0) return;
        ++raising_;
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
            Handler* h = handlers_[i].get();
            if (h->removed) continue;
            if (h->hasOwner && (!h->owner || !*h->owner)) continue;
            h->fn(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    bool HasListeners() const { return ListenerCount() != 0; }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h->removed ? 0 : 1;
        return n;
    }
    void Clear() override {
        for (auto& h : handlers_) h->removed = true;
        Compact();
    }

private:
    // A member-function pointer (or a tag) as bytes, to find a handler again; member-function
    // pointers are at most two pointers wide.
    struct Key {
        unsigned char bytes[2 * sizeof(void*) + 1] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
    };
    struct Handler {
        const void* key = nullptr;
        Key method;
        std::shared_ptr<Object*> owner;
        bool hasOwner = false;
        bool removed = false;
        Fn fn;
    };

    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member-function pointer wider than expected");
        Key k;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }
    static Key TagKey(const void* tag) {
        Key k;
        std::memcpy(k.bytes, &tag, sizeof(tag));
        k.bytes[sizeof(k.bytes) - 1] = 0xAB;  // never equal to a member-function key
        return k;
    }
    template <class Pred>
    void RemoveLast(Pred pred) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (!(*it)->removed && pred(**it)) {
                (*it)->removed = true;
                break;
            }
        }
        Compact();
    }
    // Drops removed handlers, but never while a Raise walks the list.
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) { return h->removed; });
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
    int raising_ = 0;
};

}  // namespace suds
