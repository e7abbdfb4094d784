// AudioController: pool creation and the free-source lookup.
#include "core/AudioController.h"

namespace suds {

// Keeps a growing pool of sound sources on one object that stays across scene loads. Awake fills
// it with kInitialSources children, and only for the copy that RegisterSingleton accepts;
// GetAvailableSource later hands out an idle entry or has CreateAudioSource add one. Nothing is
// reserved: a source counts as free until it is playing, so two lookups without a play between
// them return the same one.
void AudioController::Awake() {
    if (!instance) DontDestroyOnLoad(gameObject());
    if (!RegisterSingleton()) return;
    if (!audioSourcePrefab)
        LogWarning("AudioController: no audioSourcePrefab; pooling bare sound sources instead");
    for (int i = 0; i < kInitialSources; ++i) CreateAudioSource();
}

AudioSource* AudioController::CreateAudioSource() {
    GameObject* obj = nullptr;
    if (const GameObject* prefab = audioSourcePrefab.Get()) {
        obj = Instantiate(prefab, transform());
    } else {
        obj = GameObject::Create("AudioSource", transform());
        obj->AddComponent<AudioSource>()->playOnAwake = false;
    }
    obj->transform()->SetLocalPosition(Vec3{0, 0, 0});
    AudioSource* source = obj->GetComponent<AudioSource>();
    if (!source) {
        // A template without a source still gives the pool a working member.
        source = obj->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    audioSources.emplace_back(obj);
    return source;
}

AudioSource* AudioController::GetAvailableSource() {
    for (auto& pooled : audioSources) {
        GameObject* obj = pooled.Get();
        // An entry whose reference is empty is passed over but stays in the list.
        if (!obj) continue;
        AudioSource* source = obj->GetComponent<AudioSource>();
        if (source && !source->isPlaying()) return source;
    }
    return CreateAudioSource();
}

}  // namespace suds
