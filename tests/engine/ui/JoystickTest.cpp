// The on-screen joystick: values from a drag that starts inside it, limits and reset on release.
#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "UIFixture.h"

using namespace suds;

namespace {

// Presses, drags and releases a simulated pointer in screen pixels and reads back the joystick's
// two axes. A value is the pointer's offset from the centre divided by the radius, limited to
// length 1. Handle positions are in canvas units, two to a pixel here, so a 50-pixel tilt moves
// the handle by 100.
class JoystickTest : public test::UIFixture {
protected:
    // A 200 × 200 background (radius 50 pixels) at the bottom of the screen with a handle inside.
    Joystick* MakeStick(Vec2 pos = {0, -600}) {
        Image* bg = MakeImage("Joystick", pos, {200, 200});
        auto* j = bg->gameObject()->AddComponent<Joystick>();
        j->handle = MakeRect("Handle", {0, 0}, {80, 80}, bg->transform());
        return j;
    }
    static void ExpectValue(const Joystick* j, Vec2 want) {
        EXPECT_NEAR(j->Horizontal(), want.x, 1e-4f);
        EXPECT_NEAR(j->Vertical(), want.y, 1e-4f);
    }
};

TEST_F(JoystickTest, DragSteersWithinTheUnitCircleAndReleaseResets) {
    Joystick* j = MakeStick();
    Vec2 centre = Px({0, -600});
    // 25 of 50 pixels is half tilt, and the press alone sets it, before any movement.
    Press(centre + Vec2(25, 0));
    ExpectValue(j, {0.5f, 0});
    MoveTo(centre + Vec2(0, 100));  // twice the radius: clamped to full tilt
    ExpectValue(j, {0, 1});
    EXPECT_TRUE(math::Approximately(j->handle->anchoredPosition(), Vec2(0, 100)));
    // The offset (-30, -40) is exactly 50 pixels long, so it is full tilt without clamping: -0.6
    // and -0.8.
    MoveTo(centre + Vec2(-30, -40));
    ExpectValue(j, {-0.6f, -0.8f});
    MoveTo(centre + Vec2(900, 0));  // far outside the area, still steering
    ExpectValue(j, {1, 0});
    Release();
    ExpectValue(j, {0, 0});
    EXPECT_FALSE(j->isHeld());
    EXPECT_TRUE(math::Approximately(j->handle->anchoredPosition(), Vec2(0, 0)));
}

TEST_F(JoystickTest, DragThatStartsOutsideDoesNothing) {
    Joystick* j = MakeStick();
    Vec2 centre = Px({0, -600});
    // 200 pixels up is well outside the stick. Where the press began decides, so moving inside
    // later must not start steering.
    Press(centre + Vec2(0, 200));
    MoveTo(centre + Vec2(25, 0));
    ExpectValue(j, {0, 0});
    Release();
}

TEST_F(JoystickTest, DeadZoneAxisOptionsAndDisabling) {
    Joystick* j = MakeStick();
    Vec2 centre = Px({0, -600});
    j->deadZone = 0.2f;
    // (5, 5) gives (0.1, 0.1), about 0.14 long, which is below the dead zone of 0.2.
    Press(centre + Vec2(5, 5));
    ExpectValue(j, {0, 0});
    j->axisOptions = Joystick::AxisOptions::Horizontal;
    MoveTo(centre + Vec2(30, 40));
    // The offset (30, 40) gives (0.6, 0.8); the vertical part is dropped, and the dead zone does
    // not rescale the 0.6.
    ExpectValue(j, {0.6f, 0});
    j->gameObject()->SetActive(false);  // hidden while held: nothing keeps pushing
    ExpectValue(j, {0, 0});
    Release();
}

TEST_F(JoystickTest, FloatingBackgroundJumpsToThePress) {
    // The large area takes the press, while the small background only shows the stick and sets its
    // radius.
    Image* area = MakeImage("Area", {0, -400}, {1080, 1000});
    auto* j = area->gameObject()->AddComponent<Joystick>();
    j->mode = Joystick::Mode::Floating;
    j->background = MakeRect("Background", {0, 0}, {200, 200}, area->transform());
    Frames(1);
    EXPECT_FALSE(j->background->gameObject()->activeSelf());

    Vec2 press = Px({-300, -500});
    Press(press);
    // The background is now centred on the press, so the offset starts at zero.
    ExpectValue(j, {0, 0});
    EXPECT_TRUE(j->background->gameObject()->activeSelf());
    Rect r = j->background->ScreenRect();
    EXPECT_NEAR(r.x + r.width / 2, press.x, 1e-3f);
    EXPECT_NEAR(r.y + r.height / 2, press.y, 1e-3f);
    MoveTo(press + Vec2(0, -25));
    ExpectValue(j, {0, -0.5f});
    Release();
    ExpectValue(j, {0, 0});
    EXPECT_FALSE(j->background->gameObject()->activeSelf());
}

}  // namespace
