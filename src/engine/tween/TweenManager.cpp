// TweenManager: tween storage, the per-frame advance, sequence timelines and kills.
#include "engine/tween/TweenManager.h"
#include "engine/tween/TargetIndex.h"
#include "engine/tween/TweenData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Reach.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"

namespace suds {

namespace {

// Frame sums of 1/60 s land a hair off whole seconds; this keeps a 1 s tween from needing an
// extra frame.
constexpr double kEndSlack = 1e-6;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Handles outlive engines in tests, so ids never repeat within the process.
uint64_t g_nextId = 1;

bool Endless(const TweenData& d) {
    return d.loops < 0;
}

// An endless tween reports infinity, so tests such as "position < full" hold for it without a
// special case. A loop count of 0 counts as one: 0.5 s with 3 loops gives 1.5, with 0 loops 0.5.
double FullDuration(const TweenData& d) {
    if (Endless(d)) return kInfinity;
    return double(d.duration) * std::max(d.loops, 1);
}

// Loop index and progress (0..1) within that loop for a position on the tween's time line;
// `perSecond` is 1 / duration. Every tween of every frame comes through here, hence no division
// and no floor call.
inline void LoopAt(const TweenData& d, double position, double perSecond, int& loop, double& t) {
    const int last = std::max(d.loops, 1) - 1;
    // Without a length there is no progress to divide out, so the tween stands at the end of its
    // last loop from the first render.
    if (d.duration <= 0) {
        loop = Endless(d) ? 0 : last;
        t = 1;
        return;
    }
    const double q = position * perSecond;
    // Truncation equals floor for values that are not negative, and the upper bound keeps the cast
    // within int64_t. NaN fails the test too and takes the floor branch.
    double k = q >= 0 && q < 1e15 ? double(static_cast<int64_t>(q)) : std::floor(q);
    double local = q - k;
    // The exact end belongs to the last loop, not to the start of one more. With 0.5 s and 3
    // loops, position 1.5 gives q = 3, which is past last = 2, so the result is loop 2 at t = 1;
    // position 1.25 gives loop 2 at t = 0.5.
    if (!Endless(d) && k > last) {
        k = last;
        local = 1;
    }
    loop = static_cast<int>(std::max(k, 0.0));
    t = std::clamp(local, 0.0, 1.0);
}

// A transform tween reads its transform's life token and a fourth line of itself; both lie off
// the sequential walk that the hardware prefetches, so the frame loop asks for them a few tweens
// ahead instead of waiting on each in turn.
constexpr size_t kAhead = 4;

inline void PrefetchGuarded(const TweenData& d) {
    if (!d.hasGuard) return;
    __builtin_prefetch(d.guard.get());
    __builtin_prefetch(reinterpret_cast<const char*>(&d) + 192);
}

// Evaluate, with the default ease and the linear one answered without a call.
inline float Eased(Ease ease, float t) {
    if (ease == Ease::OutQuad && t > 0 && t < 1) return 1 - (1 - t) * (1 - t);
    if (ease == Ease::Linear && t > 0 && t < 1) return t;
    return Evaluate(ease, t);
}

// Where a value tween stands at a position: the eased progress in the current loop, and the
// number of whole changes that incremental loops have added so far.
struct Progress {
    float eased;
    float loopsAdded;
};

// Needs the perSecond that Begin sets. Odd yoyo loops run mirrored, so loop 1 at t = 0.25 becomes
// 0.75 before easing; the ease is therefore played backwards as well.
inline Progress ProgressAt(const TweenData& d, double position) {
    int loop = 0;
    double t = 0;
    LoopAt(d, position, d.perSecond, loop, t);
    if (d.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return {Eased(d.ease, static_cast<float>(t)), d.loopType == LoopType::Incremental ? float(loop) : 0.f};
}

inline Vec4 Lerped(const TweenData& d, const Progress& p) {
    // Returning the stored end avoids the rounding of start + change, so a finished tween lands
    // exactly on its target. Incremental example: start 0, change 10, two loops added and eased
    // 0.5 gives 0 + 20 + 5 = 25.
    if (p.eased == 1.f) return d.end + d.change * p.loopsAdded;
    return d.start + d.change * p.loopsAdded + d.change * p.eased;
}

inline void Write(const TweenData& d, const Vec4& v) {
    d.access.Set(v);
}

// The Vec4 holds x, y, z, w, while the Quat constructor takes w first.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromQuat(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}

// `swings` counts half waves of a sine whose size shrinks linearly to zero; `elasticity` scales
// only the negative halves. With 4 swings, f = 0.125 is the first peak: 1 * (1 - 0.125) = 0.875.
// At f >= 1 the result is exactly 0, so the value returns to its start without sine residue.
float PunchCurve(float f, int swings, float elasticity) {
    if (f >= 1) return 0;
    float s = std::sin(f * math::kPi * swings);
    if (s < 0) s *= elasticity;
    return s * (1 - f);
}

// Each jump is a parabola that is 0 at both ends and 1 in the middle. With 2 jumps, f = 0.25 gives
// u = 0.5 and height 1; f = 1 gives u = 0, so the last jump lands on the end value.
float JumpArc(float f, int jumps) {
    float u = f * jumps;
    u -= std::floor(u);
    return 4 * u * (1 - u);
}

// The shake offset at progress f: straight lines through the shake points, from and back to zero.
Vec3 ShakeOffset(const std::vector<Vec3>& points, float f) {
    if (points.empty() || f <= 0 || f >= 1) return Vec3(0);
    // n points make n + 1 segments, because the path also leaves from and returns to zero. With 3
    // points, f = 0.5 gives seg = 2 and u = 0, which is exactly points[1]. The min below covers an
    // f so close to 1 that the product rounds up.
    const float seg = f * float(points.size() + 1);
    const size_t i = std::min(static_cast<size_t>(seg), points.size());
    const float u = seg - float(i);
    Vec3 a = i == 0 ? Vec3(0) : points[i - 1];
    Vec3 b = i < points.size() ? points[i] : Vec3(0);
    return a + (b - a) * u;
}

Vec3 RandomDirection(Random& rnd) {
    Vec3 v(rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f));
    float len = glm::length(v);
    // A vector this short has no usable direction and would divide by almost zero, so a fixed axis
    // stands in.
    return len > 1e-4f ? v / len : Vec3(1, 0, 0);
}

std::vector<Vec3> ShakePoints(Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Engine* e = Engine::TryGet();
    Random fallback;
    Random& rnd = e ? e->random : fallback;
    // Randomness is given in degrees: 0 makes the shake swing strictly back and forth, 90 mixes
    // half and half, 180 takes a fresh direction for each point.
    const float mix = std::clamp(randomness, 0.f, 180.f) / 180.f;
    std::vector<Vec3> points;
    points.reserve(vibrato);
    Vec3 dir = RandomDirection(rnd);
    for (int i = 0; i < vibrato; ++i) {
        if (i > 0) {
            // Mostly swing back the other way; `mix` turns each swing towards a fresh direction.
            Vec3 next = -dir * (1 - mix) + RandomDirection(rnd) * mix;
            float len = glm::length(next);
            dir = len > 1e-4f ? next / len : -dir;
        }
        // With a vibrato of 4 the fading strengths are 1, 0.75, 0.5 and 0.25.
        float fade = fadeOut ? 1.f - float(i) / float(vibrato) : 1.f;
        points.push_back(strength * dir * fade);
    }
    return points;
}

// Marks the manager as calling out, so that Clear() from inside a callback frees nothing.
struct Busy {
    // A depth rather than a flag, because calls nest: a callback run by Update may call Kill,
    // which counts itself in and out again.
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    int& depth_;
};

// Calls a callback of `d` in a way that survives the callback replacing itself.
bool Call(TweenData& d, std::function<void()> TweenData::*member) {
    if (!(d.*member)) return d.alive;
    const uint64_t id = d.id;
    // Running from a local keeps the function and its captures in existence even if it assigns a
    // new callback to the same member.
    std::function<void()> fn = std::move(d.*member);
    fn();
    // Put back only when the slot still holds this tween and the callback has not installed a
    // successor.
    if (d.id == id && !(d.*member)) d.*member = std::move(fn);
    return d.alive && d.id == id;
}

}  // namespace

TweenManager::TweenManager() : byTarget_(std::make_unique<TargetIndex>()) {}
// Defined here because the header only declares TargetIndex and TweenData, and unique_ptr needs
// the full types to destroy them.
TweenManager::~TweenManager() = default;

// ---- storage ----

TweenData& TweenManager::At(uint32_t slot) {
    return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

const TweenData& TweenManager::At(uint32_t slot) const {
    return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

void TweenManager::AddChunk() {
    // Taken before the push, while the chunk count still equals the new chunk's index.
    const uint32_t first = static_cast<uint32_t>(chunks_.size()) * kChunkSize;
    chunks_.push_back(std::make_unique<TweenData[]>(kChunkSize));
    // Lowest slot on top, so that tweens made one after another sit side by side.
    for (uint32_t i = kChunkSize; i-- > 0;) free_.push_back(first + i);
}

// Expects free slots to hold default values: new chunks are value-initialised and Compact resets a
// slot before giving it back. Appending to order_ may move that array, which is why loops that
// call out walk it by index.
TweenData& TweenManager::Allocate() {
    if (free_.empty()) AddChunk();
    const uint32_t slot = free_.back();
    free_.pop_back();
    TweenData& d = At(slot);
    d.slot = slot;
    d.id = g_nextId++;
    d.alive = true;
    d.born = CurrentFrame();
    order_.push_back(slot);
    ++alive_;
    return d;
}

// The engine's frame count is used only when this manager is the engine's own. Any other manager
// counts its updates, so that `born` and the test in Update share one clock.
int TweenManager::CurrentFrame() const {
    Engine* e = Engine::TryGet();
    if (e && &e->tweens() == this) return e->time.frameCount;
    return updates_;
}

// A handle is checked three ways: id 0 refers to nothing, the slot must lie in a chunk that exists
// (Clear may have released them), and the id must match, since a slot is reused by later tweens. A
// dead tween that still waits for Compact is not found either.
TweenData* TweenManager::Find(const Tween& t) {
    if (t.id_ == 0 || t.slot_ >= chunks_.size() * kChunkSize) return nullptr;
    TweenData& d = At(t.slot_);
    return d.alive && d.id == t.id_ ? &d : nullptr;
}

const TweenData* TweenManager::Find(const Tween& t) const {
    return const_cast<TweenManager*>(this)->Find(t);
}

// Filters order_ in place and keeps creation order. The write position cannot pass the read
// position, so [3, 5, 7] with 5 dead becomes [3, 7] and 5 goes to free_. Must run only while
// depth_ is 0, as resetting a slot would pull it from under a callback's caller.
void TweenManager::Compact() {
    if (!deaths_) return;
    deaths_ = false;
    size_t w = 0;
    for (uint32_t slot : order_) {
        TweenData& d = At(slot);
        if (d.alive) {
            order_[w++] = slot;
        } else {
            d = TweenData{};  // releases the callbacks and whatever they hold
            free_.push_back(slot);
        }
    }
    order_.resize(w);
}

void TweenManager::Clear() {
    byTarget_->Clear();
    alive_ = 0;
    // The callers up the stack still hold references into the chunks, so tweens are only marked
    // dead and a later Compact frees them. `indexed` is dropped because the index is already empty
    // and Unlink must not follow the old chain.
    if (depth_ > 0) {
        for (uint32_t slot : order_) {
            TweenData& d = At(slot);
            d.alive = false;
            d.indexed = false;
        }
        deaths_ = true;
        return;
    }
    order_.clear();
    free_.clear();
    chunks_.clear();
}

// Each target's tweens form a chain through their slots, newest first.
void TweenManager::Link(TweenData& d) {
    if (!d.target || !d.alive) return;
    const uint32_t head = byTarget_->Find(d.target);
    d.prevOfTarget = TargetIndex::kNone;
    d.nextOfTarget = head;
    if (head != TargetIndex::kNone) At(head).prevOfTarget = d.slot;
    byTarget_->Set(d.target, d.slot);
    d.indexed = true;
}

void TweenManager::Unlink(TweenData& d) {
    if (!d.indexed) return;
    d.indexed = false;
    // Three cases follow: a tween with a predecessor is bridged over, a head hands the index entry
    // to its successor, and the last one removes the entry. Both index calls use d.target, so it
    // must still be the target the tween was linked under.
    if (d.nextOfTarget != TargetIndex::kNone) At(d.nextOfTarget).prevOfTarget = d.prevOfTarget;
    if (d.prevOfTarget != TargetIndex::kNone) {
        At(d.prevOfTarget).nextOfTarget = d.nextOfTarget;
    } else if (d.nextOfTarget != TargetIndex::kNone) {
        byTarget_->Set(d.target, d.nextOfTarget);
    } else {
        byTarget_->Erase(d.target);
    }
    d.prevOfTarget = d.nextOfTarget = TargetIndex::kNone;
}

// ---- creation ----

Tween TweenManager::Create(TweenRecipe recipe) {
    TweenData& d = Allocate();
    d.kind = TweenKind::Value;
    d.access = std::move(recipe.access);
    d.shape = recipe.shape;
    d.endInput = recipe.end;
    d.duration = recipe.duration;
    d.target = recipe.target;
    Link(d);
    if (const Object* guard = recipe.guard.GetObject()) {
        d.hasGuard = true;
        d.guard = guard->LifeToken();
        d.place = recipe.place;
        d.far = d.place && reach_ && reach_->IsFar(d.place->position());
    }
    d.hasMaterial = !recipe.material.expired();
    d.material = std::move(recipe.material);
    d.power = recipe.power;
    d.count = std::max(recipe.count, 1);
    d.fadeOut = recipe.fadeOut;
    return Tween(d.slot, d.id);
}

// The delay is stored as the duration, so the wait passes as ordinary playing time and Finish
// makes the call when it runs out.
Tween TweenManager::CreateCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenData& d = Allocate();
    d.kind = TweenKind::Call;
    d.duration = delay;
    d.ease = Ease::Linear;
    d.unscaled = ignoreTimeScale;
    d.call = std::move(fn);
    return Tween(d.slot, d.id);
}

Sequence TweenManager::CreateSequence() {
    TweenData& d = Allocate();
    d.kind = TweenKind::Sequence;
    d.ease = Ease::Linear;  // an eased clock would warp every tween inside
    return Sequence(d.slot, d.id);
}

// ---- the frame ----

void TweenManager::Update(float dt, float unscaledDt) {
    ++updates_;
    const int frame = CurrentFrame();
    const bool reaching = reach_ && reach_->active();
    {
        Busy busy(depth_);
        // Tweens created by callbacks land past `n` and wait for the next frame.
        const size_t n = order_.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) PrefetchGuarded(At(order_[i + kAhead]));
            TweenData& d = At(order_[i]);
            if (!d.alive || d.parent != 0 || d.born == frame) continue;
            const double step = d.unscaled ? unscaledDt : dt;
            if (d.place && reaching && StepUnseen(d, step, frame)) continue;
            if (!StepRunning(d, step)) Advance(d, step);
        }
    }
    if (depth_ == 0) Compact();
}

