// The registry of every static event, so that a fresh engine starts with none subscribed.
#include "engine/Event.h"

#include <algorithm>

namespace suds::detail {

static std::vector<EventBase*>& Registry() {
    static std::vector<EventBase*> all;
    return all;
}

EventBase::EventBase() {
    Registry().push_back(this);
}
EventBase::~EventBase() {
    std::erase(Registry(), this);
}

void ClearAllEvents() {
    for (EventBase* e : Registry()) e->Clear();
}

}  // namespace suds::detail
