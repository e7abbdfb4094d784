// The safe area fitter: anchors from the safe area, once, and nothing from a screen without a size.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "testkit/SceneFixture.h"
#include "ui/SafeAreaFitter.h"

using namespace suds;

namespace {

class SafeAreaFitterTest : public test::SceneFixture {
protected:
    RectTransform* MakeFitted() {
        auto* obj = GameObject::Create("SafeArea");
        auto* rect = obj->AddComponent<RectTransform>();
        obj->AddComponent<SafeAreaFitter>();
        return rect;
    }
};

TEST_F(SafeAreaFitterTest, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    engine->screen.safeArea = {27, 48, 486, 816};  // notch on top, home bar below
    RectTransform* rect = MakeFitted();
    EXPECT_TRUE(math::Approximately(rect->anchorMin(), Vec2(0.05f, 0.05f)));
    EXPECT_TRUE(math::Approximately(rect->anchorMax(), Vec2(0.95f, 0.9f)));

    // Fitted once: a later change of the safe area is not followed.
    engine->screen.safeArea = {0, 0, 540, 960};
    Frames(2);
    EXPECT_TRUE(math::Approximately(rect->anchorMax(), Vec2(0.95f, 0.9f)));
}

TEST_F(SafeAreaFitterTest, AScreenWithoutASizeLeavesTheAnchorsAndIsLogged) {
    engine->screen.SetSize(0, 0);
    RectTransform* rect = MakeFitted();
    EXPECT_TRUE(math::Approximately(rect->anchorMin(), Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(math::Approximately(rect->anchorMax(), Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(Logged("the screen has no size"));

    // Without a RectTransform there is nothing to fit.
    GameObject::Create("Plain")->AddComponent<SafeAreaFitter>();
    EXPECT_TRUE(Logged("has no RectTransform"));
}

}  // namespace
