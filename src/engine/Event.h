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
        auto h = MakeHandler(obj, method);
        h->fn = [obj, method](Args... a) { (obj->*method)(a...); };
        handlers_.push_back(std::move(h));
    }
    template <class C>
    void Remove(C* obj, void (C::*method)(Args...)) {
        auto probe = MakeHandler(obj, method);
        RemoveLast([&](const Handler& h) { return h.key == probe->key && h.method == probe->method; });
    }

    // Subscribes a callable owned by `owner` (may be null for a free handler); `tag` tells apart
    // several handlers of one owner.
    void Add(const Object* owner, Fn fn, const void* tag = nullptr) {
        auto h = std::make_shared<Handler>();
        h->key = owner;
        if (owner) h->owner = owner->LifeToken();
        h->hasOwner = owner != nullptr;
        h->method = MethodKey(tag);
        h->fn = std::move(fn);
        handlers_.push_back(std::move(h));
    }
    void Remove(const Object* owner, const void* tag = nullptr) {
        auto k = MethodKey(tag);
        RemoveLast([&](const Handler& h) { return h.key == owner && h.method == k; });
    }
    // Removes every handler of `owner`.
    void RemoveAll(const void* owner) {
        for (auto& h : handlers_)
            if (h->key == owner) h->removed = true;
        Compact();
    }

    void Raise(Args... args) {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;  // handlers may subscribe or unsubscribe while we call them
        for (auto& h : snapshot) {
            if (h->removed) continue;
            if (h->hasOwner && (!h->owner || !*h->owner)) continue;
            h->fn(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    bool HasListeners() const { return !handlers_.empty(); }
    size_t ListenerCount() const { return handlers_.size(); }
    void Clear() override { handlers_.clear(); }

private:
    struct Handler {
        const void* key = nullptr;
        std::vector<unsigned char> method;
        std::shared_ptr<Object*> owner;
        bool hasOwner = false;
        bool removed = false;
        Fn fn;
    };

    template <class C, class M>
    static std::shared_ptr<Handler> MakeHandler(C* obj, M method) {
        auto h = std::make_shared<Handler>();
        h->key = obj;
        if constexpr (std::is_base_of_v<Object, C>) {
            if (obj) h->owner = static_cast<const Object*>(obj)->LifeToken();
            h->hasOwner = obj != nullptr;
        }
        h->method.resize(sizeof(M));
        std::memcpy(h->method.data(), &method, sizeof(M));
        return h;
    }
    static std::vector<unsigned char> MethodKey(const void* tag) {
        std::vector<unsigned char> k(sizeof(tag) + 1, 0xAB);
        std::memcpy(k.data(), &tag, sizeof(tag));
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
    void Compact() {
        std::erase_if(handlers_, [](const std::shared_ptr<Handler>& h) { return h->removed; });
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace suds
