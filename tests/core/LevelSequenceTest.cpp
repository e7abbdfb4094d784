// Level sequencing: the scene-number rule, LevelController's one-frame hop and LevelsController's choice.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/Data.h"
#include "core/LevelController.h"
#include "core/LevelSequence.h"
#include "core/LevelsController.h"

namespace suds::test {
namespace {

// With 13 scenes the cycle is 10 long, so the number is the remainder of the level divided by 10:
// 25 gives 5. A remainder of 0 stands for the last scene, so 20 gives 10, and only those levels
// report wrapped.
TEST(LevelSequence, CyclesThroughTheRunnerScenesWithMultiplesOnTheLast) {
    struct Case {
        int level;
        int number;
        bool wrapped;
    };
    for (Case c :
         {Case{1, 1, false}, {9, 9, false}, {10, 10, true}, {11, 1, false}, {20, 10, true}, {25, 5, false}}) {
        auto choice = LevelSequence::SceneForLevel(c.level, 13);
        ASSERT_TRUE(choice) << c.level;
        EXPECT_EQ(choice->number, c.number) << c.level;
        EXPECT_EQ(choice->wrapped, c.wrapped) << c.level;
    }
}

class LevelSequenceTest : public CoreFixture {
protected:
    // "Boot" carries the LevelController, like the first scene of the game.
    void OpenBoot(int storedLevel) {
        // The level is stored before the scene opens, so the LevelController finds it whenever it
        // reads it.
        prefs().SetInt(Data::Level, storedLevel);
        RegisterBuild();
        // One test calls this helper several times on the same engine, so "Hub" is registered only
        // the first time.
        if (!engine->scenes.Has("Hub"))
            engine->scenes.Register(
                "Hub", [](Scene&) { GameObject::Create("Loader")->AddComponent<LevelController>(); });
        engine->LoadSceneNow("Hub");
    }
};

TEST_F(LevelSequenceTest, BuildsWithoutRunnerScenesAreAContentError) {
    // Three scenes of the build do not count as runner scenes, so a count of 3 leaves a cycle of 0
    // and the smaller counts a negative one. The result must then be empty, since no remainder can
    // be taken.
    for (int count : {0, 3, -2}) EXPECT_FALSE(LevelSequence::SceneForLevel(4, count)) << count;
    EXPECT_TRUE(Logged("Content error"));
}

TEST_F(LevelSequenceTest, LevelControllerOpensTheStoredLevelsSceneOneFrameLater) {
    struct Case {
        int level;
        const char* scene;
    };
    // 14 scenes with "Hub": M = 11, so level 12 comes back to Level 1.
    for (Case c : {Case{1, "Level 1"}, {10, "Level 10"}, {12, "Level 1"}}) {
        SCOPED_TRACE(c.level);
        OpenBoot(c.level);
        // The first frame must leave "Hub" active; a controller that loaded straight from its
        // start would fail here. The two further frames cover the wait and the scene change.
        Frames(1);
        EXPECT_EQ(active(), "Hub");
        Frames(2);
        EXPECT_EQ(active(), c.scene);
    }
}

TEST_F(LevelSequenceTest, LevelControllerInItsOwnSceneLoadsNothing) {
    // Four scenes: M = 1, so every level plays "Level 1", the scene the controller is in.
    for (const char* name : {"Boot", "FillTheFridge", "Credits"})
        engine->scenes.Register(name, [](Scene&) {});
    engine->scenes.Register("Level 1",
                            [](Scene&) { GameObject::Create("Loader")->AddComponent<LevelController>(); });
    prefs().SetInt(Data::Level, 6);
    engine->LoadSceneNow("Level 1");
    // The count is taken after the opening load, so only a load made by the controller could raise
    // it. Four frames are more than the three in which the test above sees its scene change.
    int loads = engine->scenes.loadCount();
    Frames(4);
    EXPECT_EQ(engine->scenes.loadCount(), loads);
    // The flag is set although no load took place, so it cannot be read as proof that the scene
    // changed.
    EXPECT_TRUE(GameObject::Find("Loader")->GetComponent<LevelController>()->isNextSceneLoaded);
}

TEST_F(LevelSequenceTest, StopLoadRoutineLoadsAtOnceAndOnlyOnce) {
    OpenBoot(3);
    auto* loader = GameObject::Find("Loader")->GetComponent<LevelController>();
    Frames(1);  // Start has run; the routine waits for the next frame
    loader->StopLoadRoutine();
    EXPECT_TRUE(loader->isNextSceneLoaded);
    EXPECT_TRUE(engine->scenes.HasPendingLoad());
    // The first request is still pending here and not yet counted, which is why the final count is
    // one higher. Neither the second call nor the routine that was waiting may add another.
    int loads = engine->scenes.loadCount();
    loader->StopLoadRoutine();
    Frames(3);
    EXPECT_EQ(active(), "Level 3");
    EXPECT_EQ(engine->scenes.loadCount(), loads + 1);
}

class LevelsControllerTest : public SceneFixture {
protected:
    // The templates sit under an inactive holder, so a placed level that stayed there would fail
    // the activeInHierarchy check. The holder of the LevelsController stands at z = 5, away from
    // the origin, to show that the level takes its position.
    void SetUp() override {
        LoadScene("Test", [](Scene&) {});
        GameObject* holder = GameObject::Create("Templates");
        holder->SetActive(false);
        levels = GameObject::Create("Levels")->AddComponent<LevelsController>();
        levels->transform()->SetPosition({0, 0, 5});
        for (int i = 0; i < 5; ++i)
            levels->levelPrefabs.emplace_back(
                GameObject::Create("Template " + std::to_string(i), holder->transform()));
        levels->playerParent = GameObject::Create("Player");
    }
    LevelsController* levels = nullptr;
};

TEST_F(LevelsControllerTest, SkipsTheTutorialTemplateOnceTheTutorialIsDone) {
    prefs().SetInt(Data::Tutorial, 1);
    // Template 0 is left out, so four remain in the cycle: the index is (level - 1) % 4, with 0
    // replaced by 4. Level 6 gives 5 % 4 = 1, while levels 1 and 5 both give 0 and so get template
    // 4.
    for (auto [level, index] : {std::pair{1, 4}, {2, 1}, {4, 3}, {5, 4}, {6, 1}}) {
        prefs().SetInt(Data::Level, level);
        GameObject* placed = levels->LevelController();
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->name(), "Template " + std::to_string(index)) << level;
        EXPECT_TRUE(placed->activeInHierarchy());
        EXPECT_EQ(placed->transform()->position(), Vec3(0, 0, 5));
    }
    EXPECT_EQ(levels->playerParent->transform()->position(), Vec3(0, 0, 0));
}

TEST_F(LevelsControllerTest, TheTutorialPlacesTemplateZeroAndMovesThePlayer) {
    // No Tutorial value is stored in this test, and that counts as a tutorial not yet done.
    GameObject* placed = levels->LevelController();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->name(), "Template 0");
    EXPECT_EQ(levels->playerParent->transform()->position(), Vec3(0, 0, 41));
}

TEST_F(LevelsControllerTest, TooFewTemplatesAreLoggedAndPlaceNothing) {
    prefs().SetInt(Data::Tutorial, 1);
    // One template is enough for the tutorial but leaves none to cycle through once template 0 is
    // skipped.
    levels->levelPrefabs.resize(1);
    EXPECT_EQ(levels->LevelController(), nullptr);
    EXPECT_TRUE(Logged("Content error"));
    // With the tutorial open again, template 0 is the one needed, so an empty list must also give
    // null.
    levels->levelPrefabs.clear();
    prefs().SetInt(Data::Tutorial, 0);
    EXPECT_EQ(levels->LevelController(), nullptr);
}

}  // namespace
}  // namespace suds::test
