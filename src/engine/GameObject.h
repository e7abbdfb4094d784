// GameObject: a named node of the scene with a Transform and any number of components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace suds {

class Scene;

class GameObject : public Object {
public:
    SUDS_POOLED(GameObject)
    // Creates an object in the active scene (or under `parent`).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // The first active object of that name in the active scene (then in the surviving objects).
    static GameObject* Find(const std::string& name);
    // Every active object with that tag, in scene order.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    static GameObject* FindWithTag(const std::string& tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_ && detail::IsA<T>(c.get())) return detail::AsA<T>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls `f(T&)` for what GetComponents lists, without building the list; `f` must not add or
    // remove components of this object.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (!c->destroyed_ && detail::IsA<T>(c.get())) f(*detail::AsA<T>(c.get()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls `f(T&)` for what GetComponentsInChildren lists, in the same order, without building the
    // list. `f` must not add, remove or reparent objects of this subtree.
    template <class T, class F>
    void ForEachComponentInChildren(bool includeInactive, F&& f) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Every contact hook (trigger enter, stay, exit, collision enter) that a component ever attached
    // here overrides: a hook missing from it has no listener on this object, so the physics world
    // sends that event here without looking at the components. Bits are never taken back, which
    // keeps it true as components are enabled, disabled and destroyed.
    uint8_t contactHooks() const { return contactHooks_; }
    // Grows whenever the contact hooks of any object grow: a copy of them taken at one epoch
    // holds while the epoch does.
    static uint32_t contactHooksEpoch() { return contactHooksEpoch_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void Kill() { MarkDestroyed(); }

    // What the physics world's events read of an object comes first, on the object's first line
    // (an object starts on one): the hooks its components override, and the components.
    uint8_t contactHooks_ = 0;
    std::vector<std::unique_ptr<Component>> components_;  // the Transform first
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    // activeInHierarchy as of the activity epoch in `activeEpoch_`; any change of activity, parent
    // or destruction anywhere starts a new epoch (ActivityChanged).
    mutable bool activeCached_ = false;
    mutable uint32_t activeEpoch_ = 0;
    static inline uint32_t activityEpoch_ = 1;
    static inline uint32_t contactHooksEpoch_ = 1;
    static void ActivityChanged() {
        if (++activityEpoch_ == 0) activityEpoch_ = 1;
    }
    bool inRoots_ = false;  // listed among its scene's roots
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;
    Transform* transform_ = nullptr;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>(includeInactive, [&out](T& t) { out.push_back(&t); });
    return out;
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy()) return;
    ForEachComponent<T>(f);
    for (Transform* c : transform_->children())
        c->gameObject()->ForEachComponentInChildren<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

// Copies a template tree; references inside the tree point at the copies. The copy keeps the
// template's own active flag, so a template kept under an inactive holder comes out active.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// The same for a component of a template: answers the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const T* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Destroys at the end of the frame (the object and its children, or one component).
void Destroy(GameObject* obj);
void Destroy(Component* c);
void Destroy(GameObject* obj, float delaySeconds);
// Destroys at once; the memory is released at the end of the frame so callers on the stack stay safe.
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
// The root of `obj` survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace suds