// The usual frame of a running value tween, done without the general path's calls: started,
// playing, alive, moving in a straight line and not reaching its end this frame. Anything else
// answers false and goes through Advance, which does the same for these.
inline bool TweenManager::StepRunning(TweenData& d, double dt) {
    if (d.kind != TweenKind::Value || !d.started || d.paused) return false;
    if (d.shape != TweenShape::Lerp && d.shape != TweenShape::AngleLerp) return false;
    // The flags come first so that an unguarded tween skips the call. A tween whose target is gone
    // answers false, and Advance then ends it.
    if ((d.hasGuard || d.hasTargetGuard || d.hasOwner || d.hasMaterial) && !TargetAlive(d)) return false;
    const double position = d.position + dt * d.timeScale;
    // Written as a negation so that a NaN position also goes to Advance. Up to here nothing has
    // been stored; Advance adds the same step itself, so storing the position earlier would count
    // it twice.
    if (!(position < FullDuration(d) - kEndSlack)) return false;
    d.position = position;
    Write(d, Lerped(d, ProgressAt(d, position)));
    d.rendered = true;
    if (d.onUpdate) Call(d, &TweenData::onUpdate);
    return true;
}

// A running value tween of a far transform, not reaching its end this frame and with no callback
// to call: its time goes on, its value is not written (nobody can see it), so the transform keeps
// what it had until it comes near or the tween ends, when the usual path writes it again. Anything
// else answers false. Whether the transform is far is looked at again every few frames, the
// tweens in turn: in that time nothing in play crosses more than a sliver of the reach.
bool TweenManager::StepUnseen(TweenData& d, double dt, int frame) {
    if (d.kind != TweenKind::Value || !d.started || d.paused || d.onUpdate) return false;
    if (!*d.guard || !TargetAlive(d)) return false;
    if (((static_cast<uint32_t>(frame) + d.slot) & (kFarRecheck - 1)) == 0)
        d.far = reach_->IsFar(d.place->position());
    if (!d.far) return false;
    const double position = d.position + dt * d.timeScale;
    if (!(position < FullDuration(d) - kEndSlack)) return false;
    d.position = position;
    return true;
}

