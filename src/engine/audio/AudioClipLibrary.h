// AudioClipLibrary: the game's named sounds, generated on first use and then shared.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace suds {

class AudioClipLibrary {
public:
    // The generated sounds: "pop", "click", "cut", "coin", "gem", "win", "fail", "pour", "splash",
    // "whoosh", "tap", "steer", "chime_up", "chime_down", "hit", "knock", "pipe", "full", "shot",
    // "clean", "place", "buy", "refuse", "merge". Each is levelled to the others and soft-edged.
    static const std::vector<std::string>& Names();

    // The clip of that name, made on first use; null and a log line for an unknown name.
    AudioClipPtr Get(const std::string& name);
    bool Has(const std::string& name) const;
    // Adds or replaces a clip under its own name.
    void Add(AudioClipPtr clip);

private:
    std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace suds
