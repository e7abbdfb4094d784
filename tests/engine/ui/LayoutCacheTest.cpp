// The cached layout: every kind of change reaches hit areas and Transforms, world-space canvases, copies.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/ui/Joystick.h"
#include "UIFixture.h"

using namespace suds;

namespace {

class LayoutCacheTest : public test::UIFixture {
protected:
    // A 400 × 400 panel at the canvas centre (no graphic) with a 100 × 100 image "C" pinned inside
    // its top right corner: C covers canvas units 100..200 on both axes.
    struct World {
        Canvas* canvas;
        RectTransform* panel;
        RectTransform* corner;
    };
    World Build() {
        Canvas* c = MakeCanvas("CaseCanvas");
        RectTransform* panel = MakeRect("P", {0, 0}, {400, 400}, c->transform());
        RectTransform* corner = MakeImage("C", {0, 0}, {100, 100}, panel->transform())->rectTransform();
        corner->AnchorTo({1, 1});
        return {c, panel, corner};
    }
    // The name of what the pointer hovers at screen pixel `p` after a frame, or "none".
    std::string HoveredAt(Vec2 p) {
        MoveTo(p);
        GameObject* hit = ui().hoveredObject();
        return hit ? hit->name() : "none";
    }
};

TEST_F(LayoutCacheTest, HitAreasFollowEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        Vec2 probe;  // screen pixels
        const char* want;
    } cases[] = {
        {"parent resized",
         [](World& w) {
             w.panel->SetSizeDelta({800, 800});
         },
         Px({350, 350}), "C"},
        {"parent moved by its Transform",
         [](World& w) {
             w.panel->transform()->SetLocalPosition({-200, 0, 0});
         },
         Px({-50, 150}), "C"},
        {"parent scaled",
         [](World& w) {
             w.panel->SetLocalScale({0.5f, 0.5f, 1});
         },
         Px({75, 75}), "C"},
        {"element re-anchored",
         [](World& w) {
             w.corner->SetAnchors({0, 0}, {0, 0});
         },
         Px({-250, -250}), "C"},
        {"pivot changed",
         [](World& w) {
             w.corner->SetPivot({0, 0});
         },
         Px({250, 250}), "C"},
        {"element moved by its Transform",  // its pivot, the top right corner, to pixel (20, 20)
         [](World& w) {
             w.corner->transform()->SetPosition({20, 20, 0});
         },
         Vec2(10, 10), "C"},
        {"screen resized",  // scale factor 1: a 1080 × 1920 canvas centred at (540, 960)
         [this](World&) { engine->screen.SetSize(1080, 1920); }, Vec2(540 + 150, 960 + 150), "C"},
        {"canvas scaling changed",
         [](World& w) {
             w.canvas->referenceResolution = {540, 960};
         },
         Vec2(270 + 150, 480 + 150), "C"},
        {"re-parented, keeping its local position",
         [this](World& w) {
             RectTransform* q = MakeRect("Q", {-250, 0}, {200, 200}, w.canvas->transform());
             w.corner->transform()->SetParent(q->transform(), false);
         },
         Px({-100, 150}), "C"},
        {"covered by a later sibling, then moved behind",
         [this](World& w) {
             MakeImage("D", {150, 150}, {300, 300}, w.canvas->transform());
             EXPECT_EQ("D", HoveredAt(Px({150, 150})));
             w.panel->transform()->SetAsLastSibling();
         },
         Px({150, 150}), "C"},
        {"image added to a bare rectangle",
         [this](World& w) {
             RectTransform* r = MakeRect("R", {-150, -150}, {100, 100}, w.canvas->transform());
             EXPECT_EQ("none", HoveredAt(Px({-150, -150})));
             r->gameObject()->AddComponent<Image>();
         },
         Px({-150, -150}), "R"},
        {"image destroyed", [](World& w) { DestroyImmediate(w.corner->GetComponent<Image>()); },
         Px({150, 150}), "none"},
        {"element destroyed", [](World& w) { DestroyImmediate(w.corner->gameObject()); }, Px({150, 150}),
         "none"},
        {"image created on top inside the panel",
         [this](World& w) { MakeImage("E", {150, 150}, {100, 100}, w.panel->transform()); },
         Px({150, 150}), "E"},
        {"hidden image on top shown after idle frames",
         [this](World& w) {
             GameObject* e = MakeImage("E", {150, 150}, {100, 100}, w.canvas->transform())->gameObject();
             e->SetActive(false);
             Frames(3);
             EXPECT_EQ("C", HoveredAt(Px({150, 150})));
             e->SetActive(true);
         },
         Px({150, 150}), "E"},
        {"image disabled", [](World& w) { w.corner->GetComponent<Image>()->SetEnabled(false); },
         Px({150, 150}), "none"},
        {"parent deactivated", [](World& w) { w.panel->gameObject()->SetActive(false); }, Px({150, 150}),
         "none"},
        {"canvas moved into the 3D world",
         [](World& w) { w.canvas->renderMode = Canvas::RenderMode::WorldSpace; }, Px({150, 150}), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->screen.SetSize(540, 960);
        World w = Build();
        ASSERT_EQ("C", HoveredAt(Px({150, 150})));
        Frames(3);  // idle frames: the layout settles and stops checking until something changes
        c.change(w);
        EXPECT_EQ(c.want, HoveredAt(c.probe));
        // What the pointer sees is what the live queries say.
        if (std::string(c.want) == "C") {
            EXPECT_TRUE(w.corner->ContainsScreenPoint(c.probe));
        }
        DestroyImmediate(w.canvas->gameObject());
    }
}

TEST_F(LayoutCacheTest, ElementsShownAgainCatchUpWithWhatChangedMeanwhile) {
    RectTransform* page = MakeRect("Page", {0, 0}, {0, 0});
    page->StretchToParent();
    GameObject* holder = page->gameObject();
    RectTransform* badge = MakeRect("Badge", {0, 0}, {100, 50}, holder->transform());
    badge->AnchorTo({1, 1}, {-10, -20});
    holder->SetActive(false);
    engine->screen.SetSize(1080, 1080);  // scale factor 1: the canvas is 1080 × 1080
    Frames(1);
    holder->SetActive(true);
    // Read before any frame: showing it again lays it out at once.
    Vec3 p = badge->transform()->position();
    EXPECT_NEAR(p.x, 1070, 1e-3f);
    EXPECT_NEAR(p.y, 1060, 1e-3f);
    EXPECT_TRUE(math::Approximately(badge->anchoredPosition(), Vec2(-10, -20)));
}

TEST_F(LayoutCacheTest, WorldSpaceCanvasKeepsItsPlaceAndIgnoresThePointer) {
    auto* obj = GameObject::Create("Sign");
    auto* sign = obj->AddComponent<Canvas>();
    sign->renderMode = Canvas::RenderMode::WorldSpace;
    auto* rt = obj->AddComponent<RectTransform>();
    rt->SetSizeDelta({400, 200});
    obj->transform()->SetPosition({10, 2, 5});
    obj->transform()->SetLocalScale(Vec3(0.01f));
    int clicks = 0;
    Button* b = MakeButton("Corner", {0, 0}, {100, 50}, &clicks, obj->transform());
    auto* corner = b->GetComponent<RectTransform>();
    corner->AnchorTo({1, 1});
    Frames(2);

    EXPECT_TRUE(math::Approximately(obj->transform()->position(), Vec3(10, 2, 5)));
    EXPECT_TRUE(math::Approximately(obj->transform()->lossyScale(), Vec3(0.01f)));
    EXPECT_EQ(sign->scaleFactor(), 1.f);
    EXPECT_TRUE(math::Approximately(sign->size(), Vec2(400, 200)));
    // The element's Transform is its pose in the world: its pivot sits on the sign's top right corner.
    EXPECT_TRUE(math::Approximately(corner->transform()->position(), Vec3(12, 3, 5)));

    rt->SetSizeDelta({600, 200});  // a wider sign: the pinned corner follows
    Frames(1);
    EXPECT_TRUE(math::Approximately(corner->transform()->position(), Vec3(13, 3, 5)));

    // Listed for the 3D pass only, and never under the pointer.
    EXPECT_EQ(std::vector<Canvas*>{sign}, ui().WorldSpaceCanvases());
    EXPECT_EQ(std::vector<Canvas*>{canvas}, ui().Canvases());
    std::vector<Graphic*> drawn;
    ui().ForEachWorldSpaceDrawable([&](Graphic& g, const Canvas&) { drawn.push_back(&g); });
    EXPECT_EQ(std::vector<Graphic*>{b->GetComponent<Image>()}, drawn);
    for (Vec2 p : {Vec2(0, 0), Vec2(270, 480), Vec2(12, 3), Vec2(540, 960)}) {
        Tap(p);
        EXPECT_FALSE(ui().IsPointerOverUI()) << p.x << "," << p.y;
    }
    EXPECT_EQ(clicks, 0);
}

// A world-space sign is laid out only when asked, so every read straight after a change must see it.
TEST_F(LayoutCacheTest, WorldSpaceReadsAreCurrentWithoutAFrame) {
    // A 400 × 200 sign at (10, 2, 5), 100 units a metre, holding a panel inset 100 × 50 from its
    // edges (200 × 100) with a 50 × 50 image pinned by its top right corner to the panel's.
    struct Sign {
        Canvas* canvas;
        RectTransform* panel;
        RectTransform* corner;
        Image* panelImage;
        Image* cornerImage;
    };
    auto build = [this] {
        auto* obj = GameObject::Create("Sign");
        auto* c = obj->AddComponent<Canvas>();
        c->renderMode = Canvas::RenderMode::WorldSpace;
        obj->AddComponent<RectTransform>()->SetSizeDelta({400, 200});
        obj->transform()->SetPosition({10, 2, 5});
        obj->transform()->SetLocalScale(Vec3(0.01f));
        Image* panelImage = MakeImage("Panel", {0, 0}, {0, 0}, obj->transform());
        RectTransform* panel = panelImage->rectTransform();
        panel->StretchToParent(100, 50, 100, 50);
        Image* cornerImage = MakeImage("Corner", {0, 0}, {50, 50}, panel->transform());
        cornerImage->rectTransform()->AnchorTo({1, 1});
        return Sign{c, panel, cornerImage->rectTransform(), panelImage, cornerImage};
    };
    struct Case {
        const char* what;
        std::function<void(Sign&)> change;
        Vec2 topRight;  // where the corner's top right lands, in sign units from the sign's centre
    } cases[] = {
        {"nothing changed", [](Sign&) {}, {100, 50}},
        {"sign resized",
         [](Sign& s) {
             s.canvas->GetComponent<RectTransform>()->SetSizeDelta({600, 200});
         },
         {200, 50}},
        {"panel resized",
         [](Sign& s) {
             s.panel->SetSizeDelta({-100, -100});
         },
         {150, 50}},
        {"panel's pivot moved to its bottom left",
         [](Sign& s) {
             s.panel->SetPivot({0, 0});
         },
         {0, 0}},
        {"corner re-anchored to the panel's bottom left",
         [](Sign& s) {
             s.corner->SetAnchors({0, 0}, {0, 0});
         },
         {-100, -50}},
        {"panel moved by its Transform",
         [](Sign& s) {
             s.panel->transform()->SetLocalPosition({-100, 0, 0});
         },
         {0, 50}},
        {"corner shown again after the panel was resized",
         [](Sign& s) {
             s.corner->gameObject()->SetActive(false);
             s.panel->SetSizeDelta({-100, -100});
             s.corner->gameObject()->SetActive(true);
         },
         {150, 50}},
        {"re-parented onto a wider panel, keeping its local position",
         [this](Sign& s) {
             RectTransform* wide = MakeRect("Wide", {0, -20}, {300, 100}, s.canvas->transform());
             s.corner->transform()->SetParent(wide->transform(), false);
         },
         {100, 30}},
    };
    auto world = [](Vec2 signUnits) { return Vec3(10, 2, 5) + Vec3(signUnits, 0) * 0.01f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sign s = build();
        Frames(1);
        c.change(s);
        const std::array<Vec3, 4> corners = s.corner->WorldCorners();
        EXPECT_TRUE(math::Approximately(corners[2], world(c.topRight)));
        EXPECT_TRUE(math::Approximately(corners[0], world(c.topRight - Vec2(50, 50))));
        // The pivot is that corner: the element's Transform was brought up to date with it.
        EXPECT_TRUE(math::Approximately(s.corner->transform()->position(), world(c.topRight)));
        DestroyImmediate(s.canvas->gameObject());
    }
}

TEST_F(LayoutCacheTest, WorldSpaceDrawListIsCurrentWithoutAFrame) {
    auto* obj = GameObject::Create("Bar");
    auto* bar = obj->AddComponent<Canvas>();
    bar->renderMode = Canvas::RenderMode::WorldSpace;
    obj->AddComponent<RectTransform>()->SetSizeDelta({100, 20});
    Image* back = MakeImage("Back", {0, 0}, {100, 20}, obj->transform());
    Image* fill = MakeImage("Fill", {0, 0}, {80, 10}, obj->transform());
    Frames(2);
    auto drawn = [this] {
        std::vector<Graphic*> out;
        ui().ForEachWorldSpaceDrawable([&](Graphic& g, const Canvas&) { out.push_back(&g); });
        return out;
    };
    EXPECT_EQ((std::vector<Graphic*>{back, fill}), drawn());

    fill->gameObject()->SetActive(false);
    EXPECT_EQ(std::vector<Graphic*>{back}, drawn());
    fill->gameObject()->SetActive(true);
    back->transform()->SetAsLastSibling();
    EXPECT_EQ((std::vector<Graphic*>{fill, back}), drawn());
    Image* mark = MakeImage("Mark", {0, 0}, {10, 10}, fill->transform());
    EXPECT_EQ((std::vector<Graphic*>{fill, mark, back}), drawn());
    // A plain object between the canvas and its images, switched off: its branch goes.
    GameObject* group = GameObject::Create("Group", obj->transform());
    fill->transform()->SetParent(group->transform(), false);
    group->SetActive(false);
    EXPECT_EQ(std::vector<Graphic*>{back}, drawn());

    bar->SetEnabled(false);
    EXPECT_TRUE(ui().WorldSpaceCanvases().empty());
    EXPECT_TRUE(drawn().empty());
    bar->SetEnabled(true);
    EXPECT_EQ(std::vector<Canvas*>{bar}, ui().WorldSpaceCanvases());
}

// A world-space change that forces a rebuild in the same frame must not leave the screen-space
// hit areas unlaid for that frame's press.
TEST_F(LayoutCacheTest, WorldSpaceRebuildLeavesThePointerWorking) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {200, 200}, &clicks);
    auto* sign = GameObject::Create("Sign");
    sign->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    auto* signRect = sign->AddComponent<RectTransform>();
    GameObject* a = GameObject::Create("A", sign->transform());
    GameObject* b = GameObject::Create("B", sign->transform());
    Frames(2);
    b->transform()->SetParent(a->transform(), false);  // a shape change nothing reports
    signRect->SetSizeDelta({300, 100});                // and a reported one
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutCacheTest, ScreenSpaceCornersAreScreenPixelsAtOnce) {
    RectTransform* panel = MakeRect("Panel", {0, 0}, {400, 400});
    RectTransform* corner = MakeRect("Corner", {0, 0}, {100, 100}, panel->transform());
    corner->AnchorTo({1, 1});
    Frames(1);
    panel->SetSizeDelta({800, 400});
    const std::array<Vec3, 4> corners = corner->WorldCorners();
    // Half a pixel per canvas unit: the top right corner of the panel is 200 px right, 100 px up.
    EXPECT_TRUE(math::Approximately(corners[2], Vec3(Px({400, 200}), 0)));
    EXPECT_TRUE(math::Approximately(corners[0], Vec3(Px({300, 100}), 0)));
    const Rect r = corner->ScreenRect();
    EXPECT_TRUE(math::Approximately(Vec2(corners[0]), Vec2(r.x, r.y)));
}

