// What stands beside the track: dishes wired for the blobs and the band, a cleaned dish's ride to the
// "DishTrigger", stackables, and dishes the game does not know.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/LevelDishes.h"
#include "content/VariablesLoader.h"
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "testkit/SceneFixture.h"

using namespace suds;
using content::LevelLayout;

namespace {

using Dirt = DirtyObjectController::DirtType;
using Kind = DirtyObjectController::DishType;

// Fills in one dish entry as the level file would, without parsing any JSON, so tests can also
// build values the game refuses.
LevelLayout::Dish DishAt(float d, int side, const std::string& kind, int glass, const std::string& dirt,
                         int cleaningCount = 2) {
    LevelLayout::Dish dish;
    dish.d = d;
    dish.side = side;
    dish.kind = kind;
    dish.glass = glass;
    dish.dirt = dirt;
    dish.cleaningCount = cleaningCount;
    return dish;
}

// A test first fills layout, then calls Build, then looks at side, which holds what the last Build
// made. Calling Build again with a changed layout makes a new scene and replaces side.
class LevelDishesTest : public test::SceneFixture {
protected:
    // Log messages about bad dishes begin with this name, and the tests below look for it.
    LevelDishesTest() { layout.file = "level_test.json"; }

    // A straight track of 60 units along +z at `x` with the layout beside it; one frame runs.
    void Build(float x = 0) {
        // The counter gives each build its own scene name, TrackSide1, then TrackSide2, so a test
        // can build more than once.
        LoadScene("TrackSide" + std::to_string(++builds), [this, x](Scene&) {
            auto* track = GameObject::Create("Track")->AddComponent<SplinePath>();
            track->SetPoints({Vec3{x, 0, 0}, Vec3{x, 0, 30}, Vec3{x, 0, 60}});
            side = content::BuildTrackSide(variables, *track, layout);
        });
        Frames(1);
    }
    // The condition is tested before each frame, so one that already holds costs no time. The last
    // call tells a success from running out of time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) Frames(1);
        return done();
    }
    // Counts the dirt parts that have a Rigidbody. The last two children are the bar and the clean
    // effect, so i + 2 < childCount leaves them out: with 6 children it looks at 0 to 3. A change
    // in that child order would spoil this count and the one in Films.
    static int Lumps(const DirtyObjectController& dish) {
        int n = 0;
        for (int i = 0; i + 2 < dish.transform()->childCount(); ++i)
            n += dish.transform()->GetChild(i)->gameObject()->GetComponent<Rigidbody>() ? 1 : 0;
        return n;
    }
    // A film is a part that is drawn but has no Rigidbody, which sets it apart from a lump. The
    // last two children are left out as in Lumps.
    static int Films(const DirtyObjectController& dish) {
        int n = 0;
        for (int i = 0; i + 2 < dish.transform()->childCount(); ++i) {
            GameObject* part = dish.transform()->GetChild(i)->gameObject();
            n += part->GetComponent<MeshRenderer>() && !part->GetComponent<Rigidbody>() ? 1 : 0;
        }
        return n;
    }

    VariableStore variables = VariablesLoader::Defaults();
    LevelLayout layout;
    content::TrackSide side;
    int builds = 0;
};

