// Singleton<T>: a component that publishes the one live instance of T; a later duplicate removes itself.
#pragma once

#include "engine/Engine.h"

namespace suds {

template <class T>
class Singleton : public Component {
public:
    // The registered component; reads as null once it is destroyed, so the controller of a newly
    // loaded scene takes over from the one of the scene it replaced. Never cleared explicitly.
    static inline Ref<T> instance;

    void Awake() override { RegisterSingleton(); }

protected:
    // Derived creation steps call this first and stop when it answers false. A duplicate removes
    // only its own component (its object stays) and is switched off at once so that it gets no
    // Start or Update before the removal at the end of the frame.
    bool RegisterSingleton() {
        if (instance && instance.Get() != this) {
            isDuplicate_ = true;
            SetEnabled(false);
            Destroy(this);
            return false;
        }
        instance = static_cast<T*>(this);
        return true;
    }
    bool isDuplicate() const { return isDuplicate_; }

private:
    bool isDuplicate_ = false;
};

}  // namespace suds
