// TweenManager: owns and advances every tween of an engine; game code goes through Tweens.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace suds {

class Material;
class Reach;
class TargetIndex;
class Transform;
struct TweenData;

// A value tween's own getter and setter for values other than floats.
template <class T>
struct ValueAccessors {
    std::function<void(T)> set;
    std::function<T()> get;
};

// How a tween reads and writes its value; every value travels as four floats. A float value
// tween calls the game's setter straight away; other values go through plain functions on
// `object` (a transform, a material) or through the game's own accessors kept in `value`.
struct TweenAccess {
    std::function<void(float)> setFloat;  // first: the one part of the accessors a frame reads
    void (*set)(const TweenAccess&, const Vec4&) = nullptr;
    void* object = nullptr;
    int axis = -1;  // one axis of a three-axis value, or all of them
    Vec4 (*get)(const TweenAccess&) = nullptr;
    std::function<float()> getFloat;
    std::variant<std::monostate, ValueAccessors<Vec2>, ValueAccessors<Vec3>, ValueAccessors<Color>> value;

    Vec4 Get() const { return getFloat ? Vec4(getFloat(), 0, 0, 0) : get(*this); }
    void Set(const Vec4& v) const {
        if (setFloat)
            setFloat(v.x);
        else
            set(*this, v);
    }
};

// What the value does over the tween's progress.
enum class TweenShape : uint8_t {
    Lerp,       // start to end
    AngleLerp,  // Euler degrees, the short way round unless relative
    Slerp,      // quaternions (x, y, z, w)
    Jump,       // lerp plus arcs on y
    Punch,      // springs out by `end` and back to start
    Shake,      // quaternion start, shaken by random Euler offsets
};

// Everything needed to create a value tween.
struct TweenRecipe {
    TweenAccess access;
    TweenShape shape = TweenShape::Lerp;
    Vec4 end{0};
    float duration = 0;
    const void* target = nullptr;
    // The transform the tween moves, turns or sizes, whose place decides whether it is far (see
    // Reach); null for anything else. The guard must be that transform.
    const Transform* place = nullptr;
    RefBase guard;                     // the tween ends quietly once this object is destroyed
    std::weak_ptr<Material> material;  // ... or once this material is released
    float power = 0;                   // jump height; punch elasticity; shake randomness
    int count = 1;                     // jumps; punch and shake vibrato
    bool fadeOut = true;               // shake
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every started tween by one frame; tweens created during this frame wait for the next.
    void Update(float dt, float unscaledDt);
    // Drops every tween without calling anything (engine shutdown).
    void Clear();
    // Tweens of a transform that is far keep their time but leave it as it is until it comes near
    // or the tween ends; null: none is far.
    void SetReach(const Reach* reach) { reach_ = reach; }

    Tween Create(TweenRecipe recipe);
    Tween CreateCall(float delay, std::function<void()> fn, bool ignoreTimeScale);
    Sequence CreateSequence();

    // By target: costs only that target's tweens, however many others run.
    int Kill(const void* target, bool complete);
    int KillAll(bool complete);
    int Count() const { return alive_; }
    bool IsTweening(const void* target) const;
    // Called by a scene load once the old scene is gone: quietly ends the tweens whose target or
    // owner went with it, and every tween with neither target nor owner (their callbacks may hold
    // what the old scene had), unless it was asked to survive scene loads.
    void OnSceneLoad();

    // Handle operations (see Tween.h).
    TweenData* Find(const Tween& t);
    const TweenData* Find(const Tween& t) const;
    void Kill(TweenData& d, bool complete);
    void Complete(TweenData& d);
    void SetTarget(TweenData& d, const void* target, const Object* guard);
    void SetOwner(TweenData& d, const Object* owner);
    float Elapsed(const TweenData& d, bool includeLoops) const;
    float Duration(const TweenData& d, bool includeLoops) const;

    // Sequence building (see Tween.h).
    void Insert(TweenData& seq, float at, const Tween& child, bool join);
    void InsertCallback(TweenData& seq, float at, std::function<void()> fn);
    void AppendInterval(TweenData& seq, float seconds);
    void PrependInterval(TweenData& seq, float seconds);

private:
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kFarRecheck = 8;  // frames; a power of two

    TweenData& At(uint32_t slot);
    const TweenData& At(uint32_t slot) const;
    TweenData& Allocate();
    void AddChunk();
    void Link(TweenData& d);
    void Unlink(TweenData& d);
    int CurrentFrame() const;
    bool StepRunning(TweenData& d, double dt);
    bool StepUnseen(TweenData& d, double dt, int frame);
    void Advance(TweenData& d, double dt);
    bool Begin(TweenData& d);
    void ReadStart(TweenData& d);
    void Render(TweenData& d, double position);
    void RenderValue(TweenData& d, double position);
    void RenderSequence(TweenData& d, double position);
    void SweepTimeline(TweenData& seq, double from, double to);
    void TimelineStep(TweenData& seq, double from, double to);
    void DriveChild(TweenData& child, double childStart, double time, bool forward);
    void Rewind(TweenData& seq);
    void Finish(TweenData& d);
    void Die(TweenData& d, bool callOnKill);
    bool TargetAlive(const TweenData& d) const;
    void Compact();

    // Tweens live in fixed chunks, so a tween never moves while a callback holds it.
    std::vector<std::unique_ptr<TweenData[]>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;            // live slots in creation order
    std::unique_ptr<TargetIndex> byTarget_;  // each target's first tween; the rest are chained
    const Reach* reach_ = nullptr;
    int alive_ = 0;
    int depth_ = 0;        // > 0 while the manager is calling out, so nothing is freed under a caller
    int updates_ = 0;      // frame stand-in when no engine exists
    bool deaths_ = false;  // some slot in order_ waits to be freed
};

}  // namespace suds
