// Extension helpers: the number texts, the shared float text, the bumps and the list helpers.
#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "core/WombixExtensions.h"
#include "engine/tween/Tweens.h"
#include "testkit/SceneFixture.h"

namespace suds::test {
namespace {

using WX = WombixExtensions;

TEST(ConvertNumberToString, MatchesTheDesignedTexts) {
    struct Case {
        float number;
        const char* text;
    };
    // Suffixes start at 1000 and keep one decimal unless it is zero: 1250 becomes 1.25, then
    // "1.3K". The unit is chosen before rounding, so 999999 becomes 999.999 and then "1000K", not
    // "1M". Negative numbers get no suffix, and -2.5e9 does not fit a 32-bit integer. The float
    // 0.005f lies slightly below 0.005, so rounding its exact binary value would give "0.00"
    // instead of the expected "0.01".
    for (Case c : {Case{0, "0"},       {12, "12"},         {999, "999"},       {0.5f, "0.50"},
                   {2.5f, "2.50"},     {0.25f, "0.25"},    {-3, "-3"},         {-2.75f, "-2.75"},
                   {999.999f, "1000"}, {12.345f, "12.35"}, {1000, "1K"},       {1500, "1.5K"},
                   {1250, "1.3K"},     {10000, "10K"},     {100000, "100K"},   {999999, "1000K"},
                   {1234000, "1.2M"},  {2340000, "2.3M"},  {1000000000, "1B"}, {2.5e9f, "2.5B"},
                   {-1500, "-1500"},   {-0.001f, "0.00"},  {0.005f, "0.01"},   {-2.5e9f, "-2500000000"}}) {
        // Both values of the second argument must give the same text for every number in the
        // table.
        EXPECT_EQ(WX::WX_ConvertNumberToString(c.number, true), c.text) << c.number;
        EXPECT_EQ(WX::WX_ConvertNumberToString(c.number, false), c.text) << c.number;
    }
}

TEST(NumberText, IsTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Large values are written out in digits, without an exponent, and 0.1f must not show its
    // binary error as 0.100000001. Negative zero loses its sign; it compares equal to 0, so the
    // read-back check below passes over it.
    for (Case c : {Case{12, "12"},
                   {12.5f, "12.5"},
                   {0.1f, "0.1"},
                   {-3.25f, "-3.25"},
                   {1234567, "1234567"},
                   {1e10f, "10000000000"},
                   {-0.f, "0"}}) {
        EXPECT_EQ(NumberText::Format(c.value), c.text) << c.value;
        if (c.value != 0) {
            EXPECT_EQ(std::stof(NumberText::Format(c.value)), c.value);
        }
    }
}

class ExtensionsTest : public SceneFixture {
protected:
    void SetUp() override {
        LoadScene("Test", [](Scene&) {});
    }
};

TEST_F(ExtensionsTest, BounceAgainRestartsFromTheStartScaleSoItNeverGrows) {
    Transform* t = GameObject::Create("Gate")->transform();
    WX::WX_Bounce(t, Vec3{1}, 0.4f, 1.5f);
    // This stops partway through the 0.4 s bounce, with the scale clearly above 1, so the second
    // call has something to reset.
    RunFor(0.15f);
    EXPECT_GT(t->localScale().x, 1.1f);
    WX::WX_Bounce(t, Vec3{1}, 0.4f, 1.5f);
    // No frame runs between the call and this check: the scale must be reset by the call itself.
    // Starting from the enlarged scale would let repeated bounces add up.
    EXPECT_EQ(t->localScale(), Vec3{1});
    RunFor(0.5f);
    EXPECT_TRUE(math::Approximately(t->localScale(), Vec3{1}));
    EXPECT_EQ(logged().Count("bounce"), 1);
}

TEST_F(ExtensionsTest, ScaleToZeroDestroysOnlyWhenAsked) {
    GameObject* kept = GameObject::Create("Kept");
    GameObject* gone = GameObject::Create("Gone");
    GameObject* flat = GameObject::Create("Flat");
    // The first flag is the only difference between the calls for "Kept" and "Gone", and it
    // decides whether the object is destroyed at the end.
    WX::WX_ScaleToZero(kept->transform(), 0.2f, false, true);
    WX::WX_ScaleToZero(gone->transform(), 0.2f, true, true);
    WX::WX_ScaleToZeroY(flat->transform(), 0.2f, false, false);
    RunFor(0.4f);
    EXPECT_TRUE(kept->IsAlive());
    // The shrink ends at 0.001 rather than at exactly zero, and the Y form leaves x and z at 1.
    EXPECT_TRUE(math::Approximately(kept->transform()->localScale(), Vec3{0.001f}));
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
    EXPECT_TRUE(Logged("Object Gone is destroyed using ObjectScaleToZero()"));
    EXPECT_TRUE(math::Approximately(flat->transform()->localScale(), Vec3{1, 0.001f, 1}));
}

TEST_F(ExtensionsTest, SceneHelpers) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    // B is an inactive grandchild, so the layer change has to go below the direct children and
    // must not skip inactive objects.
    b->SetActive(false);
    WX::WX_SetLayerRecursively(root->transform(), 5);
    WX::WX_SetLayerRecursively(nullptr, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(b->layer(), 5);

    WX::WX_SetActiveChildren(root, false);
    EXPECT_FALSE(a->activeSelf());
    // Every GameObject here already has its Transform, so this covers the "get" half: the existing
    // component comes back and no second one is added.
    auto* first = WX::WX_GetOrAddComponent<Transform>(a);
    EXPECT_EQ(first, a->transform());

    a->transform()->SetLocalPosition({1, 2, 3});
    a->transform()->SetLocalScale({2, 2, 2});
    WX::WX_ResetLocalTransform(a->transform());
    EXPECT_EQ(a->transform()->localPosition(), Vec3{0});
    EXPECT_EQ(a->transform()->localScale(), Vec3{1});

    WX::WX_DestroyChildren(root->transform());
    // The children are counted only after a frame, which leaves room for destruction that is not
    // immediate.
    Frames(1);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(ExtensionsTest, ListHelpers) {
    std::vector<int> empty;
    // An empty list gives the element type's default value, 0 for int, and a log entry instead of
    // an out-of-range read.
    EXPECT_EQ(WX::WX_GetRandomItem(empty), 0);
    EXPECT_TRUE(Logged("WX_GetRandomItem: the list is empty"));
    std::vector<int> items{4, 8, 15};
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(WX::WX_Contains(items, WX::WX_GetRandomItem(items)));
    EXPECT_FALSE(WX::WX_Contains(items, 16));

    std::vector<Vec3> points{{1, 2, 3}, {0, 0, 0}};
    // The z values differ by about 0.000001, whose square, 1e-12, is under the bound of 1e-10. The
    // next query is off by 0.0001, and 1e-8 is over it.
    EXPECT_TRUE(WX::WX_Vector3Contains(points, {1, 2, 3.000001f}));
    EXPECT_FALSE(WX::WX_Vector2Contains(points, {1, 2, 3.0001f}));
    // The bound is 0.00001 squared in single precision: a point exactly that far away is another
    // point, one a little nearer is the same (both forms compare all three axes).
    for (auto [query, inside] : {std::pair{Vec3{0.00001f, 0, 0}, false},
                                 {Vec3{0, 0, -0.00001f}, false},
                                 {Vec3{0.0000099f, 0, 0}, true},
                                 {Vec3{0, 0, 0.0000099f}, true}}) {
        // These queries lie next to the point at the origin because floats near 3 are about 2.4e-7
        // apart, too coarse to tell 0.0000099 from 0.00001.
        EXPECT_EQ(WX::WX_Vector3Contains(points, query), inside) << query.x << " " << query.z;
        EXPECT_EQ(WX::WX_Vector2Contains(points, query), inside) << query.x << " " << query.z;
    }

    // The separator follows each element, the last one too, so the expected text ends in a comma
    // and a space.
    WX::WX_PrintArray(std::vector<float>{1.5f, 2});
    WX::WX_PrintArray(std::vector<int>{});
    EXPECT_EQ(logged().Count("1.5, 2, "), 1);
    EXPECT_EQ(logged().Count(""), 1);
    WX::WX_Print(true);
    EXPECT_EQ(logged().Count("True"), 1);
}

}  // namespace
}  // namespace suds::test