void TweenManager::Advance(TweenData& d, double dt) {
    if (!TargetAlive(d)) return Die(d, false);
    if (d.paused) return;
    double step = dt * d.timeScale;
    if (!d.started) {
        d.delayElapsed += step;
        if (d.delayElapsed < d.delay) return;
        step = d.delayElapsed - d.delay;
        if (!Begin(d)) return;
    }
    d.position += step;
    const double full = FullDuration(d);
    const bool done = d.position >= full - kEndSlack;
    if (done) d.position = full;
    // The first frame of a far transform's tween is not written either (see StepUnseen).
    if (done || !d.far || d.onUpdate || !reach_ || !reach_->active()) Render(d, d.position);
    if (!d.alive || !Call(d, &TweenData::onUpdate)) return;
    if (done) Finish(d);
}

bool TweenManager::Begin(TweenData& d) {
    d.started = true;
    // Must come before perSecond, because a speed-based tween only gets its real duration in
    // ReadStart. onStart runs last, with the start value already taken; false means that it ended
    // the tween.
    if (d.kind == TweenKind::Value) ReadStart(d);
    d.perSecond = d.duration > 0 ? 1.0 / d.duration : 0.0;  // the duration is fixed from here on
    return Call(d, &TweenData::onStart);
}

void TweenManager::ReadStart(TweenData& d) {
    const Vec4 s = d.access.Get();
    d.start = s;
    switch (d.shape) {
        case TweenShape::Lerp:
        case TweenShape::Jump:
            d.end = d.relative ? s + d.endInput : d.endInput;
            d.change = d.end - s;
            break;
        case TweenShape::AngleLerp:
            d.change = d.endInput;
            // An absolute target is turned into the short way round: from 350 to 10 degrees the
            // change is +20 and the end 370. Interpolating to 10 directly would turn back through
            // 340 degrees.
            if (!d.relative)
                for (int i = 0; i < 3; ++i) d.change[i] = math::DeltaAngle(s[i], d.endInput[i]);
            d.end = s + d.change;
            break;
        case TweenShape::Slerp:
            // The relative rotation is multiplied on the right, so it turns about the start's own
            // axes.
            d.end = d.relative ? FromQuat(ToQuat(s) * ToQuat(d.endInput)) : d.endInput;
            break;
        case TweenShape::Punch:
            d.end = s;
            d.change = d.endInput;
            break;
        case TweenShape::Shake:
            d.end = s;
            d.shake = ShakePoints(Vec3(d.endInput), d.count, d.power, d.fadeOut);
            break;
    }
    // Until now `duration` held a speed. A distance of 20 at speed 5 becomes 4 s. Zero, negative
    // and NaN speeds all fail the test and give duration 0, which puts the tween at its end on the
    // first render.
    if (d.speedBased) {
        const float speed = d.duration;
        const float distance =
            d.shape == TweenShape::Slerp ? math::Angle(ToQuat(s), ToQuat(d.end)) : glm::length(d.change);
        if (!(speed > 0))
            LogWarning("Tween: speed " + std::to_string(speed) + " is not positive; ends at once");
        d.duration = speed > 0 ? distance / speed : 0.f;
    }
}

