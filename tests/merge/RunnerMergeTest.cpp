// Runner merge: the saved bench, equipping and un-equipping, restoring after a reload, and the run.
#include <gtest/gtest.h>

#include <cmath>

#include "MergeFixture.h"
#include "core/Data.h"
#include "core/FloatPairCodec.h"
#include "core/RunnerGameController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/SplinePath.h"
#include "merge/AddObjectButtonController.h"
#include "merge/MergeRunnerPlayerController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGameManager.h"
#include "merge/RunnerMergeGateController.h"
#include "merge/RunnerMergeObstacleController.h"
#include "runner/ObstacleController.h"

namespace suds::test {
namespace {

using Gate = RunnerMergeGateController;

// A scene with three bench holders, one in-game holder and a buy button for each kind of object.
// BuildScene runs again on a reload and replaces the pointers kept here, while the preferences
// carry the saved state across. A test must therefore read holders through these members after a
// reload, not through copies taken before it.
class RunnerMergeBoard : public MergeFixture {
protected:
    static constexpr int kBench = 3;

    void Build() {
        // The builder is registered under a name, so that Reload can have the engine run the same
        // BuildScene again.
        engine->scenes.Register("Runner Merge", [this](Scene&) { BuildScene(); });
        engine->LoadSceneNow("Runner Merge");
        Frames(1);
    }
    void Reload() {
        engine->scenes.ReloadActiveScene();
        Frames(2);
        // The extra time matches the wait after a purchase, so restored objects have settled
        // before a test looks at them.
        RunFor(0.3f);
    }
    void BuildScene() {
        BuildCommon();
        AddController<RunnerGameController>();
        // Without this a reload would leave six entries, the first three pointing to holders of
        // the scene before.
        bench.clear();
        auto* manager = GameObject::Create("RunnerMergeGameManager")->AddComponent<RunnerMergeGameManager>();
        GameObject* grid = GameObject::Create("Grid");
        // One light for each bench holder, in the same order, so that LightOn(i) speaks of
        // bench[i]. They start off and come on when the holder's object is equipped.
        for (int i = 0; i < kBench; ++i) {
            GameObject* light = GameObject::Create("Light " + std::to_string(i + 1), grid->transform());
            light->SetActive(false);
        }
        manager->Grid = grid;
        GameObject* templates = GameObject::Create("Templates");
        // The inactive parent keeps both templates inactive in the hierarchy, although their own
        // active flags stay on.
        templates->SetActive(false);
        manager->ObjectType1 = MakeTemplate(templates->transform(), Gate::ObjectType1);
        manager->ObjectType2 = MakeTemplate(templates->transform(), Gate::ObjectType2);
        // The names become "01 Bench", "02 Bench" and "03 Bench". They double as the preference
        // keys of the holders, so a rename here also changes what the tests must read.
        for (int i = 0; i < kBench; ++i)
            bench.push_back(MakeHolder("0" + std::to_string(i + 1) + " Bench", Vec3(-3.f + 3.f * i, -3, 0),
                                       RunnerHolderController::mergeArea));
        inGame = MakeHolder("InGame", Vec3(0, 3, 0), RunnerHolderController::inGame);
        GameObject::Create("MergeArea")->AddComponent<RunnerMergeAreaController>();
        // The upgrade's name shows up in its price level key: "Weapon" is saved as "WeaponLevel".
        buy1 = AddButton<AddObjectButtonController>("Buy1", Upgrade("Weapon", 10));
        buy1->objectTemplate = manager->ObjectType1;
        buy2 = AddButton<AddObjectButtonController>("Buy2", Upgrade("Metal", 10));
        buy2->objectTemplate = manager->ObjectType2;
    }

    RunnerHolderController* MakeHolder(const std::string& name, Vec3 at,
                                       RunnerHolderController::HolderType type) {
        GameObject* h = CreatePrimitive(name, PrimitiveMesh::Cube, at, Vec3(1), Color::White());
        h->SetTag(RunnerHolderController::kTag);
        h->AddComponent<BoxCollider>()->size = Vec3(2, 2, 1);
        // The object is off while the component is added and typed, so it becomes active with
        // holderType already set.
        h->SetActive(false);
        auto* holder = h->AddComponent<RunnerHolderController>();
        holder->holderType = type;
        h->SetActive(true);
        return holder;
    }

