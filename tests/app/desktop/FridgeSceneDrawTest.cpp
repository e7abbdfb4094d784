// The organizing level in a real window: a drawer opened and filled by pointer, then its pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/desktop/PngFile.h"
#include "app/desktop/WindowFixture.h"
#include "content/FridgeScene.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/render/Camera.h"
#include "fridge/DishController.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"

namespace suds::app::test {
namespace {

class FridgeSceneDrawTest : public WindowFixture {
protected:
    Vec2 ScreenOf(GameObject* o) {
        Vec3 p = Camera::main()->WorldToScreenPoint(o->transform()->position());
        return Vec2(p.x, p.y);
    }
    // Steps the engine with a scripted pointer and draws every frame.
    void Step(PointerFrame p, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(kFrame, p);
            window.Render(*engine);
            p = pointer.Move(p.position);
        }
    }
    void Tap(Vec2 at) {
        Step(pointer.Press(at));
        Step(pointer.Release());
    }
    PointerScript pointer;
};

bool IsGlassBlue(Pixel p) {
    // glass_1 of the shipped layout: (0.62, 0.86, 1.0), lit
    return p.b > 170 && p.g > 120 && p.r < p.g && p.g < p.b && p.b - p.r > 40;
}

TEST_F(FridgeSceneDrawTest, AnOpenDrawerWithPlacedGlassesIsDrawnBeforeTheCamera) {
    prefs().SetFloat(Data::Version, 1);
    prefs().SetInt(Data::GlassCount + "0", 4);
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(content::kFridgeSceneName));
    Step(pointer.Idle(), 2);
    FillManager* fill = FillManager::instance.Get();
    ASSERT_NE(fill, nullptr);
    auto* drawer = fill->drawers->transform()->GetChild(0)->gameObject()->GetComponent<DrawerController>();
    Tap(ScreenOf(drawer->gameObject()));
    Step(pointer.Idle(), 120);
    ASSERT_EQ(fill->currentDrainer.Get(), drawer->drainer.Get());
    GameObject* box = fill->DishBoxes[1].Get();
    Tap(ScreenOf(box));
    Step(pointer.Idle(), 40);

    auto& cells = drawer->grid->transform()->children();
    Step(pointer.Press(ScreenOf(cells[0]->gameObject())));
    auto* glasses = box->GetComponent<DishController>();
    for (int k = 0; k < 8 && glasses->isDishExist; ++k)
        Step(pointer.Move(ScreenOf(cells[k]->gameObject())), 8);
    Step(pointer.Release());
    Step(pointer.Idle(), 30);
    ASSERT_EQ(fill->setDishes.size(), 4u);

    Grab();
    if (const char* out = std::getenv("SUDS_FRIDGE_SHOT")) {
        std::string error;
        EXPECT_TRUE(WritePng(out, rgb, width, height, error)) << error;
    }
    // Every placed glass shows its colour where it stands on screen.
    for (auto& dish : fill->setDishes) {
        Vec2 at = ScreenOf(dish->transform()->GetChild(0)->gameObject());
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_GT(CountIn(x - 4, y - 4, x + 4, y + 4, IsGlassBlue), 20) << "glass at " << x << "," << y;
    }
    // The tray's light base fills the middle of the screen.
    auto light = [](Pixel p) { return p.r > 180 && p.g > 190 && p.b > 200; };
    EXPECT_GT(CountIn(width / 2 - 60, height / 2 - 60, width / 2 + 60, height / 2 + 60, light), 2000);
}

}  // namespace
}  // namespace suds::app::test
