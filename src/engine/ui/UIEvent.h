// UIEvent<Args...>: the listener list behind a button click, a field edit or a pointer trigger.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace suds {

using ListenerId = uint64_t;

// Two kinds of listener: a callable, which belongs to whoever added it at run time and is not copied
// with the element, and a member function bound to a target object, which is copied and, inside a
// copied template, re-pointed at the copy of its target (so a template's wiring works on each copy).
// A listener whose owner or target has been destroyed is skipped.
template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;

    // Adds a callable; with an owner, it is skipped once the owner is destroyed.
    ListenerId AddListener(Fn fn, const Object* owner = nullptr) {
        Listener l;
        l.id = nextId_++;
        l.hasOwner = owner != nullptr;
        l.owner = RefBase(owner);
        l.call = [fn = std::move(fn)](Object*, Args... a) { fn(a...); };
        listeners_->push_back(std::move(l));
        return listeners_->back().id;
    }
    // Adds `(target->*method)(args...)`; copied along with the element.
    template <class C>
    ListenerId AddListener(C* target, void (C::*method)(Args...)) {
        if (!target) return 0;
        Listener l;
        l.id = nextId_++;
        l.bound = true;
        l.hasOwner = true;
        l.owner = RefBase(static_cast<const Object*>(target));
        l.method = MethodBytes(method);
        l.call = [method](Object* o, Args... a) {
            if (auto* c = dynamic_cast<C*>(o)) (c->*method)(a...);
        };
        listeners_->push_back(std::move(l));
        return listeners_->back().id;
    }

    void RemoveListener(ListenerId id) {
        std::erase_if(*listeners_, [id](const Listener& l) { return l.id == id; });
    }
    template <class C>
    void RemoveListener(C* target, void (C::*method)(Args...)) {
        auto bytes = MethodBytes(method);
        const Object* key = target;
        std::erase_if(*listeners_, [&](const Listener& l) {
            return l.bound && l.owner.GetObject() == key && l.method == bytes;
        });
    }
    // Removes every listener owned by or bound to `owner`.
    void RemoveListeners(const Object* owner) {
        std::erase_if(*listeners_,
                      [owner](const Listener& l) { return l.hasOwner && l.owner.GetObject() == owner; });
    }
    void RemoveAllListeners() { listeners_->clear(); }

    // Calls every listener in the order added; listeners may add or remove listeners meanwhile.
    void Invoke(Args... args) {
        if (listeners_->empty()) return;
        std::vector<ListenerId> ids;
        ids.reserve(listeners_->size());
        for (auto& l : *listeners_) ids.push_back(l.id);
        for (ListenerId id : ids) {
            const Listener* l = Find(id);
            if (!l) continue;  // removed by an earlier listener
            Object* owner = l->owner.GetObject();
            if (l->hasOwner && !owner) continue;
            auto call = l->call;  // the listener may remove itself while it runs
            call(owner, args...);
        }
    }

    size_t listenerCount() const { return listeners_->size(); }

private:
    struct Listener {
        ListenerId id = 0;
        bool bound = false;
        bool hasOwner = false;
        RefBase owner;
        std::vector<unsigned char> method;
        std::function<void(Object*, Args...)> call;
    };

    template <class M>
    static std::vector<unsigned char> MethodBytes(M method) {
        std::vector<unsigned char> b(sizeof(M));
        std::memcpy(b.data(), &method, sizeof(M));
        return b;
    }
    // The listener list; a copy keeps only the bound listeners (copying their RefBase lets a template
    // copy re-point them), so the event itself needs no hand-written copy.
    class ListenerList {
    public:
        ListenerList() = default;
        ListenerList(const ListenerList& o) { CopyBound(o); }
        ListenerList(ListenerList&&) noexcept = default;
        ListenerList& operator=(const ListenerList& o) {
            if (this != &o) {
                items_.clear();
                CopyBound(o);
            }
            return *this;
        }
        ListenerList& operator=(ListenerList&&) noexcept = default;
        std::vector<Listener>& operator*() { return items_; }
        const std::vector<Listener>& operator*() const { return items_; }
        std::vector<Listener>* operator->() { return &items_; }
        const std::vector<Listener>* operator->() const { return &items_; }

    private:
        void CopyBound(const ListenerList& o) {
            for (auto& l : o.items_)
                if (l.bound) items_.push_back(l);
        }
        std::vector<Listener> items_;
    };

    const Listener* Find(ListenerId id) const {
        for (auto& l : *listeners_)
            if (l.id == id) return &l;
        return nullptr;
    }

    ListenerList listeners_;
    ListenerId nextId_ = 1;  // copied too: ids stay unique across the copied listeners
};

}  // namespace suds
