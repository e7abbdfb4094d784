// EventTrigger: raises the entries of one pointer event kind.
#include "engine/ui/EventTrigger.h"

namespace suds {

EventTrigger::Callback& EventTrigger::Add(EventTriggerType type, Callback::Fn fn, const Object* owner) {
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.callback.AddListener(std::move(fn), owner);
    return e.callback;
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
    // Entries added by a callback wait for the next event.
    const size_t n = triggers.size();
    for (size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace suds