void TweenManager::Render(TweenData& d, double position) {
    if (d.kind == TweenKind::Value) RenderValue(d, position);
    if (d.kind == TweenKind::Sequence) RenderSequence(d, position);
    d.rendered = true;
}

// Only the lerped shapes, including Jump, add up incremental loops; Slerp, Punch and Shake use the
// progress alone and so repeat the same motion in each loop.
void TweenManager::RenderValue(TweenData& d, double position) {
    const Progress p = ProgressAt(d, position);
    const float f = p.eased;
    Vec4 v;
    switch (d.shape) {
        case TweenShape::Lerp:
        case TweenShape::AngleLerp:
            v = Lerped(d, p);
            break;
        case TweenShape::Jump:
            v = Lerped(d, p);
            v.y += d.power * JumpArc(f, d.count);
            break;
        case TweenShape::Slerp:
            v = FromQuat(glm::slerp(ToQuat(d.start), ToQuat(d.end), f));
            break;
        case TweenShape::Punch:
            v = d.start + d.change * PunchCurve(f, d.count, d.power);
            break;
        case TweenShape::Shake:
            v = FromQuat(ToQuat(d.start) * math::Euler(ShakeOffset(d.shake, f)));
            break;
    }
    Write(d, v);
}

// ---- sequences ----

