// Gates: texts and models, growth per level, soap cuts, hits, double gates and layer gates.
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "runner/DoubleGateManager.h"
#include "runner/LayerGateController.h"
#include "runner/NormalGateController.h"
#include "runner/RunnerFixture.h"

namespace suds::test {
namespace {

// A gate with its model root, two sign models, a gradient panel, a text and a burst template.
template <class G>
G* MakeGate(const std::string& name, GateBuffType type, float amount, Transform* parent = nullptr) {
    // Builds the same object tree for any controller type G that has the fields set below. Tests
    // call it inside Open and then set what is special to their gate before the first frame runs.
    GameObject* obj = GameObject::Create(name, parent);
    obj->SetTag("Gate");
    obj->AddComponent<BoxCollider>()->isTrigger = true;
    auto* g = obj->AddComponent<G>();
    g->currentGateBuffType = type;
    g->BuffAmount = amount;
    // The sign models and the gradient hang under Model, while the text hangs directly under the
    // gate object. Destroying the model therefore does not take the text along, and the folding
    // test checks both.
    GameObject* model = GameObject::Create("Model", obj->transform());
    g->gate = model;
    g->PositiveModel = CreatePrimitive("Positive", PrimitiveMesh::Cube, Vec3{0}, Vec3{1}, Color::Green(),
                                       model->transform());
    g->NegativeModel =
        CreatePrimitive("Negative", PrimitiveMesh::Cube, Vec3{0}, Vec3{1}, Color::Red(), model->transform());
    g->GradientMeshRenderer =
        CreatePrimitive("Gradient", PrimitiveMesh::Quad, Vec3{0}, Vec3{1}, Color::White(), model->transform())
            ->GetComponent<MeshRenderer>();
    g->GatePositiveMaterial = std::make_shared<Material>("positive");
    g->GateNegativeMaterial = std::make_shared<Material>("negative");
    g->GatePositiveGradientMaterial = std::make_shared<Material>("positiveGradient");
    g->GateNegativeGradientMaterial = std::make_shared<Material>("negativeGradient");
    g->GateText = GameObject::Create("Text", obj->transform())->AddComponent<TextLabel>();
    GameObject* templates = GameObject::Create("Templates");
    // The inactive parent keeps the burst template out of play. CountNamed skips objects that are
    // inactive in the hierarchy, so it counts spawned bursts and not this template.
    templates->SetActive(false);
    g->GateParticle = GameObject::Create("GateBurst", templates->transform());
    return g;
}

int CountNamed(Engine& e, const std::string& name) {
    int n = 0;
    e.ForEachObject([&](GameObject* o) {
        if (o->name() == name && o->activeInHierarchy()) ++n;
        return true;
    });
    return n;
}

class GateTest : public RunnerFixture {};

TEST_F(GateTest, TextShowsSignedAmountAndKindAndPicksTheModelBySign) {
    struct Case {
        GateBuffType type;
        float amount;
        const char* text;
        bool positive;
    };
    // Whole amounts show no decimals, 2.5 shows two, and 1500 is shortened to 1.5K. A negative
    // amount brings its own minus sign, while zero and above get a plus.
    const Case cases[] = {
        {GateBuffType::FireRate, 5, "+5\nFire Rate", true},
        {GateBuffType::Range, -3, "-3\nRange", false},
        {GateBuffType::CutLength, 2.5f, "+2.50\nCut Length", true},
        {GateBuffType::Speed, 0, "+0\nSpeed", true},  // zero counts as positive
        {GateBuffType::CutPower, 1500, "+1.5K\nCut Power", true},
    };
    std::vector<Ref<NormalGateController>> gates;
    Open([&] {
        for (const Case& c : cases)
            gates.emplace_back(MakeGate<NormalGateController>("Gate", c.type, c.amount));
    });
    // Let a frame pass before checking what the gates have set up.
    Frames(1);
    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        NormalGateController* g = gates[i].Get();
        EXPECT_EQ(cases[i].text, g->GateText->text);
        EXPECT_EQ(cases[i].positive, g->PositiveModel->activeSelf());
        EXPECT_EQ(!cases[i].positive, g->NegativeModel->activeSelf());
        MaterialPtr expected = cases[i].positive ? g->GatePositiveMaterial : g->GateNegativeMaterial;
        GameObject* shown = cases[i].positive ? g->PositiveModel.Get() : g->NegativeModel.Get();
        // This compares pointers, so the shown model must use the very material object assigned to
        // the gate, not an equal copy.
        EXPECT_EQ(expected, shown->GetComponent<MeshRenderer>()->sharedMaterial());
        EXPECT_EQ(cases[i].positive ? g->GatePositiveGradientMaterial : g->GateNegativeGradientMaterial,
                  g->GradientMeshRenderer->sharedMaterial());
    }
}

TEST_F(GateTest, AmountGrowsWithTheStoredLevel) {
    struct Case {
        int level, perStep;
        float multiplier, expected;
        const char* text;
    };
    // The base amount of 10 grows by 10 times the multiplier for each full step of levels. Level 9
    // with 4 levels per step gives 9 / 4 = 2 steps, so 10 + 2 * 10 = 30. Level 8 also gives 2
    // steps, but at a multiplier of 0.5 they add 10 in total, which makes 20. Level 3 has not
    // completed a step and stays at 10.
    const Case cases[] = {{9, 4, 1, 30, "+30\nAmount"},
                          {3, 4, 1, 10, "+10\nAmount"},
                          {8, 4, 0.5f, 20, "+20\nAmount"},
                          {0, 4, 1, 10, "+10\nAmount"},
                          {9, 0, 1, 10, "+10\nAmount"}};  // a step of 0 levels is refused
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Stored before the scene opens, so that the gate finds this level when it works out its
        // amount.
        prefs().SetInt(Data::Level, c.level);
        Ref<NormalGateController> g;
        Open([&] {
            g = MakeGate<NormalGateController>("Gate", GateBuffType::Amount, 10);
            g->shouldIncreaseAmountPerLevel = true;
            g->numOfIncreasePerLevel = c.perStep;
            g->increasePerLevelMultiplier = c.multiplier;
        });
        Frames(1);
        EXPECT_FLOAT_EQ(c.expected, g->BuffAmount);
        EXPECT_EQ(c.text, g->GateText->text);
    }
}

