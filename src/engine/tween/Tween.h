// Tween and Sequence: small handles to running tweens, safe to keep after the tween has died.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace suds {

class Object;
class GameObject;
class TweenManager;

// What a tween does at the end of each loop: start over, play backwards, or carry on from where
// it ended (each loop adds the change once more).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// A handle to one tween of the current engine. Every call on a dead (or default) handle does
// nothing, so game code may keep handles around without checking them.
class Tween {
public:
    Tween() = default;

    // Easing of the whole tween (OutQuad unless set; sequences default to Linear).
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; only before the tween has started.
    Tween& SetDelay(float seconds);
    // Number of loops (-1: for ever) and how each loop continues from the previous one.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration argument becomes a speed in units (or degrees) per second; only before start.
    Tween& SetSpeedBased(bool on = true);
    // The end value is read as an offset from the start value; only before start.
    Tween& SetRelative(bool on = true);
    // True: runs on real time, so a time scale of 0 does not freeze it.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Multiplies this tween's time; may be changed while it runs. Negative reads as 0.
    Tween& SetTimeScale(float scale);
    // The key used by Tweens::Kill / IsTweening. An Object target also ends the tween (quietly)
    // when it is destroyed.
    Tween& SetTarget(const void* target);
    Tween& SetTarget(const Object* target);
    // The tween dies quietly with this object or component; null: no owner. Give one to a value
    // tween or a delayed call whose functions use a component.
    Tween& SetOwner(const Object* owner);
    // The same, for a game object.
    Tween& SetLink(GameObject* link);
    // A scene load quietly ends every tween that has neither a target nor an owner (an owner that
    // survives the load keeps it). This keeps one that holds nothing of the scene, like a payout.
    Tween& SetKeepOnSceneLoad(bool keep = true);

    // Called when the tween starts (after its delay), after each update, when it completes, and
    // when it is killed or completes. A tween whose target is destroyed calls none of them.
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Stops the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value, runs OnComplete and ends the tween (starting it first if needed).
    void Complete();
    void Pause();
    void Play();

    // Alive: not yet completed, killed or quietly ended.
    bool IsActive() const;
    // Alive and not paused.
    bool IsPlaying() const;
    // Seconds played since the delay ended (all loops, or the current loop only).
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity for endless ones); a speed-based tween knows
    // its duration only once it has started.
    float Duration(bool includeLoops = true) const;

    uint64_t id() const { return id_; }
    bool operator==(const Tween& o) const { return id_ == o.id_; }

protected:
    friend class TweenManager;
    Tween(uint32_t slot, uint64_t id) : slot_(slot), id_(id) {}
    static TweenManager* Manager();

    uint32_t slot_ = 0;
    uint64_t id_ = 0;
};

// A timeline of tweens and callbacks played as one tween. Tweens placed in a sequence are driven
// by it: their own time scale, pause and update settings no longer apply. Build the sequence
// before it starts (it starts on the next frame, like every tween).
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(Tween t);
    // At the same time as the last tween added.
    Sequence& Join(Tween t);
    // At `at` seconds from the start of the timeline.
    Sequence& Insert(float at, Tween t);
    // Lengthens the timeline by an empty interval at the end, or at the start.
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // A call at the end of the timeline so far, or at `at` seconds.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    friend class TweenManager;
    Sequence(uint32_t slot, uint64_t id) : Tween(slot, id) {}
};

}  // namespace suds
