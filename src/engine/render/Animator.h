// Animator: procedural clips that pose an object over time, with event marks, parameters and transitions.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/util/OwnedCallback.h"

namespace suds {

class Transform;

// A point in a clip that calls back once per pass, also when a frame jumps over it.
struct AnimationMark {
    float time = 0;  // seconds from the start of the clip
    OwnedCallback<> callback;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    // Poses the animated object; normalizedTime runs 0..1 within each pass.
    std::function<void(Transform*, float normalizedTime)> pose;
    std::vector<AnimationMark> marks;

    AnimationClip& AddMark(float time, OwnedCallback<> callback) {
        marks.push_back({time, std::move(callback)});
        return *this;
    }
    template <class C>
    AnimationClip& AddMark(float time, C* owner, void (C::*method)()) {
        return AddMark(time, OwnedCallback<>::Bind(owner, method));
    }
};

class Animator : public ComponentT<Animator> {
public:
    // Far from the camera (see Reach) a pose is not worth working out: the clip waits until near.
    Animator() { SetSleepsWhenFar(true); }
    float speed = 1.f;  // multiplies the scaled frame time
    // The float parameter that also multiplies playback, as a state's speed multiplier does: setting
    // it to 0 holds the clip where it is and 1 plays on. Unset reads as 1; negative values as 0.
    // Empty switches it off.
    std::string speedParameter = "speed";
    // speed x the speed parameter: what one second of scaled time advances the clip by.
    float playbackRate() const;
    // Played when the animator starts (the first clip added when empty).
    std::string defaultClip;

    // Adds or replaces (by name) a clip.
    void AddClip(AnimationClip clip);
    bool HasClip(const std::string& name) const;
    const AnimationClip* GetClip(const std::string& name) const;

    // Starts `name` from `normalizedTime`; an unknown clip is logged and the current one keeps playing.
    void Play(const std::string& name, float normalizedTime = 0);
    const std::string& currentClip() const { return current_; }
    // 0..1 within the current pass (1 once a clip that does not loop has ended).
    float normalizedTime() const;
    float clipTime() const { return time_; }  // seconds into the current pass
    int completedLoops() const { return loops_; }
    bool IsPlaying(const std::string& name) const { return current_ == name; }

    // Parameters; an unset parameter reads as false / 0.
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // Transitions, checked in the order added at the start of every update. `fromClip` empty means
    // any clip. A bool rule fires while the parameter has the value; a trigger rule consumes it;
    // an exit rule fires when a clip that does not loop has ended.
    void AddTransition(const std::string& fromClip, const std::string& boolParam, bool whenValue,
                       const std::string& toClip);
    void AddTriggerTransition(const std::string& fromClip, const std::string& trigger,
                              const std::string& toClip);
    void AddExitTransition(const std::string& fromClip, const std::string& toClip);

    void Start() override;
    void Update() override;
    // Advances by `dt` seconds (Update passes the scaled frame time times speed).
    void Advance(float dt);

private:
    enum class RuleKind { Bool, Trigger, Exit };
    struct Rule {
        RuleKind kind;
        std::string from, param, to;
        bool value = true;
    };
    void ApplyTransitions();
    bool FireMarks(const AnimationClip& clip, float from, float to, bool inclusiveEnd);
    void Pose(const AnimationClip& clip);

    std::vector<AnimationClip> clips_;
    std::vector<Rule> rules_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
    std::string current_;
    float time_ = 0;
    int loops_ = 0;
    bool ended_ = false;
    unsigned playSerial_ = 0;  // changes on every Play, so a mark that starts another clip ends the pass
};

}  // namespace suds
