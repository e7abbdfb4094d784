// The organizing level as shipped: its layout file, and a drawer filled through the pointer alone.
#include <gtest/gtest.h>

#include "content/FridgeLayout.h"
#include "content/FridgeScene.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/render/Camera.h"
#include "fridge/DishController.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"
#include "fridge/GridController.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

using namespace suds;

namespace {

// The helpers reach the level through FillManager, which Load stores in `fill`. Every test that
// uses a drawer or a box calls Load first; the layout tests need no scene.
class FridgeSceneTest : public test::SceneFixture {
protected:
    // Returns void because gtest's ASSERT macros need that. Counts a test wants in the boxes are
    // stored in the prefs before this call, so that they are there when the scene is built.
    void Load() {
        prefs().SetFloat("Version", 1);
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow(content::kFridgeSceneName));
        Frames(2);
        fill = FillManager::instance.Get();
        ASSERT_NE(fill, nullptr);
    }
    // Projects the object's position as it is now and drops the depth. Trays and drawers move, so
    // callers ask again for each tap or move and do not keep the point.
    Vec2 ScreenOf(GameObject* o) {
        Vec3 p = Camera::main()->WorldToScreenPoint(o->transform()->position());
        return Vec2(p.x, p.y);
    }
    // The index is the child's place under `drawers`, so it follows the order of the drawers in
    // the scene, with 0 the open one.
    DrawerController* Drawer(int i) {
        return fill->drawers->transform()->GetChild(i)->gameObject()->GetComponent<DrawerController>();
    }
    GameObject* Box(int type) { return fill->DishBoxes[type].Get(); }
    // Counts cells, not dishes: one dish that covers two cells adds 2.
    int Taken(DrawerController* d) {
        int n = 0;
        for (Transform* c : d->grid->transform()->children())
            n += c->gameObject()->GetComponent<GridController>()->isAvaliable ? 0 : 1;
        return n;
    }
    // Drags slowly over the cells of the tray, column by column, until the box is empty.
    void DragOverTray(DrawerController* d, DishController* box) {
        // The press lands on the first cell, and the first move of the loop goes to that same
        // cell.
        auto& cells = d->grid->transform()->children();
        Press(ScreenOf(cells[0]->gameObject()));
        for (Transform* c : cells) {
            // Checked before each move, so the pointer stops where the last dish went. If the box
            // never empties, the loop ends after the last cell and the caller's check of
            // isDishExist reports it.
            if (!box->isDishExist) break;
            MoveTo(ScreenOf(c->gameObject()));
            // Eight frames on each cell let the game see the pointer there before it moves on; a
            // faster drag could skip cells.
            Frames(8);
        }
        Release();
        RunFor(0.5f);
    }
    FillManager* fill = nullptr;
};

TEST_F(FridgeSceneTest, TheShippedLayoutHasEightDrawersTheFirstOpenAndPricesRising) {
    auto layout = content::FridgeLayout::Load(content::FridgeLayout::DefaultPath());
    ASSERT_TRUE(layout.has_value());
    ASSERT_GE(layout->drawers.size(), 8u);
    EXPECT_EQ(layout->drawers[0].price, 0);
    // Starts at 1 because each price is compared with the one before it. The comparison is strict,
    // so two drawers at one price fail.
    for (size_t i = 1; i < layout->drawers.size(); ++i) {
        EXPECT_GT(layout->drawers[i].price, layout->drawers[i - 1].price);
        EXPECT_GE(layout->drawers[i].gridCount, 24);
        EXPECT_LE(layout->drawers[i].gridCount, 36);
    }
}

TEST_F(FridgeSceneTest, BadLayoutsAreRefusedNamingTheFieldAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"[1]", "fridge.json: (the file): expected a JSON object"},
        {R"({"dishes": []})", "fridge.json: drawers: expected a value (the field is missing)"},
        {R"({"drawers": [{"price": 3}], "dishes": []})",
         "drawers[0].price: expected 0 (the first drawer is always open)"},
        {R"({"drawers": [{"gridCount": 500}]})",
         "drawers[0].gridCount: expected a whole number from 0 to 120"},
        {R"({"drawers": [{}], "dishes": [{"kind": "glass_1"}, {}, {}, {}, {}]})",
         "dishes[0].kind: expected \"plate\""},
        {R"({"drawers": [{}], "dishes": [1, 2]})", "dishes: expected a list of 5 dishes"},
    };
    // Some cases hold a second mistake, such as an empty or absent dishes list beside a bad
    // drawer. They also fix the order of the checks: the drawers are reported first. In the last
    // case the length of the list is reported, not the numbers that stand where objects belong.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(content::FridgeLayout::Parse(c.text, "fridge.json", &error).has_value()) << c.text;
        // Looks for the message anywhere in the error, so a case may leave out the file name in
        // front.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The stored counts give box 0 three plates, box 1 two glasses from count "0" and box 3 two
// glasses from count "2": a glass's box is its count's number plus one.
TEST_F(FridgeSceneTest, APlayerFillsTheFirstDrawerByPointerAndEarnsForEveryDish) {
    prefs().SetInt(Data::PlateCount, 3);
    prefs().SetInt(Data::GlassCount + "0", 2);
    prefs().SetInt(Data::GlassCount + "2", 2);  // glass_3 takes two cells
    Load();
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    DrawerController* first = Drawer(0);
    ASSERT_TRUE(first->unlocked);
    EXPECT_FALSE(Drawer(1)->unlocked);

    Tap(ScreenOf(first->gameObject()));
    RunFor(2.f);
    // The tray must have arrived before a box is tapped, or the drag would have no cells in place
    // to pass over.
    ASSERT_EQ(fill->currentDrainer.Get(), first->drainer.Get()) << "the tray never arrived";

    int placed = 0;
    // Box 2 is left out because the test stores no dishes for it.
    for (int type : {0, 1, 3}) {
        Tap(ScreenOf(Box(type)));
        RunFor(0.6f);
        ASSERT_EQ(fill->selectedDish.Get(), Box(type));
        DragOverTray(first, Box(type)->GetComponent<DishController>());
        EXPECT_FALSE(Box(type)->GetComponent<DishController>()->isDishExist) << "box " << type;
        // The running total goes 3, 5, 7 over the three boxes, and setDishes must match it after
        // each one.
        placed += type == 0 ? 3 : 2;
        EXPECT_EQ(static_cast<int>(fill->setDishes.size()), placed);
    }
    // Seven dishes take nine cells: three plates and two small glasses at one each, two glass_3 at
    // two each.
    EXPECT_EQ(Taken(first), 3 + 2 + 2 * 2);
    RunFor(1.f);
    // A plate earns 12, the first glass 8 and the third 11, so the total is 36 + 16 + 22 = 74.
    EXPECT_FLOAT_EQ(prefs().GetFloat(Data::TotalCurrency), 3 * 12 + 2 * 8 + 2 * 11);
}

}  // namespace
