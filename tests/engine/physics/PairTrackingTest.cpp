// Pair tracking across many steps: every callback checked against distances worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "PhysicsTestKit.h"

using namespace suds;
using suds::test::PhysicsFixture;
using Strings = std::vector<std::string>;

namespace {

class PairTrackingTest : public PhysicsFixture {};

struct Sphere {
    GameObject* go = nullptr;
    float radius = 0;
    bool trigger = false;
    bool body = false;
};

// Which callbacks a step must give, from the pairs that touch now and those that touched before:
// a pair needs a body on at least one side; trigger pairs enter, stay and exit, solid pairs hit once.
Strings Expected(const std::vector<Sphere>& balls, std::map<std::pair<int, int>, bool>& touching, int frame) {
    Strings want;
    std::map<std::pair<int, int>, bool> now;
    for (size_t i = 0; i < balls.size(); ++i) {
        for (size_t j = i + 1; j < balls.size(); ++j) {
            const Sphere &a = balls[i], &b = balls[j];
            if (!a.body && !b.body) continue;
            Vec3 d = a.go->transform()->position() - b.go->transform()->position();
            float r = a.radius + b.radius;
            if (glm::dot(d, d) > r * r) continue;
            const bool trigger = a.trigger || b.trigger;
            now[{int(i), int(j)}] = trigger;
            const bool was = touching.count({int(i), int(j)}) > 0;
            const char* kind = trigger ? (was ? "stay" : "enter") : (was ? nullptr : "hit");
            if (!kind) continue;
            want.push_back(std::to_string(frame) + ":" + kind + ":" + b.go->name() + "<" + a.go->name());
            want.push_back(std::to_string(frame) + ":" + kind + ":" + a.go->name() + "<" + b.go->name());
        }
    }
    for (const auto& [key, trigger] : touching) {
        if (!trigger || now.count(key)) continue;
        const Sphere &a = balls[key.first], &b = balls[key.second];
        want.push_back(std::to_string(frame) + ":exit:" + b.go->name() + "<" + a.go->name());
        want.push_back(std::to_string(frame) + ":exit:" + a.go->name() + "<" + b.go->name());
    }
    touching = std::move(now);
    std::sort(want.begin(), want.end());
    return want;
}

// Writes "frame:kind:other<self", so that both sides of every pair can be told apart.
struct PairRecorder : ComponentT<PairRecorder> {
    Strings* calls = nullptr;
    void Rec(const char* kind, const Collider& other) {
        calls->push_back(std::to_string(Engine::Get().time.frameCount) + ":" + kind + ":" + other.name() +
                         "<" + name());
    }
    void OnTriggerEnter(Collider& other) override { Rec("enter", other); }
    void OnTriggerStay(Collider& other) override { Rec("stay", other); }
    void OnTriggerExit(Collider& other) override { Rec("exit", other); }
    void OnCollisionEnter(const Collision& c) override { Rec("hit", *c.collider); }
};

// Hundreds of balls, most of them still for many steps, some hanging under a deep chain of
// parents whose top moves now and then, the rest moved by hand a few at a time; pairs keep
// starting and ending, so the pair store grows, shrinks and reuses its places.
TEST_F(PairTrackingTest, CallbacksMatchTheDistancesStepAfterStep) {
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    GameObject* top = GameObject::Create("top");
    Transform* deep = top->transform();
    for (int i = 0; i < 6; ++i) deep = GameObject::Create("link", deep)->transform();

    std::vector<Sphere> balls;
    Strings calls;
    for (int i = 0; i < 200; ++i) {
        Sphere b;
        b.radius = uniform(0.2f, 0.6f);
        b.trigger = i % 3 != 0;
        b.body = i % 4 == 0;
        Transform* parent = i % 10 == 0 ? deep : nullptr;
        b.go = GameObject::Create("b" + std::to_string(i), parent);
        b.go->transform()->SetPosition({uniform(0, 10), 0, uniform(0, 10)});
        auto* s = b.go->AddComponent<SphereCollider>();
        s->radius = b.radius;
        s->isTrigger = b.trigger;
        if (b.body) Body(b.go, true);
        b.go->AddComponent<PairRecorder>()->calls = &calls;
        balls.push_back(b);
    }

    std::map<std::pair<int, int>, bool> touching;
    for (int step = 0; step < 80; ++step) {
        if (step % 15 == 7) top->transform()->SetPosition({uniform(-1, 1), 0, uniform(-1, 1)});
        for (int k = 0; k < 12; ++k) {
            Sphere& b = balls[std::uniform_int_distribution<size_t>(0, balls.size() - 1)(rng)];
            b.go->transform()->SetPosition(b.go->transform()->position() +
                                           Vec3(uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f)));
        }
        calls.clear();
        Steps(1);
        Strings want = Expected(balls, touching, engine->time.frameCount);
        std::sort(calls.begin(), calls.end());
        ASSERT_EQ(calls, want) << "step " << step;
    }
    EXPECT_GT(touching.size(), 20u);  // the scene keeps enough pairs alive to mean something
}

}  // namespace
