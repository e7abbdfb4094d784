// AudioCues: which clip each cue plays, how loud, and which cues climb in pitch when repeated.
#include "core/AudioCues.h"

#include <string>

#include "core/AudioController.h"
#include "core/PitchAudioEvent.h"
#include "core/RunnerGameController.h"
#include "core/SimpleAudioEvent.h"
#include "core/WombixExtensions.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"

namespace suds {

namespace {

// Turns each cue into a clip name, a volume and a climb flag through one switch, and builds sound
// events from them. Play goes through Event, which makes sure of the pool, then builds the cue's
// event on first use and keeps it in the pool's map under the cue's integer value. NewEvent
// bypasses that map and hands out a separate object on each call. The two Equip functions also
// make sure of the pool, then fill only the controller fields that are still empty, so what the
// designer set stays.
struct CueSound {
    const char* clip;
    float volume;
    bool climbs;  // a burst of repeats rises in pitch
};

CueSound SoundOf(AudioCue cue) {
    switch (cue) {
        case AudioCue::Tap:
            return {"tap", 0.7f, false};
        case AudioCue::Button:
            return {"click", 0.55f, false};
        case AudioCue::SteerStart:
            return {"steer", 0.35f, false};
        case AudioCue::Knockback:
            return {"knock", 0.6f, false};
        case AudioCue::PipeIn:
            return {"pipe", 0.3f, true};
        case AudioCue::DispenserFull:
            return {"full", 0.65f, true};
        case AudioCue::DishCleaned:
            return {"clean", 0.55f, true};
        case AudioCue::DishSelected:
            return {"pop", 0.5f, false};
        case AudioCue::Drop:
            return {"place", 0.6f, false};
        case AudioCue::Purchase:
            return {"buy", 0.7f, false};
        case AudioCue::Refused:
            return {"refuse", 0.6f, false};
        case AudioCue::Merge:
            return {"merge", 0.65f, true};
        case AudioCue::Win:
            return {"win", 0.75f, false};
        case AudioCue::Lose:
            return {"fail", 0.75f, false};
    }
    // Every enumerator returns inside the switch, so only a number cast to AudioCue that matches
    // none of them gets this quieter click.
    return {"click", 0.5f, false};
}

// A clip that comes back null is left out, so the caller still gets an event, just one with an
// empty clip list.
std::shared_ptr<AudioEvent> MakeEvent(const std::string& name, const std::string& clip, float volume,
                                      bool climbs, float pitch = 1.f) {
    AudioClipPtr c = GetAudio().Clip(clip);
    if (climbs) {
        auto e = std::make_shared<PitchAudioEvent>();
        e->name = name;
        if (c) e->clips.push_back(c);
        e->volume = volume;
        e->startPitch = pitch;
        // The end and the step both scale with the start pitch, so the climb is always ten steps
        // wide: 1.1 rises to 1.54 by 0.044 at a time.
        e->endPitch = pitch * 1.4f;
        e->pitchIncrease = 0.04f * pitch;
        e->pitchDuration = 0.8f;
        // Called by hand, as make_shared runs only the constructor, and after the pitch fields so
        // that it sees their final values.
        e->OnEnable();
        return e;
    }
    auto e = std::make_shared<SimpleAudioEvent>();
    e->name = name;
    if (c) e->clips.push_back(c);
    e->volume = volume;
    e->pitch = pitch;
    return e;
}

// The new sound is built before this test runs; when the slot is already filled it is simply
// dropped.
void SetIfEmpty(std::shared_ptr<AudioEvent>& slot, std::shared_ptr<AudioEvent> sound) {
    if (!slot) slot = std::move(sound);
}

}  // namespace

const char* AudioCues::ClipName(AudioCue cue) {
    return SoundOf(cue).clip;
}

void AudioCues::EnsurePool() {
    if (AudioController::instance) return;
    // A scene being built has made its pool already; it registers when the scene wakes.
    if (GameObject::Find("AudioController")) return;
    GameObject* pool = GameObject::Create("AudioController");
    // The template lives under the pool, which outlasts the scene, inside a holder that stays off.
    GameObject* holder = GameObject::Create("Templates", pool->transform());
    holder->SetActive(false);
    GameObject* sourceTemplate = GameObject::Create("PooledSource", holder->transform());
    sourceTemplate->AddComponent<AudioSource>()->playOnAwake = false;
    // Switched off while the controller is added, so that the template is set before the
    // controller wakes. Without this its Awake could run with no prefab to copy.
    pool->SetActive(false);
    pool->AddComponent<AudioController>()->audioSourcePrefab = sourceTemplate;
    pool->SetActive(true);
}

std::shared_ptr<AudioEvent> AudioCues::Event(AudioCue cue) {
    EnsurePool();
    AudioController* pool = AudioController::instance.Get();
    // Still null when EnsurePool found a pool object that has not registered yet. Play then makes
    // no sound and the cue is not queued.
    if (!pool) return nullptr;
    // A reference into the map: the first lookup inserts an empty slot, and filling it below
    // stores the event for later calls.
    std::shared_ptr<AudioEvent>& slot = pool->cueEvents[static_cast<int>(cue)];
    if (!slot) slot = NewEvent(cue);
    return slot;
}

std::shared_ptr<AudioEvent> AudioCues::NewEvent(AudioCue cue) {
    CueSound s = SoundOf(cue);
    return MakeEvent(s.clip, s.clip, s.volume, s.climbs);
}

void AudioCues::Play(AudioCue cue) {
    if (std::shared_ptr<AudioEvent> e = Event(cue)) WombixExtensions::WX_PlaySound(e);
}

void AudioCues::EquipController(GameController& controller) {
    EnsurePool();
    if (!controller.audioSource) {
        auto* source = controller.gameObject()->AddComponent<AudioSource>();
        source->playOnAwake = false;
        controller.audioSource = source;
    }
}

void AudioCues::EquipRunnerController(RunnerGameController& c) {
    EquipController(c);
    SetIfEmpty(c.collectableSound, MakeEvent("collectable", "coin", 0.55f, true, 1.1f));
    SetIfEmpty(c.shootSound, MakeEvent("shoot", "shot", 0.35f, true));
    SetIfEmpty(c.obstacleSound, MakeEvent("obstacle", "hit", 0.7f, false));
    SetIfEmpty(c.cutSoapSound, MakeEvent("cutSoap", "cut", 0.5f, true));
    SetIfEmpty(c.fillingDispenserSound, MakeEvent("fillingDispenser", "pour", 0.6f, false));
    SetIfEmpty(c.putDishesSound, MakeEvent("putDishes", "place", 0.65f, true));
    SetIfEmpty(c.positiveGateSound, MakeEvent("positiveGate", "chime_up", 0.6f, false));
    SetIfEmpty(c.negativeGateSound, MakeEvent("negativeGate", "chime_down", 0.6f, false));
    SetIfEmpty(c.incrementalSound, MakeEvent("incremental", "buy", 0.6f, false));
    SetIfEmpty(c.upgradeSound, MakeEvent("upgrade", "gem", 0.6f, false));
}

}  // namespace suds
