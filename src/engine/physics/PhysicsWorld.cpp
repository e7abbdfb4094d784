// PhysicsWorld: integration, sort-and-sweep broad phase, contact push-out and the pair callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace suds {

struct PhysicsWorld::Contact {
    int a = 0, b = 0;  // entry indices
    geom::Contact c;   // c.normal moves a out of b
    bool trigger = false;
    Vec3 relativeVelocity{0, 0, 0};  // a's minus b's, before the push-out stops them
};

struct PhysicsWorld::Event {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind;
    Ref<Collider> a, b;
    uint32_t idA = 0, idB = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // from b towards a
    uint64_t key = 0;
    Vec3 relativeVelocity{0, 0, 0};  // a's minus b's
};

namespace {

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

bool IsDynamic(const Rigidbody* rb) {
    return rb && !rb->isKinematic;
}

}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : entries_)
        if (e.collider && e.ref) e.collider->world_ = nullptr, e.collider->slot_ = -1;
    for (BodyEntry& e : bodies_)
        if (e.body) e.body->world_ = nullptr, e.body->slot_ = -1;
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->world_) return;
    Entry e;
    e.collider = c;
    e.ref = c;
    e.id = nextId_++;
    e.transform = c->transform();
    if (nextId_ == 0) nextId_ = 1;  // zero never names a collider
    c->world_ = this;
    c->slot_ = static_cast<int>(entries_.size());
    c->worldId_ = e.id;
    entries_.push_back(std::move(e));
    ++liveColliders_;
    collidersJoined_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->world_ != this) return;
    if (c->slot_ >= 0 && c->slot_ < static_cast<int>(entries_.size()) && entries_[c->slot_].collider == c) {
        entries_[c->slot_].collider = nullptr;
        --liveColliders_;
        collidersLeft_ = true;
    }
    c->world_ = nullptr;
    c->slot_ = -1;
    c->worldId_ = 0;
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (!b || b->world_) return;
    b->world_ = this;
    b->slot_ = static_cast<int>(bodies_.size());
    b->hasLastPosition_ = false;
    bodies_.push_back({b, b->transform()});
    if (++bodyGeneration_ == 0) bodyGeneration_ = 1;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b || b->world_ != this) return;
    if (b->slot_ >= 0 && b->slot_ < static_cast<int>(bodies_.size()) && bodies_[b->slot_].body == b)
        bodies_[b->slot_].body = nullptr;
    b->world_ = nullptr;
    b->slot_ = -1;
    if (++bodyGeneration_ == 0) bodyGeneration_ = 1;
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
    std::vector<Contact> contacts;
    FindContacts(contacts);
    ResolveContacts(contacts);
    std::vector<Event> events;
    UpdatePairs(contacts, events);
    Dispatch(events);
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
            proxies_.push_back({Vec3(0), Vec3(0), nullptr, static_cast<int>(i), false});
        }
    }
    collidersLeft_ = collidersJoined_ = false;
}

void PhysicsWorld::DropLeftColliders() {
    std::vector<int> remap(entries_.size(), -1);
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (!entries_[r].collider) continue;
        if (w != r) {
            entries_[w] = std::move(entries_[r]);
            entries_[w].collider->slot_ = static_cast<int>(w);
        }
        remap[r] = static_cast<int>(w);
        ++w;
    }
    entries_.resize(w);
    liveColliders_ = w;

    size_t pw = 0;
    for (Proxy& p : proxies_) {
        int moved = remap[p.entry];
        if (moved < 0) continue;
        p.entry = moved;
        proxies_[pw++] = p;
    }
    proxies_.resize(pw);
    for (size_t i = 0; i < proxies_.size(); ++i) entries_[proxies_[i].entry].proxy = static_cast<int>(i);
}

void PhysicsWorld::CompactBodies() {
    size_t w = 0;
    for (size_t r = 0; r < bodies_.size(); ++r) {
        Rigidbody* b = bodies_[r].body;
        if (!b) continue;
        if (w != r) {
            bodies_[w] = bodies_[r];
            b->slot_ = static_cast<int>(w);
        }
        ++w;
    }
    bodies_.resize(w);
}

