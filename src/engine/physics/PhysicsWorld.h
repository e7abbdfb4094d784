// PhysicsWorld: the registered colliders and bodies, stepped once per fixed step by the engine.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/util/LargeArray.h"

namespace suds {

class Rigidbody;
struct RaycastHit;

// The world watches the transforms of its colliders, so that a step refreshes only the colliders
// that moved, however deep they sit.
class PhysicsWorld final : private PoseWatcher {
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
    // What marks an entry for refreshing before the next step.
    enum Dirty : uint8_t {
        kPose = 1,     // its world pose or its designer values changed: a new shape (what a transform sets)
        kChain = 2,    // its chain of parents or a body on it changed: a new body lookup
        kRebound = 4,  // it swept in the last step: bounds back to the shape alone
    };
    // A registered collider. Its first cache line is what every event and every step reads of it
    // (for an event, through a look-up in entry order: one line each); what only the refresh
    // reads, in entry order, follows on the second.
    struct alignas(64) Entry {
        Collider* collider = nullptr;      // null once it has left the world
        Transform* transform = nullptr;    // a component never changes objects
        Rigidbody* body = nullptr;         // valid while kChain is clear
        GameObject* object = nullptr;      // the collider's object
        GameObject* bodyObject = nullptr;  // the body's object, null without a body
        uint32_t id = 0;
        int proxy = -1;     // its proxy; -1 until it has one
        int bodySlot = -1;  // where body was last seen in the body list
        // The contact hooks of the object and the body's object, as of the objects' hook epoch
        // `hooksEpoch` (0: not known), so that an event nobody hears reads neither object.
        uint32_t hooksEpoch = 0;
        uint8_t hooks = 0;
        bool trigger = false;  // the collider's isTrigger, as of the last step
        bool hasShape = false;
        Collider::ShapeInput input;        // what the shape was made from
        Vec3 lastCenter{0, 0, 0};          // the shape's centre at the step before, where a sweep starts
        Ref<Collider> ref;                 // guards against a collider freed without leaving
    };
    // What the contact tests need of a collider, in registration order like the entries.
    struct alignas(64) Proxy {
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // world bounds (for a sweeping collider, of its whole path)
        Rigidbody* body = nullptr;
        int entry = 0;
        uint32_t changed = 0;  // the step its bounds or shape last changed in
        bool valid = false;    // false while the transform holds non-finite numbers
        bool sweeps = false;   // its body sweeps for triggers and it moved in this step
        bool trigger = false;  // the collider's isTrigger, as of this step
        ColliderShape shape;   // the volume in world space
    };
    // A pair of colliders that touched in the last step, named by entry and id like events are.
    struct Pair {
        uint64_t key = 0;  // 0: a free slot
        int a = 0, b = 0;  // entry indices; -1 once the collider has left
        uint32_t idA = 0, idB = 0;
        uint32_t lastStep = 0;
        bool trigger = false;
    };
    struct Contact;
    struct Event;

    void Compact();
    void CompactBodies();
    void DropLeftColliders();
    void Integrate(float dt);
    void RefreshEntries();
    void Refresh(Entry& e, Proxy& p, uint8_t dirty, const Collider::ShapeInput& input, bool trigger);
    bool MoveSphere(Entry& e, Proxy& p, const Collider::ShapeInput& input, bool trigger);
    void OnPoseChanged(int entry, bool hierarchy) override;
    bool BodyKnown(int entry, const Collider* c) const;  // the entry's cached body still holds
    Rigidbody* BodyOf(int entry, const Collider* c) const;
    GameObject* BodyObjectOf(int entry, const Collider* c) const;
    void SortEntries();
    void FindContacts(std::vector<Contact>& out);
    struct SweptContact;
    void SweepPair(const Proxy& sweeper, const Proxy& other, Contact c, std::vector<SweptContact>& out) const;
    void ResolveContacts(const std::vector<Contact>& contacts);
    void UpdatePairs(const std::vector<Contact>& contacts, std::vector<Event>& events);
    void Dispatch(const std::vector<Event>& events);
    // The entry's world shape as it stands now: the cached one while nothing it depends on changed.
    ColliderShape CurrentShape(const Entry& e) const;
    // A ray as the queries test it: a unit direction, with its inverse for the bounds.
    struct RayProbe {
        Vec3 origin{0, 0, 0}, dir{0, 0, 0}, inverse{0, 0, 0};
        bool flat[3] = {};                              // runs along the other axes only
        bool Start(const Ray& ray, float maxDistance);  // false for a ray that finds nothing
    };
    bool MissesBounds(size_t entry, const RayProbe& ray, float reach) const;
    Collider* RayCandidate(size_t entry, const RayProbe& ray, float reach, int layerMask,
                           bool hitTriggers) const;
    // The collider of an entry while it still holds the one registered under `id`, else null.
    Collider* Live(int entry, uint32_t id) const;

