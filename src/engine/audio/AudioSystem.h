// Audio data: the global volume and the sound sources a front end mixes.
#pragma once

namespace suds {

class AudioSystem {
public:
    float volume = 1.f;  // global volume 0..1
    void Update(float unscaledDt);
};

}  // namespace suds
