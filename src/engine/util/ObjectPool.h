// ObjectPool<T>: reuses objects through create / take / return / destroy callbacks.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"

namespace suds {

// The pool keeps weak handles to its idle objects: one destroyed from outside (a scene load) is
// dropped quietly rather than handed out again. T is an engine object type (a component or a
// GameObject).
template <class T>
class ObjectPool {
public:
    using CreateFn = std::function<T*()>;
    using ActionFn = std::function<void(T*)>;

    struct Settings {
        bool collectionCheck = true;  // refuse (and log) returning an object that is already idle
        int defaultCapacity = 10;     // room reserved for idle objects up front
        int maxSize = 10000;          // idle objects kept; returns beyond it are destroyed
    };

    ObjectPool(CreateFn create, ActionFn onTake, ActionFn onReturn, ActionFn onDestroy, Settings s)
        : create_(std::move(create)),
          onTake_(std::move(onTake)),
          onReturn_(std::move(onReturn)),
          onDestroy_(std::move(onDestroy)),
          settings_(s) {
        if (settings_.maxSize <= 0) {
            LogError("ObjectPool: maxSize must be above 0; using 1.");
            settings_.maxSize = 1;
        }
        idle_.reserve(static_cast<size_t>(std::clamp(settings_.defaultCapacity, 0, settings_.maxSize)));
    }
    explicit ObjectPool(CreateFn create, ActionFn onTake = {}, ActionFn onReturn = {},
                        ActionFn onDestroy = {})
        : ObjectPool(std::move(create), std::move(onTake), std::move(onReturn), std::move(onDestroy),
                     Settings{}) {}

    // A pool with nothing to create yet: Take gives null (logged) until a configured pool is moved in.
    ObjectPool() = default;
    // A component holding a pool can live on a template. Its callbacks capture their owner and its
    // idle objects belong to the original, so a copy starts empty and unconfigured, keeping only the
    // settings; the copy's owner configures it when it wakes (`pool = ObjectPool<T>(...)`).
    ObjectPool(const ObjectPool& o) : settings_(o.settings_) {}
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) noexcept = default;
    ObjectPool& operator=(ObjectPool&&) noexcept = default;
    bool configured() const { return static_cast<bool>(create_); }

    // An idle object (the most recently returned), or a new one; null when creation fails.
    T* Take() {
        T* item = PopIdle();
        if (!item) {
            item = create_ ? create_() : nullptr;
            if (!item) {
                LogError("ObjectPool: the create callback gave no object.");
                return nullptr;
            }
            ++countAll_;
        }
        if (onTake_) onTake_(item);
        return item;
    }

    // Hands an object back. A second return of an idle object is logged and ignored; past the
    // maximum size the object goes to the destroy callback instead.
    void Return(T* item) {
        if (!item) {
            LogError("ObjectPool: tried to return a null object; ignored.");
            return;
        }
        if (settings_.collectionCheck && IsIdle(item)) {
            LogError("ObjectPool: tried to return an object that is already in the pool; ignored.");
            return;
        }
        if (onReturn_) onReturn_(item);
        if (CountInactive() < settings_.maxSize) {
            idle_.emplace_back(item);
        } else {
            Discard(item);
        }
    }

    // Destroys every idle object through the destroy callback; objects in use are not touched.
    void Clear() {
        auto idle = std::move(idle_);
        idle_.clear();
        for (auto& r : idle) {
            if (T* item = r.Get()) {
                Discard(item);
            } else {
                --countAll_;
            }
        }
    }

    int CountInactive() {
        Prune();
        return static_cast<int>(idle_.size());
    }
    // Objects created and not destroyed by the pool (in use or idle).
    int CountAll() {
        Prune();
        return countAll_;
    }
    int CountActive() { return std::max(0, CountAll() - CountInactive()); }
    const Settings& settings() const { return settings_; }

private:
    T* PopIdle() {
        while (!idle_.empty()) {
            Ref<T> r = std::move(idle_.back());
            idle_.pop_back();
            if (T* item = r.Get()) return item;
            --countAll_;
        }
        return nullptr;
    }
    bool IsIdle(const T* item) const {
        return std::any_of(idle_.begin(), idle_.end(), [&](const Ref<T>& r) { return r.Get() == item; });
    }
    // Forgets idle objects that were destroyed from outside.
    void Prune() {
        auto dead = std::remove_if(idle_.begin(), idle_.end(), [](const Ref<T>& r) { return !r; });
        countAll_ -= static_cast<int>(idle_.end() - dead);
        idle_.erase(dead, idle_.end());
    }
    void Discard(T* item) {
        --countAll_;
        if (onDestroy_) onDestroy_(item);
    }

    CreateFn create_;
    ActionFn onTake_, onReturn_, onDestroy_;
    Settings settings_;
    std::vector<Ref<T>> idle_;
    int countAll_ = 0;
};

}  // namespace suds