void PhysicsWorld::Integrate(float dt) {
    for (const BodyEntry& be : bodies_) {
        Rigidbody* rb = be.body;
        if (!rb) continue;
        Transform* t = be.transform;
        if (rb->hasMove_) t->SetPosition(rb->movePosition_);
        if (rb->hasTurn_) t->SetRotation(rb->moveRotation_);
        rb->hasMove_ = rb->hasTurn_ = false;

        if (rb->isKinematic) {
            Vec3 now = t->position();
            rb->stepVelocity_ = rb->hasLastPosition_ ? (now - rb->lastPosition_) / dt : Vec3(0);
            rb->lastPosition_ = now;
            rb->hasLastPosition_ = true;
            rb->force_ = rb->torque_ = Vec3(0);
            continue;
        }

        Vec3 v = rb->velocity;
        if (rb->useGravity) v += gravity * dt;
        v += rb->force_ * dt;
        if (rb->drag > 0) v /= 1.f + rb->drag * dt;
        v *= PositionFreedom(*rb);
        Vec3 w = rb->angularVelocity + rb->torque_ * dt;
        if (rb->angularDrag > 0) w /= 1.f + rb->angularDrag * dt;
        w *= RotationFreedom(*rb);
        rb->force_ = rb->torque_ = Vec3(0);
        if (!IsFinite(v) || !IsFinite(w)) {
            LogWarning("Rigidbody on '" + rb->name() + "' reached a non-finite velocity; it is stopped.");
            v = w = Vec3(0);
        }
        rb->velocity = v;
        rb->angularVelocity = w;
        if (v != Vec3(0)) t->SetPosition(t->position() + v * dt);
        float speed = glm::length(w);
        if (speed > 1e-9f) t->SetRotation(glm::angleAxis(speed * dt, w / speed) * t->rotation());
        rb->stepVelocity_ = v;
        rb->lastPosition_ = t->position();
        rb->hasLastPosition_ = true;
    }
}

Rigidbody* PhysicsWorld::LookUpBody(Entry& e) const {
    Transform* t = e.transform;
    if (e.bodyGeneration == bodyGeneration_) {
        bool same = true;
        Transform* p = t;
        for (int i = 0; i < Entry::kChain && same; ++i) {
            same = e.chain[i] == p;
            if (p) p = p->parent();
        }
        if (same && !p) return e.body;
    }
    e.body = e.collider->attachedRigidbody();
    Transform* p = t;
    for (int i = 0; i < Entry::kChain; ++i) {
        e.chain[i] = p;
        if (p) p = p->parent();
    }
    e.bodyGeneration = p ? 0 : bodyGeneration_;  // too deep to remember
    return e.body;
}

void PhysicsWorld::RefreshEntries() {
    for (Entry& e : entries_) {
        Collider* c = e.collider;
        Proxy& p = proxies_[e.proxy];
        p.body = LookUpBody(e);
        e.shape = c->ShapeIn(e.transform->localToWorldMatrix());
        p.valid = geom::IsFinite(e.shape);
        if (!p.valid) continue;
        Bounds b = geom::ShapeBounds(e.shape);
        p.lo = b.min();
        p.hi = b.max();
    }
    refreshedGeneration_ = bodyGeneration_;
}

// While no body has come or gone since the entries were refreshed, their lookups still hold.
Rigidbody* PhysicsWorld::BodyOf(const Collider* c) const {
    if (bodyGeneration_ == refreshedGeneration_ && c->slot_ >= 0 &&
        c->slot_ < static_cast<int>(entries_.size()) && entries_[c->slot_].collider == c &&
        entries_[c->slot_].bodyGeneration != 0)
        return entries_[c->slot_].body;
    return c->attachedRigidbody();
}

