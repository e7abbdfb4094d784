// Dirty dishes: the three dirt types, the progress bar, the finish that runs once, the hop onto the band
// and the saved counts.
#include <limits>

#include "cleaning/CleaningFixture.h"
#include "cleaning/DirtyObjectController.h"
#include "core/Data.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace suds::test {
namespace {

using Dirt = DirtyObjectController::DirtType;
using Dish = DirtyObjectController::DishType;

// Builds one dirty dish in code, hits it through Cleaning and checks the result after a stretch of
// simulated time. Build assembles the hierarchy and runs one frame, the tests then alternate
// Cleaning with RunFor, and the small helpers read the state back from the dish's children by
// index. Fades, the hop and the saved count take time to complete, so most checks are valid only
// after the RunFor before them. The band speed is shared between fixture and dish, and saved
// counts are read through prefs.
class DirtyObjectTest : public CleaningFixture {
protected:
    // A dish at (2, 0.5, 10) with `coatings` see-through parts and `lumps` solid parts, then the bar and
    // the clean effect as its last two children.
    void Build(Dirt dirt, Dish kind, int cleaningCount, int coatings, int lumps, int index = 0,
               int count = 0) {
        // The arguments are captured by value because the base fixture has a std::function field
        // for such a builder, and references would dangle if it ran after Build returned.
        Open([=, this] {
            GameObject* obj = GameObject::Create("Plate");
            obj->SetTag("Plate");
            obj->transform()->SetPosition(Vec3{2, 0.5f, 10});
            // Kinematic and without gravity, the dish stays at its start position until a script
            // moves it.
            auto* body = obj->AddComponent<Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
            obj->AddComponent<BoxCollider>()->isTrigger = true;
            // Creation order fixes the indices used by Part: coatings come first, then lumps. With
            // 1 coating and 3 lumps, Part(0) is the coating and Part(1) to Part(3) are the lumps.
            for (int i = 0; i < coatings; ++i)
                GameObject::Create("Coating", obj->transform())->AddComponent<MeshRenderer>();
            for (int i = 0; i < lumps; ++i) {
                GameObject* lump = GameObject::Create("Lump", obj->transform());
                lump->AddComponent<MeshRenderer>();
                auto* rb = lump->AddComponent<Rigidbody>();
                rb->isKinematic = true;
                rb->useGravity = false;
            }
            GameObject* slider = GameObject::Create("Slider", obj->transform());
            GameObject::Create("Back", slider->transform());
            GameObject* fill = GameObject::Create("Fill", slider->transform());
            fill->AddComponent<Image>()->fillAmount = 0;
            GameObject* effect = GameObject::Create("CleanEffect", obj->transform());
            effect->AddComponent<ParticleSystem>()->playOnAwake = false;
            effect->SetActive(false);
            // Unlike the clean effect, the spray is a root object, so it does not shift the dish's
            // child indices.
            GameObject* spray = GameObject::Create("Spray");
            spray->AddComponent<ParticleSystem>()->playOnAwake = false;
            spray->SetActive(false);

            dish = obj->AddComponent<DirtyObjectController>();
            dish->cleaningCount = cleaningCount;
            dish->dirtType = dirt;
            dish->dishType = kind;
            dish->index = index;
            dish->count = count;
            dish->slider = slider;
            dish->particle = effect;
            dish->cleaningParticle = spray;
            dish->bandSpeed = band;
        });
        // The tests read fillImage, which Build never assigns; the controller has found it by the
        // time this frame is over.
        Frames(1);
    }
    GameObject* Part(int i) const { return dish->transform()->GetChild(i)->gameObject(); }
    float AlphaOf(int i) const { return Part(i)->GetComponent<MeshRenderer>()->material()->alpha(); }
    // Valid for lump indices only, since Build gives coatings no Rigidbody. A lump counts as
    // knocked off once its body stops being kinematic.
    bool Loose(int i) const { return !Part(i)->GetComponent<Rigidbody>()->isKinematic; }
    float Fill() const { return dish->fillImage->fillAmount; }

