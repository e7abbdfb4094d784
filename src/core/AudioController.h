// AudioController: the pool of sound sources that every sound helper plays on; survives scene loads.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/AudioEvent.h"
#include "core/Singleton.h"
#include "engine/audio/AudioSource.h"

namespace suds {

class AudioController : public ComponentT<AudioController, Singleton<AudioController>> {
public:
    static constexpr int kInitialSources = 5;

    Ref<GameObject> audioSourcePrefab;          // template carrying one sound source
    std::vector<Ref<GameObject>> audioSources;  // pooled children, in creation order
    // The answer sounds of AudioCues, by cue, made on first use; they live as long as the pool.
    std::map<int, std::shared_ptr<AudioEvent>> cueEvents;

    void Awake() override;
    // The first pooled source that is not playing; the pool grows by one when all are busy and
    // never shrinks.
    AudioSource* GetAvailableSource();

private:
    AudioSource* CreateAudioSource();
};

}  // namespace suds
