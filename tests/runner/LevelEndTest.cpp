// The level end: layout rows, the highscore sign, the blend pulse and stackables.
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "runner/EndGameManager.h"
#include "runner/ObstacleController.h"
#include "runner/RunnerFixture.h"
#include "runner/StackableController.h"

namespace suds::test {
namespace {

// Build opens a scene with an EndGameManager, its sign and its templates, and Field reads back
// what the manager spawned. Tests set the layout numbers after Build and then call LayOutLevelEnd,
// so they can lay out the same scene again with other values.
class LevelEndTest : public RunnerFixture {
protected:
    // A manager at world z 10 with child 0 (the finish line) and the sign at local z 45.
    void Build() {
        Open([&] {
            GameObject* root = GameObject::Create("LevelEnd");
            root->transform()->SetPosition(Vec3{0, 0, 10});
            manager = root->AddComponent<EndGameManager>();
            GameObject::Create("FinishLine", root->transform());
            GameObject* sign = GameObject::Create("Sign", root->transform());
            sign->SetTag("Highscore");
            sign->transform()->SetLocalPosition(Vec3{0, 0, 45});
            manager->highscoreSign = sign;
            manager->highscoreText =
                GameObject::Create("SignText", sign->transform())->AddComponent<TextLabel>();
            manager->useHighscorePost = true;
            GameObject* templates = GameObject::Create("Templates");
            // The templates sit under an inactive parent outside the manager, so they take no part
            // in the scene and Field does not count them.
            templates->SetActive(false);
            GameObject* small = GameObject::Create("Small", templates->transform());
            // Field recognises spawned obstacles by this component. The prize has none, so it is
            // found by name and reported with health 0.
            small->AddComponent<ObstacleController>();
            GameObject* big = GameObject::Create("Big", templates->transform());
            big->AddComponent<ObstacleController>();
            manager->obstaclePrefab = small;
            manager->bigObstaclePrefab = big;
            manager->bigPrizePrefab = GameObject::Create("Prize", templates->transform());
            GameObject* blob = GameObject::Create("LevelEndObject", root->transform());
            blob->AddComponent<SkinnedMeshRenderer>();
            manager->leveEndObject = blob;
        });
        Frames(1);
    }
    // (name, local x, local z, health) of the children the layout spawned, in child order.
    struct Spawned {
        std::string name;
        float x, z, health;
    };
    // The finish line, the sign and the blob are children of the manager too, but they are left
    // out. Child order is kept because the row test works out its indexes from it.
    std::vector<Spawned> Field() const {
        std::vector<Spawned> out;
        for (Transform* c : manager->transform()->children()) {
            auto* o = c->gameObject()->GetComponent<ObstacleController>();
            std::string n = c->gameObject()->name();
            if (o || n == "Prize")
                out.push_back({n, c->localPosition().x, c->localPosition().z, o ? o->maxHealth : 0});
        }
        return out;
    }
    Ref<EndGameManager> manager;
};

TEST_F(LevelEndTest, RowsRiseInHealthByAGrowingIncrease) {
    Build();
    manager->obstacleStartHealth = 10;
    manager->obstacleHealthIncrease = 5;
    manager->obstacleHealthIncreaseOfIncrease = 2;
    manager->obstacleLength = 4;
    manager->obstacleXAmount = 1.5f;
    manager->obstacleZAmount = 3;
    manager->showBigPrize = true;
    manager->LayOutLevelEnd();
    auto field = Field();
    // Four rows of three obstacles and the prize.
    ASSERT_EQ(13u, field.size());
    // The increase itself grows by 2 per row: 10 + 5 = 15, then 15 + 7 = 22, then 22 + 9 = 31.
    const float healths[] = {10, 15, 22, 31};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 3; ++k) {
            const Spawned& s = field[static_cast<size_t>(row * 3 + k)];
            EXPECT_EQ("Small", s.name);
            EXPECT_FLOAT_EQ(healths[row], s.health);
            // The three obstacles of a row are centred on x 0, at -1.5, 0 and 1.5. Rows start at
            // local z 0 and lie 3 apart.
            EXPECT_FLOAT_EQ(-1.5f + 1.5f * static_cast<float>(k), s.x);
            EXPECT_FLOAT_EQ(3.f * static_cast<float>(row), s.z);
        }
    }
    EXPECT_EQ("Prize", field[12].name);
    EXPECT_FLOAT_EQ(22.f, field[12].z);
    // Laying out again replaces the field; the finish line and the sign stay.
    manager->showBigPrize = false;
    manager->LayOutLevelEnd();
    // Keeping the old field would give 13 + 12 = 25 entries here.
    EXPECT_EQ(12u, Field().size());
    EXPECT_EQ("FinishLine", manager->transform()->GetChild(0)->gameObject()->name());
    EXPECT_TRUE(manager->highscoreSign);
}

TEST_F(LevelEndTest, EveryThirdRowIsOneBigObstacle) {
    Build();
    manager->obstacleStartHealth = 4;
    manager->obstacleLength = 7;
    manager->bigObstacleAppearanceNumber = 3;
    manager->bigObstacleExtraHealth = 20;
    manager->LayOutLevelEnd();
    std::vector<int> bigRows;
    for (int row = 0; row < 7; ++row)
        if (manager->IsBigObstacleRow(row)) bigRows.push_back(row);
    // Rows count from 0, so the third and sixth rows have the numbers 2 and 5.
    EXPECT_EQ((std::vector<int>{2, 5}), bigRows);
    auto field = Field();
    ASSERT_EQ(17u, field.size());  // five rows of three, two single big ones
    int big = 0;
    for (const Spawned& s : field) {
        if (s.name != "Big") continue;
        ++big;
        // The start health of 4 plus the extra 20. Both big rows get the same value, as this test
        // sets no increase per row.
        EXPECT_FLOAT_EQ(24.f, s.health);
        EXPECT_FLOAT_EQ(0.f, s.x);
    }
    EXPECT_EQ(2, big);
}

