// PhysicsWorld: the registered colliders and bodies, stepped once per fixed step by the engine.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"

namespace suds {

class Rigidbody;
struct RaycastHit;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0, -9.81f, 0};

    // One fixed step: integrates bodies, pushes dynamic bodies out of solid colliders, then sends
    // trigger and collision callbacks.
    void Step(float dt);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       bool hitTriggers) const;
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask,
                                         bool hitTriggers) const;

    size_t colliderCount() const { return liveColliders_; }
    size_t pairCount() const { return pairs_.size(); }

    // Called by colliders and bodies as they are enabled and disabled.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);

private:
    struct Entry {
        Collider* collider = nullptr;  // null once it has left the world
        Ref<Collider> ref;             // guards against a collider freed without leaving
        uint32_t id = 0;
        Transform* transform = nullptr;  // a component never changes objects
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;  // refreshed every step
        // The transform and its parents with their pose versions as they were when the shape and
        // the body lookup were made. While the chain and its versions hold, neither is redone;
        // deeper chains than this are redone every step.
        static constexpr int kChain = 4;
        Transform* chain[kChain] = {};
        uint32_t versions[kChain] = {};
        bool chainFits = false;
        uint32_t bodyGeneration = 0;  // 0: no cached lookup
        bool hasShape = false;
        Collider::ShapeInput input;  // what the proxy's shape was made from
        Vec3 lastCenter{0, 0, 0};    // the shape's centre at the step before, where a sweep starts
        int proxy = -1;              // its place in the sweep list; -1 until it joins it
    };
    // What the sweep needs of a collider, kept small and in sweep order so that sorting and
    // sweeping stay in cache; the entries themselves stay in registration order.
    struct alignas(64) Proxy {
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // world bounds (for a sweeping collider, of its whole path)
        Rigidbody* body = nullptr;
        int entry = 0;
        bool valid = false;    // false while the transform holds non-finite numbers
        bool sweeps = false;   // its body sweeps for triggers and it moved in this step
        bool trigger = false;  // the collider's isTrigger, as of this step
        ColliderShape shape;   // the volume in world space
    };
    struct Pair {
        Ref<Collider> a, b;
        uint32_t idA = 0, idB = 0;
        bool trigger = false;
        uint32_t lastStep = 0;
    };
    struct Contact;
    struct Event;

    void Compact();
    void CompactBodies();
    void DropLeftColliders();
    void Integrate(float dt);
    void RefreshEntries();
    void Refresh(Entry& e, Proxy& p) const;
    Rigidbody* BodyOf(int entry, const Collider* c) const;
    void SortEntries();
    void FindContacts(std::vector<Contact>& out);
    struct SweptContact;
    void SweepPair(const Proxy& sweeper, const Proxy& other, Contact c, std::vector<SweptContact>& out) const;
    void ResolveContacts(const std::vector<Contact>& contacts);
    void UpdatePairs(const std::vector<Contact>& contacts, std::vector<Event>& events);
    void Dispatch(const std::vector<Event>& events);
    // The collider of an entry while it still holds the one registered under `id`, else null.
    Collider* Live(int entry, uint32_t id) const;

    std::vector<Entry> entries_;  // registered colliders, in registration order
    std::vector<Proxy> proxies_;  // nearly sorted along the sweep axis
    struct BodyEntry {
        Rigidbody* body = nullptr;  // null once it has left the world
        Transform* transform = nullptr;
    };
    std::vector<BodyEntry> bodies_;
    std::unordered_map<uint64_t, Pair> pairs_;
    // Scratch lists of one step, kept to save allocations.
    std::vector<Contact> contacts_;
    std::vector<SweptContact> swept_;
    std::vector<Event> events_;
    std::vector<Event> exits_;
    std::vector<Component*> listeners_;
    size_t liveColliders_ = 0;
    bool collidersLeft_ = false;  // since the last compaction
    bool collidersJoined_ = false;
    uint32_t bodyGeneration_ = 1;       // changes whenever a body joins or leaves
    uint32_t refreshedGeneration_ = 0;  // the generation the entries' bodies were looked up in
    uint32_t nextId_ = 1;
    uint32_t stepCount_ = 0;
    int sweepAxis_ = 0;
    float dt_ = 0.02f;
};

}  // namespace suds
