// PhysicsWorld: integration, sort-and-sweep broad phase, contact push-out and the pair callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Prefetch.h"

namespace suds {

struct PhysicsWorld::Contact {
    int a = 0, b = 0;  // entry indices
    geom::Contact c;   // c.normal moves a out of b
    bool trigger = false;
    int pair = -1;                   // its index in the pair list when the sweep looked it up, else -1
    uint32_t idA = 0, idB = 0;       // the colliders' ids
    Vec3 relativeVelocity{0, 0, 0};  // a's minus b's, before the push-out stops them
};

struct PhysicsWorld::SweptContact {
    Contact contact;
    int sweeper = 0;  // entry index of the collider that swept
    float toi = 0;    // how far along its path it first touched the other, 0 to 1
};

// Colliders are named by their entry and id: entries keep their places until the next step's
// compaction, and an entry still holding its collider under the same id means the collider is
// still enabled on an active object, as it was found.
struct PhysicsWorld::Event {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind;
    int a = 0, b = 0;  // entry indices
    uint32_t idA = 0, idB = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // from b towards a
    uint64_t key = 0;
    Vec3 relativeVelocity{0, 0, 0};  // a's minus b's
    // The component hook the event calls.
    uint8_t hook() const {
        static constexpr uint8_t kHookOf[] = {detail::kHookTriggerEnter, detail::kHookTriggerStay,
                                              detail::kHookTriggerExit, detail::kHookCollisionEnter};
        return kHookOf[static_cast<int>(kind)];
    }
};

namespace {

size_t PairHome(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

bool InMask(int layer, int mask) {
    if (layer < 0 || layer > 31) return mask == kAllLayers;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 FrozenMask(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                RigidbodyConstraints z) {
    return {HasConstraint(c, x) ? 0.f : 1.f, HasConstraint(c, y) ? 0.f : 1.f,
            HasConstraint(c, z) ? 0.f : 1.f};
}

Vec3 PositionFreedom(const Rigidbody& rb) {
    using C = RigidbodyConstraints;
    return FrozenMask(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
}

Vec3 RotationFreedom(const Rigidbody& rb) {
    using C = RigidbodyConstraints;
    return FrozenMask(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
}

// A root's world position is its local one; reading that leaves its cached world pose unbuilt
// until something needs it.
Vec3 WorldPosition(const Transform* t) {
    return t->parent() ? t->position() : t->localPosition();
}

bool IsDynamic(const Rigidbody* rb) {
    return rb && !rb->isKinematic;
}

// Bodies, colliders, transforms and objects live apart from the world's lists; asking for them a
// few places ahead hides most of the wait for memory when there are more than the cache holds.
constexpr size_t kAhead = 8;
// Colliders from which a refresh asks ahead for the sweep list entries it will write: below it the
// lists stay in the caches and the asking only costs.
constexpr size_t kPrefetchWritesFrom = 32768;

}  // namespace

// The same sums a signed add would give: adding the negated terms is subtracting them.
inline void PhysicsWorld::AddCentre(const Vec3& lo, const Vec3& hi) {
    const glm::dvec3 c = glm::dvec3(lo + hi) * 0.5;
    centreSum_ += c;
    centreSquares_ += c * c;
    ++centresCounted_;
}

inline void PhysicsWorld::RemoveCentre(const Vec3& lo, const Vec3& hi) {
    const glm::dvec3 c = glm::dvec3(lo + hi) * 0.5;
    centreSum_ -= c;
    centreSquares_ -= c * c;
    --centresCounted_;
}

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : entries_) {
        if (!e.collider || !e.ref) continue;
        e.transform->RemovePoseWatcher(this, static_cast<int>(&e - entries_.data()));
        e.collider->reg_->world = nullptr, e.collider->reg_->slot = -1;
    }
    for (BodyEntry& e : bodies_)
        if (e.body) e.body->run_->world = nullptr, e.body->run_->slot = -1;
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->reg_->world) return;
    Entry e;
    e.collider = c;
    e.ref = c;
    e.id = nextId_++;
    e.transform = c->transform();
    e.object = c->gameObject();
    if (nextId_ == 0) nextId_ = 1;  // zero never names a collider
    c->reg_->world = this;
    c->reg_->slot = static_cast<int>(entries_.size());
    c->reg_->id = e.id;
    entries_.push_back(std::move(e));
    dirty_.push_back(kPose | kChain);
    rayBoxes_.emplace_back();
    ++liveColliders_;
    collidersJoined_ = true;
    c->transform()->AddPoseWatcher(this, c->reg_->slot, &dirty_.back());
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->reg_->world != this) return;
    c->transform()->RemovePoseWatcher(this, c->reg_->slot);
    if (c->reg_->slot >= 0 && c->reg_->slot < static_cast<int>(entries_.size()) &&
        entries_[c->reg_->slot].collider == c) {
        entries_[c->reg_->slot].collider = nullptr;
        rayBoxes_[c->reg_->slot].collider = nullptr;
        --liveColliders_;
        collidersLeft_ = true;
    }
    c->reg_->world = nullptr;
    c->reg_->slot = -1;
    c->reg_->id = 0;
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (!b || b->run_->world) return;
    b->run_->world = this;
    b->run_->slot = static_cast<int>(bodies_.size());
    b->step_->hasLastPosition = false;
    bodies_.push_back({b, b->transform()});
    b->transform()->NotifyPoseWatchers(true);  // the colliders on and below it look their body up again
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b || b->run_->world != this) return;
    if (b->run_->slot >= 0 && b->run_->slot < static_cast<int>(bodies_.size()) &&
        bodies_[b->run_->slot].body == b)
        bodies_[b->run_->slot].body = nullptr;
    b->run_->world = nullptr;
    b->run_->slot = -1;
    b->transform()->NotifyPoseWatchers(true);
}

// The next step refreshes the entry; nothing else is touched, so a move costs a write.
void PhysicsWorld::OnPoseChanged(int entry, bool hierarchy) {
    if (entry < 0 || entry >= static_cast<int>(dirty_.size())) return;
    dirty_[entry] |= hierarchy ? kPose | kChain : kPose;
    if (hierarchy) entries_[entry].hooksEpoch = 0;  // its body, and so the body's object, may change
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    dt_ = dt;
    ++stepCount_;
    Compact();
    Integrate(dt);
    RefreshEntries();
    SortEntries();
    contacts_.clear();
    events_.clear();
    FindContacts(contacts_);
    ResolveContacts(contacts_);
    UpdatePairs(contacts_, events_);
    Dispatch(events_);
}