void TweenManager::RenderSequence(TweenData& d, double position) {
    int loop = 0;
    double t = 0;
    LoopAt(d, position, d.perSecond, loop, t);
    const bool yoyo = d.loopType == LoopType::Yoyo;
    if (yoyo && loop % 2 == 1) t = 1 - t;
    const double time = Evaluate(d.ease, static_cast<float>(t)) * double(d.duration);
    // Plays out each loop that the frame passed, so no callback or child end is skipped. With a
    // duration of 1 and plain restarts, a frame from 0.9 to 2.3 sweeps 0.9 to 1, rewinds, sweeps
    // to 1 again, rewinds, and then sweeps to 0.3.
    while (d.loopSwept < loop) {
        const bool forward = !(yoyo && d.loopSwept % 2 == 1);
        SweepTimeline(d, d.cursor, forward ? d.duration : 0.0);
        if (!d.alive) return;
        ++d.loopSwept;
        // A yoyo loop ends where the next one begins, so it needs no rewind.
        if (!yoyo) Rewind(d);
    }
    SweepTimeline(d, d.cursor, time);
}

// Moves the timeline from `from` to `to`, stopping at every start, end and callback on the way so
// that what happens in one long frame happens in time order.
void TweenManager::SweepTimeline(TweenData& seq, double from, double to) {
    const bool forward = to > from;
    double cur = from;
    while (seq.alive && cur != to) {
        double next = to;
        auto consider = [&](double b) {
            // Only boundaries strictly between the cursor and the goal count, so each step gets
            // closer and the loop ends. Going from 0 to 1 with a child that plays from 0.2 to 0.5
            // takes the steps 0.2, 0.5 and 1.
            if (forward ? (b > cur && b < next) : (b < cur && b > next)) next = b;
        };
        for (const SeqItem& it : seq.items) {
            if (it.id == 0) {
                consider(it.at);
            } else if (const TweenData* c = Find(Tween(it.slot, it.id))) {
                consider(it.at + c->delay);
                consider(it.at + c->delay + FullDuration(*c));
            }
        }
        TimelineStep(seq, cur, next);
        cur = next;
        seq.cursor = cur;
    }
}

