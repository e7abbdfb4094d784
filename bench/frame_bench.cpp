// One whole engine frame of a heavy runner-sized scene: objects, running tweens, colliders, triggers.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

using namespace suds;

namespace {

// Sways sideways every frame, as runner props and soap pieces do.
struct Sway : ComponentT<Sway> {
    float phase = 0;
    void Update() override {
        phase += GetTime().deltaTime;
        Vec3 p = transform()->localPosition();
        p.x = std::sin(phase * 3.f) * 2.f;
        transform()->SetLocalPosition(p);
    }
};

void BuildScene(Engine& engine, int objects, int tweens, int colliders, int triggers) {
    engine.scenes.Register("Heavy", [=](Scene&) {
        for (int i = 0; i < objects; ++i) {
            GameObject* g = GameObject::Create("obj" + std::to_string(i));
            g->transform()->SetPosition({static_cast<float>(i % 7) - 3.f, 0, static_cast<float>(i) * 0.25f});
            if (i < colliders) {
                g->AddComponent<Sway>()->phase = static_cast<float>(i);
                auto* c = g->AddComponent<SphereCollider>();
                c->radius = 0.4f;
                c->isTrigger = i < triggers;
                if (i % 3 == 0) g->AddComponent<Rigidbody>()->isKinematic = true;
            }
        }
    });
    engine.LoadSceneNow("Heavy");
    int made = 0;
    engine.ForEachObject([&](GameObject* g) {
        if (made >= tweens) return false;
        Tweens::MoveY(g->transform(), 1.f, 2.f).SetLoops(-1, LoopType::Yoyo);
        ++made;
        return true;
    });
}

void BM_HeavyFrame(benchmark::State& state) {
    Engine engine;
    engine.log.ClearSinks();
    BuildScene(engine, 2000, 500, 300, 100);
    for (int i = 0; i < 5; ++i) engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.counters["tweens"] = static_cast<double>(Tweens::Count());
}
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMicrosecond);

// Loading the heavy scene over itself: the old objects are torn down, the new ones built and woken.
void BM_HeavySceneLoad(benchmark::State& state) {
    Engine engine;
    engine.log.ClearSinks();
    const int objects = static_cast<int>(state.range(0));
    BuildScene(engine, objects, 0, objects / 7, objects / 20);
    for (auto _ : state) engine.LoadSceneNow("Heavy");
}
BENCHMARK(BM_HeavySceneLoad)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
