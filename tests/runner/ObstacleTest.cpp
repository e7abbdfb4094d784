// Obstacles: health, growth per level, shrinking, end-game cleaning and its single pay-out.
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "runner/EndGameManager.h"
#include "runner/MoneyCollectableController.h"
#include "runner/ObstacleController.h"
#include "runner/RunnerFixture.h"

namespace suds::test {
namespace {

// Builds obstacles from cubes and hits them through DecreaseHealth, then lets time run so that
// text, scale and fades can settle before they are checked. Plain obstacles shrink and stay in the
// scene, while those of the level end fade their dirt, pay out and are destroyed. Pay-outs are
// read back from the stored gem total, and Refs show whether an object still exists.
ObstacleController* MakeObstacle(const std::string& name, float health, Transform* parent = nullptr) {
    GameObject* obj = CreatePrimitive(name, PrimitiveMesh::Cube, Vec3{0}, Vec3{1}, Color::White(), parent);
    obj->SetTag("Obstacle");
    auto* box = obj->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* o = obj->AddComponent<ObstacleController>();
    o->maxHealth = health;
    o->colliders = {box};
    o->showHealthText = true;
    o->healthText = GameObject::Create("HealthText", obj->transform())->AddComponent<TextLabel>();
    return o;
}

// The object must carry a MeshRenderer, as the dirt cubes made by CreatePrimitive do.
float Alpha(const Ref<GameObject>& obj) {
    return obj->GetComponent<MeshRenderer>()->material()->alpha();
}

class ObstacleTest : public RunnerFixture {};

TEST_F(ObstacleTest, RegularObstacleShrinksAndStopsCollidingAtZeroHealth) {
    Ref<ObstacleController> o;
    Open([&] { o = MakeObstacle("Wall", 2); });
    Frames(1);
    EXPECT_EQ("2", o->healthText->text);
    o->DecreaseHealth(1);
    RunFor(0.5f);
    EXPECT_EQ("1", o->healthText->text);
    EXPECT_TRUE(o->colliders[0]->enabled());
    // One of two health points is left, so neither the scale nor the collider may change yet.
    EXPECT_TRUE(Near(Vec3{1}, o->transform()->localScale()));
    o->DecreaseHealth(1);
    RunFor(0.5f);
    EXPECT_EQ("0", o->healthText->text);
    EXPECT_FALSE(o->colliders[0]->enabled());
    ASSERT_TRUE(o) << "shrunk, not destroyed";
    // The shrink ends at 0.001 and not at zero, so the obstacle still exists and can take the
    // further hit below.
    EXPECT_TRUE(Near(Vec3{0.001f}, o->transform()->localScale()));
    o->DecreaseHealth(3);
    EXPECT_FLOAT_EQ(0.f, o->currentHealth) << "never below 0";
}

TEST_F(ObstacleTest, ImmuneObstacleIgnoresDamageAndTextTruncates) {
    Ref<ObstacleController> immune, plain, unlabelled;
    Open([&] {
        immune = MakeObstacle("Immune", 3);
        immune->isObstacleImmune = true;
        // 7.9 tells truncation from rounding: the label must read 7, where rounding would give 8.
        plain = MakeObstacle("Plain", 7.9f);
        unlabelled = MakeObstacle("Unlabelled", 1);
        unlabelled->healthText = nullptr;
    });
    Frames(1);
    immune->DecreaseHealth(5);
    EXPECT_FLOAT_EQ(3.f, immune->currentHealth);
    EXPECT_EQ("7", plain->healthText->text);
    EXPECT_TRUE(Logged("Health text of object Unlabelled is not assigned."));
    unlabelled->DecreaseHealth(1);  // works on without its text
    EXPECT_FALSE(unlabelled->colliders[0]->enabled());
}

TEST_F(ObstacleTest, HealthGrowsEveryFourLevels) {
    struct Case {
        int level;
        float expected;
    };
    // Health gains 5 for each full four levels: level 9 holds two of them, so 5 + 2 * 5 = 15. The
    // base is 5 as well, so these cases do not show whether the step is a constant or the base
    // health.
    const Case cases[] = {{0, 5}, {3, 5}, {4, 10}, {8, 15}, {9, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Stored before the scene opens, so that the obstacle finds the level when it sets up its
        // health.
        prefs().SetInt(Data::Level, c.level);
        Ref<ObstacleController> o;
        Open([&] {
            o = MakeObstacle("Wall", 5);
            o->shouldIncreaseHealthPerLevel = true;
        });
        Frames(1);
        EXPECT_FLOAT_EQ(c.expected, o->maxHealth);
        EXPECT_FLOAT_EQ(c.expected, o->currentHealth);
    }
}

class EndObstacleTest : public RunnerFixture {
protected:
    void SetUp() override {
        Open([&] {
            GameObject* end = GameObject::Create("LevelEnd");
            end->AddComponent<EndGameManager>();
            o = MakeObstacle("EndObstacle", 10, end->transform());
            for (int i = 0; i < 2; ++i)
                o->dirtObject.emplace_back(CreatePrimitive("Dirt", PrimitiveMesh::Cube, Vec3{0}, Vec3{1},
                                                           Color::White(), o->transform()));
            GameObject* templates = GameObject::Create("Templates");
            // Under an inactive parent the spray template stays inactive in the scene. The test
            // later expects a spray under the obstacle itself.
            templates->SetActive(false);
            o->cleaningParticle = GameObject::Create("Spray", templates->transform());
        });
        Frames(1);
    }
    float StoredGems() { return prefs().GetFloat(Data::GemTotalCurrency, 0); }
    Ref<ObstacleController> o;
};

TEST_F(EndObstacleTest, EachWholePointOfDamageFadesTheDirtOneStep) {
    EXPECT_TRUE(o->IsEndGameObstacle());
    EXPECT_FLOAT_EQ(10.f, o->shotCount);
    // The fraction is dropped, so 2.7 counts as two steps. With ten steps in all, each takes 0.1
    // of the alpha: 1 - 2 * 0.1 = 0.8.
    o->DecreaseHealth(2.7f);  // two steps
    RunFor(0.3f);
    EXPECT_NEAR(0.8f, Alpha(o->dirtObject[0]), 1e-4f);
    EXPECT_NEAR(0.8f, Alpha(o->dirtObject[1]), 1e-4f);
    ASSERT_TRUE(o->shootParticle);
    EXPECT_EQ(o->transform(), o->shootParticle->transform()->parent());
    EXPECT_TRUE(Near(Vec3{0, 0.5f, 0.2f}, o->shootParticle->transform()->localPosition()));
    o->DecreaseHealth(1);
    // Counts direct children of the obstacle by name. The template hangs under Templates and is
    // not counted, so a second spray made by the later hit would show as 2.
    EXPECT_EQ(1, [&] {  // the spray is made once
        int sprays = 0;
        for (Transform* c : o->transform()->children()) sprays += c->gameObject()->name() == "Spray";
        return sprays;
    }());
}

TEST_F(EndObstacleTest, PaysOutOnceWhenTheDirtIsGoneAndIsDestroyed) {
    for (int i = 0; i < 10; ++i) o->DecreaseHealth(1);
    // Health is already 0 here, but the obstacle still exists because no time has passed. This hit
    // must not start a second pay-out.
    o->DecreaseHealth(1);  // one more before the fades end
    EXPECT_FLOAT_EQ(0.f, o->currentHealth);
    RunFor(1.f);
    EXPECT_FALSE(o) << "destroyed by the pay-out";
    // 10 / 5 = 2. Paying twice would store 4.
    EXPECT_FLOAT_EQ(2.f, StoredGems()) << "a fifth of the full health, once";
    EXPECT_EQ(1, collectable->plays);
}

TEST_F(ObstacleTest, MoneyCollectablePaysAFifthOfItsObstacle) {
    Ref<MoneyCollectableController> money;
    Open([&] {
        ObstacleController* o = MakeObstacle("Box", 10);
        GameObject* m = GameObject::Create("Money", o->transform());
        m->SetTag("Collectable");
        m->AddComponent<BoxCollider>()->isTrigger = true;
        money = m->AddComponent<MoneyCollectableController>();
    });
    Frames(1);
    // The test sets no amount: the collectable takes it from the obstacle it hangs under, 10 / 5 =
    // 2.
    EXPECT_FLOAT_EQ(2.f, money->moneyAmount);
    Ref<BoxCollider> box = money->boxCollider;
    money->MoneyCollected();
    // The collider goes off at once, while the object itself lives on for a moment, so the same
    // money cannot be picked up again in between.
    EXPECT_FALSE(box->enabled());
    RunFor(0.7f);
    EXPECT_FALSE(money);
    EXPECT_FLOAT_EQ(2.f, prefs().GetFloat(Data::GemTotalCurrency, 0));
    EXPECT_EQ(1, collectable->plays);
}

}  // namespace
}  // namespace suds::test
