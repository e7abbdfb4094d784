// The merge scenes as shipped: the values file, its refusals, and each mode played through the pointer.
#include <gtest/gtest.h>

#include "content/MergeLayout.h"
#include "content/MergeScenes.h"
#include "content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "merge/BallController.h"
#include "merge/HolderController.h"
#include "merge/MergeAreaController.h"
#include "merge/MergeClickerGameController.h"
#include "merge/MergeGateController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGateController.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Plays the merge scenes through taps and drags, then reads the controllers to see what the input
// did. The fixture turns UI rectangles and world positions into screen points, so every press goes
// in as a player's would. A scene test calls Load first, because the buttons, the main camera and
// the controller instances are looked up in the loaded scene. The layout file's checks run without
// the fixture: they parse short texts and compare the error each one gives.
class MergeScenesTest : public test::SceneFixture {
protected:
    void Load(const char* scene, bool developer = true) {
        // Scenes are registered once per fixture, so one test can load several. The developer flag
        // counts only on the first call; later calls keep whatever was registered then.
        if (!registered_) content::RegisterScenes(*engine, {developer, ""});
        registered_ = true;
        // A failed ASSERT returns from this helper alone, and the calling test goes on.
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        Frames(2);
    }
    Vec2 ScreenOf(Vec3 world) {
        Vec3 p = Camera::main()->WorldToScreenPoint(world);
        return Vec2(p.x, p.y);
    }
    template <class H>
    Vec2 Aim(H* h) {
        // Aims 0.4 units above the holder's origin. The template serves both holder types, since
        // all it needs from either is transform().
        return ScreenOf(h->transform()->position() + Vec3(0, 0.4f, 0));
    }
    void TapButton(const std::string& name) {
        GameObject* obj = GameObject::Find(name);
        ASSERT_NE(obj, nullptr) << name;
        Rect r = obj->GetComponent<RectTransform>()->ScreenRect();
        Tap(Vec2(r.x + r.width / 2, r.y + r.height / 2));
        Frames(1);
    }
    void Drag(Vec2 from, Vec2 to) {
        Press(from);
        // Eight equal moves, the last one landing exactly on the target: from x 100 to x 180 the
        // pointer visits 110, 120 and so on up to 180. Dividing by 8.f matters, because i / 8 in
        // whole numbers would stay 0 until the final step.
        for (int i = 1; i <= 8; ++i) MoveTo(from + (to - from) * (i / 8.f));
        Release();
        // Gives whatever the release sets off time to play out before the caller reads the
        // holders.
        RunFor(0.8f);
    }
    bool registered_ = false;
};

