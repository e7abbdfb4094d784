// The scene digest: equal states hash equal, and any recorded difference shows.
#include "app/SceneDigest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/SqlitePrefs.h"

namespace suds::app {
namespace {

// Two objects, one a child with a label, a button and an input field, and two preferences,
// stepped one frame: the state every case starts from.
uint64_t DigestAfter(const std::function<void(GameObject*, GameObject*)>& change) {
    // Each call builds its own engine and the same scene, so two digests can differ only through
    // the change passed in. GetPrefs() and Engine::Get() inside a change reach this engine while
    // it is alive.
    Engine engine;
    engine.log.ClearSinks();
    engine.prefs().SetInt("Level", 2);
    engine.prefs().SetString("Name", "Ann");
    engine.scenes.Register("S", [](Scene&) {
        GameObject* a = GameObject::Create("A");
        a->transform()->SetPosition({1, 2, 3});
        GameObject* b = GameObject::Create("B", a->transform());
        b->transform()->SetLocalEulerAngles({0, 45, 0});
        b->AddComponent<TextLabel>()->text = "Level 2";
        b->AddComponent<Button>();
        b->AddComponent<InputField>();
    });
    engine.LoadSceneNow("S");
    engine.Step(1.f / 60.f);
    // The change comes after the step and the digest right after the change, so no further frame
    // can alter the result or add to the frame count.
    change(GameObject::Find("A"), GameObject::Find("B"));
    return SceneDigest(engine);
}

TEST(SceneDigest, EqualRunsMatchAndEveryRecordedFieldCounts) {
    const uint64_t base = DigestAfter([](GameObject*, GameObject*) {});
    // A second run from scratch must match, which fails if anything that varies between runs, such
    // as an address, gets into the hash.
    EXPECT_EQ(DigestAfter([](GameObject*, GameObject*) {}), base);

    // Each entry makes one kind of change to the common state, and its name is printed when the
    // digest misses it. The type entry keeps the number 2 and only turns it from int to float, so
    // the stored type must be hashed beside the value.
    const std::vector<std::pair<const char*, std::function<void(GameObject*, GameObject*)>>> changes = {
        {"name", [](GameObject*, GameObject* b) { b->SetName("C"); }},
        {"active", [](GameObject*, GameObject* b) { b->SetActive(false); }},
        {"one ulp of position",
         [](GameObject* a, GameObject*) {
             Vec3 p = a->transform()->position();
             // The x of 1 becomes the next float towards 2, about 1.00000012, so a digest that
             // rounded positions would miss it.
             p.x = std::nextafter(p.x, 2.f);
             a->transform()->SetPosition(p);
         }},
        {"rotation",
         [](GameObject*, GameObject* b) {
             b->transform()->SetLocalEulerAngles({0, 46, 0});
         }},
        {"order",
         [](GameObject* a, GameObject* b) {
             // B is a child of A, so it has to be freed first; putting A under its own child would
             // close a loop. The same two objects remain with their nesting turned round.
             b->transform()->SetParent(nullptr);
             a->transform()->SetParent(b->transform());
         }},
        {"frame count", [](GameObject*, GameObject*) { Engine::Get().Step(1.f / 60.f); }},
        {"label text", [](GameObject*, GameObject* b) { b->GetComponent<TextLabel>()->text = "Level 3"; }},
        {"component enabled",
         [](GameObject*, GameObject* b) { b->GetComponent<TextLabel>()->SetEnabled(false); }},
        {"button interactable",
         [](GameObject*, GameObject* b) { b->GetComponent<Button>()->interactable = false; }},
        {"input field interactable",
         [](GameObject*, GameObject* b) { b->GetComponent<InputField>()->interactable = false; }},
        {"a preference's value", [](GameObject*, GameObject*) { GetPrefs().SetInt("Level", 3); }},
        {"a preference's type", [](GameObject*, GameObject*) { GetPrefs().SetFloat("Level", 2.f); }},
        {"a text preference", [](GameObject*, GameObject*) { GetPrefs().SetString("Name", "Anne"); }},
        {"a preference gone", [](GameObject*, GameObject*) { GetPrefs().DeleteKey("Name"); }},
        {"a new preference", [](GameObject*, GameObject*) { GetPrefs().SetInt("Gems", 0); }},
    };
    for (const auto& [what, change] : changes) EXPECT_NE(DigestAfter(change), base) << what;
}

// The store a --prefs run uses counts as well as the in-memory one.
TEST(SceneDigest, FilePreferencesCount) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "suds_digest_prefs.db";
    // A database left by an earlier run would bring its old preferences into the digest.
    std::filesystem::remove(path);
    Engine engine;
    engine.log.ClearSinks();
    engine.SetPrefs(platform::SqlitePrefs::Open(path));
    engine.scenes.Register("S", [](Scene&) { GameObject::Create("A"); });
    engine.LoadSceneNow("S");
    engine.prefs().SetInt("Money", 10);
    // No frame is stepped between the digests, so the money is the only thing that changes.
    const uint64_t ten = SceneDigest(engine);
    engine.prefs().SetInt("Money", 11);
    EXPECT_NE(SceneDigest(engine), ten);
    engine.prefs().SetInt("Money", 10);
    // Writing 10 again brings back the first digest: the hash depends on the stored value, not on
    // how often it was written.
    EXPECT_EQ(SceneDigest(engine), ten);
    std::filesystem::remove(path);
}

TEST(SceneDigest, PrintsSixteenHexDigits) {
    // Small values are padded with leading zeros, so digests have one width and can be compared as
    // text.
    EXPECT_EQ(FormatDigest(0x00ab), "00000000000000ab");
    EXPECT_EQ(FormatDigest(~0ull), "ffffffffffffffff");
}

}  // namespace
}  // namespace suds::app