void TweenManager::TimelineStep(TweenData& seq, double from, double to) {
    const bool forward = to > from;
    for (size_t i = 0; i < seq.items.size() && seq.alive; ++i) {
        const SeqItem& it = seq.items[i];
        if (it.id == 0) {
            // The start of a step is excluded and its end included, so a callback on a step
            // boundary fires once, not in both neighbouring steps.
            const bool crossed = forward ? (from < it.at && it.at <= to) : (to <= it.at && it.at < from);
            if (crossed && it.call) it.call();
            continue;
        }
        if (TweenData* c = Find(Tween(it.slot, it.id))) DriveChild(*c, it.at + c->delay, to, forward);
    }
}

void TweenManager::DriveChild(TweenData& c, double childStart, double time, bool forward) {
    const double local0 = time - childStart;
    if (!TargetAlive(c)) return Die(c, false);
    if (!c.started) {
        // A child that has not started yet is begun only when time reaches it going forward. Its
        // start value is thus read after the earlier tweens have left theirs.
        if (!forward || local0 < 0) return;
        if (!Begin(c)) return;
    }
    const double full = FullDuration(c);
    // Outside its span the child is held at its nearest end. Once it has been rendered there, the
    // next line skips it, so a finished child does not keep overwriting a later one that moves the
    // same value.
    const double local = std::clamp(local0, 0.0, full);
    if (c.rendered && local == c.position) return;
    c.position = local;
    Render(c, local);
    if (!c.alive || !Call(c, &TweenData::onUpdate)) return;
    // A finished child stays alive, because the sequence may loop or run back over it. childDone
    // limits onComplete to one call per forward pass, and moving back from the end arms it again.
    if (forward && local >= full - kEndSlack && !c.childDone) {
        c.childDone = true;
        Call(c, &TweenData::onComplete);
    } else if (!forward && local < full) {
        c.childDone = false;
    }
}

// Back to the start of the timeline for the next loop, latest tween first so that the earliest
// start values are the ones left standing.
void TweenManager::Rewind(TweenData& seq) {
    for (size_t i = seq.items.size(); i-- > 0;) {
        const SeqItem& it = seq.items[i];
        TweenData* c = it.id ? Find(Tween(it.slot, it.id)) : nullptr;
        // A child that has not started has written nothing, so there is nothing to restore. Those
        // that have keep the start value they read the first time.
        if (!c || !c->started || !TargetAlive(*c)) continue;
        c->position = 0;
        c->childDone = false;
        if (c->kind == TweenKind::Sequence) {
            Rewind(*c);
            c->loopSwept = 0;
        } else {
            Render(*c, 0);
        }
    }
    // Just before zero rather than at it, because TimelineStep excludes the start of a step: a
    // callback at 0 would otherwise be left out of the next loop.
    seq.cursor = -1;
}

void TweenManager::Insert(TweenData& seq, float at, const Tween& child, bool join) {
    if (seq.kind != TweenKind::Sequence) return;
    if (seq.started) return LogWarning("Tween: a sequence cannot change once it has started");
    TweenData* c = Find(child);
    if (!c) return LogWarning("Tween: a dead tween cannot join a sequence");
    if (c->started || c->parent != 0)
        return LogWarning("Tween: a tween that has started or sits in a sequence cannot join another one");
    // Walks up through the enclosing sequences, so inserting an outer sequence into one of its own
    // inner ones is refused too.
    for (const TweenData* p = &seq; p; p = p->parent ? Find(Tween(p->parentSlot, p->parent)) : nullptr)
        if (p == c) return LogWarning("Tween: a sequence cannot contain itself");
    if (!(at >= 0)) {
        LogWarning("Tween: sequence position " + std::to_string(at) + " is not a time; uses 0");
        at = 0;
    }
    // Its infinite length would make the sequence's own duration infinite.
    if (Endless(*c)) {
        LogWarning("Tween: an endless tween plays once inside a sequence");
        c->loops = 1;
    }
    // The sequence needs the child's length now, but a speed only becomes a duration when the
    // child starts.
    if (c->speedBased) {
        LogWarning("Tween: a speed-based tween inside a sequence reads its speed as a duration");
        c->speedBased = false;
    }
    const double pos = join ? seq.lastAt : double(at);
    c->parent = seq.id;
    c->parentSlot = seq.slot;
    seq.items.push_back({pos, c->slot, c->id, {}});
    seq.lastAt = pos;
    // A child at 1 with delay 0.5, duration 2 and 2 loops ends at 1 + 0.5 + 4 = 5.5. The sequence
    // grows to that if it was shorter.
    seq.duration = static_cast<float>(std::max(double(seq.duration), pos + c->delay + FullDuration(*c)));
}