TEST_F(LevelDishesTest, DishesAndStackablesStandWiredBesideTheTrack) {
    layout.dishes = {DishAt(10, -1, "plate", 1, "alpha", 4), DishAt(14, 1, "glass", 3, "both", 3)};
    LevelLayout::Stackable jar;
    jar.d = 20;
    jar.x = 1.1f;
    jar.capacity = 4;
    layout.stackables = {jar};
    Build();

    ASSERT_EQ(side.dishes.size(), 2u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Plate").size(), 2u);
    // The index counts glasses from 0, so glass 3 in the layout becomes index 2, while a plate has
    // index 0. sideSign repeats the layout's side and lets one check serve both sides of the
    // track.
    struct Case {
        Kind kind;
        Dirt dirt;
        int index, cleaningCount, sideSign;
    } cases[] = {{Kind::plate, Dirt::alpha, 0, 4, -1}, {Kind::glass, Dirt::both, 2, 3, 1}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        DirtyObjectController* dish = side.dishes[i].Get();
        ASSERT_NE(dish, nullptr);
        EXPECT_EQ(dish->dishType, cases[i].kind);
        EXPECT_EQ(dish->dirtType, cases[i].dirt);
        EXPECT_EQ(dish->index, cases[i].index);
        EXPECT_EQ(dish->cleaningCount, cases[i].cleaningCount);
        // This compares the variable itself, not its number, so a later change of the speed in the
        // store reaches the dish.
        EXPECT_EQ(dish->bandSpeed, variables.Float("bandSpeed")) << "the shared asset";
        ASSERT_TRUE(dish->slider && dish->particle && dish->cleaningParticle && dish->fillImage);
        EXPECT_EQ(dish->slider->transform()->parent(), dish->transform());
        EXPECT_EQ(dish->particle->transform()->parent(), dish->transform());
        // With 6 children the bar must be at index 4 and the effect at 5; Lumps and Films rely on
        // this order.
        EXPECT_EQ(dish->transform()->childCount() - 2, dish->slider->transform()->GetSiblingIndex())
            << "the bar and the clean effect are the last two children";
        EXPECT_NE(dish->cleaningParticle->GetComponent<ParticleSystem>(), nullptr);
        EXPECT_NE(dish->particle->GetComponent<ParticleSystem>(), nullptr);
        EXPECT_GT(Films(*dish), 0);
        auto* look = dish->GetComponent<MeshRenderer>();
        ASSERT_TRUE(look && look->sharedMesh);
        EXPECT_EQ(look->sharedMesh->Problem(), "");
        // Each submesh needs a material of its own, so the two counts must agree.
        EXPECT_EQ(look->sharedMesh->subMeshCount(), look->materialCount());
        auto* body = dish->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);

        // Beside the track on its side, and a blob flying in the outer lane at knee height meets it.
        const Vec3 at = dish->transform()->position();
        // Multiplying by the sign folds both sides into one test: a dish at x -3 on side -1 gives
        // 3, which is past 2.8.
        EXPECT_GT(at.x * static_cast<float>(cases[i].sideSign), 2.8f);
        auto* box = dish->GetComponent<BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger);
        const Vec3 blob{1.6f * static_cast<float>(cases[i].sideSign), 0.9f, at.z};
        // ClosestPoint gives back a point unchanged when it lies inside the box, so equality here
        // means the blob's place is within the trigger.
        EXPECT_TRUE(math::Approximately(box->ClosestPoint(blob), blob));
        const Vec3 middle{0, 0.9f, at.z};
        EXPECT_FALSE(math::Approximately(box->ClosestPoint(middle), middle)) << "the middle lane stays free";
    }
    EXPECT_EQ(Lumps(*side.dishes[0]), 0) << "a film-only plate";
    EXPECT_GT(Lumps(*side.dishes[1]), 0) << "lumps on the glass with both dirts";
    EXPECT_GT(side.dishes[1]->count, 0) << "its lumps go off over the hits";

    // One band and one trigger serve both dishes, although they stand on opposite sides of the
    // track.
    ASSERT_EQ(side.bands.size(), 1u);
    auto* belt = side.bands[0]->GetComponent<MeshRenderer>();
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->material()->GetTexture(Material::kBaseMap), "stripes");
    ASSERT_TRUE(belt->sharedMesh);
    EXPECT_EQ(belt->sharedMesh->Problem(), "");
    ASSERT_EQ(side.dishTriggers.size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("DishTrigger"), side.dishTriggers[0].Get());

    ASSERT_EQ(side.stackables.size(), 1u);
    StackableController* stack = side.stackables[0].Get();
    ASSERT_TRUE(stack && stack->slider && stack->text && stack->sliderParent && stack->textParent);
    EXPECT_TRUE(stack->CompareTag("Stackable"));
    EXPECT_TRUE(stack->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_FLOAT_EQ(stack->maxStackCount, 4);
    EXPECT_NEAR(stack->transform()->position().x, 1.1f, 1e-4f);
    // The track runs straight along z from 0, so the layout's 20 is also the world z.
    EXPECT_NEAR(stack->transform()->position().z, 20.f, 1e-3f);
    EXPECT_TRUE(stack->sliderParent->gameObject()->activeInHierarchy());
    // One item out of a capacity of 4 fills the bar to 0.25. The short run gives the text and the
    // bar time to follow.
    stack->Stack(1);
    RunFor(0.3f);
    EXPECT_EQ(stack->text->text, "1");
    EXPECT_NEAR(stack->slider->fillAmount, 0.25f, 1e-4f);
    EXPECT_FALSE(Logged("[error]"));
}