// Drops the colliders and bodies that left since the last step, keeping the order of both the
// entries and the sweep list. A collider always leaves through Unregister, so the entry's
// pointer alone says whether it is still in.
void PhysicsWorld::Compact() {
    CompactBodies();
    if (collidersLeft_) DropLeftColliders();
    if (collidersJoined_) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].proxy >= 0) continue;
            entries_[i].proxy = static_cast<int>(proxies_.size());
            Proxy p;
            p.entry = static_cast<int>(i);
            sweepAt_.push_back(static_cast<int>(sweep_.size()));
            SweepInfo info;
            info.proxy = static_cast<int>(proxies_.size());
            info.entry = static_cast<int>(i);
            info.id = entries_[i].id;
            sweep_.emplace_back();
            sweepInfo_.push_back(info);
            proxies_.push_back(p);
        }
    }
    collidersLeft_ = collidersJoined_ = false;
}

void PhysicsWorld::DropLeftColliders() {
    // Scratch lists kept between steps, so a blob leaving the world allocates nothing.
    std::vector<int>& remap = remapScratch_;
    remap.assign(entries_.size(), -1);
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (!entries_[r].collider) continue;
        if (w != r) {
            entries_[w] = std::move(entries_[r]);
            dirty_[w] = dirty_[r];
            rayBoxes_[w] = rayBoxes_[r];
            entries_[w].collider->reg_->slot = static_cast<int>(w);
            entries_[w].transform->RekeyPoseWatcher(this, static_cast<int>(r), static_cast<int>(w),
                                                    &dirty_[w]);
        }
        remap[r] = static_cast<int>(w);
        ++w;
    }
    entries_.resize(w);
    dirty_.resize(w);
    rayBoxes_.resize(w);
    liveColliders_ = w;
    auto keep = [&](std::vector<int>& list) {
        size_t k = 0;
        for (int i : list)
            if (remap[i] >= 0) list[k++] = remap[i];
        list.resize(k);
    };
    keep(reboundNext_);
    for (Pair& p : pairs_) {
        p.a = remap[p.a];
        p.b = remap[p.b];
    }

    std::vector<int>& proxyRemap = proxyRemapScratch_;
    proxyRemap.assign(proxies_.size(), -1);
    size_t pw = 0;
    for (size_t r = 0; r < proxies_.size(); ++r) {
        Proxy& p = proxies_[r];
        int moved = remap[p.entry];
        if (moved < 0) {
            if (p.valid) RemoveCentre(p.lo, p.hi);
            continue;
        }
        p.entry = moved;
        proxyRemap[r] = static_cast<int>(pw);
        if (pw != r) proxies_[pw] = p;
        ++pw;
    }
    proxies_.resize(pw);
    for (size_t i = 0; i < proxies_.size(); ++i) entries_[proxies_[i].entry].proxy = static_cast<int>(i);
    size_t sw = 0;
    for (size_t r = 0; r < sweep_.size(); ++r) {
        const int moved = proxyRemap[sweepInfo_[r].proxy];
        if (moved < 0) continue;
        if (sw != r) MoveSweepPlace(r, sw);
        sweepInfo_[sw].entry = proxies_[moved].entry;
        sweepInfo_[sw++].proxy = moved;
    }
    sweep_.resize(sw);
    sweepInfo_.resize(sw);
    sweepAt_.resize(pw);
    for (size_t i = 0; i < sw; ++i) sweepAt_[sweepInfo_[i].proxy] = static_cast<int>(i);
}

inline void PhysicsWorld::MoveSweepPlace(size_t from, size_t to) {
    sweep_[to] = sweep_[from];
    sweepInfo_[to] = sweepInfo_[from];
}

void PhysicsWorld::UpdateSweepKey(int proxy) {
    WriteSweepKey(proxies_[proxy], entries_[proxies_[proxy].entry].id);
}

inline void PhysicsWorld::WriteSweepKey(const Proxy& p, uint32_t id) {
    const int at = sweepAt_[&p - proxies_.data()];
    SweepKey& k = sweep_[at];
    const int ax = sweepAxis_, o1 = ax == 2 ? 0 : ax + 1, o2 = ax == 0 ? 2 : ax - 1;
    k.lo = p.valid ? p.lo[ax] : INFINITY;
    k.hi = p.valid ? p.hi[ax] : INFINITY;
    k.lo1 = p.lo[o1], k.hi1 = p.hi[o1];
    k.lo2 = p.lo[o2], k.hi2 = p.hi[o2];
    k.body = p.body;
    SweepInfo& info = sweepInfo_[at];
    info.entry = p.entry;
    info.id = id;
    info.changed = p.changed;
    info.trigger = p.trigger;
    RayBox& box = rayBoxes_[p.entry];
    for (int i = 0; i < 3; ++i) {
        const float margin = 1e-4f * (1.f + std::max(std::fabs(p.lo[i]), std::fabs(p.hi[i])));
        box.lo[i] = p.valid ? p.lo[i] - margin : -INFINITY;
        box.hi[i] = p.valid ? p.hi[i] + margin : INFINITY;
    }
    const Entry& e = entries_[p.entry];
    box.input = e.input;
    box.collider = p.valid && e.hasShape ? e.collider : nullptr;
}

void PhysicsWorld::CompactBodies() {
    size_t w = 0;
    for (size_t r = 0; r < bodies_.size(); ++r) {
        Rigidbody* b = bodies_[r].body;
        if (!b) continue;
        if (w != r) {
            bodies_[w] = bodies_[r];
            b->run_->slot = static_cast<int>(w);
        }
        ++w;
    }
    bodies_.resize(w);
}

