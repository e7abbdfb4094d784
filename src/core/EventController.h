// EventController: the level events sent to the analytics service, each guarded and logged.
#pragma once

namespace suds {

class EventController {
public:
    // Logs whether the analytics service is up.
    static void CheckGorvan();
    static void SendLevelStartedEvent(int level);
    static void SendLevelCompletedEvent(int level);
    static void SendLevelFailedEvent(int level);
};

}  // namespace suds