TEST_F(GateTest, SoapCutsAddOneUpToTwoHundredButHitsHaveNoCap) {
    Ref<NormalGateController> g, other;
    Open([&] {
        // Starting at 199, the first of the three cuts reaches the limit of 200 and the other two
        // must change nothing.
        g = MakeGate<NormalGateController>("SoapGate", GateBuffType::CutRate, 199);
        g->isSoapGate = true;
        g->soapLayer = GameObject::Create("SoapLayer", g->transform());
        other = MakeGate<NormalGateController>("Other", GateBuffType::CutRate, 1);
    });
    Frames(1);
    EXPECT_TRUE(g->soapLayer->activeSelf());
    for (int i = 0; i < 3; ++i) g->OnGateSoapCut(g->gameObject());
    // The argument names the gate that was cut. Here it is not the receiver, so neither amount may
    // change.
    other->OnGateSoapCut(g->gameObject());  // a cut at another gate
    EXPECT_FLOAT_EQ(200.f, g->BuffAmount);
    EXPECT_FLOAT_EQ(1.f, other->BuffAmount);
    EXPECT_EQ("+200\nCut Rate", g->GateText->text);
    // A hit goes past the limit that holds for cuts: 200 + 5 = 205.
    g->BuffGateAmount(5.f);
    EXPECT_FLOAT_EQ(205.f, g->BuffAmount);
    EXPECT_EQ("+205\nCut Rate", g->GateText->text);
}

TEST_F(GateTest, TimedIncreaseWaitsForItsCooldown) {
    Ref<NormalGateController> g;
    Open([&] { g = MakeGate<NormalGateController>("Gate", GateBuffType::Range, 0); });
    Frames(1);
    int increases = 0;
    for (int frame = 0; frame < 60; ++frame) {  // one second of frames
        float before = g->BuffAmount;
        // Called on each frame, as during steady contact. Calls made before the wait is over must
        // leave the amount alone.
        g->BuffGateAmount(0.5f, 1.f, false);
        // Counting changes instead of checking the final amount tests how often the gate grows,
        // whatever the size of a step.
        if (g->BuffAmount != before) ++increases;
        Frames(1);
    }
    EXPECT_EQ(1, increases) << "the second increase needs another half second after the reset";
}