void PhysicsWorld::Integrate(float dt) {
    const size_t n = bodies_.size();
    anyDynamic_ = false;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Rigidbody* next = bodies_[i + kAhead].body;
            if (next) PrefetchFields(&next->isKinematic, &next->step_->torque);
            bodies_[i + kAhead].transform->PrefetchLocalPose();
        }
        const BodyEntry& be = bodies_[i];
        Rigidbody* rb = be.body;
        if (!rb) continue;
        Transform* t = be.transform;
        bodies_[i].sweeps = rb->sweepTriggers;
        if (rb->step_->hasMove) t->SetPosition(rb->run_->movePosition);
        if (rb->step_->hasTurn) t->SetRotation(rb->run_->moveRotation);
        rb->step_->hasMove = rb->step_->hasTurn = false;

        if (rb->isKinematic) {
            Vec3 now = WorldPosition(t);
            rb->step_->stepVelocity =
                rb->step_->hasLastPosition ? (now - rb->step_->lastPosition) / dt : Vec3(0);
            rb->step_->lastPosition = now;
            rb->step_->hasLastPosition = true;
            rb->step_->force = rb->step_->torque = Vec3(0);
            continue;
        }

        anyDynamic_ = true;
        Vec3 v = rb->velocity;
        if (rb->useGravity) v += gravity * dt;
        v += rb->step_->force * dt;
        if (rb->drag > 0) v /= 1.f + rb->drag * dt;
        v *= PositionFreedom(*rb);
        Vec3 w = rb->angularVelocity + rb->step_->torque * dt;
        if (rb->angularDrag > 0) w /= 1.f + rb->angularDrag * dt;
        w *= RotationFreedom(*rb);
        rb->step_->force = rb->step_->torque = Vec3(0);
        if (!IsFinite(v) || !IsFinite(w)) {
            LogWarning("Rigidbody on '" + rb->name() + "' reached a non-finite velocity; it is stopped.");
            v = w = Vec3(0);
        }
        rb->velocity = v;
        rb->angularVelocity = w;
        if (v != Vec3(0)) t->SetPosition(WorldPosition(t) + v * dt);
        float speed = glm::length(w);
        if (speed > 1e-9f) t->SetRotation(glm::angleAxis(speed * dt, w / speed) * t->rotation());
        rb->step_->stepVelocity = v;
        rb->step_->lastPosition = WorldPosition(t);
        rb->step_->hasLastPosition = true;
    }
}

namespace {

// geom::IsFinite, inline for the sphere that most refreshes place.
bool ShapeIsFinite(const ColliderShape& s) {
    if (s.kind != ColliderShape::Kind::Sphere) return geom::IsFinite(s);
    return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
           std::isfinite(s.radius);
}

// The radius of the sphere a collider sweeps with: the sphere itself, or the largest sphere inside
// a box, so that a sweep never reports what the box would not have touched.
float SweepRadius(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Sphere) return s.radius;
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
}

}  // namespace

// Size, centre and isTrigger are plain fields, so every collider is read once a step and compared
// with what its shape was made from; the transforms, though, are read only for the colliders whose
// pose changed, and the shape and bounds redone only for those and the ones that swept last step.
void PhysicsWorld::RefreshEntries() {
    for (int i : reboundNext_) dirty_[i] |= kRebound;
    reboundNext_.clear();
    const size_t n = entries_.size();
    // Room for every entry up front: how many sweep rises with play, and a step should not allocate.
    if (reboundNext_.capacity() < n) reboundNext_.reserve(n);
    const bool bigLists = n >= kPrefetchWritesFrom;
    auto dirtyAt = dirty_.begin(), dirtyAhead = dirty_.begin();
    dirtyAhead += static_cast<std::ptrdiff_t>(std::min(n, kAhead));
    for (size_t i = 0; i < n; ++i, ++dirtyAt) {
        if (i + kAhead < n) {
            const Entry& next = entries_[i + kAhead];
            next.collider->PrefetchDesign();
            if (*dirtyAhead || !next.hasShape) {
                next.transform->PrefetchLocalPose();
                const bool sphere = next.hasShape && next.input.kind == ColliderShape::Kind::Sphere;
                if (next.proxy >= 0) {
                    const char* proxy = reinterpret_cast<const char*>(&proxies_[next.proxy]);
                    PrefetchSpan(proxy, proxy + (sphere ? 64 : sizeof(Proxy)) - 1);
                    // Where a refresh writes: the proxy's place in the sweep list, which follows the
                    // colliders' order along the axis, not the entries', and the entry's ray box.
                    // Worth asking for only once those lists outgrow the caches.
                    const int at = bigLists ? sweepAt_[static_cast<size_t>(next.proxy)] : -1;
                    if (at >= 0 && static_cast<size_t>(at) < sweep_.size()) {
                        __builtin_prefetch(&sweep_[static_cast<size_t>(at)], 1);
                        __builtin_prefetch(&sweepInfo_[static_cast<size_t>(at)], 1);
                        __builtin_prefetch(&rayBoxes_[i + kAhead], 1);
                    }
                }
            }
            ++dirtyAhead;
        }
        Entry& e = entries_[i];
        const Collider* c = e.collider;
        const Collider::ShapeInput input = c->shapeInput();
        const bool trigger = c->isTrigger;
        uint8_t dirty = *dirtyAt;
        if (!(input == e.input && trigger == e.trigger)) dirty |= kPose;
        if (!dirty && e.hasShape) continue;
        *dirtyAt = 0;
        Proxy& p = proxies_[e.proxy];
        if (dirty != kPose || !MoveSphere(e, p, input, trigger)) Refresh(e, p, dirty, input, trigger);
    }
}

// The common move, a valid sphere on a root object that doesn't sweep, placed as Refresh would
// place it without the rest of Refresh's cases; false, with nothing changed, for any other case.
bool PhysicsWorld::MoveSphere(Entry& e, Proxy& p, const Collider::ShapeInput& input, bool trigger) {
    const Transform* t = e.transform;
    if (!e.hasShape || !p.valid || p.sweeps || input.kind != ColliderShape::Kind::Sphere || t->parent())
        return false;
    ColliderShape placed;
    Collider::SphereAtPose(input, t->localPosition(), t->localRotation(), t->localScale(), placed);
    if (!ShapeIsFinite(placed)) return false;
    const Vec3 before = p.shape.center;
    if (e.body && before != placed.center && BodySweeps(e)) return false;
    const Vec3 lo = placed.center - Vec3(placed.radius), hi = placed.center + Vec3(placed.radius);
    if (lo != p.lo || hi != p.hi) {
        RemoveCentre(p.lo, p.hi);
        AddCentre(lo, hi);
    }
    p.body = e.body;
    p.changed = stepCount_;
    e.trigger = p.trigger = trigger;
    p.shape.kind = placed.kind;
    p.shape.center = placed.center;
    p.shape.radius = placed.radius;
    p.lo = lo;
    p.hi = hi;
    e.input = input;
    e.lastCenter = before;
    WriteSweepKey(p, e.id);
    return true;
}