void TweenManager::InsertCallback(TweenData& seq, float at, std::function<void()> fn) {
    if (seq.kind != TweenKind::Sequence) return;
    if (seq.started) return LogWarning("Tween: a sequence cannot change once it has started");
    if (!fn) return LogWarning("Tween: an empty callback cannot join a sequence");
    if (!(at >= 0)) {
        LogWarning("Tween: sequence position " + std::to_string(at) + " is not a time; uses 0");
        at = 0;
    }
    // Id 0 marks the item as a callback, since tween ids start at 1. lastAt is left alone, so a
    // tween joined afterwards still lines up with the last tween, not with this callback.
    seq.items.push_back({at, 0, 0, std::move(fn)});
    seq.duration = std::max(seq.duration, at);
}

void TweenManager::AppendInterval(TweenData& seq, float seconds) {
    if (seq.kind != TweenKind::Sequence) return;
    if (seq.started) return LogWarning("Tween: a sequence cannot change once it has started");
    if (!(seconds >= 0)) return LogWarning("Tween: interval " + std::to_string(seconds) + " skipped");
    seq.duration += seconds;
}

void TweenManager::PrependInterval(TweenData& seq, float seconds) {
    if (seq.kind != TweenKind::Sequence) return;
    if (seq.started) return LogWarning("Tween: a sequence cannot change once it has started");
    if (!(seconds >= 0)) return LogWarning("Tween: interval " + std::to_string(seconds) + " skipped");
    // Items, lastAt and the length shift together: items at 0 and 2 in a 3 s sequence, with 1 s
    // prepended, end up at 1 and 3 in 4 s.
    for (SeqItem& it : seq.items) it.at += seconds;
    seq.lastAt += seconds;
    seq.duration += seconds;
}

// ---- endings ----

void TweenManager::Finish(TweenData& d) {
    if (d.kind == TweenKind::Call && !Call(d, &TweenData::call)) return;
    if (!Call(d, &TweenData::onComplete)) return;
    Die(d, true);
}

// The tween is marked dead before anything else, so a kill from its own onKill returns at once and
// is not counted twice. Children die before the sequence's onKill runs. The slot stays in order_
// until Compact.
void TweenManager::Die(TweenData& d, bool callOnKill) {
    if (!d.alive) return;
    d.alive = false;
    --alive_;
    deaths_ = true;
    Unlink(d);
    for (const SeqItem& it : d.items)
        if (TweenData* c = it.id ? Find(Tween(it.slot, it.id)) : nullptr) Die(*c, callOnKill);
    if (callOnKill && d.onKill) {
        std::function<void()> fn = std::move(d.onKill);
        fn();
    }
}

void TweenManager::Kill(TweenData& d, bool complete) {
    Busy busy(depth_);
    if (complete) return Complete(d);
    Die(d, true);
}

void TweenManager::Complete(TweenData& d) {
    if (!d.alive) return;
    Busy busy(depth_);
    if (!TargetAlive(d)) return Die(d, false);
    if (!d.started) {
        d.delayElapsed = d.delay;
        if (!Begin(d)) return;
    }
    if (!Endless(d)) {
        d.position = FullDuration(d);
        Render(d, d.position);
    } else if (d.kind == TweenKind::Sequence) {
        // Endless: finish the loop under way.
        const bool forward = !(d.loopType == LoopType::Yoyo && d.loopSwept % 2 == 1);
        SweepTimeline(d, d.cursor, forward ? d.duration : 0.0);
    } else if (d.kind == TweenKind::Value) {
        // Endless: the end of the loop under way, on a forward pass.
        int loop = d.duration > 0 ? static_cast<int>(d.position / d.duration) : 0;
        if (d.loopType == LoopType::Yoyo && loop % 2 == 1) ++loop;
        d.position = double(loop) * d.duration + d.duration;
        const int savedLoops = d.loops;
        d.loops = loop + 1;  // clamps the render to the end of that loop
        RenderValue(d, d.position);
        d.loops = savedLoops;
    }
    if (!d.alive) return;
    if (d.parent != 0) {
        // A tween inside a sequence ends alone; the sequence carries on without it.
        if (Call(d, &TweenData::onComplete)) Die(d, true);
        return;
    }
    Finish(d);
}