    GameObject* MakeTemplate(Transform* parent, Gate::ObjectTypes type) {
        GameObject* obj = GameObject::Create(type == Gate::ObjectType1 ? "Weapon" : "Metal", parent);
        obj->SetTag(type == Gate::ObjectType1 ? Data::ObjectType1 : Data::ObjectType2);
        auto* ctrl = obj->AddComponent<Gate>();
        ctrl->objectType = type;
        // The order of the children matters: the mesh of level n is child n - 1, so the six levels
        // take children 0 to 5.
        for (int l = 0; l < 6; ++l)
            CreatePrimitive("Level " + std::to_string(l + 1), PrimitiveMesh::Cube, Vec3(0), Vec3(0.5f),
                            Color::White(), obj->transform());
        // Created after the meshes, the label carrier becomes child 6, and the tests find the text
        // as its child 0.
        GameObject* carrier = GameObject::Create("Label", obj->transform());
        GameObject::Create("Text", carrier->transform())->AddComponent<TextLabel>();
        return obj;
    }

    RunnerMergeGameManager* manager() const { return RunnerMergeGameManager::instance.Get(); }
    Gate* On(RunnerHolderController* h) const { return h->GetCurrentObject(); }
    Vec2 Pointer(RunnerHolderController* h) const { return ScreenOf(h->gameObject()); }
    void Buy(AddObjectButtonController* b) {
        // Tops the money up by 10, the initial price of both upgrades, and keeps what was there
        // before.
        SetMoney(Money() + 10);
        b->Upgrade();
        RunFor(0.3f);
    }
    bool LightOn(int i) const {
        return manager()->Grid->transform()->GetChild(i)->gameObject()->activeSelf();
    }
    // Versions count from 0 and levels from 1, which leaves 0 to mean an empty holder.
    int Level(RunnerHolderController* h) const { return On(h) ? On(h)->GetAvailableVersion() + 1 : 0; }
    // Two weapons merged on bench holder 1 (level two), holders 0 and 2 free.
    void LevelTwoWeaponOnBench1() {
        Buy(buy1);
        Buy(buy1);
        // The purchases filled holders 0 and 1 in order. Dropping 0 onto 1 leaves the merged
        // weapon on the target, and the merge gets a longer wait than a plain move.
        Drag(Pointer(bench[0]), Pointer(bench[1]));
        RunFor(0.8f);
        ASSERT_EQ(Level(bench[1]), 2);
    }