bool PhysicsWorld::BodySweeps(Entry& e) {
    const auto known = [&](int slot) {
        return slot >= 0 && slot < static_cast<int>(bodies_.size()) && bodies_[slot].body == e.body;
    };
    if (!known(e.bodySlot)) e.bodySlot = e.body->run_->slot;
    return known(e.bodySlot) ? bodies_[e.bodySlot].sweeps : e.body->sweepTriggers;
}

// Redoes the body lookup when the chain of parents or a body on it changed, and the world shape
// and bounds when the pose or the designer values did.
void PhysicsWorld::Refresh(Entry& e, Proxy& p, uint8_t dirty, const Collider::ShapeInput& input,
                           bool trigger) {
    const bool wasCounted = p.valid;
    const Vec3 loBefore = p.lo, hiBefore = p.hi;
    if (dirty & kChain) {
        e.body = e.collider->attachedRigidbody();
        e.bodyObject = e.body ? e.body->gameObject() : nullptr;
    }
    p.body = e.body;
    p.changed = stepCount_;
    e.trigger = p.trigger = trigger;

    const bool moved = (dirty & kPose) || !e.hasShape;
    if (moved) {
        const bool hadShape = e.hasShape && p.valid;
        const Vec3 before = p.shape.center;
        const Transform* t = e.transform;
        if (!t->parent() && input.kind == ColliderShape::Kind::Sphere) {
            // A sphere never reads the box fields, which sit on the proxy's second cache line.
            Collider::SphereAtPose(input, t->localPosition(), t->localRotation(), t->localScale(), p.shape);
        } else {
            const ColliderShape shape =
                t->parent()
                    ? Collider::ShapeInMatrix(input, t->localToWorldMatrix())
                    : Collider::ShapeAtPose(input, t->localPosition(), t->localRotation(), t->localScale());
            if (shape.kind == ColliderShape::Kind::Sphere) {
                p.shape.kind = shape.kind;
                p.shape.center = shape.center;
                p.shape.radius = shape.radius;
            } else {
                p.shape = shape;
            }
        }
        e.input = input;
        e.hasShape = true;
        p.valid = ShapeIsFinite(p.shape);
        e.lastCenter = hadShape && p.valid ? before : p.shape.center;
    } else {
        e.lastCenter = p.shape.center;
    }
    const bool sweeps = moved && p.valid && e.body && BodySweeps(e) && e.lastCenter != p.shape.center;
    if (p.valid && (moved || p.sweeps)) {
        if (p.shape.kind == ColliderShape::Kind::Sphere) {
            p.lo = p.shape.center - Vec3(p.shape.radius);
            p.hi = p.shape.center + Vec3(p.shape.radius);
        } else {
            Bounds b = geom::ShapeBounds(p.shape);
            p.lo = b.min();
            p.hi = b.max();
        }
        if (sweeps) {
            const Vec3 r(SweepRadius(p.shape));
            p.lo = glm::min(p.lo, e.lastCenter - r);
            p.hi = glm::max(p.hi, e.lastCenter + r);
            reboundNext_.push_back(static_cast<int>(&e - entries_.data()));
        }
    }
    p.sweeps = sweeps;
    if (wasCounted != p.valid || (p.valid && (loBefore != p.lo || hiBefore != p.hi))) {
        if (wasCounted) RemoveCentre(loBefore, hiBefore);
        if (p.valid) AddCentre(p.lo, p.hi);
    }
    WriteSweepKey(p, e.id);
}

// While the entry's chain of parents and the bodies on it are as they were looked up, so is its body.
bool PhysicsWorld::BodyKnown(int entry, const Collider* c) const {
    const Entry& e = entries_[entry];
    return e.collider == c && e.hasShape && !(dirty_[entry] & kChain);
}

Rigidbody* PhysicsWorld::BodyOf(int entry, const Collider* c) const {
    if (BodyKnown(entry, c)) return entries_[entry].body;
    return c->attachedRigidbody();
}

GameObject* PhysicsWorld::BodyObjectOf(int entry, const Collider* c) const {
    if (BodyKnown(entry, c)) return entries_[entry].bodyObject;
    const Rigidbody* body = c->attachedRigidbody();
    return body ? body->gameObject() : nullptr;
}

// Sweeps along the axis the colliders spread over most. Between steps the order barely changes,
// so insertion sort runs in close to linear time; a change of axis re-sorts from scratch.
void PhysicsWorld::SortEntries() {
    const size_t n = sweep_.size();
    if (n < 2 || centresCounted_ < 2) return;
    const glm::dvec3 mean = centreSum_ / static_cast<double>(centresCounted_);
    const glm::dvec3 var = centreSquares_ / static_cast<double>(centresCounted_) - mean * mean;
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (var[i] > var[best]) best = i;
    if (best != sweepAxis_ && var[best] > var[sweepAxis_] * 1.5) {
        sweepAxis_ = best;
        for (size_t i = 0; i < n; ++i) UpdateSweepKey(sweepInfo_[i].proxy);
        // Rare (the spread of the colliders turned): the one sort that allocates.
        std::vector<int> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(),
                         [this](int x, int y) { return sweep_[x].key() < sweep_[y].key(); });
        decltype(sweep_) keys(n);
        decltype(sweepInfo_) infos(n);
        for (size_t i = 0; i < n; ++i) keys[i] = sweep_[order[i]], infos[i] = sweepInfo_[order[i]];
        sweep_.swap(keys);
        sweepInfo_.swap(infos);
        for (size_t i = 0; i < n; ++i) sweepAt_[sweepInfo_[i].proxy] = static_cast<int>(i);
        return;
    }
    for (size_t i = 1; i < n; ++i) {
        const float k = sweep_[i].key();
        if (!(k < sweep_[i - 1].key())) continue;
        const SweepKey moving = sweep_[i];
        const SweepInfo movingInfo = sweepInfo_[i];
        size_t j = i;
        while (j > 0 && k < sweep_[j - 1].key()) {
            MoveSweepPlace(j - 1, j);
            sweepAt_[sweepInfo_[j].proxy] = static_cast<int>(j);
            --j;
        }
        sweep_[j] = moving;
        sweepInfo_[j] = movingInfo;
        sweepAt_[movingInfo.proxy] = static_cast<int>(j);
    }
}

