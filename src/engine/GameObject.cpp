// GameObject: creation, activation, lookup, and the free functions for copying and destroying.
#include "engine/GameObject.h"

#include "engine/Engine.h"

namespace suds {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Get().NewObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* o) {
        // The name is compared first, so the activity check runs just for objects that match;
        // returning false ends the walk at the first hit.
        if (o->name_ == name && o->activeInHierarchy()) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Engine::Get().ForEachObject([&](GameObject* o) {
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
        return true;
    });
    return out;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* o) {
        if (o->tag_ == tag && o->activeInHierarchy()) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

// Answers from the cache while the object's stamp equals the shared epoch. Otherwise it walks up
// through the parents until one has its own flag off, then stores the result with the current
// epoch. Epochs skip 0, the initial stamp, so a new object's first call does the walk.
bool GameObject::activeInHierarchy() const {
    if (activeEpoch_ == activityEpoch_) return activeCached_;
    bool active = !destroyed_;
    for (const Transform* t = transform_; t && active; t = t->parent())
        if (!t->gameObject()->activeSelf_) active = false;
    activeCached_ = active;
    activeEpoch_ = activityEpoch_;
    return active;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // Must be read before the flag changes. Under an inactive parent, switching a child on gives
    // false before and false after, so the engine isn't told.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    // Starts a new epoch; without it the second read below would return the cached old answer.
    ActivityChanged();
    Transform::ListedChanged(transform_);
    if (transform_) Transform::ListedChanged(transform_->parent());
    bool now = activeInHierarchy();
    if (was != now) Engine::Get().ActiveChanged(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Bits only accumulate: a mask of 0b001 joined by 0b100 becomes 0b101 and moves the epoch,
    // while another 0b100 changes neither.
    if (const uint8_t hooks = contactHooks_ | raw->contactHooks(); hooks != contactHooks_) {
        contactHooks_ = hooks;
        if (++contactHooksEpoch_ == 0) contactHooksEpoch_ = 1;
    }
    components_.push_back(std::move(c));
    Transform::ListedChanged(transform_);
    // The first Transform attached becomes the object's own. This precedes the next assignment so
    // that a Transform's `transform_` points at itself.
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
    raw->transform_ = transform_;
    // Comes last, once the component is owned and its object and transform pointers are set.
    Engine::Get().Attached(raw);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Engine::Get().InstantiateCopy(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    // The null pointers in the overload above mean no placement was given.
    return Engine::Get().InstantiateCopy(original, parent, &position, &rotation);
}

void Destroy(GameObject* obj) {
    // Null is tested before Engine::Get(), which aborts when there is no engine.
    if (obj) Engine::Get().QueueDestroy(obj);
}
void Destroy(Component* c) {
    if (c) Engine::Get().QueueDestroy(c);
}
void Destroy(GameObject* obj, float delaySeconds) {
    if (obj) Engine::Get().QueueDestroy(obj, delaySeconds);
}
void DestroyImmediate(GameObject* obj) {
    if (obj) Engine::Get().DestroyNow(obj);
}
void DestroyImmediate(Component* c) {
    if (c) Engine::Get().DestroyNow(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) Engine::Get().MakePersistent(obj);
}

}  // namespace suds
