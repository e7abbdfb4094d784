// Component: the base of every behaviour attached to a GameObject, with its lifecycle hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/util/SlabPool.h"

namespace suds {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class Engine;

using RoutineId = uint64_t;

namespace detail {
// Dense ids of concrete component classes, handed out on first use; GetComponent tests a component's
// class by id instead of walking the type hierarchy with dynamic_cast.
uint32_t NextComponentTypeId();
template <class T>
uint32_t ComponentTypeId() {
    static const uint32_t id = NextComponentTypeId();
    return id;
}

// Frame hooks a class overrides; the engine calls only those (a collider or a renderer costs nothing
// per frame). Detected at compile time: `&T::Update` names Component's own function unless some
// class on the way down overrides it.
enum FrameHook : uint8_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookLateUpdate = 4,
    kHookAll = 7,
};
template <class T>
constexpr uint8_t FrameHooksOf();

// The same for the contact callbacks, so that the physics world calls only the classes that listen.
enum ContactHook : uint8_t {
    kHookTriggerEnter = 1,
    kHookTriggerStay = 2,
    kHookTriggerExit = 4,
    kHookCollisionEnter = 8,
    kContactHooksAll = 15,
};
template <class T>
constexpr uint8_t ContactHooksOf();
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    // A copy (made by Instantiate) keeps the enabled flag and nothing of the original's attachment.
    Component(const Component& o) : Object(o), enabled_(o.enabled_), sleepsWhenFar_(o.sleepsWhenFar_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Stepped routines hosted by this component; they stop when its object is deactivated or destroyed.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls `fn` after `delay` scaled seconds, then every `period` seconds (period <= 0: once).
    RoutineId InvokeRepeating(std::function<void()> fn, float delay, float period);
    RoutineId Invoke(std::function<void()> fn, float delay) {
        return InvokeRepeating(std::move(fn), delay, 0);
    }

    // Deep copy for Instantiate; ComponentT provides it.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // The id of this object's concrete class (see detail::ComponentTypeId); ComponentT provides it.
    virtual uint32_t concreteTypeId() const = 0;
    // Which of Update, FixedUpdate and LateUpdate the concrete class overrides (detail::FrameHook bits).
    virtual uint8_t frameHooks() const { return detail::kHookAll; }
    // Which of the trigger and collision callbacks the concrete class overrides (detail::ContactHook bits).
    virtual uint8_t contactHooks() const { return detail::kContactHooksAll; }

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    // Asks the engine to leave this component's Update, FixedUpdate and LateUpdate out while its
    // object is far (see Reach) and to call them again once it comes near. For a class whose
    // frame hooks do nothing that anything near could notice while the object is far.
    void SetSleepsWhenFar(bool on) { sleepsWhenFar_ = on; }

private:
    friend class GameObject;
    friend class Engine;
    void Kill() { MarkDestroyed(); }
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept at attachment
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool sleepsWhenFar_ = false;
    int liveIndex_ = -1;
    int hookIndex_[3] = {-1, -1, -1};  // slots in the engine's Update, FixedUpdate, LateUpdate lists
};

namespace detail {
// Whether `c` is a T. The answer depends only on the concrete class, so dynamic_cast runs once per
// (T, concrete class) pair and later lookups read a table.
template <class T>
bool IsA(const Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        static std::vector<int8_t> known;  // 0 not seen yet, 1 a T, -1 not a T
        const uint32_t id = c->concreteTypeId();
        if (id >= known.size()) known.resize(id + 1, 0);
        int8_t& k = known[id];
        if (k == 0) k = dynamic_cast<const T*>(c) ? 1 : -1;
        return k > 0;
    }
}
// `c` as a T once IsA said yes.
template <class T>
T* AsA(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);  // an interface beside Component
    }
}
}  // namespace detail

template <class T>
constexpr uint8_t detail::FrameHooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    return hooks;
}

template <class T>
constexpr uint8_t detail::ContactHooksOf() {
    using OnCollider = void (Component::*)(Collider&);
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnCollider>) hooks |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), OnCollider>) hooks |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), OnCollider>) hooks |= kHookTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
        hooks |= kHookCollisionEnter;
    return hooks;
}

// Gives a component class its Clone: `class Knife : public ComponentT<Knife> {...}`, or with a base
// that is itself a component: `class Runner : public ComponentT<Runner, GameController>`.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    SUDS_POOLED(Derived)
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    uint32_t concreteTypeId() const override { return detail::ComponentTypeId<Derived>(); }
    uint8_t frameHooks() const override { return detail::FrameHooksOf<Derived>(); }
    uint8_t contactHooks() const override { return detail::ContactHooksOf<Derived>(); }
};

}  // namespace suds
