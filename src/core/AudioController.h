// AudioController: the pool of sound sources that every sound helper plays on; survives scene loads.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioSource.h"

namespace suds {

class AudioController : public ComponentT<AudioController, Singleton<AudioController>> {
public:
    static constexpr int kInitialSources = 5;

    Ref<GameObject> audioSourcePrefab;          // template carrying one sound source
    std::vector<Ref<GameObject>> audioSources;  // pooled children, in creation order

    void Awake() override;
    // The first pooled source that is not playing; the pool grows by one when all are busy and
    // never shrinks.
    AudioSource* GetAvailableSource();

private:
    AudioSource* CreateAudioSource();
};

}  // namespace suds
