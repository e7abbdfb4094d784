// The run-time platform services (analytics, haptics, URL opener) and how they are installed.
#pragma once

#include <memory>

#include "platform/Analytics.h"
#include "platform/Haptics.h"
#include "platform/UrlOpener.h"

namespace suds::platform {

// Backends to install; an empty member gets its recording backend.
struct ServiceSet {
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<UrlOpener> urlOpener;
};

// Main thread only. References handed out stay valid until the next Install or Reset, so callers
// look a service up where they use it instead of keeping it.
class Services {
public:
    // The installed services; the recording backends when nothing was installed, so game code runs
    // in tests without set-up.
    static Services& Get();
    static void Install(ServiceSet set);
    // Drops whatever is installed; the next Get starts again from fresh recording backends. Every new
    // Engine does this too.
    static void Reset();

    Analytics& analytics() const { return *set_.analytics; }
    Haptics& haptics() const { return *set_.haptics; }
    UrlOpener& urlOpener() const { return *set_.urlOpener; }

private:
    friend class ServicesScope;
    explicit Services(ServiceSet set);
    static std::unique_ptr<Services>& Current();
    ServiceSet set_;
};

// Installs services for its lifetime and puts back what was there before.
class ServicesScope {
public:
    explicit ServicesScope(ServiceSet set);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    std::unique_ptr<Services> previous_;
};

// Fresh recording backends for its lifetime, reachable for checks.
class RecordingServicesScope : public ServicesScope {
public:
    RecordingServicesScope();
    RecordingAnalytics& analytics;
    RecordingHaptics& haptics;
    RecordingUrlOpener& urls;
};

}  // namespace suds::platform
