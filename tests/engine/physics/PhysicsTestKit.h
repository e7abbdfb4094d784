// Helpers shared by the physics tests: a call recorder, a mover and a fixture stepping fixed steps.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "testkit/SceneFixture.h"

namespace suds::test {

// Writes "frame:kind:other" for every physics callback it receives.
struct Recorder : ComponentT<Recorder> {
    // Points to a list owned elsewhere, which must outlive the callbacks; while it is null, Rec
    // writes nothing.
    std::vector<std::string>* calls = nullptr;
    // Listen leaves this null, so a test that wants the full collision data sets it on the
    // returned recorder.
    std::vector<Collision>* collisions = nullptr;
    void Rec(const char* kind, const Collider& other) {
        if (calls)
            calls->push_back(std::to_string(Engine::Get().time.frameCount) + ":" + kind + ":" + other.name());
    }
    void OnTriggerEnter(Collider& other) override { Rec("enter", other); }
    void OnTriggerStay(Collider& other) override { Rec("stay", other); }
    void OnTriggerExit(Collider& other) override { Rec("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Rec("hit", *c.collider);
        if (collisions) collisions->push_back(c);
    }
};

// Moves its object by `step` before every physics step.
struct Mover : ComponentT<Mover> {
    Vec3 step{0, 0, 0};
    // The step is a distance per fixed step, not a speed, and is added to the world position
    // directly.
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + step); }
};

class PhysicsFixture : public SceneFixture {
protected:
    PhysicsFixture() {
        LoadScene("Physics", [](Scene&) {});
    }
    // One frame of exactly one fixed step each.
    void Steps(int n) {
        // A frame as long as the fixed step runs physics once, so the frame numbers in the
        // recorded calls advance by one per step.
        for (int i = 0; i < n; ++i) engine->Step(engine->time.fixedDeltaTime);
    }
    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1), bool trigger = false,
                    Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // Set after parenting and in world space, so pos means the same place with or without a
        // parent.
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        // The size goes into the collider and leaves the transform's scale alone, so tests can
        // change either one separately.
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }
    GameObject* Ball(const std::string& name, Vec3 pos, float radius = 0.5f, bool trigger = false,
                     Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return go;
    }
    // All listeners write to the same list, which keeps the order of callbacks across objects.
    Recorder* Listen(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->calls = &calls;
        return r;
    }
    // Gravity is off unless asked for, so a non-kinematic body does not start falling in tests
    // that are not about gravity.
    Rigidbody* Body(GameObject* go, bool kinematic, bool gravity = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }

    // Entries pile up over steps; a test that checks a single step or case clears the list first.
    std::vector<std::string> calls;
};

}  // namespace suds::test
