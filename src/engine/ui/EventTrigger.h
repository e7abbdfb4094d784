// EventTrigger: lists of callbacks per pointer event kind, for elements that are not buttons.
#pragma once

#include <deque>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace suds {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public ComponentT<EventTrigger>, public PointerHandler {
public:
    using Callback = UIEvent<const PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Callback callback;
    };
    // Every entry whose kind matches an event is called, in list order.
    std::deque<Entry> triggers;  // a deque: a callback may add entries while entries are raised

    // Appends an entry of that kind with one listener; answers the entry's callback list.
    Callback& Add(EventTriggerType type, Callback::Fn fn, const Object* owner = nullptr);

    void OnPointerDown(const PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(const PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

private:
    void Raise(EventTriggerType type, const PointerEventData& e);
};

}  // namespace suds
