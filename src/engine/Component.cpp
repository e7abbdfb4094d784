// Component: attachment queries and the routines it hosts.
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/RoutineScheduler.h"

namespace suds {

uint32_t detail::NextComponentTypeId() {
    static uint32_t next = 0;
    // Ids count up from 0 without gaps because IsA uses them as indexes into its table. They
    // follow the order of first use, so they should not be stored between runs.
    return next++;
}

Component::~Component() = default;

const std::string& Component::name() const {
    // The name is returned by reference, so an unattached component needs a string that outlives
    // the call.
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (gameObject_) Engine::Get().SetComponentEnabled(this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine r) {
    // The enabled flag is not tested, so a disabled component on an active object can still host
    // routines. The 0 returned here is an id that StopRoutine ignores.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        LogWarning("Routine couldn't be started because the game object '" + name() + "' is inactive.");
        return 0;
    }
    Engine& e = Engine::Get();
    return e.routines().Start(this, std::move(r), e.time.frameCount);
}

void Component::StopRoutine(RoutineId id) {
    if (id) Engine::Get().routines().Stop(id);
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopAll(this);
}

// The parameters are taken by value because the coroutine outlives the call that created it. With
// delay 2 and period 0.5, fn runs at about 2, 2.5 and 3 seconds, and so on.
static Routine RepeatRoutine(std::function<void()> fn, float delay, float period) {
    if (delay > 0) {
        co_await Wait(delay);
    } else {
        // Even without a delay fn waits for the next frame, so it does not run inside the
        // InvokeRepeating call itself.
        co_await NextFrame();
    }
    fn();
    while (period > 0) {
        co_await Wait(period);
        fn();
    }
}

RoutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    return StartRoutine(RepeatRoutine(std::move(fn), delay, period));
}

}  // namespace suds
