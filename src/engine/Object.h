// Base of everything that can be destroyed, and Ref<T>, the weak handle that reads as null afterwards.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace suds {

class Object;
class RefBase;

namespace detail {
// While a template is being copied, every Ref copied on this thread registers here so that the
// copier can point references inside the copied tree at the copies.
std::vector<RefBase*>*& RefCollector();
}  // namespace detail

class Object {
public:
    Object() : token_(std::make_shared<Object*>(this)) {}
    // A copy is a different object with a life of its own.
    Object(const Object&) : token_(std::make_shared<Object*>(this)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *token_ = nullptr; }

    // False once the object has been destroyed (even while its memory waits for the end of the frame).
    bool IsAlive() const { return *token_ != nullptr; }
    const std::shared_ptr<Object*>& LifeToken() const { return token_; }

protected:
    void MarkDestroyed() { *token_ = nullptr; }

private:
    std::shared_ptr<Object*> token_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : token_(o ? o->LifeToken() : nullptr) {}
    RefBase(const RefBase& o) : token_(o.token_) { Register(); }
    RefBase(RefBase&& o) noexcept : token_(std::move(o.token_)) { Register(); }
    RefBase& operator=(const RefBase& o) {
        token_ = o.token_;
        Register();
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        token_ = std::move(o.token_);
        Register();
        return *this;
    }
    ~RefBase() { Unregister(); }

    Object* GetObject() const { return token_ ? *token_ : nullptr; }
    void Reset() { token_.reset(); }
    // Points this handle at another object (used when copying templates).
    void Retarget(const Object* o) { token_ = o ? o->LifeToken() : nullptr; }

private:
    void Register() {
        if (auto* c = detail::RefCollector()) c->push_back(this);
    }
    void Unregister();
    std::shared_ptr<Object*> token_;
};

// A weak handle: null, or the object it was made from for as long as that object lives.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(ToObject(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) : RefBase(ToObject(static_cast<T*>(o.Get()))) {}

    T* Get() const {
        Object* o = GetObject();
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return GetObject() == o.GetObject(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    static const Object* ToObject(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
};

// True when the handle is null or its target is gone.
template <class T>
bool IsNull(const Ref<T>& r) {
    return !r;
}

}  // namespace suds