// Sweeps along the axis the colliders spread over most. Between steps the order barely changes,
// so insertion sort runs in close to linear time; a change of axis re-sorts from scratch.
void PhysicsWorld::SortEntries() {
    const size_t n = proxies_.size();
    if (n < 2) return;
    glm::dvec3 sum(0), sum2(0);
    size_t counted = 0;
    for (const Proxy& p : proxies_) {
        if (!p.valid) continue;
        glm::dvec3 c = glm::dvec3(p.lo + p.hi) * 0.5;
        sum += c;
        sum2 += c * c;
        ++counted;
    }
    if (counted < 2) return;
    glm::dvec3 mean = sum / static_cast<double>(counted);
    glm::dvec3 var = sum2 / static_cast<double>(counted) - mean * mean;
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (var[i] > var[best]) best = i;
    bool switchAxis = best != sweepAxis_ && var[best] > var[sweepAxis_] * 1.5;
    if (switchAxis) sweepAxis_ = best;
    auto key = [ax = sweepAxis_](const Proxy& p) { return p.valid ? p.lo[ax] : INFINITY; };
    bool moved = switchAxis;
    if (switchAxis) {
        std::stable_sort(proxies_.begin(), proxies_.end(),
                         [&](const Proxy& x, const Proxy& y) { return key(x) < key(y); });
    } else {
        for (size_t i = 1; i < n; ++i) {
            float k = key(proxies_[i]);
            if (!(k < key(proxies_[i - 1]))) continue;
            moved = true;
            Proxy moving = proxies_[i];
            size_t j = i;
            while (j > 0 && k < key(proxies_[j - 1])) {
                proxies_[j] = proxies_[j - 1];
                --j;
            }
            proxies_[j] = moving;
        }
    }
    if (moved)
        for (size_t i = 0; i < n; ++i) entries_[proxies_[i].entry].proxy = static_cast<int>(i);
}

void PhysicsWorld::FindContacts(std::vector<Contact>& out) {
    const int ax = sweepAxis_;
    const int o1 = (ax + 1) % 3, o2 = (ax + 2) % 3;
    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& a = proxies_[i];
        if (!a.valid) continue;
        for (size_t j = i + 1; j < n; ++j) {
            const Proxy& b = proxies_[j];
            if (!b.valid || b.lo[ax] > a.hi[ax]) break;  // invalid proxies sort last
            if (!a.body && !b.body) continue;            // two static colliders never report
            if (a.body == b.body) continue;              // parts of one compound body
            if (b.lo[o1] > a.hi[o1] || a.lo[o1] > b.hi[o1] || b.lo[o2] > a.hi[o2] || a.lo[o2] > b.hi[o2])
                continue;
            const Entry& ea = entries_[a.entry];
            const Entry& eb = entries_[b.entry];
            Contact c;
            if (!geom::Overlap(ea.shape, eb.shape, &c.c)) continue;
            c.a = a.entry;
            c.b = b.entry;
            c.trigger = ea.collider->isTrigger || eb.collider->isTrigger;
            if (!c.trigger)
                c.relativeVelocity = (a.body ? a.body->pointVelocity() : Vec3(0)) -
                                     (b.body ? b.body->pointVelocity() : Vec3(0));
            out.push_back(c);
        }
    }
}

// Pushes dynamic bodies out of what they hit and stops them along the normal. A body moved by
// an earlier contact is tested again from its new place, so stacked contacts don't over-push.
void PhysicsWorld::ResolveContacts(const std::vector<Contact>& contacts) {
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
        if (!geom::Overlap(ea.collider->worldShape(), eb.collider->worldShape(), &now)) continue;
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

void PhysicsWorld::UpdatePairs(const std::vector<Contact>& contacts, std::vector<Event>& events) {
    using K = Event::Kind;
    for (const Contact& found : contacts) {
        // The older collider of a pair always hears first, whatever the sweep order.
        Contact c = found;
        if (entries_[c.a].id > entries_[c.b].id) {
            std::swap(c.a, c.b);
            c.c.normal = -c.c.normal;
            c.relativeVelocity = -c.relativeVelocity;
        }
        const Entry& ea = entries_[c.a];
        const Entry& eb = entries_[c.b];
        uint64_t key = PairKey(ea.id, eb.id);
        auto [it, fresh] = pairs_.try_emplace(key);
        Pair& p = it->second;
        bool kindChanged = !fresh && p.trigger != c.trigger;
        p.lastStep = stepCount_;
        if (!fresh && !kindChanged) {
            if (c.trigger)
                events.push_back({K::TriggerStay, ea.ref, eb.ref, ea.id, eb.id, c.c.point, c.c.normal, key});
            continue;
        }
        p.a = ea.ref;
        p.b = eb.ref;
        p.idA = ea.id;
        p.idB = eb.id;
        p.trigger = c.trigger;
        events.push_back({c.trigger ? K::TriggerEnter : K::CollisionEnter, ea.ref, eb.ref, ea.id, eb.id,
                          c.c.point, c.c.normal, key, c.relativeVelocity});
    }

    // Pairs not seen this step have separated. A pair whose collider left the world goes quietly.
    std::vector<Event> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.lastStep == stepCount_) {
            ++it;
            continue;
        }
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        bool bothIn =
            a && b && a->world_ == this && b->world_ == this && a->worldId_ == p.idA && b->worldId_ == p.idB;
        if (bothIn && p.trigger)
            exits.push_back({K::TriggerExit, p.a, p.b, p.idA, p.idB, Vec3(0), Vec3(0), it->first});
        it = pairs_.erase(it);
    }
    // The map's order isn't part of any contract; sorting keeps replays identical.
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    events.insert(events.end(), exits.begin(), exits.end());
}

