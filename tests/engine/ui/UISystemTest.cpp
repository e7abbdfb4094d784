// Pointer routing: the topmost element takes the press, clicks, drags, blocking and draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"
#include "UIFixture.h"

using namespace suds;

namespace {

// Feeds pointer input through the scene fixture and checks which UI element reacts. Press, MoveTo,
// Release and Tap take screen pixels, which Px() works out from canvas positions. The system picks
// the topmost raycast target under the pointer, passes the press to it or to a button above it in
// the hierarchy, and keeps that element as the receiver of drag and release events. Counters given
// to MakeButton record clicks, and Record() logs the finer event order. The last tests cover draw
// order, button tints and click listeners on copied objects.
class UISystemTest : public test::UIFixture {
protected:
    // Records every event kind an element hears, with the data of the last one.
    EventTrigger* Record(GameObject* obj) {
        auto* t = obj->AddComponent<EventTrigger>();
        const std::pair<EventTriggerType, const char*> kinds[] = {
            {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
            {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begin"},
            {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "end"}};
        // Each listener takes its own copy of the name, as the loop variables are gone by the time
        // an event arrives, and writes to the fixture through this.
        for (auto [kind, name] : kinds)
            t->Add(kind, [this, name = std::string(name)](const PointerEventData& e) {
                events.push_back(name);
                last = e;
            });
        return t;
    }
    // Nothing clears this list between steps, so each expectation spells out the whole sequence
    // since the start of the test.
    std::vector<std::string> events;
    PointerEventData last;
};

TEST_F(UISystemTest, TopmostElementTakesThePress) {
    int under = 0, over = 0;
    Button* a = MakeButton("Under", {0, 0}, {200, 200}, &under);
    MakeButton("Over", {50, 0}, {200, 200}, &over);
    // The buttons cover x 220 to 320 and 245 to 345 in pixels; the tap lands at 282.5, inside
    // both.
    Tap(Px({25, 0}));  // both cover this point; the later sibling draws on top
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);

    a->transform()->SetAsLastSibling();
    Tap(Px({25, 0}));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);

    // A canvas with a higher sorting order is on top whatever the hierarchy says.
    Canvas* popup = MakeCanvas("Popup", 5);
    Canvas* main = canvas;
    // MakeButton parents to the canvas member, so it is switched to put the next button on the
    // popup.
    canvas = popup;
    int top = 0;
    MakeButton("PopupButton", {0, 0}, {100, 100}, &top);
    // As first sibling the popup would come below the main canvas by hierarchy, so only its
    // sorting order, 5 against 1, can put it on top.
    popup->transform()->SetAsFirstSibling();
    main->sortingOrder = 1;
    Tap(Px({25, 0}));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(UISystemTest, PressOnAChildGoesToTheButtonAbove) {
    int clicks = 0;
    Button* b = MakeButton("Buy", {0, 0}, {300, 100}, &clicks);
    auto* label =
        MakeRect("Label", {0, 0}, {300, 100}, b->transform())->gameObject()->AddComponent<TextLabel>();
    // The label covers the whole button and has to catch the pointer itself, otherwise the press
    // would hit the button's image directly and the walk up to the parent would go untested.
    label->raycastTarget = true;
    Tap(Px({0, 0}));
    EXPECT_EQ(ui().hoveredObject(), label->gameObject());
    EXPECT_EQ(clicks, 1);
}

// A button that is not interactable or is disabled still has its image, which catches the press
// and keeps it from the button below. An inactive object takes its image out as well, so the press
// falls through.
TEST_F(UISystemTest, UnavailableButtonsIgnoreThePress) {
    enum class Off { NotInteractable, ComponentDisabled, ObjectInactive };
    struct Case {
        const char* what;
        Off off;
        int belowClicks;  // an inactive button no longer covers the one below
    } cases[] = {
        {"not interactable", Off::NotInteractable, 0},
        {"component disabled", Off::ComponentDisabled, 0},
        {"object inactive", Off::ObjectInactive, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int below = 0, clicks = 0;
        Button* under = MakeButton("Below", {0, 0}, {200, 200}, &below);
        Button* b = MakeButton("Top", {0, 0}, {200, 200}, &clicks);
        if (c.off == Off::NotInteractable) b->interactable = false;
        if (c.off == Off::ComponentDisabled) b->SetEnabled(false);
        if (c.off == Off::ObjectInactive) b->gameObject()->SetActive(false);
        Press(Px({0, 0}));
        // Checked while the pointer is still down, since a release would clear the pressed state
        // anyway.
        EXPECT_FALSE(b->isPressed());
        Release();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(below, c.belowClicks);
        // Both buttons are removed at once, so the next case does not find leftovers at the same
        // spot.
        DestroyImmediate(b->gameObject());
        DestroyImmediate(under->gameObject());
    }
}

TEST_F(UISystemTest, ClickNeedsReleaseOverTheSameButton) {
    int aClicks = 0, bClicks = 0;
    Button* a = MakeButton("A", {-200, 0}, {200, 200}, &aClicks);
    MakeButton("B", {200, 0}, {200, 200}, &bClicks);
    Record(a->gameObject());

    Press(Px({-200, 0}));
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->CurrentColor(), a->pressedColor);
    // The pointer moves 200 units, 100 pixels, onto B. A stays the receiver: it hears the drag,
    // the up and the end, while B gets nothing because the press did not start there.
    MoveTo(Px({200, 0}));
    Release();
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);
    EXPECT_FALSE(a->isPressed());
    // There is no "click" between "up" and "end", unlike a drag released over the element it
    // started on.
    EXPECT_EQ((std::vector<std::string>{"down", "begin", "drag", "up", "end"}), events);

