// The installed platform services.
#include "platform/Services.h"

#include "engine/StaticReset.h"

namespace suds::platform {

Services::Services(ServiceSet set) : set_(std::move(set)) {
    if (!set_.analytics) set_.analytics = std::make_unique<RecordingAnalytics>();
    if (!set_.haptics) set_.haptics = std::make_unique<RecordingHaptics>();
    if (!set_.urlOpener) set_.urlOpener = std::make_unique<RecordingUrlOpener>();
}

// A function-local slot: nothing runs at static-initialisation time, and the first Get fills it.
std::unique_ptr<Services>& Services::Current() {
    static std::unique_ptr<Services> current;
    return current;
}

Services& Services::Get() {
    auto& current = Current();
    if (!current) current.reset(new Services(ServiceSet{}));
    return *current;
}

void Services::Install(ServiceSet set) {
    Current().reset(new Services(std::move(set)));
}

void Services::Reset() {
    Current().reset();
}

// A fresh engine starts from fresh recording backends, like every other piece of static state, so
// one test's or run's recorded events never reach the next. (The desktop run installs its backends
// after making its engine.)
static StaticReset servicesReset{[] { Services::Reset(); }};

ServicesScope::ServicesScope(ServiceSet set) : previous_(std::move(Services::Current())) {
    Services::Install(std::move(set));
}

ServicesScope::~ServicesScope() {
    Services::Current() = std::move(previous_);
}

RecordingServicesScope::RecordingServicesScope()
    : ServicesScope(ServiceSet{}),
      analytics(static_cast<RecordingAnalytics&>(Services::Get().analytics())),
      haptics(static_cast<RecordingHaptics&>(Services::Get().haptics())),
      urls(static_cast<RecordingUrlOpener&>(Services::Get().urlOpener())) {}

}  // namespace suds::platform