namespace {

// How far a sphere of radius `r` moving from `from` to `to` gets before it first touches `other`.
// The distance from a point moving on a line to a convex shape is convex along the line, so its
// lowest point is found by narrowing the interval, and the first touch by halving before it.
struct Sweep {
    bool touchesAtStart = false;
    bool hits = false;
    float toi = 1;
    Vec3 point{0, 0, 0};  // on the other shape, where the sphere first touches it
};

Sweep SphereCast(const Vec3& from, const Vec3& to, float r, const ColliderShape& other) {
    auto at = [&](float t) { return from + (to - from) * t; };
    auto gap = [&](float t) {
        Vec3 q = at(t);
        Vec3 d = q - geom::ClosestPoint(other, q);
        return glm::dot(d, d) - r * r;
    };
    Sweep s;
    if (gap(0) <= 0) {
        s.touchesAtStart = s.hits = true;
        s.toi = 0;
        s.point = geom::ClosestPoint(other, from);
        return s;
    }
    // Narrow down to a point of the path inside the touching distance, if there is one.
    float nearest = 1;
    if (gap(1) > 0) {
        float lo = 0, hi = 1;
        bool found = false;
        for (int i = 0; i < 40 && !found; ++i) {
            float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            float g1 = gap(m1), g2 = gap(m2);
            if (g1 <= 0 || g2 <= 0) {
                nearest = g1 <= 0 ? m1 : m2;
                found = true;
            } else if (g1 < g2) {
                hi = m2;
            } else {
                lo = m1;
            }
        }
        if (!found) return s;
    }
    float outside = 0, inside = nearest;
    for (int i = 0; i < 30; ++i) {
        float m = (outside + inside) * 0.5f;
        (gap(m) <= 0 ? inside : outside) = m;
    }
    s.hits = true;
    s.toi = inside;
    s.point = geom::ClosestPoint(other, at(inside));
    return s;
}

}  // namespace

// Two static colliders never report, nor two parts of one body. A static collider's candidates are
// therefore the colliders with a body after it in the sweep list: its loop steps from one to the
// next through `withBody_`, in the sweep order, and passes over the static ones between unread.
void PhysicsWorld::FindContacts(std::vector<Contact>& out) {
    const size_t n = sweep_.size();
    std::vector<SweptContact>& swept = swept_;
    swept.clear();
    // A step's swept contacts seldom outnumber the colliders; room for that many is made once.
    if (swept.capacity() < entries_.size()) swept.reserve(entries_.size());
    withBody_.resize(n + 1);
    withBody_[n] = static_cast<int>(n);
    for (size_t i = n; i-- > 0;) withBody_[i] = sweep_[i].body ? static_cast<int>(i) : withBody_[i + 1];
    // The sweep gathers the pairs whose bounds overlap; they are tested after it, in the same
    // order, so that what each test reads apart from the sweep list (the two proxies, or the pair
    // table) can be asked for a few pairs ahead. Whether bounds overlap is a coin toss in a crowd,
    // so the gathering has no branch on it: every pair is written down, and counted if it overlaps.
    std::vector<Candidate>& candidates = candidates_;
    if (candidates.size() < entries_.size() + 1) candidates.resize(entries_.size() + 1);
    size_t count = 0;
    auto gather = [&](size_t i, size_t j, bool skip) {
        const SweepKey& ka = sweep_[i];
        const SweepKey& kb = sweep_[j];
        const bool apart = (kb.lo1 > ka.hi1) | (ka.lo1 > kb.hi1) | (kb.lo2 > ka.hi2) | (ka.lo2 > kb.hi2);
        if (count + 1 == candidates.size()) candidates.resize(candidates.size() * 2);
        candidates[count] = {static_cast<int>(i), static_cast<int>(j)};
        count += !(apart | skip);
    };
    auto ask = [&](const Candidate& cand) {
        const SweepInfo& ka = sweepInfo_[cand.a];
        const SweepInfo& kb = sweepInfo_[cand.b];
        if (ka.changed != stepCount_ && kb.changed != stepCount_) {
            if (!pairSlots_.empty())
                __builtin_prefetch(&pairSlots_[PairHome(PairKey(ka.id, kb.id), pairSlots_.size() - 1)]);
            return;
        }
        __builtin_prefetch(&proxies_[ka.proxy]);
        __builtin_prefetch(&proxies_[kb.proxy]);
    };
    auto candidate = [&](const SweepInfo& ka, const SweepInfo& kb) {
        Contact c;
        c.a = ka.entry;
        c.b = kb.entry;
        c.idA = ka.id;
        c.idB = kb.id;
        c.trigger = ka.trigger || kb.trigger;
        if (ka.changed != stepCount_ && kb.changed != stepCount_) {
            // Neither shape changed since the pair was last tested: it touches as it did then.
            // Such a pair is neither new nor of a new kind, so nothing needs its contact point.
            c.pair = FindPair(PairKey(ka.id, kb.id));
            if (c.pair >= 0) out.push_back(c);
            return;
        }
        const Proxy& a = proxies_[ka.proxy];
        const Proxy& b = proxies_[kb.proxy];
        if (a.sweeps || b.sweeps) {
            SweepPair(a.sweeps ? a : b, a.sweeps ? b : a, c, swept);
            return;
        }
        // Only a collision's enter takes the contact point, so a trigger pair and a solid pair
        // that already touched need the plain test alone (push-out finds its own contact).
        bool needContact = !c.trigger;
        if (needContact) {
            c.pair = FindPair(PairKey(ka.id, kb.id));
            needContact = c.pair < 0 || pairs_[c.pair].trigger;
        }
        if (!geom::Overlap(a.shape, b.shape, needContact ? &c.c : nullptr)) return;
        if (needContact)
            c.relativeVelocity =
                (a.body ? a.body->pointVelocity() : Vec3(0)) - (b.body ? b.body->pointVelocity() : Vec3(0));
        out.push_back(c);
    };
    for (size_t i = 0; i < n; ++i) {
        const SweepKey& ka = sweep_[i];
        if (ka.lo == INFINITY) break;  // invalid proxies sort last
        if (!ka.body) {
            for (size_t j = withBody_[i + 1]; j < n; j = withBody_[j + 1]) {
                const SweepKey& kb = sweep_[j];
                if (kb.lo > ka.hi) break;  // the list is sorted, so a static one here would have ended it too
                gather(i, j, false);
            }
            continue;
        }
        for (size_t j = i + 1; j < n; ++j) {
            const SweepKey& kb = sweep_[j];
            if (kb.lo > ka.hi) break;
            gather(i, j, ka.body == kb.body);
        }
    }
    for (size_t i = 0; i < std::min(count, kAhead); ++i) ask(candidates[i]);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) ask(candidates[i + kAhead]);
        candidate(sweepInfo_[candidates[i].a], sweepInfo_[candidates[i].b]);
    }
    // A sweeping collider's contacts follow the others, in the order its path met them.
    // A few a step: an insertion sort keeps equal ones in order, like stable_sort, without its buffer.
    auto before = [](const SweptContact& x, const SweptContact& y) {
        return x.sweeper != y.sweeper ? x.sweeper < y.sweeper : x.toi < y.toi;
    };
    for (size_t i = 1; i < swept.size(); ++i)
        for (size_t j = i; j > 0 && before(swept[j], swept[j - 1]); --j) std::swap(swept[j], swept[j - 1]);
    for (const SweptContact& s : swept) out.push_back(s.contact);
}