    // A press that starts outside and is released over the button does not click either.
    Press(Px({0, 400}));
    MoveTo(Px({-200, 0}));
    Release();
    EXPECT_EQ(aClicks, 0);

    // A press and release inside one frame is a click.
    engine->Step(kFrame, PointerFrame{false, true, true, Px({-200, 0}), 0});
    EXPECT_EQ(aClicks, 1);
}

TEST_F(UISystemTest, DragEventsCarryPositionsAndDeltas) {
    Image* area = MakeImage("Area", {0, 0}, {800, 800});
    Record(area->gameObject());
    Vec2 start = Px({0, 0});
    Press(start);
    MoveTo(start + Vec2(3, 0));  // inside the drag threshold
    EXPECT_EQ((std::vector<std::string>{"down"}), events);
    // Crossing the threshold sends "begin" and the first "drag" in the same move.
    MoveTo(start + Vec2(20, 0));
    MoveTo(start + Vec2(20, 0));  // no movement, no drag event
    MoveTo(start + Vec2(30, 10));
    EXPECT_EQ((std::vector<std::string>{"down", "begin", "drag", "drag"}), events);
    // The delta is measured in screen pixels from the previous pointer position, (30, 10) - (20,
    // 0), not from the press.
    EXPECT_TRUE(math::Approximately(last.delta, Vec2(10, 10)));
    EXPECT_TRUE(math::Approximately(last.pressPosition, start));
    EXPECT_TRUE(last.dragging);
    Release();  // still over the area: the drag also clicks
    EXPECT_EQ((std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}), events);
    // The last event is "end", and it must still name the pressed object even though the button is
    // already up.
    EXPECT_EQ(last.pressed.Get(), area->gameObject());
}

TEST_F(UISystemTest, PointerOverUIOnlyOverRaycastTargets) {
    Image* target = MakeImage("Target", {-200, 0}, {200, 200});
    Image* decoration = MakeImage("Decoration", {200, 0}, {200, 200});
    decoration->raycastTarget = false;
    struct Case {
        Vec2 at;
        bool over;
    } cases[] = {{Px({-200, 0}), true}, {Px({200, 0}), false}, {Px({0, 700}), false}};
    // The points are pixel x 170 on the target, x 370 on the decoration, and (270, 830), which is
    // on the screen but over no element.
    for (const Case& c : cases) {
        MoveTo(c.at);
        EXPECT_EQ(ui().IsPointerOverUI(), c.over) << c.at.x;
    }
    // A transparent image still catches the pointer; an inactive one does not.
    target->color.a = 0;
    MoveTo(Px({-200, 0}));
    EXPECT_TRUE(ui().IsPointerOverUI());
    target->gameObject()->SetActive(false);
    // The move to the same point feeds the pointer in again after the object was switched off, so
    // the answer reflects the new state.
    MoveTo(Px({-200, 0}));
    EXPECT_FALSE(ui().IsPointerOverUI());
}

