// The arcade idle mode in a small scene: one collect zone, one building needing A A B, a kind C nobody needs.
#include <gtest/gtest.h>

#include "content/IdleScene.h"
#include "content/VariablesLoader.h"
#include "core/AudioEvent.h"
#include "core/Data.h"
#include "engine/ui/RectTransform.h"
#include "testkit/SceneFixture.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

using namespace suds;

namespace {

// Plays the arcade idle mode in a scene built from a small layout, and checks the layout reader on
// its own. SetUp fills the layout, a test may change it, and Load turns it into a scene and picks
// out the character, the collect zone and the building. The tests then move the character or hand
// it units, let time run and compare stacks, needs, labels, money and stored progress. The last
// two tests need no scene: they read the shipped layout and feed faulty texts to the parser. The
// sound class counts plays, so audio can be checked without listening.
class CountingSound : public AudioEvent {
public:
    // A call without a source is not counted, so the count also shows that the caller had an audio
    // source to hand over.
    void Play(AudioSource* source, Component*) override { plays += source ? 1 : 0; }
    int plays = 0;
};

// A layout change takes effect only at the next Load. The three raw pointers belong to the scene
// built last and are replaced by every Load, so a pointer kept from an earlier scene must not be
// used after it.
class IdleModeTest : public test::SceneFixture {
protected:
    void SetUp() override {
        variables = VariablesLoader::Defaults();
        layout.playerPosition = Vec3(0, 0, -8);
        layout.playerCapacity = 3;
        layout.resourceCollectTime = 0.25f;
        layout.resourceCreationTime = 0.5f;
        // The ring starts at 360, so at this speed a visit lasts one second before the first
        // transfer. The waiting times in the tests are built on that.
        layout.zoneFillSpeed = 360;
        for (const char* name : {"A", "B", "C"}) {
            content::IdleLayout::Resource r;
            r.name = name;
            // A is half as high as B and C, so a wrong stacking order shows up in the heights.
            r.height = name[0] == 'A' ? 0.5f : 1.f;
            layout.resources.push_back(r);
        }
        // The zone makes kind 0, which is A, and holds at most 3 units.
        layout.collectZones.push_back({0, Vec3(-6, 0, 0), 3});
        layout.deliveryPay = 3;
        // The house needs two of kind 0 and one of kind 1, and completing the stage pays 40. Kind
        // 2 is left out on purpose, as the unit that cannot be delivered.
        layout.stages.push_back({{{"House", Vec3(6, 0, 0), Color{1, 1, 1, 1}, {{0, 2}, {1, 1}}}}, 40});
        layout.stages.push_back({{{"Hall", Vec3(6, 0, 0), Color{1, 1, 1, 1}, {{0, 5}}}}, 90});
    }
    // May be called more than once in a test; the stage test does so to see what a stored stage
    // number builds.
    void Load() {
        LoadScene("Small Idle", [this](Scene&) { scene = content::BuildIdleScene(variables, layout); });
        Frames(2);
        player = scene.player.Get();
        zone = scene.collectZones[0].Get();
        building = scene.buildings[0].Get();
        ASSERT_TRUE(player && zone && building);
    }
    // Moves the character by setting its position, not by walking. The two frames let the zones
    // notice the entering or leaving before the test goes on.
    void StandAt(Vec3 p) {
        player->transform()->SetPosition(p);
        Frames(2);
    }
    void StandInZone() { StandAt(zone->transform()->position()); }
    void StandInBuilding() { StandAt(building->transform()->position()); }
    // The starting place from SetUp, which lies well away from both the zone at x = -6 and the
    // building at x = 6.
    void StepOff() { StandAt(Vec3(0, 0, -8)); }
    // Hands the character a fresh unit of kind `k` as a collect zone would.
    void Give(int k) {
        GameObject* unit = Instantiate(scene.kinds[k]->resourcePrefab.Get(), Vec3(0), Quat(1, 0, 0, 0));
        player->GetResource(unit, scene.kinds[k]);
    }
    // The index is a place in the building's own list of needs, not a kind. For the house the two
    // happen to agree: 0 is A and 1 is B.
    int Need(int i) const { return building->neededResources[i].need; }
    bool Completed() const { return PanelManager::IsPanelActive<LevelCompletedPanel>(); }