// A pair with a sweeping collider: touching at the end of the step counts as usual; otherwise a
// trigger pair counts when the path runs into the other collider from outside it.
void PhysicsWorld::SweepPair(const Proxy& sweeper, const Proxy& other, Contact c,
                             std::vector<SweptContact>& out) const {
    const Vec3 from = entries_[sweeper.entry].lastCenter;
    const ColliderShape& sweeperShape = sweeper.shape;
    const ColliderShape& otherShape = other.shape;
    Sweep path = SphereCast(from, sweeperShape.center, SweepRadius(sweeperShape), otherShape);
    const bool sweeperIsA = c.a == sweeper.entry;
    if (geom::Overlap(sweeperIsA ? sweeperShape : otherShape, sweeperIsA ? otherShape : sweeperShape, &c.c)) {
        if (!c.trigger) {
            Rigidbody* ba = sweeperIsA ? sweeper.body : other.body;
            Rigidbody* bb = sweeperIsA ? other.body : sweeper.body;
            c.relativeVelocity = (ba ? ba->pointVelocity() : Vec3(0)) - (bb ? bb->pointVelocity() : Vec3(0));
        }
        out.push_back({c, sweeper.entry, path.hits ? path.toi : 1.f});
        return;
    }
    if (!c.trigger || !path.hits || path.touchesAtStart) return;
    Vec3 away = math::Normalized(from - sweeperShape.center);  // back along the path
    c.c.point = path.point;
    c.c.normal = sweeperIsA ? away : -away;
    c.c.depth = 0;
    out.push_back({c, sweeper.entry, path.toi});
}

// Pushes dynamic bodies out of what they hit and stops them along the normal. A body moved by
// an earlier contact is tested again from its new place, so stacked contacts don't over-push.
void PhysicsWorld::ResolveContacts(const std::vector<Contact>& contacts) {
    if (!anyDynamic_) return;  // nothing to push: a level of kinematic movers reads no contact here
    for (const Contact& c : contacts) {
        if (c.trigger) continue;
        Entry& ea = entries_[c.a];
        Entry& eb = entries_[c.b];
        Rigidbody* bodyA = proxies_[ea.proxy].body;
        Rigidbody* bodyB = proxies_[eb.proxy].body;
        Rigidbody* ra = IsDynamic(bodyA) ? bodyA : nullptr;
        Rigidbody* rb = IsDynamic(bodyB) ? bodyB : nullptr;
        if (!ra && !rb) continue;
        geom::Contact now;
        if (!geom::Overlap(CurrentShape(ea), CurrentShape(eb), &now)) continue;
        const Vec3 n = now.normal;
        float shareA = 1, shareB = 0;
        if (ra && rb) {
            float ia = 1.f / ra->EffectiveMass(), ib = 1.f / rb->EffectiveMass();
            shareA = ia / (ia + ib);
            shareB = 1 - shareA;
        } else if (rb) {
            shareA = 0, shareB = 1;
        }
        if (ra)
            ra->transform()->SetPosition(ra->transform()->position() +
                                         n * (now.depth * shareA) * PositionFreedom(*ra));
        if (rb)
            rb->transform()->SetPosition(rb->transform()->position() -
                                         n * (now.depth * shareB) * PositionFreedom(*rb));

        Vec3 va = bodyA ? bodyA->pointVelocity() : Vec3(0);
        Vec3 vb = bodyB ? bodyB->pointVelocity() : Vec3(0);
        float approach = glm::dot(va - vb, n);  // negative while a moves into b
        if (approach >= 0) continue;
        if (ra) ra->velocity -= n * (approach * shareA) * PositionFreedom(*ra);
        if (rb) rb->velocity += n * (approach * shareB) * PositionFreedom(*rb);
    }
}

size_t PhysicsWorld::FindSlot(uint64_t key) const {
    const size_t mask = pairSlots_.size() - 1;
    size_t i = PairHome(key, mask);
    while (pairSlots_[i].key && pairSlots_[i].key != key) i = (i + 1) & mask;
    return i;
}

int PhysicsWorld::FindPair(uint64_t key) const {
    if (pairSlots_.empty()) return -1;
    const PairSlot& slot = pairSlots_[FindSlot(key)];
    return slot.key ? slot.pair : -1;
}

void PhysicsWorld::ResizePairSlots(size_t size) {
    pairSlots_.assign(size, PairSlot{});
    for (size_t i = 0; i < pairs_.size(); ++i)
        pairSlots_[FindSlot(pairs_[i].key)] = {pairs_[i].key, static_cast<int>(i)};
}

PhysicsWorld::Pair& PhysicsWorld::AddPair(uint64_t key, bool& fresh) {
    if ((pairs_.size() + 1) * 2 > pairSlots_.size())
        ResizePairSlots(std::max<size_t>(64, pairSlots_.size() * 2));
    PairSlot& slot = pairSlots_[FindSlot(key)];
    fresh = slot.key == 0;
    if (!fresh) return pairs_[slot.pair];
    slot = {key, static_cast<int>(pairs_.size())};
    Pair& p = pairs_.emplace_back();
    p.key = key;
    return p;
}

