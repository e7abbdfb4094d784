// Every panel on every screen shape from 9:21 to landscape: on screen, nothing covering anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldLabelLayout.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Lays out the start screen and each overlay on several screen shapes and checks that drawn
// elements stay on the screen and apart from each other. The fixture sets the screen size, then
// loads the level, and the tests walk the panels' transform trees. One walk flattens a panel into
// the rectangles a player sees side by side, which are compared in pairs; another visits every
// active element and tests it against the screen's edges.
struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {{"9:21 phone", 1080, 2520},
                         {"9:16 phone", 540, 960},
                         {"3:4 tablet", 1536, 2048},
                         {"4:3 landscape", 1024, 768},
                         {"16:9 landscape", 960, 540}};

// The name is carried along only for the failure messages; the checks use the rectangle.
struct Block {
    std::string name;
    Rect rect;
};

std::string Describe(const Block& b) {
    return b.name + " (" + std::to_string(b.rect.x) + ", " + std::to_string(b.rect.y) + ", " +
           std::to_string(b.rect.width) + " x " + std::to_string(b.rect.height) + ")";
}

class PanelLayoutTest : public test::SceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Comes before the scene is loaded, so the panels are built for this shape from their
        // first frame.
        engine->screen.SetSize(GetParam().width, GetParam().height);
        prefs().SetFloat(Data::Version, 1);
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("Level 1"));
        Frames(2);
    }
    Rect Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }
    bool Backdrop(const Rect& r) const {
        // Judged by area alone, not position. On 540 x 960 the limit is 492480 square pixels, so
        // 540 x 920 (496800) is a backdrop and 540 x 900 (486000) is not.
        return r.width * r.height >= 0.95f * Screen().width * Screen().height;
    }
    // The things a panel shows side by side: its active children, looking inside holders that
    // draw nothing themselves and inside full-screen backdrops.
    void Blocks(Transform* t, std::vector<Block>& out) const {
        for (Transform* c : t->children()) {
            GameObject* o = c->gameObject();
            auto* rt = o->GetComponent<RectTransform>();
            // An inactive child is skipped with everything below it, and so is one without a
            // RectTransform.
            if (!o->activeSelf() || !rt) continue;
            const Rect r = rt->ScreenRect();
            // The walk stops at the first drawn element smaller than a backdrop. A button
            // therefore counts as one block, and its own label is never reported as covering it.
            if (!o->GetComponent<Graphic>() || Backdrop(r)) {
                Blocks(c, out);
            } else {
                out.push_back({o->name(), r});
            }
        }
    }
    static Transform* Named(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->transform() : nullptr;
    }
    void ExpectApart(const std::vector<Block>& blocks, const std::string& where) const {
        // Starting j after i compares each pair once and no block with itself: three blocks give
        // 0-1, 0-2 and 1-2.
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(RectsOverlap(blocks[i].rect, blocks[j].rect))
                    << GetParam().name << ", " << where << ": " << Describe(blocks[i]) << " covers "
                    << Describe(blocks[j]);
    }
    // Every element drawn under `t` lies on the screen (half a pixel of rounding allowed).
    void ExpectOnScreen(Transform* t, const std::string& where) const {
        const Rect s = Screen();
        for (Transform* c : t->children()) {
            if (!c->gameObject()->activeSelf()) continue;
            if (auto* rt = c->gameObject()->GetComponent<RectTransform>();
                rt && c->gameObject()->GetComponent<Graphic>()) {
                const Rect r = rt->ScreenRect();
                // On a 540 pixel wide screen a right edge at 540.4 passes and one at 540.6 fails.
                EXPECT_TRUE(r.x >= s.x - 0.5f && r.y >= s.y - 0.5f && r.x + r.width <= s.width + 0.5f &&
                            r.y + r.height <= s.height + 0.5f)
                    << GetParam().name << ", " << where << ": " << Describe({c->gameObject()->name(), r})
                    << " leaves the screen";
            }
            // Outside the check above, so the walk goes on below drawn elements and plain holders
            // alike. Unlike Blocks, it reaches the label inside a button.
            ExpectOnScreen(c, where);
        }
    }
    // Shows one overlay over the start panel, as its button would, and checks it.
    void CheckOverlay(const std::string& panel) {
        Transform* t = Named(panel);
        if (!t) {
            // Hidden panels are not found by name: look below the safe area.
            for (Transform* c : Named("SafeArea")->children())
                if (c->gameObject()->name() == panel) t = c;
        }
        ASSERT_NE(t, nullptr) << panel;
        t->gameObject()->SetActive(true);
        // One frame with the overlay active, so that its rectangles are current when they are
        // read.
        Frames(1);
        ExpectOnScreen(t, panel);
        std::vector<Block> blocks;
        // Only this overlay's blocks are gathered; the start panel, still active beneath it,
        // doesn't count as covered.
        Blocks(t, blocks);
        ExpectApart(blocks, panel);
        // Blocks doesn't look inside a card that is drawn and smaller than a backdrop, so the
        // card's contents get a comparison of their own.
        if (Transform* card = t->Find("Card")) {
            std::vector<Block> inside;
            Blocks(card, inside);
            ExpectApart(inside, panel + " card");
        }
        // Hidden again so that the next overlay is checked without this one on top.
        t->gameObject()->SetActive(false);
        Frames(1);
    }
};

TEST_P(PanelLayoutTest, TheStartScreenFitsAndKeepsItsPromptOffTheRunner) {
    Transform* start = Named("StartPanel");
    Transform* upgrades = Named("UpgradePanel");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(upgrades, nullptr);
    ExpectOnScreen(start, "start panel");
    ExpectOnScreen(upgrades, "upgrade panel");
    std::vector<Block> blocks;
    Blocks(start, blocks);
    // Added to the same list, so an upgrade button over a start panel element is caught as well.
    Blocks(upgrades, blocks);
    // Without a minimum, a panel that showed nothing would pass the comparison below with no pairs
    // to compare.
    ASSERT_GE(blocks.size(), 8u)
        << "the prompt, its hand, the level, two counters, settings, MODES, 3 upgrades";
    ExpectApart(blocks, "start and upgrade panels");

    // Inside each upgrade button: name, icon, level and price one under the other.
    for (const char* button : {"CutRate", "Income", "KnifeLevel"}) {
        Transform* b = Named(button);
        ASSERT_NE(b, nullptr) << button;
        std::vector<Block> parts;
        // The parts hang under the button's first child, so the walk starts there.
        Blocks(b->GetChild(0), parts);
        EXPECT_EQ(parts.size(), 4u) << button;
        ExpectApart(parts, button);
    }

    // The prompt and its hand stay below the runner's feet.
    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    const float feet = Camera::main()->WorldToScreenPoint(player->transform()->position()).y;
    for (const char* name : {"TapToStart", "Hand"}) {
        const Rect r = Named(name)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
        // Screen y grows upwards here, so y plus height is the element's top edge, and that must
        // lie below the feet.
        EXPECT_LT(r.y + r.height, feet) << GetParam().name << ": " << name << " reaches the runner";
    }
}

TEST_P(PanelLayoutTest, EveryOverlayFitsWithNothingCoveringAnything) {
    for (const char* panel :
         {"LevelCompletedPanel", "GameOverPanel", "PausePanel", "SettingsPanel", "ModePicker"})
        CheckOverlay(panel);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             // Test names may hold only letters, digits and underscores, which
                             // rules out names such as "9:21 phone". The size gives 1080x2520
                             // instead, and sizes must differ between shapes for the names to stay
                             // unique.
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