    std::vector<Entry, LargeArrayAllocator<Entry>> entries_;  // registered colliders, in registration order
    // Each entry's Dirty bits, apart so that a move writes only here; a deque, so that the places
    // the transforms write to stay put as entries join.
    std::deque<uint8_t> dirty_;
    std::vector<Proxy, LargeArrayAllocator<Proxy>> proxies_;
    // What a ray needs to pass over an entry, in entry order, one cache line each: the bounds grown
    // by a margin for rounding (the whole of space until the entry has a valid shape), and the
    // collider with what its shape was made from, to confirm that the shape still holds.
    struct alignas(64) RayBox {
        Vec3 lo{-INFINITY}, hi{INFINITY};
        Collider::ShapeInput input;
        const Collider* collider = nullptr;  // null while there is nothing to confirm
    };
    std::vector<RayBox, LargeArrayAllocator<RayBox>> rayBoxes_;
    // The sweep list: each proxy's bounds, nearly sorted by the low end along the sweep axis, and
    // its body. The sweep reads this list alone until a pair's bounds overlap on every axis; 32
    // bytes a key keep the list in the core's cache from the sort to the end of the sweep.
    struct SweepKey {
        float lo = INFINITY, hi = INFINITY;        // INFINITY while the proxy isn't valid: it sorts last
        float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;  // along the two other axes, in turn after the sweep axis
        Rigidbody* body = nullptr;
        float key() const { return lo; }
    };
    // What the test of a pair found by the sweep needs first, beside the sweep list in its order:
    // a pair in which neither shape changed reads nothing more.
    struct SweepInfo {
        int proxy = 0;
        int entry = 0;
        uint32_t id = 0;       // the entry's collider id
        uint32_t changed = 0;  // the step its bounds or shape last changed in
        bool trigger = false;
    };
    std::vector<SweepKey, LargeArrayAllocator<SweepKey>> sweep_;
    std::vector<SweepInfo, LargeArrayAllocator<SweepInfo>> sweepInfo_;
    void MoveSweepPlace(size_t from, size_t to);  // copies a place of both lists over another
    std::vector<int> sweepAt_;   // each proxy's place in the sweep list
    std::vector<int> withBody_;  // per place in the sweep list, the first place at or after it with a body
    // The centres of the valid proxies' bounds, summed as they change, for choosing the sweep axis.
    glm::dvec3 centreSum_{0}, centreSquares_{0};
    size_t centresCounted_ = 0;
    void AddCentre(const Vec3& lo, const Vec3& hi);
    void RemoveCentre(const Vec3& lo, const Vec3& hi);
    void UpdateSweepKey(int proxy);
    void WriteSweepKey(const Proxy& p, uint32_t id);
    struct BodyEntry {
        Rigidbody* body = nullptr;  // null once it has left the world
        Transform* transform = nullptr;
        bool sweeps = false;  // its sweepTriggers, as of this step's integration
    };
    // Whether the entry's body sweeps for triggers, read from the body list where it can be.
    bool BodySweeps(Entry& e);
    std::vector<BodyEntry> bodies_;
    std::vector<int> reboundNext_;  // entries that sweep in this step
    // The touching pairs, packed so that walking them reads one short array, and found by key
    // through an open-addressed index (linear probing, a power-of-two size, at most half full).
    struct PairSlot {
        uint64_t key = 0;  // 0: free
        int pair = 0;      // index in pairs_
    };
    std::vector<Pair> pairs_;
    std::vector<PairSlot> pairSlots_;
    int FindPair(uint64_t key) const;
    size_t FindSlot(uint64_t key) const;  // the key's slot, or the free slot where it would go
    Pair& AddPair(uint64_t key, bool& fresh);
    void ErasePair(uint64_t key);
    void ResizePairSlots(size_t size);
    std::vector<uint64_t> separated_;
    // Scratch lists of one step, kept to save allocations.
    std::vector<Contact> contacts_;
    std::vector<SweptContact> swept_;
    struct Candidate {
        int a = 0, b = 0;  // places in the sweep list
    };
    std::vector<Candidate> candidates_;
    std::vector<int> remapScratch_, proxyRemapScratch_;  // DropLeftColliders' maps, kept for their storage
    std::vector<Event> events_;
    std::vector<Event> exits_;
    std::vector<Component*> listeners_;
    size_t liveColliders_ = 0;
    bool collidersLeft_ = false;  // since the last compaction
    bool collidersJoined_ = false;
    bool anyDynamic_ = false;  // a body that isn't kinematic took part in this step
    uint32_t nextId_ = 1;
    uint32_t stepCount_ = 0;
    int sweepAxis_ = 0;
    float dt_ = 0.02f;
};

}  // namespace suds
