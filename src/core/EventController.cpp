// EventController: a missing analytics service only ever costs a log line.
#include "core/EventController.h"

#include <string>

#include "engine/Engine.h"
#include "platform/Services.h"

namespace suds {

namespace {
// Reports level starts, completions and failures to the analytics service, testing on each call
// that it is present. PresentAnalytics turns an absent service into null, so a sender has a single
// check to make; on null it logs an error and returns, and the event is dropped, not queued.
// Otherwise the service is called first and the info line follows, so that line shows the call was
// made, not that the event was delivered.
platform::Analytics* PresentAnalytics() {
    platform::Analytics& a = platform::Services::Get().analytics();
    return a.IsPresent() ? &a : nullptr;
}
}  // namespace

void EventController::CheckGorvan() {
    if (!PresentAnalytics()) {
        LogError("Gorvan is not initialized");
    } else {
        LogInfo("Gorvan is initialized");
    }
}

void EventController::SendLevelStartedEvent(int level) {
    platform::Analytics* a = PresentAnalytics();
    if (!a) {
        LogError("Level Started Event Error: Gorvan is not initialized ");
        return;
    }
    a->LevelStarted(level);
    LogInfo("Gorvan Level Started Event: Level" + std::to_string(level));
}

void EventController::SendLevelCompletedEvent(int level) {
    platform::Analytics* a = PresentAnalytics();
    if (!a) {
        LogError("Level Completed Event Error: Gorvan is not initialized ");
        return;
    }
    a->LevelCompleted(level);
    LogInfo("Gorvan Level Completed: Level" + std::to_string(level));
}

void EventController::SendLevelFailedEvent(int level) {
    platform::Analytics* a = PresentAnalytics();
    if (!a) {
        LogError("Level Failed Event Error: Gorvan is not initialized ");
        return;
    }
    a->LevelFailed(level);
    LogInfo("Gorvan Level Failed Event: Level" + std::to_string(level));
}

}  // namespace suds
