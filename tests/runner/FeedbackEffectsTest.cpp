// FeedbackEffects: the pop, the flash and the shake come back to where they started and touch
// nothing but what they answer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "runner/FeedbackEffects.h"
#include "testkit/SceneFixture.h"

namespace suds::test {
namespace {

// Plays the flash, the shake and the pop on a bare scene, stepping time by hand. Each test looks
// at the effect partway through as well as after its length has passed, because an effect that did
// nothing would also end where it started.
class FeedbackEffectsTest : public SceneFixture {
protected:
    void SetUp() override {
        LoadScene("Track", [](Scene&) {});
    }
    // Renderers given the same pointer share one material object, and a parent makes the new one
    // part of that body.
    static MeshRenderer* Body(const std::string& name, const MaterialPtr& shared,
                              Transform* parent = nullptr) {
        auto* r = GameObject::Create(name, parent)->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    }
};

TEST_F(FeedbackEffectsTest, AFlashTurnsTheBodyWhiteAndBackWithoutTouchingWhatSharesItsMaterial) {
    auto shared = std::make_shared<Material>("Block", Color{0.8f, 0.2f, 0.1f, 0.9f});
    MeshRenderer* hit = Body("Hit", shared);
    MeshRenderer* part = Body("Part", shared, hit->transform());
    MeshRenderer* other = Body("Other", shared);
    FeedbackEffects::Flash(hit->gameObject(), Color::White());
    Frames();
    for (MeshRenderer* r : {hit, part}) {
        // Green is the telling channel: it starts at 0.2, so a value above 0.8 must come from the
        // flash, while red already starts at 0.8.
        EXPECT_GT(r->sharedMaterial()->color.g, 0.8f) << "flashed";
        EXPECT_FLOAT_EQ(r->sharedMaterial()->color.a, 0.9f) << "its own alpha kept";
    }
    // A second hit mid-flash starts from the real colour, not from a half-flashed one.
    RunFor(FeedbackEffects::kFlashSeconds * 0.5f);
    FeedbackEffects::Flash(hit->gameObject(), Color::White());
    RunFor(FeedbackEffects::kFlashSeconds + 0.05f);
    for (MeshRenderer* r : {hit, part})
        EXPECT_EQ(r->sharedMaterial()->color, (Color{0.8f, 0.2f, 0.1f, 0.9f}));
    // Compares pointers: the bystander must still hold the same material object. The next line
    // rules out a colour changed in place.
    EXPECT_EQ(other->sharedMaterial(), shared);
    EXPECT_EQ(shared->color, (Color{0.8f, 0.2f, 0.1f, 0.9f}));
}

TEST_F(FeedbackEffectsTest, AShakeComesBackToRestAndASecondOneWhileShakingDoesNotDrift) {
    Transform* t = GameObject::Create("Block")->transform();
    t->SetLocalEulerAngles(Vec3(0, 30, 0));
    const Quat rest = t->localRotation();
    FeedbackEffects::Shake(t, 0.3f, 14);
    Frames(3);
    // For unit quaternions the absolute dot product is 1 when the rotations match, and q and -q
    // are the same rotation, hence fabs.
    EXPECT_LT(std::fabs(glm::dot(t->localRotation(), rest)), 0.99999f) << "it shakes";
    // Starts while the block is tilted. Taking that tilt as the rest pose would leave it crooked
    // at the end.
    FeedbackEffects::Shake(t, 0.3f, 14);
    RunFor(0.5f);
    EXPECT_GT(std::fabs(glm::dot(t->localRotation(), rest)), 0.99999f) << "back at rest";
}

TEST_F(FeedbackEffectsTest, APoppedNumberRisesAwayAndIsGoneWhileTheLabelStays) {
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition(Vec3(1, 0, 5));
    auto* label = GameObject::Create("GateText", gate->transform())->AddComponent<TextLabel>();
    label->transform()->SetLocalPosition(Vec3(0, 2, 0));
    label->text = "+5\nFire Rate";
    GameObject* pop = FeedbackEffects::PopNumber(label, "+5", Color{0.4f, 1, 0.5f, 1});
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->transform()->parent(), nullptr) << "it does not fold with the gate";
    EXPECT_EQ(pop->GetComponent<TextLabel>()->text, "+5");
    // A Ref turns false once its object is destroyed, so it can be tested after the pop has ended.
    Ref<GameObject> popRef = pop;
    const float startY = pop->transform()->position().y;
    RunFor(FeedbackEffects::kPopSeconds * 0.5f);
    ASSERT_TRUE(popRef);
    EXPECT_GT(popRef->transform()->position().y, startY + 0.5f);
    RunFor(FeedbackEffects::kPopSeconds * 0.5f + 0.1f);
    EXPECT_FALSE(popRef) << "destroyed";
    EXPECT_EQ(label->text, "+5\nFire Rate");
    EXPECT_EQ(FeedbackEffects::PopNumber(nullptr, "+1", Color::White()), nullptr);
}

}  // namespace
}  // namespace suds::test
