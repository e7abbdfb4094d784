// AudioEvent: a designer's sound event asset that knows how to play itself on a sound source.
#pragma once

#include <memory>
#include <string>

namespace suds {

class AudioSource;
class Component;

// Sound events are shared by std::shared_ptr for the whole run, like the variable assets.
class AudioEvent : public std::enable_shared_from_this<AudioEvent> {
public:
    virtual ~AudioEvent() = default;
    // Plays this event on `source`; `owner` is the component it plays for and may be null.
    virtual void Play(AudioSource* source, Component* owner) = 0;

    std::string name;  // the asset's own name
};

}  // namespace suds
