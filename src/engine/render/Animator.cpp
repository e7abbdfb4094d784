// Animator: clip playback, event marks per pass, parameters and transition rules.
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace suds {

namespace {
// A frame that spans more passes than this is a stall; later passes are skipped rather than replayed.
constexpr int kMaxPassesPerStep = 64;
}  // namespace

void Animator::AddClip(AnimationClip clip) {
    if (clip.length < 0) {
        LogWarning("Animator: clip \"" + clip.name + "\" has a negative length; using 0.");
        clip.length = 0;
    }
    for (auto& c : clips_)
        if (c.name == clip.name) {
            // Replacing in place keeps the clip's rank in the list, which matters because Start
            // falls back to the first clip. Playback isn't restarted.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

bool Animator::HasClip(const std::string& name) const {
    return GetClip(name) != nullptr;
}

const AnimationClip* Animator::GetClip(const std::string& name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

void Animator::Play(const std::string& name, float normalizedTime) {
    const AnimationClip* clip = GetClip(name);
    if (!clip) {
        LogWarning("Animator on \"" + this->name() + "\": no clip named \"" + name + "\"; ignored.");
        return;
    }
    current_ = name;
    time_ = math::Clamp01(normalizedTime) * clip->length;
    loops_ = 0;
    ended_ = false;
    // The count rises even when the same clip restarts, which is how FireMarks and Advance,
    // possibly still running further up the stack, learn that their pass is over.
    ++playSerial_;
    Pose(*clip);
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = GetClip(current_);
    if (!clip) return 0.f;
    // A clip without length reads as finished, which also avoids dividing by zero.
    if (clip->length <= 0) return 1.f;
    return math::Clamp01(time_ / clip->length);
}

void Animator::SetBool(const std::string& name, bool v) {
    bools_[name] = v;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    // A parameter never set reads as false, so a Bool rule that waits for false fires without any
    // SetBool.
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float v) {
    floats_[name] = v;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}
void Animator::SetInteger(const std::string& name, int v) {
    ints_[name] = v;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}
bool Animator::GetTrigger(const std::string& name) const {
    return triggers_.count(name) != 0;
}

void Animator::AddTransition(const std::string& fromClip, const std::string& boolParam, bool whenValue,
                             const std::string& toClip) {
    rules_.push_back({RuleKind::Bool, fromClip, boolParam, toClip, whenValue});
}
void Animator::AddTriggerTransition(const std::string& fromClip, const std::string& trigger,
                                    const std::string& toClip) {
    rules_.push_back({RuleKind::Trigger, fromClip, trigger, toClip, true});
}
void Animator::AddExitTransition(const std::string& fromClip, const std::string& toClip) {
    rules_.push_back({RuleKind::Exit, fromClip, "", toClip, true});
}

void Animator::Start() {
    // A clip chosen by Play before Start is kept.
    if (!current_.empty()) return;
    if (!defaultClip.empty()) {
        Play(defaultClip);
    } else if (!clips_.empty()) {
        Play(clips_.front().name);
    }
}

float Animator::playbackRate() const {
    float rate = speed;
    if (!speedParameter.empty()) {
        auto it = floats_.find(speedParameter);
        // A parameter missing from the map leaves speed unscaled, while one that is zero or
        // negative stops playback.
        if (it != floats_.end()) rate *= it->second > 0 ? it->second : 0.f;  // NaN reads as 0 too
    }
    return rate;
}

void Animator::Update() {
    // Nothing to play and no rule that could start something: the frame would change nothing. (Pipe
    // segments and knives carry clipless animators; a level holds hundreds of them.)
    if (clips_.empty() && rules_.empty()) return;
    Advance(Engine::Get().time.deltaTime * playbackRate());
}

void Animator::ApplyTransitions() {
    // Rules are tried in the order they were added and the first that fires ends the search, so
    // one call makes at most one transition. An empty `from` matches whatever clip is current.
    for (const Rule& r : rules_) {
        if (!r.from.empty() && r.from != current_) continue;
        // Without this, a Bool rule with an empty `from` would restart its own target on every
        // update while the condition holds.
        if (r.to == current_) continue;
        bool fire = false;
        switch (r.kind) {
            case RuleKind::Bool:
                fire = GetBool(r.param) == r.value;
                break;
            case RuleKind::Trigger:
                fire = GetTrigger(r.param);
                break;
            case RuleKind::Exit:
                fire = ended_;
                break;
        }
        if (!fire) continue;
        // Only the trigger of the rule that fires is used up; others stay set until a rule takes
        // them or ResetTrigger is called.
        if (r.kind == RuleKind::Trigger) ResetTrigger(r.param);
        Play(r.to);
        return;
    }
}

// Fires the marks in [from, to) of one pass, or [from, to] when the pass ends there. Answers false
// when a callback replaced the clip or destroyed the animator, so the caller stops.
bool Animator::FireMarks(const AnimationClip& clip, float from, float to, bool inclusiveEnd) {
    unsigned serial = playSerial_;
    auto life = LifeToken();
    // Copy the marks: a callback may add or replace clips and so move the clip's storage.
    std::vector<AnimationMark> marks = clip.marks;
    // The sort is stable so that marks at the same time fire in the order they were listed.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const AnimationMark& a, const AnimationMark& b) { return a.time < b.time; });
    for (const AnimationMark& m : marks) {
        // A mark placed past the end fires at the end: with length 1, a mark at 1.2 counts as 1.
        float t = std::min(m.time, clip.length);
        // Leaving out `to` keeps a mark on a step boundary from firing twice: a step from 0.2 to
        // 0.5 passes over a mark at 0.5, and the next step, starting at 0.5, fires it.
        bool inside = t >= from && (t < to || (inclusiveEnd && t <= to));
        if (!inside) continue;
        m.callback();
        // The life token has to be tested first, since playSerial_ can't be read once the animator
        // is gone.
        if (!*life || playSerial_ != serial) return false;
    }
    return true;
}

void Animator::Pose(const AnimationClip& clip) {
    // The pose takes its time from current_ and time_, not from `clip`, so both must be set before
    // this is called.
    if (clip.pose && transform()) clip.pose(transform(), normalizedTime());
}

void Animator::Advance(float dt) {
    if (!enabled()) return;
    // Transitions run before the test of dt, so a paused animator still changes clips. An Exit
    // rule sees ended_ here, on the call after the one that ended the clip.
    ApplyTransitions();
    const AnimationClip* found = GetClip(current_);
    if (!found || dt <= 0) return;
    if (ended_) return;
    AnimationClip clip = *found;  // callbacks may edit the clip list
    // Read after ApplyTransitions, so that a Play made there isn't taken for a callback replacing
    // the clip.
    unsigned serial = playSerial_;
    auto life = LifeToken();

    float remaining = dt;
    // Each turn plays up to one end of the clip. With length 1, time_ 0.75 and dt 1.5, the first
    // pass uses 0.25, the second a full 1, and the third stops at 0.25 with loops_ raised by two.
    for (int pass = 0; pass < kMaxPassesPerStep && remaining > 0; ++pass) {
        float from = time_;
        float room = clip.length - from;
        if (remaining < room) {
            // time_ moves before the marks fire, so a callback that asks for the time gets the end
            // of this stretch, not the mark's own time.
            time_ = from + remaining;
            if (!FireMarks(clip, from, time_, false)) return;
            break;
        }
        // This step reaches the end of the pass.
        remaining -= room;
        time_ = clip.length;
        if (!FireMarks(clip, from, clip.length, true)) return;
        // A looping clip of zero length must end here too: its passes use up no time, so it would
        // otherwise spin until the pass limit.
        if (!clip.loop || clip.length <= 0) {
            ended_ = true;
            break;
        }
        time_ = 0;
        ++loops_;
    }
    if (!*life || playSerial_ != serial) return;
    Pose(clip);
}

}  // namespace suds