TEST_F(LayoutCacheTest, CopiesTakeDesignerValuesAndStartTheirRunStateAfresh) {
    struct Counter : ComponentT<Counter> {
        int hits = 0;
        void Hit() { ++hits; }
    };
    Button* live = MakeButton("Live", {0, 0}, {200, 200});
    RectTransform* rt = live->GetComponent<RectTransform>();
    rt->SetAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
    rt->SetPivot({0.25f, 0.75f});
    rt->SetSizeDelta({12, 34});
    rt->SetAnchoredPosition({5, 6});
    live->interactable = true;
    live->pressedColor = {0.1f, 0.2f, 0.3f, 1};
    auto* counter = live->gameObject()->AddComponent<Counter>();
    live->onClick.AddListener(counter, &Counter::Hit);
    int runTimeCalls = 0;
    live->onClick.AddListener([&] { ++runTimeCalls; });
    Rect r = rt->ScreenRect();
    Press({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    ASSERT_TRUE(live->isPressed());

    GameObject* copy = Instantiate(live->gameObject(), canvas->transform());
    auto* crt = copy->GetComponent<RectTransform>();
    auto* cb = copy->GetComponent<Button>();
    EXPECT_EQ(crt->anchorMin(), Vec2(0.1f, 0.2f));
    EXPECT_EQ(crt->anchorMax(), Vec2(0.3f, 0.4f));
    EXPECT_EQ(crt->pivot(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(crt->sizeDelta(), Vec2(12, 34));
    EXPECT_TRUE(math::Approximately(crt->anchoredPosition(), Vec2(5, 6)));
    EXPECT_EQ(cb->pressedColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FALSE(cb->isPressed());  // the template's press is not the copy's
    EXPECT_EQ(cb->onClick.listenerCount(), 1u);
    cb->Click();
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(runTimeCalls, 0);

    // A held joystick's copy is at rest.
    Image* pad = MakeImage("Pad", {0, -300}, {200, 200});
    auto* stick = pad->gameObject()->AddComponent<Joystick>();
    Release();
    Press(Px({50, -300}));
    ASSERT_TRUE(stick->isHeld());
    auto* stickCopy = Instantiate(stick, canvas->transform());
    EXPECT_FALSE(stickCopy->isHeld());
    EXPECT_EQ(stickCopy->Direction(), Vec2(0));
}

}  // namespace
