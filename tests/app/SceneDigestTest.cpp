// The scene digest: equal states hash equal, and any recorded difference shows.
#include "app/SceneDigest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Engine.h"

namespace suds::app {
namespace {

// Two objects, one a child, stepped one frame: the state every case starts from.
uint64_t DigestAfter(const std::function<void(GameObject*, GameObject*)>& change) {
    Engine engine;
    engine.log.ClearSinks();
    engine.scenes.Register("S", [](Scene&) {
        GameObject* a = GameObject::Create("A");
        a->transform()->SetPosition({1, 2, 3});
        GameObject* b = GameObject::Create("B", a->transform());
        b->transform()->SetLocalEulerAngles({0, 45, 0});
    });
    engine.LoadSceneNow("S");
    engine.Step(1.f / 60.f);
    change(GameObject::Find("A"), GameObject::Find("B"));
    return SceneDigest(engine);
}

TEST(SceneDigest, EqualRunsMatchAndEveryRecordedFieldCounts) {
    const uint64_t base = DigestAfter([](GameObject*, GameObject*) {});
    EXPECT_EQ(DigestAfter([](GameObject*, GameObject*) {}), base);

    const std::vector<std::pair<const char*, std::function<void(GameObject*, GameObject*)>>> changes = {
        {"name", [](GameObject*, GameObject* b) { b->SetName("C"); }},
        {"active", [](GameObject*, GameObject* b) { b->SetActive(false); }},
        {"one ulp of position",
         [](GameObject* a, GameObject*) {
             Vec3 p = a->transform()->position();
             p.x = std::nextafter(p.x, 2.f);
             a->transform()->SetPosition(p);
         }},
        {"rotation",
         [](GameObject*, GameObject* b) {
             b->transform()->SetLocalEulerAngles({0, 46, 0});
         }},
        {"order",
         [](GameObject* a, GameObject* b) {
             b->transform()->SetParent(nullptr);
             a->transform()->SetParent(b->transform());
         }},
        {"frame count", [](GameObject*, GameObject*) { Engine::Get().Step(1.f / 60.f); }},
    };
    for (const auto& [what, change] : changes) EXPECT_NE(DigestAfter(change), base) << what;
}

TEST(SceneDigest, PrintsSixteenHexDigits) {
    EXPECT_EQ(FormatDigest(0x00ab), "00000000000000ab");
    EXPECT_EQ(FormatDigest(~0ull), "ffffffffffffffff");
}

}  // namespace
}  // namespace suds::app