    std::vector<RunnerHolderController*> bench;
    RunnerHolderController* inGame = nullptr;
    AddObjectButtonController* buy1 = nullptr;
    AddObjectButtonController* buy2 = nullptr;
};

TEST_F(RunnerMergeBoard, BuyingSavesEachHolderAndStopsWhenTheBenchIsFull) {
    Build();
    // The fallback is 0, so reading 1 shows that building the scene stored the first-run level.
    EXPECT_EQ(prefs().GetInt(Data::IngameWeapon, 0), 1);
    EXPECT_EQ(prefs().GetInt(Data::IngameMetal, 0), 1);
    SetMoney(10);
    buy1->CheckAvailability();
    EXPECT_TRUE(buy1->button->interactable);
    Buy(buy1);
    Buy(buy2);
    // A holder is saved as a pair of kind and level: (1, 1) is a level-one weapon and (2, 1) a
    // level-one metal. The fallback of -1 would reveal a key that was never written.
    EXPECT_EQ(FloatPairCodec::Read("01 Bench", Vec2(-1)), Vec2(1, 1));
    EXPECT_EQ(FloatPairCodec::Read("02 Bench", Vec2(-1)), Vec2(2, 1));
    EXPECT_EQ(On(bench[0])->transform()->GetChild(0)->gameObject()->activeSelf(), true);
    EXPECT_EQ(On(bench[0])->transform()->GetChild(1)->gameObject()->activeSelf(), false);
    // This takes the last free holder. With 500 in hand afterwards, only the full bench can be
    // what disables the button.
    Buy(buy1);
    SetMoney(500);
    buy2->CheckAvailability();
    EXPECT_FALSE(buy2->button->interactable);
    // Calling Upgrade directly goes past the disabled button, so the unchanged money shows that
    // the purchase itself refuses.
    buy2->Upgrade();
    EXPECT_FLOAT_EQ(Money(), 500);
    // Different kinds of one level never merge.
    Drag(Pointer(bench[0]), Pointer(bench[1]));
    RunFor(0.3f);
    EXPECT_EQ(On(bench[0])->objectType, Gate::ObjectType1);
    EXPECT_EQ(On(bench[1])->objectType, Gate::ObjectType2);
}

TEST_F(RunnerMergeBoard, BuyingAnObjectSavesItWithItsPaymentAndPriceLevelInOneSave) {
    Build();
    SetMoney(25);
    buy1->CheckAvailability();
    // Counted after the setup, so that the difference is what the purchase alone saves.
    const size_t before = prefs().saves.size();
    // Upgrade is called directly, because Buy would also add money and run further frames.
    buy1->Upgrade();
    // A crash after any save of the purchase keeps all of it: the object, the money, the level.
    ASSERT_EQ(prefs().saves.size(), before + 1);
    const auto& save = prefs().saves.back();
    // The price of 10 leaves 15 of the 25.
    EXPECT_EQ(test::SavedValue(save, "TotalCurrency", -1.f), 15);
    EXPECT_EQ(test::SavedValue(save, "WeaponLevel", -1), 2);
    EXPECT_EQ(test::SavedValue<std::string>(save, "01 Bench", ""), prefs().GetString("01 Bench"));
    EXPECT_EQ(FloatPairCodec::Read("01 Bench", Vec2(-1)), Vec2(1, 1));
}

TEST_F(RunnerMergeBoard, OnlyABetterObjectIsEquippedAndTappingItUnequips) {
    Build();
    LevelTwoWeaponOnBench1();
    // The merge emptied holder 0, and a purchase takes the first free holder.
    Buy(buy1);  // a level-one weapon on holder 0
    // Level one is not better than the first-run level 1: back it goes.
    Press(Pointer(bench[0]));
    MoveTo(Pointer(inGame));
    // The state has to be read before the release, while the object is still selected.
    EXPECT_EQ(RunnerMergeAreaController::instance->selectedObject->currentState, Gate::onNotAvailableSpot);
    Release();
    RunFor(0.3f);
    EXPECT_EQ(Level(bench[0]), 1);
    EXPECT_EQ(prefs().GetInt(Data::IngameWeapon, 0), 1);
    // Level two is: it stays on its bench holder, which lights up as the weapon's base.
    Drag(Pointer(bench[1]), Pointer(inGame));
    RunFor(0.3f);
    EXPECT_EQ(Level(bench[1]), 2);
    // Equipping shows in four places that must agree: the weapon level, the holder's own flag, its
    // light and the manager's current holder. The in-game holder stays free, because the object
    // never moves into it.
    EXPECT_EQ(prefs().GetInt(Data::IngameWeapon, 0), 2);
    // The flag's key is the holder's name with "0" appended, holding 1 while equipped and 0
    // otherwise.
    EXPECT_EQ(prefs().GetInt("02 Bench0", 0), 1);
    EXPECT_TRUE(LightOn(1));
    EXPECT_EQ(manager()->currentObjectType1.Get(), bench[1]);
    EXPECT_TRUE(inGame->IsHolderAvailable());
    // The equipped object cannot be dragged; a tap un-equips it.
    Drag(Pointer(bench[1]), Pointer(bench[2]));
    RunFor(0.3f);
    // The press of that drag already un-equipped the weapon, so the drag moved nothing. The same
    // drag further down succeeds because the weapon is no longer equipped.
    EXPECT_EQ(Level(bench[1]), 2);
    EXPECT_EQ(On(bench[2]), nullptr);
    EXPECT_FALSE(LightOn(1));
    EXPECT_EQ(prefs().GetInt("02 Bench0", -1), 0);
    // With no weapon equipped the stored level falls back to the first-run 1, not to 0.
    EXPECT_EQ(prefs().GetInt(Data::IngameWeapon, 0), 1);
    Drag(Pointer(bench[1]), Pointer(bench[2]));
    RunFor(0.3f);
    EXPECT_EQ(Level(bench[2]), 2);
}

TEST_F(RunnerMergeBoard, EquippingAnotherOfTheKindMovesTheBaseAndMergingIntoItRaisesTheLevel) {
    Build();
    LevelTwoWeaponOnBench1();
    Drag(Pointer(bench[1]), Pointer(inGame));
    RunFor(0.3f);
    // Holder 1 is taken by the equipped weapon, so these two land on holders 0 and 2.
    Buy(buy1);
    Buy(buy1);
    Drag(Pointer(bench[0]), Pointer(bench[2]));  // another level-two weapon on holder 2
    RunFor(0.8f);
    // Not better than the equipped level two.
    Drag(Pointer(bench[2]), Pointer(inGame));
    RunFor(0.3f);
    // Equipping needs a strictly higher level: 2 against 2 is refused, and the base stays on
    // holder 1.
    EXPECT_TRUE(LightOn(1));
    EXPECT_FALSE(LightOn(2));
    // Merged into the equipped one: level three, and the saved weapon level follows.
    Drag(Pointer(bench[2]), Pointer(bench[1]));
    RunFor(0.8f);
    EXPECT_EQ(Level(bench[1]), 3);
    // Two level-two weapons make level three. The target was the equipped one, so the equipped
    // level rises from 2 to 3 without another drop on the in-game holder.
    EXPECT_EQ(prefs().GetInt(Data::IngameWeapon, 0), 3);
    EXPECT_EQ(FloatPairCodec::Read("02 Bench", Vec2(0)), Vec2(1, 3));
}

TEST_F(RunnerMergeBoard, TheBenchAndTheEquippedHoldersSurviveAReload) {
    Build();
    LevelTwoWeaponOnBench1();
    // Lands on holder 0, which the merge left free, so the reload has to bring back both kinds.
    Buy(buy2);
    Drag(Pointer(bench[1]), Pointer(inGame));
    RunFor(0.3f);
    Reload();
    // Checked with ASSERT because the lines below index into the bench.
    ASSERT_EQ(bench.size(), 3u);
    EXPECT_EQ(Level(bench[0]), 1);
    EXPECT_EQ(On(bench[0])->objectType, Gate::ObjectType2);
    EXPECT_EQ(Level(bench[1]), 2);
    // Level two shows child 1, so the restored object has the mesh of its level and not that of
    // the template's first one.
    EXPECT_EQ(On(bench[1])->transform()->GetChild(1)->gameObject()->activeSelf(), true);
    EXPECT_EQ(
        On(bench[1])->transform()->GetChild(6)->GetChild(0)->gameObject()->GetComponent<TextLabel>()->text,
        "2");
    EXPECT_TRUE(math::Approximately(On(bench[1])->transform()->localScale(), Vec3(1)));
    EXPECT_EQ(On(bench[2]), nullptr);
    EXPECT_EQ(manager()->currentObjectType1.Get(), bench[1]);
    EXPECT_TRUE(LightOn(1));
}

TEST_F(RunnerMergeBoard, ADamagedSavedHolderStartsEmpty) {
    // Valid pairs have kind 1 or 2 and level 1 to 6. The cases break one side at a time: kinds 3,
    // 0 and -1, then levels 7, not-a-number and 1e9. The pair (0, 2) counts as damaged, while (0,
    // 0) is what an emptied holder stores.
    const Vec2 damaged[] = {{3, 1}, {1, 7}, {0, 2}, {-1, 1}, {1, std::nanf("")}, {2, 1e9f}};
    for (const Vec2& v : damaged) {
        SCOPED_TRACE(std::to_string(v.x) + ", " + std::to_string(v.y));
        FloatPairCodec::Write("01 Bench", v);
        // The equipped flag is set as well, to show that it is cleared together with the damaged
        // object.
        prefs().SetInt("01 Bench0", 1);
        // A valid neighbour at the top level must still be restored, so one bad entry does not
        // cost the whole bench.
        FloatPairCodec::Write("02 Bench", Vec2(2, 6));
        Build();
        RunFor(0.3f);
        EXPECT_EQ(On(bench[0]), nullptr);
        EXPECT_TRUE(bench[0]->IsHolderAvailable());
        EXPECT_EQ(FloatPairCodec::Read("01 Bench", Vec2(-1)), Vec2(0, 0));
        EXPECT_EQ(prefs().GetInt("01 Bench0", -1), 0);
        EXPECT_TRUE(Logged("holder 01 Bench has a damaged saved object"));
        EXPECT_EQ(Level(bench[1]), 6);
    }
}

// A short straight track: the character rides a follower, money at z 4, an obstacle at z 8.
class MergeRunnerRun : public MergeFixture {
protected:
    void Build() {
        LoadScene("Run", [this](Scene&) {
            BuildCommon();
            AddController<RunnerGameController>();
            auto* manager = GameObject::Create("RunnerMergeGameManager")->AddComponent<RunnerMergeGameManager>();
            // Indexed by metal level minus one: level 4 pays the fourth entry, 8.
            manager->coinValue = {2, 3, 5, 8, 12, 18};
            manager->finishPay = 25;
            GameObject* track = GameObject::Create("Track");
            auto* path = track->AddComponent<SplinePath>();
            path->SetPoints({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20)});
            GameObject* rider = GameObject::Create("Rider");
            auto* follower = rider->AddComponent<SplineFollower>();
            follower->spline = path;
            GameObject* body = GameObject::Create("Player", rider->transform());
            // The body is kinematic and the colliders on the track are triggers, so contacts are
            // reported without pushing the player off its path.
            body->AddComponent<Rigidbody>()->isKinematic = true;
            body->AddComponent<BoxCollider>()->isTrigger = true;
            player = body->AddComponent<MergeRunnerPlayerController>();
            player->playerSpeed = std::make_shared<FloatVariable>("playerSpeed");
            // At a speed of 10 the wall at z 12 is reached after about 1.2 s and the finish at z
            // 18 after about 1.8 s. The waits in the tests depend on this value.
            player->playerSpeed->Value = 10;
            player->platformLimits = std::make_shared<ClampVariable>("platformLimits");
            player->platformLimits->MinValue = -2;
            player->platformLimits->MaxValue = 2;
            GameObject* obstacle =
                CreatePrimitive("Obstacle", PrimitiveMesh::Cube, Vec3(0, 0, 12), Vec3(6, 1, 1), Color::Red());
            obstacle->SetTag("Obstacle");
            obstacle->AddComponent<BoxCollider>()->isTrigger = true;
            obstacle->AddComponent<ObstacleController>();
            wall = obstacle->AddComponent<RunnerMergeObstacleController>();
            // A weapon level of at least this breaks the wall: 3 passes, 2 crashes.
            wall->strength = 3;
            GameObject* coin = CreatePrimitive("Coin", PrimitiveMesh::Cylinder, Vec3(0, 0, 4), Vec3(0.6f),
                                               Color::White());
            coin->SetTag("Collectable");
            coin->AddComponent<BoxCollider>()->isTrigger = true;
            GameObject* finish = GameObject::Create("Finish");
            finish->transform()->SetPosition(Vec3(0, 0, 18));
            finish->SetTag("LevelEnd");
            finish->AddComponent<BoxCollider>()->isTrigger = true;
        });
        Frames(1);
    }
    MergeRunnerPlayerController* player = nullptr;
    // A Ref and not a plain pointer, because the wall is destroyed during a run and a test then
    // expects to read null.
    Ref<RunnerMergeObstacleController> wall;
};

TEST_F(MergeRunnerRun, CoinsPayMoneyByTheMetalAndAStrongEnoughWeaponBreaksTheWallToTheFinish) {
    // Stored before Build, so that the scene starts with these levels instead of the first-run 1.
    prefs().SetInt("IngameWeapon", 3);
    prefs().SetInt("IngameMetal", 4);
    Build();
    SetMoney(0);
    RunnerMergeGameManager::instance->StartGameButton();
    RunFor(0.6f);  // past the coin at z 4
    EXPECT_FLOAT_EQ(Money(), 8);
    EXPECT_FLOAT_EQ(prefs().GetFloat("GemTotalCurrency", 0), 0);
    RunFor(0.7f);  // into the wall at z 12
    // The wall must be caught between breaking and disappearing: at 1.3 s it is broken but still
    // there, and 0.3 s later it is gone.
    ASSERT_NE(wall.Get(), nullptr);
    EXPECT_TRUE(wall->broken());
    RunFor(0.3f);
    EXPECT_FALSE(player->crashed());
    EXPECT_EQ(wall.Get(), nullptr);  // broken apart and gone
    RunFor(1.f);  // over the finish at z 18
    EXPECT_TRUE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    EXPECT_FLOAT_EQ(Money(), 8 + 25);
    // The best result counts the whole round, coin and finish together: 8 + 25 = 33.
    EXPECT_EQ(prefs().GetInt("RunnerMergeBest", 0), 33);
    EXPECT_EQ(prefs().GetInt("RunnerMergeRounds", 0), 1);
}

TEST_F(MergeRunnerRun, TheRunStartsWithTheButtonSteersAndEndsAtAnObstacle) {
    prefs().SetInt("IngameWeapon", 2);  // one short of the wall's strength
    Build();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(player->transform()->position().z, 0);  // not started yet
    RunnerMergeGameManager::instance->StartGameButton();
    Press(Vec2(270, 200));
    MoveTo(Vec2(570, 200));  // 300 pixels right: clamped to the limit of 2
    // The local position is checked because steering moves the body sideways relative to the
    // rider, which follows the track.
    EXPECT_FLOAT_EQ(player->transform()->localPosition().x, 2);
    Release();
    RunFor(0.5f);
    EXPECT_GT(player->transform()->position().z, 3);
    EXPECT_FALSE(player->crashed());
    // Two seconds in all would be enough to pass the finish, so the game over panel shows that the
    // wall stopped the run.
    RunFor(1.5f);
    EXPECT_TRUE(player->crashed());
    EXPECT_TRUE(PanelManager::IsPanelActive<GameOverPanel>());
    // Keeps the place of the crash, to show that the follower no longer carries the player on.
    const float z = player->transform()->position().z;
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(player->transform()->position().z, z);
}

}  // namespace
}  // namespace suds::test