// The flags tell a tween that had no guard, owner or material from one whose object is gone; the
// empty reference alone would look the same.
bool TweenManager::TargetAlive(const TweenData& d) const {
    if (d.hasGuard && !*d.guard) return false;
    if (d.hasTargetGuard && !d.targetGuard.GetObject()) return false;
    if (d.hasOwner && !d.owner.GetObject()) return false;
    if (d.hasMaterial && d.material.expired()) return false;
    return true;
}

// ---- by target ----

// Kills in creation order, as a walk over every tween would, and also takes the target's tweens
// that the kills' own callbacks start.
int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    Busy busy(depth_);
    struct Pick {
        uint64_t id;
        uint32_t slot;
    };
    // A target has a handful of tweens: they fit on the stack, so a bounce allocates nothing.
    std::array<Pick, 16> few;
    std::vector<Pick> many;
    uint64_t after = 0;
    int n = 0;
    for (;;) {
        size_t count = 0;
        // Counts only tweens newer than the last batch. As ids grow, a further round picks up just
        // what the callbacks started, and the function returns once a round finds none.
        for (uint32_t s = byTarget_->Find(target); s != TargetIndex::kNone; s = At(s).nextOfTarget)
            if (At(s).id > after) ++count;
        if (count == 0) return n;
        Pick* picks = few.data();
        if (count > few.size()) {
            many.resize(count);
            picks = many.data();
        }
        size_t i = 0;
        for (uint32_t s = byTarget_->Find(target); s != TargetIndex::kNone; s = At(s).nextOfTarget)
            if (At(s).id > after) picks[i++] = {At(s).id, s};
        // The chain is in order of linking, and SetTarget can put an old tween at its head, so
        // reversing the chain would not give creation order.
        std::sort(picks, picks + count, [](const Pick& a, const Pick& b) { return a.id < b.id; });
        for (i = 0; i < count; ++i) {
            // Looked up afresh, because a callback of an earlier kill may have ended this tween or
            // given it another target.
            TweenData* d = Find(Tween(picks[i].slot, picks[i].id));
            if (!d || d->target != target) continue;
            if (!TargetAlive(*d)) {
                Die(*d, false);
                continue;
            }
            Kill(*d, complete);
            ++n;
        }
        after = picks[count - 1].id;
    }
}

int TweenManager::KillAll(bool complete) {
    Busy busy(depth_);
    int n = 0;
    // The size is read again on each pass, so tweens that callbacks create are killed as well.
    // Children are skipped here and end with their sequence.
    for (size_t i = 0; i < order_.size(); ++i) {
        TweenData& d = At(order_[i]);
        if (!d.alive || d.parent != 0) continue;
        if (!TargetAlive(d)) {
            Die(d, false);
            continue;
        }
        Kill(d, complete);
        ++n;
    }
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (uint32_t s = byTarget_->Find(target); s != TargetIndex::kNone; s = At(s).nextOfTarget)
        if (TargetAlive(At(s))) return true;
    return false;
}

void TweenManager::OnSceneLoad() {
    Busy busy(depth_);
    for (size_t i = 0; i < order_.size(); ++i) {
        TweenData& d = At(order_[i]);
        if (!d.alive || d.parent != 0) continue;
        // A raw target without a guard is enough to count as owned. keepOnSceneLoad matters only
        // for unowned tweens; it does not save one whose target or owner is gone.
        const bool unowned = !d.target && !d.hasGuard && !d.hasTargetGuard && !d.hasOwner && !d.hasMaterial;
        if (!TargetAlive(d) || (unowned && !d.keepOnSceneLoad)) Die(d, false);
    }
}

void TweenManager::SetTarget(TweenData& d, const void* target, const Object* guard) {
    // Must come before the new target is stored, because Unlink finds the index entry through the
    // old one.
    Unlink(d);
    d.target = target;
    d.hasTargetGuard = guard != nullptr;
    d.targetGuard = RefBase(guard);
    Link(d);
}

void TweenManager::SetOwner(TweenData& d, const Object* owner) {
    d.hasOwner = owner != nullptr;
    d.owner = RefBase(owner);
}

float TweenManager::Elapsed(const TweenData& d, bool includeLoops) const {
    if (includeLoops || d.duration <= 0) return static_cast<float>(d.position);
    int loop = 0;
    double t = 0;
    // Divides here instead of using perSecond, which is not set until Begin, while this may be
    // asked earlier. Duration 2 at position 5 gives 1; a yoyo loop is not mirrored.
    LoopAt(d, d.position, 1.0 / d.duration, loop, t);
    return static_cast<float>(t * d.duration);
}

float TweenManager::Duration(const TweenData& d, bool includeLoops) const {
    // Before the start the field still holds a speed, so there is no duration to report yet.
    if (d.speedBased && !d.started) return 0;
    if (!includeLoops) return d.duration;
    return static_cast<float>(FullDuration(d));
}

}  // namespace suds