    Ref<DirtyObjectController> dish;
    std::shared_ptr<FloatVariable> band = std::make_shared<FloatVariable>("bandSpeed");
};

TEST_F(DirtyObjectTest, AlphaDishFadesWithEachHitAndFinishesOnce) {
    Build(Dirt::alpha, Dish::plate, 4, 2, 0);
    ASSERT_TRUE(dish->fillImage);
    // Two of the four needed hits: the bar fills to 2/4 = 0.5, the alpha drops to 1 - 0.5, and
    // shotCount, which counts down, reads 2.
    dish->Cleaning(2);
    RunFor(0.3f);
    EXPECT_NEAR(0.5f, Fill(), 1e-4f);
    EXPECT_NEAR(0.5f, AlphaOf(0), 1e-4f);
    EXPECT_NEAR(0.5f, AlphaOf(1), 1e-4f);
    EXPECT_EQ(2, dish->shotCount);
    EXPECT_FALSE(dish->cleaned);
    EXPECT_TRUE(dish->cleaningParticle->activeSelf()) << "the hit effect plays";

    dish->Cleaning(2);
    RunFor(0.3f);
    EXPECT_NEAR(1.f, Fill(), 1e-4f);
    EXPECT_NEAR(0.f, AlphaOf(0), 1e-4f);
    EXPECT_TRUE(dish->cleaned);
    EXPECT_FALSE(dish->slider->activeSelf());
    EXPECT_EQ(dish->transform(), dish->particle->transform()->parent());
    RunFor(0.7f);
    EXPECT_TRUE(dish->inBand);
    // The hop changes x and y but keeps the dish's own z of 10.
    EXPECT_TRUE(Near(Vec3{-5, 1.4f, 10}, dish->transform()->position(), 1e-3f));
    EXPECT_EQ(1, prefs().GetInt(Data::PlateCount)) << "several fades completed, the dish counted once";

    dish->Cleaning(3);  // hits on a clean dish change nothing more
    RunFor(0.8f);
    EXPECT_EQ(1, prefs().GetInt(Data::PlateCount));
    // shotCount still falls after the finish, from 0 to -3, so it can't serve as proof that a dish
    // has just been completed; the saved count stays at 1.
    EXPECT_EQ(-3, dish->shotCount);
}

TEST_F(DirtyObjectTest, SolidDishKnocksOffThreeLumpsThenTheRest) {
    Build(Dirt::solid, Dish::plate, 2, 0, 4);
    dish->Cleaning(1);
    EXPECT_TRUE(Loose(0) && Loose(1) && Loose(2));
    EXPECT_FALSE(Loose(3));
    // Build passed 0 for count, so this 3 was set by the controller.
    EXPECT_EQ(3, dish->count);
    RunFor(0.2f);
    EXPECT_NEAR(0.5f, Fill(), 1e-4f);
    EXPECT_FALSE(dish->cleaned);
    RunFor(0.6f);
    // The lump shrinks to 0.001 rather than being destroyed, so the child indices stay valid for
    // the next hit.
    EXPECT_NEAR(0.001f, Part(0)->transform()->localScale().x, 1e-4f) << "a loose lump shrinks away";

    dish->Cleaning(1);
    EXPECT_TRUE(Loose(3));
    RunFor(0.2f);
    EXPECT_TRUE(dish->cleaned);
}

TEST_F(DirtyObjectTest, BothDirtKnocksOffCountLumpsPerStepAndFadesTheCoatings) {
    // One lump per hit over two hits frees Part(1) and Part(2). Part(3) is still attached when the
    // dish counts as cleaned, because the hits decide the finish, not the lumps left.
    Build(Dirt::both, Dish::glass, 2, 1, 3, /*index=*/2, /*count=*/1);
    dish->Cleaning(1);
    EXPECT_TRUE(Loose(1));
    EXPECT_FALSE(Loose(2));
    RunFor(0.2f);
    EXPECT_NEAR(0.5f, AlphaOf(0), 1e-4f);
    dish->Cleaning(1);
    EXPECT_TRUE(Loose(2));
    EXPECT_FALSE(Loose(3));
    RunFor(0.8f);
    EXPECT_TRUE(dish->cleaned);
    EXPECT_NEAR(0.f, AlphaOf(0), 1e-4f);
    EXPECT_TRUE(Near(Vec3{-5, 0.6f, 10}, dish->transform()->position(), 1e-3f)) << "a glass lands lower";
    EXPECT_EQ(1, prefs().GetInt("GlassCount2"));
    EXPECT_EQ(0, prefs().GetInt(Data::PlateCount));
}

TEST_F(DirtyObjectTest, BothDirtWithCountZeroKnocksOffEveryLumpAtOnce) {
    Build(Dirt::both, Dish::plate, 3, 0, 3);
    // All three lumps drop on the first of three needed hits.
    dish->Cleaning(1);
    EXPECT_TRUE(Loose(0) && Loose(1) && Loose(2));
}

TEST_F(DirtyObjectTest, NoStepsForZeroOrNegativeAmounts) {
    Build(Dirt::alpha, Dish::plate, 4, 1, 0);
    dish->Cleaning(0);
    dish->Cleaning(-3);
    RunFor(0.3f);
    // A negative amount must not add to the hits still needed, so shotCount stays at 4 rather than
    // rising to 7.
    EXPECT_EQ(4, dish->shotCount);
    EXPECT_FLOAT_EQ(1.f, AlphaOf(0));
}

TEST_F(DirtyObjectTest, ACleanDishCountsOnFromAStoredCountThatIsSoundAndFromZeroOtherwise) {
    // A valid count grows by one, the highest one stays put, and values outside the range restart
    // from zero and become 1.
    const struct {
        int stored, counted;
    } cases[] = {{41, 42},
                 {Data::HighestStoredCount, Data::HighestStoredCount},
                 {std::numeric_limits<int>::max(), 1},
                 {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before Build, so the value is in place whenever the controller reads it. Each
        // pass builds a new dish, which replaces the one in the fixture.
        prefs().SetInt(Data::PlateCount, c.stored);
        Build(Dirt::alpha, Dish::plate, 1, 1, 0);
        dish->Cleaning(1);
        RunFor(1.f);
        ASSERT_TRUE(dish->cleaned);
        EXPECT_EQ(c.counted, prefs().GetInt(Data::PlateCount));
    }
    EXPECT_TRUE(Logged("the stored PlateCount 2147483647 is outside 0 to 100000"));
}

TEST_F(DirtyObjectTest, AGlassOfNoKnownKindIsLoggedAndNotCounted) {
    Build(Dirt::alpha, Dish::glass, 1, 1, 0, /*index=*/7);
    dish->Cleaning(1);
    RunFor(1.f);
    EXPECT_TRUE(dish->cleaned);
    EXPECT_TRUE(Logged("glass index 7"));
    // The dish still finishes, but no key is created for the unknown index.
    EXPECT_FALSE(prefs().HasKey("GlassCount7"));
}

TEST_F(DirtyObjectTest, ADishNeedingNoStepsIsCleanedByTheFirstHit) {
    Build(Dirt::solid, Dish::plate, 0, 0, 1);
    // The message is already logged during Build, before any hit.
    EXPECT_TRUE(Logged("cleaningCount is 0"));
    dish->Cleaning(1);
    RunFor(0.2f);
    EXPECT_TRUE(dish->cleaned);
}

TEST_F(DirtyObjectTest, OnTheBandTheDishMovesForwardUntilTheDishTrigger) {
    Build(Dirt::alpha, Dish::plate, 1, 1, 0);
    // Setting the value after Build works because the dish holds the same FloatVariable.
    band->Value = 3;
    GameObject* end = GameObject::Create("BandEnd");
    end->SetTag("DishTrigger");
    end->transform()->SetPosition(Vec3{-5, 1.4f, 14});
    end->AddComponent<BoxCollider>()->isTrigger = true;
    dish->Cleaning(1);
    RunFor(0.9f);
    ASSERT_TRUE(dish->inBand);
    // Measured here instead of assuming 10, as the dish may already have travelled since landing.
    float z = dish->transform()->position().z;
    RunFor(0.5f);
    // Speed 3 for 0.5 s gives 1.5 units. The further second brings the total to 4.5, enough to
    // cover the 4 units from z = 10 to the trigger at 14.
    EXPECT_NEAR(z + 1.5f, dish->transform()->position().z, 0.06f);
    RunFor(1.f);
    EXPECT_FALSE(dish->gameObject()->activeSelf()) << "deactivated at the band's end";
}

}  // namespace
}  // namespace suds::test