TEST_F(GateTest, TakingAGateFoldsItWithEffectsAndItsSiblingWithout) {
    Ref<NormalGateController> taken, sibling;
    Ref<DoubleGateManager> pair;
    Open([&] {
        GameObject* root = GameObject::Create("DoubleGate");
        pair = root->AddComponent<DoubleGateManager>();
        // The signs differ on purpose. The taken gate is negative and its sibling positive, so the
        // feedback counters below show which of the two played its effects.
        taken = MakeGate<NormalGateController>("Left", GateBuffType::FireRate, -2, root->transform());
        sibling = MakeGate<NormalGateController>("Right", GateBuffType::Range, 3, root->transform());
    });
    Frames(1);
    // The test never fills Gates itself; the manager has to find both child gates and mark them as
    // a pair.
    ASSERT_EQ(2u, pair->Gates.size());
    EXPECT_TRUE(taken->isDoubleGate);
    taken->DeactivateGate(true);
    // If this call were not ignored, the feedback, haptic and burst counts below would be 2
    // instead of 1.
    taken->DeactivateGate(true);  // a second call changes nothing
    EXPECT_TRUE(taken->IsDeactivated());
    EXPECT_TRUE(sibling->IsDeactivated());
    EXPECT_FALSE(taken->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(sibling->GetComponent<Collider>()->enabled());
    EXPECT_EQ(1, negativeGate->plays);
    EXPECT_EQ(0, positiveGate->plays);
    EXPECT_EQ(1, Haptics(platform::Haptic::MediumImpact));
    EXPECT_EQ(1, CountNamed(*engine, "GateBurst")) << "one burst, from the gate taken";
    // Folding takes time. The colliders are already off at this point, but the model and text are
    // destroyed only when the fold ends.
    RunFor(0.6f);
    EXPECT_FALSE(taken->gate) << "model and text are destroyed once folded";
    EXPECT_FALSE(taken->GateText);
    EXPECT_FALSE(sibling->gate);
}

// Sets up one gate worth +4 that is hidden behind three layers of dirt. The tests hit it through
// BuffGateAmount and watch the step count, the dirt's alpha, the slider and the text, which change
// at different hits.
class LayerGateTest : public RunnerFixture {
protected:
    void SetUp() override {
        Open([&] {
            g = MakeGate<LayerGateController>("LayerGate", GateBuffType::FireRate, 4);
            g->layerStepCount = 3;
            g->layerModel = GameObject::Create("LayerModel", g->transform());
            // Both shapes start inactive, so finding child 0 active later proves that the gate
            // switched it on.
            GameObject::Create("DirtShape", g->layerModel->transform())->SetActive(false);
            GameObject::Create("Dirt1Shape", g->layerModel->transform())->SetActive(false);
            g->layerDirt = GameObject::Create("Dirt", g->transform());
            for (int i = 0; i < 2; ++i)
                CreatePrimitive("Piece", PrimitiveMesh::Sphere, Vec3{0}, Vec3{1}, Color::White(),
                                g->layerDirt->transform());
            g->isSliderActive = true;
            g->sliderParent = GameObject::Create("SliderParent", g->transform())->transform();
            g->slider = GameObject::Create("Slider", g->sliderParent.Get())->AddComponent<Image>();
            g->slider->fillAmount = 0;
        });
        Frames(1);
    }
    // Reads the first of the two dirt pieces as a sample for the fade.
    float DirtAlpha() {
        return g->layerDirt->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->material()
            ->alpha();
    }
    Ref<LayerGateController> g;
};

TEST_F(LayerGateTest, HidesItsValueUntilTheLayersAreCleaned) {
    EXPECT_EQ("??\n?????", g->GateText->text);
    EXPECT_FALSE(g->PositiveModel->activeSelf());
    EXPECT_FALSE(g->NegativeModel->activeSelf());
    EXPECT_TRUE(g->layerModel->activeSelf());
    EXPECT_TRUE(g->layerModel->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(g->GradientMeshRenderer->enabled());
    for (int hit = 0; hit < 3; ++hit) {
        // While layered, a hit removes one step whatever its amount: three hits of 5 take the
        // count from 3 to 0 and leave BuffAmount at 4.
        g->BuffGateAmount(5.f);
        RunFor(0.3f);
    }
    EXPECT_FLOAT_EQ(0.f, g->currentStepCount);
    EXPECT_FLOAT_EQ(4.f, g->BuffAmount);
    EXPECT_EQ("??\n?????", g->GateText->text) << "the text shows the count from before the last hit";
    // The dirt lags in the same way as the text. The count was 1 of 3 before the last hit, so the
    // alpha is 1/3 although no steps are left.
    EXPECT_NEAR(1.f / 3.f, DirtAlpha(), 1e-3f);
    // This fourth hit finds the count at 0, so it reveals the gate and also counts: 4 + 1 = 5.
    g->BuffGateAmount(5.f);  // revealed: a hit adds 1 whatever the throwable carries
    EXPECT_FLOAT_EQ(5.f, g->BuffAmount);
    EXPECT_EQ("+5\nFire Rate", g->GateText->text);
    EXPECT_TRUE(g->PositiveModel->activeSelf());
    EXPECT_FALSE(g->layerModel->activeSelf());
    EXPECT_TRUE(g->GradientMeshRenderer->enabled());
}

TEST_F(LayerGateTest, SliderFollowsTheCleaningAndHidesWhenFull) {
    g->BuffGateAmount(1.f);
    RunFor(0.4f);
    g->BuffGateAmount(1.f);
    RunFor(0.4f);
    // The fill follows the count from before the hit. The second hit found 2 of 3 steps left, so
    // it shows 1 - 2/3 = 1/3.
    EXPECT_NEAR(1.f / 3.f, g->slider->fillAmount, 1e-4f);
    g->BuffGateAmount(1.f);
    RunFor(0.4f);
    g->BuffGateAmount(1.f);
    // The fourth hit found no steps left, which gives a fill of 1. The run time lets the bar reach
    // it and hide.
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(1.f, g->slider->fillAmount);
    EXPECT_FALSE(g->sliderParent->gameObject()->activeSelf());
}

TEST_F(LayerGateTest, RefusesToFoldWhileLayered) {
    g->DeactivateGate(true);
    EXPECT_TRUE(Logged("gate layer is active so gate could not be collected"));
    EXPECT_FALSE(g->IsDeactivated());
    // The gate is worth +4, so an accepted fold would have played the positive feedback.
    EXPECT_EQ(0, positiveGate->plays);
}

}  // namespace
}  // namespace suds::test