TEST_F(LevelEndTest, LayoutToolWorksOnlyInTheEditorAndNeedsItsTemplate) {
    Build();
    manager->obstacleLength = 2;
    // The template is still assigned for this call, so being outside the editor is what stops it.
    // The second call reverses this: it runs in the editor but has no template.
    manager->CreateLevelEnd();
    EXPECT_TRUE(Field().empty());
    engine->time.isEditor = true;
    manager->obstaclePrefab = nullptr;
    manager->CreateLevelEnd();
    EXPECT_TRUE(Logged("You did not assign obstaclePrefab. Cannot create level end."));
    EXPECT_TRUE(Field().empty());
}

TEST_F(LevelEndTest, LayoutPlacesTheSignAtTheStoredPosition) {
    prefs().SetFloat(Data::HighscoreZPos, 61.7f);
    Build();
    manager->LayOutLevelEnd();
    EXPECT_FLOAT_EQ(61.7f, manager->highscoreSign->transform()->localPosition().z);
    // The text drops the fraction and does not round, since 61.7 would round to 62.
    EXPECT_EQ("61", manager->highscoreText->text);
    manager->useHighscorePost = false;
    manager->LayOutLevelEnd();
    EXPECT_FALSE(manager->highscoreSign->activeSelf());
}

TEST_F(LevelEndTest, SignMovesOnlyToAPointBeyondItOncePerRun) {
    // The sign stands at world z 55 (local 45).
    struct Case {
        float touchedZ, signWorldZ;
        float stored;  // HighscoreZPos afterwards, -1: not written
    };
    // The manager stands at world z 10 and the stored value is local to it, so a touch at 70
    // stores 70 - 10 = 60. A touch at 40 lies before the sign and changes nothing.
    const Case cases[] = {{40, 55, -1}, {70, 70, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchedZ);
        // Clears what an earlier case stored, which would otherwise look like a write by this one.
        prefs().DeleteKey(Data::HighscoreZPos);
        Build();
        manager->SetHighscorePosition(c.touchedZ);
        // Ignored even when the first touch did not move the sign: in the first case it stays at
        // 55 although 100 lies beyond it.
        manager->SetHighscorePosition(100);  // handled already in this run
        // Gives the sign time to reach its new place before its position is read.
        RunFor(0.6f);
        EXPECT_NEAR(c.signWorldZ, manager->highscoreSign->transform()->position().z, 1e-3f);
        EXPECT_FLOAT_EQ(c.stored, prefs().GetFloat(Data::HighscoreZPos, -1));
        if (c.stored >= 0) {
            EXPECT_EQ("60", manager->highscoreText->text);
        }
    }
}

TEST_F(LevelEndTest, EndObstacleTouchReportsItsWorldZ) {
    Build();
    Ref<ObstacleController> o =
        GameObject::Create("End", manager->transform())->AddComponent<ObstacleController>();
    o->transform()->SetLocalPosition(Vec3{0, 0, 70});
    Frames(1);
    ASSERT_TRUE(o->IsEndGameObstacle());
    o->EndGameOnLevelEnd();
    RunFor(0.6f);
    // The obstacle's local z of 70 is 80 in the world. Had it reported the local value, the sign
    // would stand at 70.
    EXPECT_NEAR(80.f, manager->highscoreSign->transform()->position().z, 1e-3f);
}

TEST_F(LevelEndTest, BlendWeightSwingsBetweenZeroAndHundred) {
    Build();
    auto* mesh = manager->leveEndObject->GetComponent<SkinnedMeshRenderer>();
    float highest = 0;
    bool backToZero = false;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        float w = mesh->GetBlendShapeWeight(0);
        highest = std::max(highest, w);
        // A low weight counts only once the peak has been seen, so a pulse that merely starts at
        // zero does not pass.
        if (highest >= 99.9f && w <= 0.1f) backToZero = true;
    }
    EXPECT_GE(highest, 99.9f);
    EXPECT_TRUE(backToZero);
}

TEST_F(LevelEndTest, StackableFillsToItsMaximumAndMayOvershoot) {
    Ref<StackableController> s;
    Open([&] {
        GameObject* obj = GameObject::Create("Stackable");
        s = obj->AddComponent<StackableController>();
        s->isSliderActive = s->isTextActive = true;
        s->maxStackCount = 10;
        s->currentStackCount = 8;
        s->sliderParent = GameObject::Create("Bar", obj->transform())->transform();
        s->slider = GameObject::Create("Fill", s->sliderParent.Get())->AddComponent<Image>();
        s->textParent = GameObject::Create("TextParent", obj->transform())->transform();
        s->text = GameObject::Create("Count", s->textParent.Get())->AddComponent<TextLabel>();
    });
    Frames(1);
    s->Stack(1);
    // The text follows at once, but the bar needs time to reach 9 / 10 = 0.9.
    RunFor(0.3f);
    EXPECT_EQ("9", s->text->text);
    EXPECT_NEAR(0.9f, s->slider->fillAmount, 1e-4f);
    // The maximum is checked before adding and the result is not clamped: 9 is below 10, so the
    // full 2.5 goes in and gives 11.5.
    s->Stack(2.5f);
    EXPECT_EQ("11.5", s->text->text);
    s->Stack(1);  // full: nothing more
    EXPECT_FLOAT_EQ(11.5f, s->currentStackCount);
}

}  // namespace
}  // namespace suds::test