// Frees the key's slot, moving later slots of its probe run back into the gap so that no probe
// stops early at a hole, and fills the pair's place in the packed list with the last pair.
void PhysicsWorld::ErasePair(uint64_t key) {
    if (pairSlots_.empty()) return;
    size_t hole = FindSlot(key);
    if (!pairSlots_[hole].key) return;
    const int index = pairSlots_[hole].pair;
    const size_t mask = pairSlots_.size() - 1;
    for (size_t i = (hole + 1) & mask; pairSlots_[i].key; i = (i + 1) & mask) {
        const size_t home = PairHome(pairSlots_[i].key, mask);
        // The slot at i may fill the hole unless its home lies cyclically in (hole, i].
        const bool homeBetween = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (homeBetween) continue;
        pairSlots_[hole] = pairSlots_[i];
        hole = i;
    }
    pairSlots_[hole] = PairSlot{};
    if (index != static_cast<int>(pairs_.size()) - 1) {
        pairs_[index] = pairs_.back();
        pairSlots_[FindSlot(pairs_[index].key)].pair = index;
    }
    pairs_.pop_back();
}

void PhysicsWorld::UpdatePairs(const std::vector<Contact>& contacts, std::vector<Event>& events) {
    using K = Event::Kind;
    for (const Contact& found : contacts) {
        // The older collider of a pair always hears first, whatever the sweep order.
        // Which collider is older is a coin toss in a crowd: chosen without a branch.
        Contact c = found;
        const bool flip = c.idA > c.idB;
        const float sign = flip ? -1.f : 1.f;
        c.a = flip ? found.b : found.a;
        c.b = flip ? found.a : found.b;
        c.idA = flip ? found.idB : found.idA;
        c.idB = flip ? found.idA : found.idB;
        c.c.normal = found.c.normal * sign;
        c.relativeVelocity = found.relativeVelocity * sign;
        uint64_t key = PairKey(c.idA, c.idB);
        bool fresh = false;
        Pair& p = c.pair >= 0 ? pairs_[c.pair] : AddPair(key, fresh);
        bool kindChanged = !fresh && p.trigger != c.trigger;
        p.lastStep = stepCount_;
        if (!fresh && !kindChanged) {
            if (c.trigger)
                events.push_back({K::TriggerStay, c.a, c.b, c.idA, c.idB, c.c.point, c.c.normal, key});
            continue;
        }
        p.a = c.a;
        p.b = c.b;
        p.idA = c.idA;
        p.idB = c.idB;
        p.trigger = c.trigger;
        events.push_back({c.trigger ? K::TriggerEnter : K::CollisionEnter, c.a, c.b, c.idA, c.idB, c.c.point,
                          c.c.normal, key, c.relativeVelocity});
    }

    // Pairs not seen this step have separated. A pair whose collider left the world goes quietly.
    std::vector<Event>& exits = exits_;
    exits.clear();
    separated_.clear();
    for (const Pair& p : pairs_) {
        if (p.lastStep == stepCount_) continue;
        if (p.trigger && Live(p.a, p.idA) && Live(p.b, p.idB))
            exits.push_back({K::TriggerExit, p.a, p.b, p.idA, p.idB, Vec3(0), Vec3(0), p.key});
        separated_.push_back(p.key);
    }
    for (uint64_t key : separated_) ErasePair(key);
    if (pairSlots_.size() > 64 && pairs_.size() * 8 < pairSlots_.size())
        ResizePairSlots(pairSlots_.size() / 4);
    // The table's order isn't part of any contract; sorting keeps replays identical.
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    events.insert(events.end(), exits.begin(), exits.end());
}

namespace {

// Every enabled component on the collider's object and, for a compound body, on the body's object.
// Only called for a collider still in the world, which means enabled on an active object, so the
// objects are known to be active. Plain pointers are enough: destroyed components and objects
// keep their memory until the frame ends, and each one is checked again right before it is called.
void Listeners(GameObject* self, GameObject* body, uint8_t hook, std::vector<Component*>& out) {
    out.clear();
    if (!((self->contactHooks() | (body ? body->contactHooks() : 0)) & hook)) return;
    auto add = [&](GameObject* go) {
        for (auto& c : go->components())
            if (c->enabled() && (c->contactHooks() & hook)) out.push_back(c.get());
    };
    add(self);
    if (body && body != self) add(body);
}

}  // namespace

// While the cached shape holds, its bounds hold it too, so a ray that misses them (with a margin
// for rounding) within `reach` misses the shape there. The bounds are read first, from a list of
// their own, and the collider only to confirm a miss.
bool PhysicsWorld::MissesBounds(size_t entry, const RayProbe& ray, float reach) const {
    const RayBox& box = rayBoxes_[entry];
    float tNear = 0, tFar = reach;
    for (int i = 0; i < 3; ++i) {
        if (ray.flat[i]) {
            if (ray.origin[i] < box.lo[i] || ray.origin[i] > box.hi[i]) tFar = -1;
            continue;
        }
        const float t1 = (box.lo[i] - ray.origin[i]) * ray.inverse[i];
        const float t2 = (box.hi[i] - ray.origin[i]) * ray.inverse[i];
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
    }
    // A collider is read while it is in the world: it leaves the world before it is freed.
    return tNear > tFar && box.collider && !(dirty_[entry] & kPose) &&
           box.collider->shapeInput() == box.input;
}

ColliderShape PhysicsWorld::CurrentShape(const Entry& e) const {
    if (e.hasShape && !(dirty_[&e - entries_.data()] & kPose) && e.collider->shapeInput() == e.input)
        return proxies_[e.proxy].shape;
    return e.collider->worldShape();
}

Collider* PhysicsWorld::Live(int entry, uint32_t id) const {
    if (entry < 0 || entry >= static_cast<int>(entries_.size())) return nullptr;
    const Entry& e = entries_[entry];
    return e.collider && e.id == id ? e.collider : nullptr;
}