TEST(MergeLayoutTest, TheShippedFileIsReadAndBadOnesAreRefusedByField) {
    auto shipped = content::MergeLayout::Load(content::MergeLayout::DefaultPath());
    ASSERT_TRUE(shipped);
    // Five is also the exact count the parser demands of ballColors, and the six weapon colours
    // below match weapon levels 1 to 6.
    EXPECT_EQ(shipped->clicker.ballColors.size(), 5u);
    EXPECT_EQ(shipped->runner.weaponColors.size(), 6u);
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text gives only the field under test, so the error can be about nothing else. Indexes
    // in the paths count from 0: with five good weapon colours and "x" as the last part of the
    // sixth, the path is weaponColors[5][2]. The startGates case breaks a rule between two fields,
    // 3 gates for 2 holders, where each number alone is in range.
    const Case cases[] = {
        {"[1]", "m.json: (the file): expected a JSON object"},
        {R"({"gate": {"benchHolders": 0}})",
         "m.json: gate.benchHolders: expected a whole number from 1 to 12"},
        {R"({"clicker": {"ballColors": [[1, 1, 1]]}})",
         "m.json: clicker.ballColors: expected a list of 5 entries"},
        {R"({"runner": {"weaponColors": [[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,1],[1,1,"x"]]}})",
         "m.json: runner.weaponColors[5][2]: expected a number from 0 to 1"},
        {R"({"runner": {"platformLimits": [[2, -2]]}})",
         "m.json: runner.platformLimits[0]: expected a lower limit below the upper one"},
        {R"({"runner": {"obstacles": [[0, 10, 0, 2]]}})",
         "m.json: runner.obstacles[0][2]: expected a width above 0"},
        {R"({"runner": {"obstacles": [[0, 0.5, 1, 2]]}})",
         "m.json: runner.obstacles[0][1]: expected a distance along the track"},
        {R"({"runner": {"obstacles": [[0, 10, 1, 2.5]]}})",
         "m.json: runner.obstacles[0][3]: expected a weapon level from 1 to 6"},
        {R"({"gate": {"benchHolders": 2, "startGates": 3}})",
         "m.json: gate.startGates: expected at most as many gates as benchHolders"},
        {R"({"clicker": {"winLevel": 1}})", "m.json: clicker.winLevel: expected a whole number from 2 to 5"},
        {R"({"gate": {"addGate": {"name": ""}}})", "m.json: gate.addGate.name: expected a name of 1 to 40"},
        // Read as signed, 2^64 - 1 would pass as -1, the "no limit" value.
        {R"({"clicker": {"addBall": {"maxLevel": 18446744073709551615}}})",
         "m.json: clicker.addBall.maxLevel: expected a whole number from -1 to 100000"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by the case before can't satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(content::MergeLayout::Parse(c.text, "m.json", &error)) << c.text;
        // rfind with position 0 matches only at the very start, so the message must begin with the
        // expected text but may continue after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST_F(MergeScenesTest, MergeClickerBuysAndMergesThroughItsButtons) {
    Load(content::kMergeClickerScene);
    auto* game = MergeClickerGameController::instance.Get();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Balls().size(), 2u);  // a new round's free balls
    for (int i = 0; i < 3; ++i) TapButton("DeveloperMoney");
    // Two bought balls join the two free ones, which gives the four expected below.
    for (int i = 0; i < 2; ++i) TapButton("AddBall");
    EXPECT_EQ(game->Balls().size(), 4u);
    // Each merge leaves one ball fewer: 4, 3, 2, then 1. The wait after every tap lets one merge
    // finish before the next is asked for.
    TapButton("MergeBall");
    RunFor(1.2f);
    TapButton("MergeBall");
    RunFor(1.2f);
    TapButton("MergeBall");
    RunFor(1.2f);
    ASSERT_EQ(game->Balls().size(), 1u);
    EXPECT_EQ(game->Balls()[0]->GetBallLevel(), BallController::three);
    Tap(Vec2(270, 500));  // the sky: a screen press
    EXPECT_TRUE(Logged("Screen Pressed"));
}

TEST_F(MergeScenesTest, MergeGateGatesAreBoughtDraggedAndMerged) {
    Load(content::kMergeGateScene);
    MergeAreaController* area = MergeAreaController::instance.Get();
    ASSERT_NE(area, nullptr);
    TapButton("DeveloperMoney");
    TapButton("AddGate");
    // Lets the first purchase settle before the second is made; the two gates are then expected in
    // holders 0 and 1.
    RunFor(0.3f);
    TapButton("AddGate");
    RunFor(0.3f);
    HolderController* a = area->holders[0].Get();
    HolderController* b = area->holders[1].Get();
    ASSERT_NE(a->GetCurrentObject(), nullptr);
    ASSERT_NE(b->GetCurrentObject(), nullptr);
    // Dropping a gate on its equal empties the source holder and raises the gate in the target by
    // one version.
    Drag(Aim(a), Aim(b));
    EXPECT_EQ(a->GetCurrentObject(), nullptr);
    ASSERT_NE(b->GetCurrentObject(), nullptr);
    EXPECT_EQ(b->GetCurrentObject()->GetAvailableVersion(), MergeGateController::two);
    // Into the level.
    HolderController* place = nullptr;
    // Searches by type, so the test doesn't depend on where the in-level holder sits in the list.
    // With several matches the last one is kept, and with none the pointer stays null for the
    // assert to catch.
    for (auto& h : area->holders)
        if (h->GetHolderType() == HolderController::inGame) place = h.Get();
    ASSERT_NE(place, nullptr);
    Drag(Aim(b), Aim(place));
    EXPECT_NE(place->GetCurrentObject(), nullptr);
}

TEST_F(MergeScenesTest, RunnerMergeObjectsAreBoughtMergedAndEquipped) {
    Load(content::kRunnerMergeScene);
    RunnerMergeAreaController* area = RunnerMergeAreaController::instance.Get();
    ASSERT_NE(area, nullptr);
    TapButton("DeveloperMoney");
    TapButton("AddWeapon");
    RunFor(0.3f);
    TapButton("AddWeapon");
    RunFor(0.3f);
    RunnerHolderController* a = area->holders[0].Get();
    RunnerHolderController* b = area->holders[1].Get();
    Drag(Aim(a), Aim(b));
    ASSERT_NE(b->GetCurrentObject(), nullptr);
    // Two newly bought weapons of the first version make one of the second.
    EXPECT_EQ(b->GetCurrentObject()->GetAvailableVersion(), RunnerMergeGateController::two);
    RunnerHolderController* equip = nullptr;
    for (auto& h : area->holders)
        if (h->GetHolderType() == RunnerHolderController::inGame) equip = h.Get();
    ASSERT_NE(equip, nullptr);
    Drag(Aim(b), Aim(equip));
    // Equipping stores the weapon's level as a number. The fallback of 0 can't be mistaken for the
    // expected 2, so a pass means the value was written.
    EXPECT_EQ(prefs().GetInt("IngameWeapon", 0), 2);
    EXPECT_TRUE(b->GetBaseHolder());
}

TEST_F(MergeScenesTest, TheDeveloperMoneyButtonIsThereOnlyInADeveloperRun) {
    for (const char* scene : {content::kMergeClickerScene, content::kMergeGateScene, content::kRunnerMergeScene}) {
        // The first pass registers the scenes without developer mode, and that holds for all
        // three.
        Load(scene, false);
        EXPECT_EQ(GameObject::Find("DeveloperMoney"), nullptr) << scene;
        // Finding this button shows that the scene's UI was built, so the missing money button
        // isn't just the result of an empty scene.
        EXPECT_NE(GameObject::Find("ModeHome"), nullptr) << scene;
    }
}

}  // namespace
