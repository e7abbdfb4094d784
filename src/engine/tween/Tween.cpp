// Tween and Sequence handles: every call looks the tween up and does nothing once it is gone.
#include "engine/tween/Tween.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace suds {

namespace {

// Timing is fixed once a tween has started or once a sequence has placed it on its timeline.
bool TimingLocked(const TweenData& d, const char* what) {
    // A parent of 0 means no sequence drives the tween. In every other state the caller is told to
    // leave the value alone, and a warning names the call.
    if (!d.started && d.parent == 0) return false;
    LogWarning(std::string("Tween: ") + what + " ignored on a tween that has started or sits in a sequence");
    return true;
}

}  // namespace

// Null when there is no engine, which the queries below read as a dead tween.
TweenManager* Tween::Manager() {
    Engine* e = Engine::TryGet();
    return e ? &e->tweens() : nullptr;
}

namespace {

// The common path of the setters and controls: find the engine, let the manager look up the data
// behind the handle, and run `f` only if both exist. `f` runs before this returns, so its captures
// by reference stay valid. The callers return the handle whether or not `f` ran, so a chain of
// calls carries on after the tween has died.
template <class F>
void WithTween(const Tween& t, F&& f) {
    Engine* e = Engine::TryGet();
    if (!e) return;
    TweenManager& m = e->tweens();
    if (TweenData* d = m.Find(t)) f(m, *d);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    // There is no timing check, so the curve can also be changed on a running tween.
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.ease = ease; });
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    WithTween(*this, [&](TweenManager&, TweenData& d) {
        if (!TimingLocked(d, "SetDelay")) {
            // NaN fails this comparison too and lands in the warning.
            if (seconds >= 0)
                d.delay = seconds;
            else
                LogWarning("Tween: delay " + std::to_string(seconds) + " ignored");
        };
    });
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    WithTween(*this, [&](TweenManager&, TweenData& d) {
        // The test stops early for a tween outside a sequence, so its loops can change even while
        // it runs. Inside a sequence TimingLocked always refuses, since the parent is set.
        if (d.parent == 0 || !TimingLocked(d, "SetLoops")) {
            // -3 becomes -1 (endless), 0 becomes 1, and 4 stays 4.
            d.loops = loops < 0 ? -1 : std::max(loops, 1);
            d.loopType = type;
        };
    });
    return *this;
}

Tween& Tween::SetSpeedBased(bool on) {
    WithTween(*this, [&](TweenManager&, TweenData& d) {
        // `duration` holds a speed only until the start, so switching later would misread it.
        if (!TimingLocked(d, "SetSpeedBased")) d.speedBased = on;
    });
    return *this;
}

Tween& Tween::SetRelative(bool on) {
    WithTween(*this, [&](TweenManager&, TweenData& d) {
        if (!TimingLocked(d, "SetRelative")) d.relative = on;
    });
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.unscaled = ignoreTimeScale; });
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // NaN fails the comparison as well and becomes 0.
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.timeScale = scale > 0 ? scale : 0.f; });
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    // A bare pointer serves as a key only; with no Object passed, there is no lifetime to follow.
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.SetTarget(d, target, nullptr); });
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) {
        // The cast gives the address of the complete object, so the key is the same whichever base
        // class pointer the caller holds. The Object goes along as well so that its destruction
        // can end the tween.
        m.SetTarget(d, target ? dynamic_cast<const void*>(target) : nullptr, target);
    });
    return *this;
}

Tween& Tween::SetOwner(const Object* owner) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.SetOwner(d, owner); });
    return *this;
}

Tween& Tween::SetLink(GameObject* link) {
    return SetOwner(link);
}

Tween& Tween::SetKeepOnSceneLoad(bool keep) {
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.keepOnSceneLoad = keep; });
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    // Each event has room for one function, so a second call replaces the first.
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.onStart = std::move(fn); });
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.onUpdate = std::move(fn); });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.onComplete = std::move(fn); });
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.onKill = std::move(fn); });
    return *this;
}

void Tween::Kill(bool complete) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.Kill(d, complete); });
}
void Tween::Complete() {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.Complete(d); });
}
void Tween::Pause() {
    // Only the flag changes: the tween stays alive and keeps its position, and Play resumes from
    // there.
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.paused = true; });
}
void Tween::Play() {
    WithTween(*this, [&](TweenManager&, TweenData& d) { d.paused = false; });
}

bool Tween::IsActive() const {
    TweenManager* m = Manager();
    return m && m->Find(*this);
}

bool Tween::IsPlaying() const {
    TweenManager* m = Manager();
    const TweenData* d = m ? m->Find(*this) : nullptr;
    // A tween still waiting out its delay counts as playing, because only the pause flag is
    // tested.
    return d && !d->paused;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenManager* m = Manager();
    const TweenData* d = m ? m->Find(*this) : nullptr;
    // A dead tween answers 0, the same as one that has not begun, so use IsActive to tell them
    // apart.
    return d ? m->Elapsed(*d, includeLoops) : 0.f;
}

float Tween::Duration(bool includeLoops) const {
    TweenManager* m = Manager();
    const TweenData* d = m ? m->Find(*this) : nullptr;
    return d ? m->Duration(*d, includeLoops) : 0.f;
}

// Returns a Sequence so that building calls can be chained. The inherited setters return a Tween,
// so they belong after the last Append or Join in a chain.
Sequence& Sequence::Append(Tween t) {
    // A sequence's `duration` is the length built so far: after 2 s of tweens, the next one is
    // placed at 2.
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.Insert(d, d.duration, t, false); });
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    // The 0 is not the start time; the final `true` asks the manager to line the tween up with the
    // last one added.
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.Insert(d, 0, t, true); });
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.Insert(d, at, t, false); });
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.AppendInterval(d, seconds); });
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.PrependInterval(d, seconds); });
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // The end is read at the time of the call, so with 1.5 s built so far the callback is placed
    // at 1.5.
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.InsertCallback(d, d.duration, std::move(fn)); });
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    WithTween(*this, [&](TweenManager& m, TweenData& d) { m.InsertCallback(d, at, std::move(fn)); });
    return *this;
}

}  // namespace suds