TEST_F(UISystemTest, DrawablesComeInCanvasThenHierarchyOrder) {
    Image* a = MakeImage("A", {0, 0}, {10, 10});
    Image* a1 = MakeImage("A1", {0, 0}, {10, 10}, a->transform());
    Image* b = MakeImage("B", {0, 0}, {10, 10});
    Image* hidden = MakeImage("Hidden", {0, 0}, {10, 10});
    hidden->gameObject()->SetActive(false);
    Canvas* back = MakeCanvas("Back", -1);
    Image* c = MakeImage("C", {0, 0}, {10, 10}, back->transform());
    // Drawing goes back to front. C comes first because its canvas has order -1, although it was
    // created last; a parent precedes its children, and A's child comes before the sibling B. The
    // inactive image is left out.
    std::vector<Graphic*> want = {c, a, a1, b};
    EXPECT_EQ(want, ui().Drawables());
}

TEST_F(UISystemTest, PressedButtonTintsItsImage) {
    Button* b = MakeButton("B", {0, 0}, {200, 200});
    auto* img = b->GetComponent<Image>();
    img->color = {1, 0.5f, 1, 1};
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    Press(Px({0, 0}));
    // The tint multiplies the image's colour channel by channel: 1 × 0.5, 0.5 × 0.5, 1 × 0.5 and 1
    // × 1. These values are exact in binary, so plain equality works.
    EXPECT_EQ(img->DrawColor(), Color(0.5f, 0.25f, 0.5f, 1));
    Release();
    // The image's own colour was never overwritten; the tint is applied only when the draw colour
    // is asked for.
    EXPECT_EQ(img->DrawColor(), img->color);
    b->interactable = false;
    EXPECT_EQ(b->CurrentColor(), b->disabledColor);
}

TEST_F(UISystemTest, ListenersOfTemplatesFollowTheCopies) {
    struct Counter : ComponentT<Counter> {
        int hits = 0;
        void Hit() { ++hits; }
    };
    auto* holder = GameObject::Create("Templates", canvas->transform());
    holder->SetActive(false);
    Button* tmpl = MakeButton("Row", {0, 0}, {200, 200}, nullptr, holder->transform());
    auto* counter = tmpl->gameObject()->AddComponent<Counter>();
    // A listener given as component and method can be redirected: in the copy it must call the
    // copy's own Counter, not the template's.
    tmpl->onClick.AddListener(counter, &Counter::Hit);
    int lambdaCalls = 0;
    tmpl->onClick.AddListener([&] { ++lambdaCalls; });

    GameObject* copy = Instantiate(tmpl->gameObject(), canvas->transform());
    // The template sits under an inactive holder, so the copy is the only button that can take
    // this tap.
    Tap(Px({0, 0}));
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(lambdaCalls, 0);  // run-time listeners belong to whoever added them, not to the copy

    // A listener whose owner is gone is skipped; one may remove another while the click runs.
    auto* owner = GameObject::Create("Owner");
    Button* b = copy->GetComponent<Button>();
    int ownerCalls = 0, laterCalls = 0;
    // The second argument ties the listener to an object's lifetime; once that object is
    // destroyed, the click passes over it.
    b->onClick.AddListener([&] { ++ownerCalls; }, owner);
    ListenerId later = 0;
    // The remover is added before its victim so that it runs first. It captures the id by
    // reference, because the id is only known after the next line; a copy would hold 0.
    b->onClick.AddListener([&] { b->onClick.RemoveListener(later); });
    later = b->onClick.AddListener([&] { ++laterCalls; });
    DestroyImmediate(owner);
    b->Click();
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_EQ(laterCalls, 0);
    // One hit from the tap and one from Click(), so the skipped and removed listeners did not stop
    // the others.
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 2);
    // The copied listener has no id in the test's hands, so it is removed by the same component
    // and method pair. The next click also runs the remover again with an id that is already gone.
    b->onClick.RemoveListener(copy->GetComponent<Counter>(), &Counter::Hit);
    b->Click();
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 2);
}

}  // namespace