    VariableStore variables;
    content::IdleLayout layout;
    content::IdleScene scene;
    IdlePlayerController* player = nullptr;
    CollectZoneController* zone = nullptr;
    GenerateZoneController* building = nullptr;
};

TEST_F(IdleModeTest, TheZoneProducesOnItsTimerUpToItsCapacityAndThenShowsFull) {
    Load();
    // Just short of the first unit. The parent's children are counted here, not the list, because
    // a unit still growing would already be a child without being listed.
    RunFor(0.9f);
    EXPECT_EQ(zone->createdResorucesParent->childCount(), 0);
    RunFor(0.25f);  // the first unit comes after 1 s and joins the stack once grown
    EXPECT_EQ(zone->createdResources.size(), 1u);
    EXPECT_FALSE(zone->maxText->activeSelf());
    // Long enough for more than the two units still wanted, so a count of 3 shows that the
    // capacity stopped the production.
    RunFor(3);
    EXPECT_EQ(zone->createdResources.size(), 3u);
    EXPECT_EQ(zone->createdResorucesParent->childCount(), 3);
    EXPECT_TRUE(zone->maxText->activeSelf());
    // Each production pushes the listed units up from the lowest place; the newest stays where it
    // grew (the zone's position) because a full zone makes no further rearrangement.
    EXPECT_NEAR(zone->createdResources[0]->transform()->localPosition().y, 0, 1e-4f);
    // The places start at 0.1 and go up by the height of A, so the next unit lies at 0.1 + 0.5 =
    // 0.6.
    EXPECT_NEAR(zone->createdResources[1]->transform()->localPosition().y, 0.1f, 1e-4f);
    EXPECT_NEAR(zone->createdResources[2]->transform()->localPosition().y, 0.1f + 0.5f, 1e-4f);
}

TEST_F(IdleModeTest, TheRingRunsDownBeforeTheFirstTransferAndSteppingOffStopsTheLoop) {
    Load();
    RunFor(3);  // a full zone
    StandInZone();
    ASSERT_TRUE(zone->isZoneEnabled);
    // Half a second at 360 per second takes 180 off the ring. The tolerance of 15, about 0.04 s of
    // running, leaves room for the frames StandInZone has already spent.
    RunFor(0.5f);
    EXPECT_NEAR(zone->RingValue(), 180, 15);
    EXPECT_TRUE(player->collectedResources.empty());
    RunFor(0.55f);  // 360 units at 360 per second: the loop starts after one second
    EXPECT_EQ(player->collectedResources.size(), 1u);
    EXPECT_EQ(zone->RingValue(), 0);

    StepOff();
    EXPECT_EQ(zone->RingValue(), 360);
    // Read after stepping off, not assumed to be 1, so the check below is only about what happens
    // once the character has left.
    size_t carried = player->collectedResources.size();
    RunFor(2);
    EXPECT_EQ(player->collectedResources.size(), carried);

    // Stepping off half way through the ring transfers nothing, and the next visit runs it all.
    StandInZone();
    RunFor(0.5f);
    StepOff();
    StandInZone();
    // A ring that went on from the half-way mark would be empty after 0.5 s. With 0.9 s run and
    // nothing transferred, it must have started again from 360.
    RunFor(0.9f);
    EXPECT_EQ(player->collectedResources.size(), carried);
    RunFor(0.2f);
    EXPECT_EQ(player->collectedResources.size(), carried + 1);
}

TEST_F(IdleModeTest, ASecondEnterWithoutALeaveRunsOneLoopNotTwo) {
    Load();
    RunFor(3);
    StandInZone();
    // The character is already inside, so this is a second enter with no leave between.
    zone->TriggerEnterWithPlayer(player);
    // One ring second and a little more: a single loop has handed over one unit by now, while two
    // loops would have handed over two.
    RunFor(1.1f);
    EXPECT_EQ(player->collectedResources.size(), 1u);
}

TEST_F(IdleModeTest, AFillSpeedOfZeroEmptiesTheRingAtOnceAndSaysSo) {
    // Set directly on the layout, because the parser refuses a 0 read from a file. It has to come
    // before Load.
    layout.zoneFillSpeed = 0;
    Load();
    RunFor(3);
    StandInZone();
    // Three frames are far less than the usual ring second, so a unit in hand shows that the ring
    // was skipped.
    Frames(3);
    EXPECT_EQ(player->collectedResources.size(), 1u);
    EXPECT_TRUE(Logged("zoneFillSpeed is not above 0"));
}

TEST_F(IdleModeTest, TheStackPutsTheNewestAtTheCarryPointAndTheFullLabelFollowsTheCount) {
    Load();
    auto collect = std::make_shared<CountingSound>();
    auto drop = std::make_shared<CountingSound>();
    // Exchanged after Load, since the controller exists only then, and before the first Give, so
    // that every pickup is counted.
    scene.controller->collectAudio = collect;
    scene.controller->dropAudio = drop;
    Give(0);
    Give(1);
    Give(0);
    // Gives the units time to reach their places; the heights are compared only when they are at
    // rest.
    RunFor(0.6f);
    ASSERT_EQ(player->collectedResources.size(), 3u);
    // Newest first: A (0.5) at 0, B (1.0) at 0.5, the first A at 1.5.
    const float expected[] = {0, 0.5f, 1.5f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(player->collectedResources[i].resource->transform()->localPosition().y, expected[i],
                    1e-4f);
    EXPECT_FALSE(player->isAvailableForResource());
    EXPECT_TRUE(player->maxText->activeSelf());
    EXPECT_TRUE(player->anim->GetBool("Hold"));

    // Fetched before the request, because the hand-over takes the unit out of the character's list
    // and moves the others up.
    GameObject* newestA = player->collectedResources[0].resource.Get();
    player->RequestResource(building);
    EXPECT_EQ(player->collectedResources.size(), 2u);
    EXPECT_EQ(building->resourceBuildingZoneResources[0].resource.Get(), newestA);
    EXPECT_FALSE(player->maxText->activeSelf());
    EXPECT_TRUE(player->isAvailableForResource());
    // One play for each of the three units given and one for the single hand-over.
    EXPECT_EQ(collect->plays, 3);
    EXPECT_EQ(drop->plays, 1);
}

TEST_F(IdleModeTest, AKindNoBuildingNeedsStaysCarriedWhileTheNeededOnesAreDelivered) {
    Load();
    // C goes in first and so ends up beneath A. The building must still get the A, and C must not
    // hold up the delivery.
    Give(2);
    Give(0);
    RunFor(0.5f);
    StandInBuilding();
    // Covers the ring second and leaves ample time for further hand-overs, so C staying behind is
    // a refusal and not a lack of time.
    RunFor(3);
    ASSERT_EQ(player->collectedResources.size(), 1u);
    EXPECT_EQ(player->collectedResources[0].resourcesData, scene.kinds[2]);
    EXPECT_EQ(Need(0), 1);
    EXPECT_EQ(building->neededResourcesTexts[0]->text, "A 1");
    EXPECT_EQ(building->neededResourcesTexts[1]->text, "B 1");
    EXPECT_FALSE(Completed());
}

TEST_F(IdleModeTest, TheNeedFallsAtOnceAndItsLabelWhenTheUnitHasLanded) {
    Load();
    EXPECT_EQ(building->neededResourcesTexts[0]->text, "A 2");
    Give(0);
    RunFor(0.5f);
    // Calls the hand-over directly, with no ring to wait for, so the state right after it can be
    // checked.
    player->RequestResource(building);
    // The need counts units on their way as delivered, so another request during the flight
    // already sees 1 and not 2. The label waits for the landing.
    EXPECT_EQ(Need(0), 1);
    EXPECT_EQ(building->neededResourcesTexts[0]->text, "A 2");
    RunFor(0.4f);
    EXPECT_EQ(building->neededResourcesTexts[0]->text, "A 1");
}

TEST_F(IdleModeTest, TheStageCompletesAfterTheLastDropTweenPaysAndMovesOnToTheNextStage) {
    Load();
    const int level = Data::GetLevel();
    auto money = [] { return GetPrefs().GetFloat(Data::TotalCurrency, 0); };
    // The money is compared with this starting value, so whatever the preferences held before does
    // not matter. Three units at 3 each and the bonus of 40 should add 49.
    const float before = money();
    Give(0);
    Give(1);
    Give(0);
    RunFor(0.5f);
    auto* controller = scene.controller.Get();
    // Carrying all that is needed is not enough; the units have to be handed over.
    EXPECT_FALSE(controller->CheckBuildings());
    EXPECT_FALSE(Completed());

    player->RequestResource(building);
    player->RequestResource(building);
    EXPECT_FALSE(controller->CheckBuildings());  // B is still needed
    player->RequestResource(building);
    // All needs are met on paper, yet the stage must stay open until the last unit lands, as the
    // next checks show.
    ASSERT_EQ(Need(0) + Need(1), 0);
    Frames(2);
    EXPECT_FALSE(Completed());  // the last unit is still in the air
    RunFor(0.4f);
    EXPECT_TRUE(Completed());
    // Three landed units and the stage's bonus; the main game's level is not the mode's to change.
    EXPECT_FLOAT_EQ(money(), before + 3 * 3 + 40);
    EXPECT_EQ(Data::GetLevel(), level);
    // The stored stage counts from 0, so 1 means the second stage, while the best value counts
    // completed stages and is 1 after the first.
    EXPECT_EQ(GetPrefs().GetInt(ArcadeIdleGameController::kStageKey, 0), 1);
    EXPECT_EQ(GetPrefs().GetInt("ArcadeIdleBest", 0), 1);
    EXPECT_NE(scene.panels.resultText->text.find("Stage 1 of 2"), std::string::npos);

    // NEXT builds the second stage; after it the first comes round again, the best stays 2.
    GetPrefs().SetInt(ArcadeIdleGameController::kStageKey, 1);
    Load();
    // The hall has a single need, so from here on only Need(0) may be asked for.
    ASSERT_EQ(building->neededResources.size(), 1u);
    EXPECT_EQ(Need(0), 5);
    EXPECT_EQ(building->gameObject()->name(), "Hall");
    // There are two stages, so the valid numbers are 0 and 1.
    GetPrefs().SetInt(ArcadeIdleGameController::kStageKey, 7);  // damaged: reads as the first stage
    Load();
    EXPECT_EQ(building->gameObject()->name(), "House");
}

TEST_F(IdleModeTest, TheFenceKeepsTheCharacterInTheYard) {
    // Half of 10 puts the yard's edge at 5. The character is expected to stop at 4.4, which is 0.6
    // inside it.
    layout.groundSize = Vec2(10, 10);
    Load();
    Joystick* stick = scene.panels.set.gamePlay->idleJoystick.Get();
    // The stick's place is taken from its rectangle on screen, so the test does not depend on
    // where the panel puts it.
    Rect r = stick->GetComponent<RectTransform>()->ScreenRect();
    Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    StandAt(Vec3(0, 0, 0));
    // Down-left on the stick for long enough to cross the yard twice.
    Press(centre);
    MoveTo(centre + Vec2(-r.width / 2, -r.height / 2));
    RunFor(4.f);
    const Vec3 at = player->transform()->position();
    EXPECT_NEAR(at.x, -4.4f, 0.05f);
    EXPECT_NEAR(at.z, -4.4f, 0.05f);
    Release();
}

TEST_F(IdleModeTest, TheJoystickWalksTheCharacterAndALiftedFingerStopsIt) {
    Load();
    Joystick* stick = scene.panels.set.gamePlay->idleJoystick.Get();
    ASSERT_TRUE(stick->gameObject()->activeInHierarchy());  // shown through OnIdlePlayerActive
    Rect r = stick->GetComponent<RectTransform>()->ScreenRect();
    Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const Vec3 start = player->transform()->position();
    Press(centre);
    // Straight right by half the stick's width, with no vertical part, so x should grow while z
    // and y stay as they were.
    MoveTo(centre + Vec2(r.width / 2, 0));
    RunFor(0.5f);
    const Vec3 moved = player->transform()->position();
    EXPECT_GT(moved.x - start.x, 1.f);
    EXPECT_NEAR(moved.z, start.z, 1e-3f);
    EXPECT_NEAR(moved.y, start.y, 1e-4f);
    EXPECT_GT(player->transform()->forward().x, 0.99f);
    EXPECT_TRUE(player->anim->GetBool("Run"));
    EXPECT_FALSE(player->anim->GetBool("Hold"));
    Release();
    // The velocity is checked right after the finger lifts. The position is then compared over
    // another 0.2 s to show that the character does not glide on.
    EXPECT_EQ(player->rb->velocity, Vec3(0));
    const Vec3 stopped = player->transform()->position();
    RunFor(0.2f);
    EXPECT_EQ(player->transform()->position(), stopped);
    EXPECT_GT(player->transform()->forward().x, 0.99f);  // the facing stays
    EXPECT_FALSE(player->anim->GetBool("Run"));
}

TEST(IdleLayoutTest, TheShippedLayoutHasThreeKindsEachWithAZoneAndStagesOfGrowingNeeds) {
    auto layout = content::IdleLayout::Load(content::IdleLayout::DefaultPath());
    // An ASSERT and not an EXPECT, because the lines below read through the optional.
    ASSERT_TRUE(layout.has_value());
    ASSERT_GE(layout->resources.size(), 3u);
    for (size_t k = 0; k < layout->resources.size(); ++k) {
        bool zoned = false;
        // One zone producing the kind is enough; several zones for the same kind are allowed.
        for (const auto& z : layout->collectZones) zoned |= z.resource == static_cast<int>(k);
        EXPECT_TRUE(zoned) << layout->resources[k].name;
    }
    ASSERT_GE(layout->stages.size(), 3u);
    // Starting from 0 with a strict comparison means the first stage must need at least one unit
    // and each later one more than the stage before. Totals of 3 and 5 pass, 3 and 3 do not.
    int previous = 0;
    for (const auto& stage : layout->stages) {
        int total = 0;
        for (const auto& b : stage.buildings)
            for (const auto& n : b.needs) total += n.need;
        EXPECT_GT(total, previous);
        previous = total;
    }
}

TEST(IdleLayoutTest, BadLayoutsAreRefusedNamingTheFieldAndWhatWasExpected) {
    // A valid beginning shared by the cases that test later fields, so the error comes from what
    // follows it. Cases about resources or sounds bring their own text.
    const std::string kinds = R"("resources": [{"name": "A"}], "collectZones": [{"resource": "A"}])";
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"[1]", "idle.json: (the file): expected a JSON object"},
        {"{" + kinds + "}", "idle.json: stages: expected a value (the field is missing)"},
        {"{" + kinds + R"(, "stages": [{"buildings": [{"name": "H", "needs": [{"resource": "Z", "need": 1}]}]}]})",
         "stages[0].buildings[0].needs[0].resource: expected the name of one of the resources (\"Z\" is not one)"},
        {"{" + kinds + R"(, "stages": [{"buildings": [{"name": "H", "needs": [{"resource": "A", "need": 0}]}]}]})",
         "stages[0].buildings[0].needs[0].need: expected a whole number from 1 to 100"},
        {"{" + kinds + R"(, "stages": [{"completionPay": -1, "buildings": []}]})",
         "stages[0].completionPay: expected a number from 0"},
        {"{" + kinds + R"(, "timings": {"zoneFillSpeed": 0}, "stages": []})",
         "timings.zoneFillSpeed: expected a number from 1 to 100000"},
        {R"({"resources": [{"name": "A"}, {"name": "A"}]})",
         "resources[1].name: expected a name no other resource has"},
        {R"({"resources": [{"name": "A", "mesh": "cone"}]})", "resources[0].mesh: expected \"cube\""},
        {R"({"sounds": {"drop": "boom"}})", "sounds.drop: expected one of \"pop\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(content::IdleLayout::Parse(c.text, "idle.json", &error).has_value()) << c.text;
        // The message may be any part of the error, so a case can leave out the file name and give
        // just the field and the expectation.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
