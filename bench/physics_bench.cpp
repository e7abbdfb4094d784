// Physics step cost with many moving trigger colliders, to check that it grows close to linearly;
// and a shelf of static trigger cells with a few bodies on it, stepped and cast at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace suds;

struct Counter : ComponentT<Counter> {
    long* enters = nullptr;
    void OnTriggerEnter(Collider&) override { ++*enters; }
};

// Colliders spread along a track at a fixed density (two per metre on a 6 m wide band, like the
// runner's), each with a kinematic body. Every `moveEvery`-th one sways sideways every step, so
// pairs keep starting and ending and the sweep order keeps changing; the rest stand still.
void TriggerStep(benchmark::State& state, int moveEvery) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.log.ClearSinks();
    engine.random.Seed(7);
    long enters = 0;
    std::vector<Transform*> moving;
    std::vector<float> baseX;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("c");
        float x = engine.random.Range(-3.f, 3.f);
        float z = engine.random.Range(0.f, n * 0.5f);
        go->transform()->SetPosition({x, 0, z});
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = 0.3f;
        s->isTrigger = (i % 2) == 0;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<Counter>()->enters = &enters;
        if (i % moveEvery != 0) continue;
        moving.push_back(go->transform());
        baseX.push_back(x);
    }
    PhysicsWorld& world = engine.physics();
    world.Step(0.02f);
    int frame = 0;
    // The time per iteration includes moving the colliders' transforms; "step_us" is the physics
    // step alone (its median over the iterations).
    std::vector<double> steps;
    steps.reserve(1 << 16);
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < moving.size(); ++i) {
            Vec3 p = moving[i]->localPosition();
            p.x = baseX[i] + 0.5f * std::sin(0.1f * frame + static_cast<float>(i * moveEvery));
            moving[i]->SetLocalPosition(p);
        }
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(0.02f);
        const auto t1 = std::chrono::steady_clock::now();
        if (steps.size() < steps.capacity())
            steps.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(enters);
    if (!steps.empty()) {
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
        state.counters["step_us"] = steps[steps.size() / 2];
    }
    state.counters["pairs"] = static_cast<double>(world.pairCount());
    state.counters["per_collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every collider moves every step.
void BM_TriggerStep(benchmark::State& state) {
    TriggerStep(state, 1);
}
BENCHMARK(BM_TriggerStep)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One in ten moves, as on a track where most gates and pickups stand still.
void BM_TriggerStepMostlyStill(benchmark::State& state) {
    TriggerStep(state, 10);
}
BENCHMARK(BM_TriggerStepMostlyStill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A level-like scene: `n` static colliders (solid boxes and trigger pickups, no bodies) strewn along
// a track, and a few hundred kinematic trigger balls running down it, a few metres per second each.
// Only the runners move, so a step should cost little more for the statics than reading them.
void BM_StaticTrackStep(benchmark::State& state) {
    const int statics = static_cast<int>(state.range(0));
    const int runners = static_cast<int>(state.range(1));
    Engine engine;
    engine.log.ClearSinks();
    engine.random.Seed(7);
    long enters = 0;
    const float length = statics * 0.5f;
    for (int i = 0; i < statics; ++i) {
        GameObject* go = GameObject::Create("s");
        go->transform()->SetPosition({engine.random.Range(-3.f, 3.f), 0, engine.random.Range(0.f, length)});
        if (i % 2 == 0) {
            go->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        } else {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = 0.3f;
            s->isTrigger = true;
        }
    }
    std::vector<Transform*> moving;
    std::vector<float> speed;
    for (int i = 0; i < runners; ++i) {
        GameObject* go = GameObject::Create("r");
        go->transform()->SetPosition({engine.random.Range(-3.f, 3.f), 0, engine.random.Range(0.f, length)});
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = 0.4f;
        s->isTrigger = true;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<Counter>()->enters = &enters;
        moving.push_back(go->transform());
        speed.push_back(engine.random.Range(2.f, 6.f));
    }
    PhysicsWorld& world = engine.physics();
    world.Step(0.02f);
    for (auto _ : state) {
        for (size_t i = 0; i < moving.size(); ++i) {
            Vec3 p = moving[i]->localPosition();
            p.z += speed[i] * 0.02f;
            if (p.z > length) p.z -= length;
            moving[i]->SetLocalPosition(p);
        }
        world.Step(0.02f);
    }
    benchmark::DoNotOptimize(enters);
    state.counters["pairs"] = static_cast<double>(world.pairCount());
}
BENCHMARK(BM_StaticTrackStep)->Args({1000, 200})->Args({10000, 200})->Unit(benchmark::kMicrosecond);

// A shelf: `rows` drawers one above the other, each a row of 30 static trigger cells side by side,
// so that a drawer's cells all overlap along the axis the shelf spreads over most; and a dozen
// kinematic items drifting over it. Nearly every candidate pair of the sweep is two cells.
struct Shelf {
    Engine engine;
    std::vector<Transform*> items;
    long enters = 0;
    explicit Shelf(int rows) {
        engine.log.ClearSinks();
        for (int row = 0; row < rows; ++row) {
            for (int cell = 0; cell < 30; ++cell) {
                GameObject* go = GameObject::Create("cell");
                go->transform()->SetPosition(
                    {0.1f * static_cast<float>(cell), 0.8f * static_cast<float>(row), 0});
                auto* b = go->AddComponent<BoxCollider>();
                b->size = {0.1f, 0.1f, 0.3f};
                b->isTrigger = true;
            }
        }
        for (int i = 0; i < 12; ++i) {
            GameObject* go = GameObject::Create("item");
            go->transform()->SetPosition(
                {0.25f * static_cast<float>(i), 0.8f * static_cast<float>(i % rows), 0});
            go->AddComponent<SphereCollider>()->radius = 0.08f;
            go->AddComponent<Rigidbody>()->isKinematic = true;
            go->AddComponent<Counter>()->enters = &enters;
            items.push_back(go->transform());
        }
        engine.physics().Step(0.02f);
    }
    void Drift(int frame) {
        for (size_t i = 0; i < items.size(); ++i) {
            Vec3 p = items[i]->localPosition();
            p.x = 0.25f * static_cast<float>(i) + 0.2f * std::sin(0.05f * static_cast<float>(frame + i));
            items[i]->SetLocalPosition(p);
        }
    }
};

void BM_ShelfStep(benchmark::State& state) {
    Shelf shelf(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        shelf.Drift(++frame);
        shelf.engine.physics().Step(0.02f);
    }
    benchmark::DoNotOptimize(shelf.enters);
    state.counters["pairs"] = static_cast<double>(shelf.engine.physics().pairCount());
}
BENCHMARK(BM_ShelfStep)->Arg(8)->Unit(benchmark::kMicrosecond);

// Two rays a frame from a camera in front of the shelf, as a pointer and a player's taps cast:
// one onto a cell, one past the shelf.
void BM_ShelfRaycast(benchmark::State& state) {
    Shelf shelf(static_cast<int>(state.range(0)));
    const Vec3 eye{1.5f, 3, -10};
    const Ray onto{eye, Vec3{1.05f, 1.6f, 0} - eye}, past{eye, Vec3{-5, 3, 0} - eye};
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += shelf.engine.physics().Raycast(onto, hit, INFINITY, kAllLayers, true);
        hits += shelf.engine.physics().Raycast(past, hit, INFINITY, kAllLayers, true);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShelfRaycast)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