namespace {

// Everything that hears about `self`'s contacts: the components of its object and, when the
// rigid body sits on a parent, those of the body's object.
// Every enabled component on the collider's object and, for a compound body, on the body's object.
// Plain pointers are enough: destroyed components and objects keep their memory until the frame
// ends, and each one is checked again right before it is called.
void Listeners(Collider* self, Rigidbody* body, std::vector<Component*>& out) {
    out.clear();
    auto add = [&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (auto& c : go->components())
            if (c->isActiveAndEnabled()) out.push_back(c.get());
    };
    add(self->gameObject());
    if (body && body->gameObject() != self->gameObject()) add(body->gameObject());
}

}  // namespace

void PhysicsWorld::Dispatch(const std::vector<Event>& events) {
    using K = Event::Kind;
    // Being registered under the same id means enabled on an active object, as it was found.
    auto alive = [this](const Ref<Collider>& ref, uint32_t id) -> Collider* {
        Collider* c = ref.Get();
        return c && c->world_ == this && c->worldId_ == id ? c : nullptr;
    };
    std::vector<Component*> listeners;
    auto send = [&](const Event& ev, bool forA) {
        const Ref<Collider>& selfRef = forA ? ev.a : ev.b;
        const Ref<Collider>& otherRef = forA ? ev.b : ev.a;
        uint32_t selfId = forA ? ev.idA : ev.idB, otherId = forA ? ev.idB : ev.idA;
        Collider* self = alive(selfRef, selfId);
        if (!self || !alive(otherRef, otherId)) return;
        Collision col;
        if (ev.kind == K::CollisionEnter) {
            Collider* other = otherRef.Get();
            Rigidbody* otherBody = BodyOf(other);
            col.collider = other;
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            col.rigidbody = otherBody;
            col.point = ev.point;
            col.normal = forA ? ev.normal : -ev.normal;
            col.relativeVelocity = forA ? ev.relativeVelocity : -ev.relativeVelocity;
        }
        // An earlier listener may disable a later one; deactivating the object unregisters self.
        Listeners(self, BodyOf(self), listeners);
        for (Component* comp : listeners) {
            if (!comp->isActiveAndEnabled()) continue;
            Collider* other = alive(otherRef, otherId);
            if (!alive(selfRef, selfId) || !other) return;  // a callback took one of them away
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
                    comp->OnCollisionEnter(col);
                    break;
            }
        }
    };
    for (const Event& ev : events) {
        send(ev, true);
        send(ev, false);
    }
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers) const {
    auto all = RaycastAll(ray, maxDistance, layerMask, hitTriggers);
    if (all.empty()) return false;
    hit = std::move(all.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    if (std::isnan(maxDistance) || maxDistance < 0 || !IsFinite(ray.origin) || !IsFinite(ray.direction) ||
        glm::dot(ray.direction, ray.direction) < 1e-12f)
        return hits;
    for (const Entry& e : entries_) {
        Collider* c = e.collider;
        if (!c || !e.ref || !c->isActiveAndEnabled()) continue;
        if ((c->isTrigger && !hitTriggers) || !InMask(c->gameObject()->layer(), layerMask)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) hits.push_back(std::move(h));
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
        if (geom::Overlap(probe, c->worldShape(), nullptr)) out.push_back(c);
    }
    return out;
}

}  // namespace suds
