// Component: the base of every behaviour attached to a GameObject, with its lifecycle hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"

namespace suds {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class Engine;

using RoutineId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    // A copy (made by Instantiate) keeps the enabled flag and nothing of the original's attachment.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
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

private:
    friend class GameObject;
    friend class Engine;
    void Kill() { MarkDestroyed(); }
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int liveIndex_ = -1;
};

// Gives a component class its Clone: `class Knife : public ComponentT<Knife> {...}`, or with a base
// that is itself a component: `class Runner : public ComponentT<Runner, GameController>`.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace suds