TEST_F(LevelDishesTest, CleanedDishesRideTheBandIntoTheTriggerAndAreCounted) {
    layout.dishes = {DishAt(10, 1, "plate", 1, "solid", 2), DishAt(13, -1, "glass", 2, "alpha", 1)};
    Build();
    ASSERT_EQ(side.dishes.size(), 2u);
    DirtyObjectController* plate = side.dishes[0].Get();
    DirtyObjectController* glass = side.dishes[1].Get();
    // Each dish gets as many Cleaning calls as its cleaningCount, two for the plate and one for
    // the glass, so both are finished here.
    plate->Cleaning(1);
    plate->Cleaning(1);
    glass->Cleaning(1);
    // A cleaned dish needs time to travel to the belt before its place there can be checked.
    RunFor(0.8f);
    const Vec3 band = side.bands[0]->transform()->position();
    for (DirtyObjectController* dish : {plate, glass}) {
        ASSERT_TRUE(dish->inBand) << dish->name();
        EXPECT_NEAR(dish->transform()->position().x, band.x, 1e-3f) << "over the belt";
    }
    // The dishes land standing on the belt: a plate's rim, a glass's foot.
    EXPECT_NEAR(plate->transform()->position().y - 0.7f, content::kDishBandTop, 0.05f);
    // The glass's foot is 0.1 above its origin, so the origin rests just below the belt's top,
    // while the plate's origin stands 0.7 above it.
    EXPECT_NEAR(glass->transform()->position().y + 0.1f, content::kDishBandTop, 0.05f);
    EXPECT_EQ(prefs().GetInt(Data::PlateCount), 1);
    // Glass 2 in the layout has index 1, and the saved key ends in that index.
    EXPECT_EQ(prefs().GetInt("GlassCount1"), 1);

    const float z = plate->transform()->position().z;
    // The distance expected is speed times time, half a second at the band's speed.
    RunFor(0.5f);
    EXPECT_NEAR(plate->transform()->position().z - z, 0.5f * variables.Float("bandSpeed")->Value, 0.05f)
        << "riding forward at the band's speed";
    const float triggerZ = side.dishTriggers[0]->transform()->position().z;
    // The trigger switches each dish off. The wait ends as soon as both are inactive and fails
    // after 20 seconds.
    ASSERT_TRUE(RunUntil(
        [&] { return !plate->gameObject()->activeSelf() && !glass->gameObject()->activeSelf(); }, 20.f));
    // A dish is wider than a point and meets the trigger before its origin does, so up to 1.5
    // short of it is accepted.
    EXPECT_GT(plate->transform()->position().z, triggerZ - 1.5f) << "gone at the band's end, not before";
    // The plate was counted when it was cleaned; reaching the trigger must not count it a second
    // time.
    EXPECT_EQ(prefs().GetInt(Data::PlateCount), 1);
}

TEST_F(LevelDishesTest, DishesTheGameDoesNotKnowAreSkippedWithALog) {
    // Each entry has one wrong field, and the index in its message is its place in the list. Glass
    // 0 and glass 5 lie just outside the range from 1 to 4.
    struct Case {
        LevelLayout::Dish dish;
        const char* logged;
    } cases[] = {
        {DishAt(8, 1, "plate", 1, "mud"), "level_test.json: dishes[0]: dirt \"mud\""},
        {DishAt(9, 1, "glass", 0, "alpha"), "level_test.json: dishes[1]: glass 0"},
        {DishAt(10, -1, "glass", 5, "solid"), "level_test.json: dishes[2]: glass 5"},
        {DishAt(11, 1, "bowl", 1, "alpha"), "level_test.json: dishes[3]: kind \"bowl\""},
        {DishAt(12, 0, "plate", 1, "alpha"), "level_test.json: dishes[4]: side 0"},
    };
    // The bad dishes go into a single build, so this also shows that refusing one does not stop
    // the next from being examined and reported.
    for (const Case& c : cases) layout.dishes.push_back(c.dish);
    Build();
    for (const Case& c : cases) EXPECT_TRUE(Logged(c.logged)) << c.logged;
    EXPECT_TRUE(side.dishes.empty());
    EXPECT_TRUE(side.bands.empty()) << "no band without a dish";
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Plate").empty());

    // One good dish among them still gets its band; a band speed of 0 is reported, not divided by.
    layout.dishes.push_back(DishAt(14, 1, "glass", 4, "dirt_1"));
    // The five bad dishes are still in the layout, so the good one is dishes[5] in messages but
    // the first entry of side.dishes.
    variables.Float("bandSpeed")->Value = 0;
    Build();
    ASSERT_EQ(side.dishes.size(), 1u);
    // The name "dirt_1" in a level file means solid dirt.
    EXPECT_EQ(side.dishes[0]->dirtType, Dirt::solid);
    EXPECT_EQ(side.dishes[0]->index, 3);
    EXPECT_EQ(side.bands.size(), 1u);
    EXPECT_TRUE(Logged("bandSpeed is 0"));
    // This has to be checked before the next build, which is meant to log exactly this message.
    EXPECT_FALSE(Logged("runs into the track"));

    // The band keeps its place when the track lies further left: the designer is told.
    Build(-3);
    EXPECT_TRUE(Logged("level_test.json: dishes[5]: the dish band at x -5 runs into the track"));
}

}  // namespace