void PhysicsWorld::Dispatch(const std::vector<Event>& events) {
    using K = Event::Kind;
    std::vector<Component*>& listeners = listeners_;
    auto send = [&](const Event& ev, bool forA) {
        const int selfEntry = forA ? ev.a : ev.b, otherEntry = forA ? ev.b : ev.a;
        const uint32_t selfId = forA ? ev.idA : ev.idB, otherId = forA ? ev.idB : ev.idA;
        Collider* self = Live(selfEntry, selfId);
        Collider* other = Live(otherEntry, otherId);
        if (!self || !other) return;
        // Most events have nobody to hear them: told by the hooks the entry keeps while no
        // object's hooks grew and its body stays, without reading the objects.
        Entry& se = entries_[selfEntry];
        const uint32_t epoch = GameObject::contactHooksEpoch();
        if (se.hooksEpoch == epoch && !(se.hooks & ev.hook())) return;
        GameObject* bodyObject = BodyObjectOf(selfEntry, self);
        if (se.hooksEpoch != epoch && BodyKnown(selfEntry, self)) {
            se.hooks = se.object->contactHooks() | (bodyObject ? bodyObject->contactHooks() : 0);
            se.hooksEpoch = epoch;
        }
        // An earlier listener may disable a later one; deactivating the object unregisters self.
        Listeners(se.object, bodyObject, ev.hook(), listeners);
        if (listeners.empty()) return;
        std::optional<Collision> col;
        if (ev.kind == K::CollisionEnter) {
            col.emplace();
            col->collider = other;
            col->gameObject = other->gameObject();
            col->transform = other->transform();
            col->rigidbody = BodyOf(otherEntry, other);
            col->point = ev.point;
            col->normal = forA ? ev.normal : -ev.normal;
            col->relativeVelocity = forA ? ev.relativeVelocity : -ev.relativeVelocity;
        }
        for (Component* comp : listeners) {
            if (!comp->isActiveAndEnabled()) continue;
            if (!Live(selfEntry, selfId)) return;  // a callback took one of them away
            other = Live(otherEntry, otherId);
            if (!other) return;
            switch (ev.kind) {
                case K::TriggerEnter:
                    comp->OnTriggerEnter(*other);
                    break;
                case K::TriggerStay:
                    comp->OnTriggerStay(*other);
                    break;
                case K::TriggerExit:
                    comp->OnTriggerExit(*other);
                    break;
                case K::CollisionEnter:
                    comp->OnCollisionEnter(*col);
                    break;
            }
        }
    };
    // Each event needs both colliders' entries, objects, component lists and components, each
    // found through the one before: they are asked for in that order, further ahead the earlier.
    auto object = [this](int entry) -> GameObject* {
        return entry < static_cast<int>(entries_.size()) && entries_[entry].collider ? entries_[entry].object
                                                                                     : nullptr;
    };
    const size_t n = events.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            for (int e : {events[i + 2 * kAhead].a, events[i + 2 * kAhead].b})
                if (e < static_cast<int>(entries_.size())) __builtin_prefetch(&entries_[e]);
        }
        if (i + kAhead < n) {
            __builtin_prefetch(object(events[i + kAhead].a));
            __builtin_prefetch(object(events[i + kAhead].b));
        }
        // The components only of an object with a listener for the event (compound bodies aside).
        if (i + kAhead / 2 < n) {
            const Event& ahead = events[i + kAhead / 2];
            for (int e : {ahead.a, ahead.b})
                if (GameObject* go = object(e); go && (go->contactHooks() & ahead.hook()))
                    __builtin_prefetch(go->components().data());
        }
        if (i + kAhead / 4 < n) {
            const Event& ahead = events[i + kAhead / 4];
            for (int e : {ahead.a, ahead.b})
                if (GameObject* go = object(e); go && (go->contactHooks() & ahead.hook()))
                    for (const auto& c : go->components()) __builtin_prefetch(c.get());
        }
        send(events[i], true);
        send(events[i], false);
    }
}

// ---- queries ----

bool PhysicsWorld::RayProbe::Start(const Ray& ray, float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0 || !IsFinite(ray.origin) || !IsFinite(ray.direction) ||
        glm::dot(ray.direction, ray.direction) < 1e-12f)
        return false;
    origin = ray.origin;
    dir = math::Normalized(ray.direction);
    for (int i = 0; i < 3; ++i) {
        flat[i] = std::fabs(dir[i]) < 1e-12f;
        inverse[i] = flat[i] ? 0.f : 1.f / dir[i];
    }
    return true;
}

// The collider of an entry a ray may hit within `reach`, and passes the world's filters; else null.
// Nearly every collider a ray passes is confirmed missed with a read of its designer values alone,
// so the colliders are asked for a few entries ahead.
Collider* PhysicsWorld::RayCandidate(size_t entry, const RayProbe& ray, float reach, int layerMask,
                                     bool hitTriggers) const {
    if (entry + kAhead < rayBoxes_.size())
        if (const Collider* next = rayBoxes_[entry + kAhead].collider) next->PrefetchDesign();
    if (MissesBounds(entry, ray, reach)) return nullptr;
    const Entry& e = entries_[entry];
    Collider* c = e.collider;
    if (!c || !e.ref) return nullptr;
    if (!c->isActiveAndEnabled()) return nullptr;
    if ((c->isTrigger && !hitTriggers) || !InMask(c->gameObject()->layer(), layerMask)) return nullptr;
    return c;
}

// The nearest hit, the earliest entry of equal ones; once one is found, an entry whose bounds lie
// beyond it is passed over.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers) const {
    RayProbe probe;
    if (!probe.Start(ray, maxDistance)) return false;
    const Collider* best = nullptr;
    float bestDistance = maxDistance;
    Vec3 bestNormal{0, 0, 0};
    for (size_t i = 0; i < entries_.size(); ++i) {
        Collider* c = RayCandidate(i, probe, bestDistance, layerMask, hitTriggers);
        if (!c) continue;
        float distance = 0;
        Vec3 normal{0, 0, 0};
        if (!geom::RayHit(CurrentShape(entries_[i]), probe.origin, probe.dir, maxDistance, distance, normal))
            continue;
        if (best && !(distance < bestDistance)) continue;
        best = c;
        bestDistance = distance;
        bestNormal = normal;
    }
    if (!best) return false;
    best->FillHit(probe.origin, probe.dir, bestDistance, bestNormal, hit);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    RayProbe probe;
    if (!probe.Start(ray, maxDistance)) return hits;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Collider* c = RayCandidate(i, probe, maxDistance, layerMask, hitTriggers);
        if (!c) continue;
        RaycastHit h;
        if (c->RaycastShape(CurrentShape(entries_[i]), ray, h, maxDistance)) hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   bool hitTriggers) const {
    std::vector<Collider*> out;
    if (!(radius >= 0) || !IsFinite(center)) return out;
    ColliderShape probe;
    probe.kind = ColliderShape::Kind::Sphere;
    probe.center = center;
    probe.radius = radius;
    for (const Entry& e : entries_) {
        Collider* c = e.collider;
        if (!c || !e.ref || !c->isActiveAndEnabled()) continue;
        if ((c->isTrigger && !hitTriggers) || !InMask(c->gameObject()->layer(), layerMask)) continue;
        if (geom::Overlap(probe, CurrentShape(e), nullptr)) out.push_back(c);
    }
    return out;
}

}  // namespace suds
