// The organizing level's bot, in process: it plays the real scene through pointer frames alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bots/SceneBot.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "core/GameController.h"
#include "fridge/DishController.h"
#include "fridge/DishObjectController.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"
#include "testkit/SceneFixture.h"

namespace suds::test {
namespace {

class FridgeBotTest : public SceneFixture {
protected:
    // What the level showed on its last frame, before the next button took the player away.
    struct Seen {
        size_t placed = 0;
        bool boxesEmpty = false;
        std::vector<int> drawersWithDishes;
    };

    void SetUp() override {
        prefs().SetFloat(Data::Version, 1);  // not a first run: the defaults would clear the counts
        prefs().SetFloat(Data::TotalCurrency, 100);
        content::RegisterScenes(*engine);
        app::SceneBots::RegisterAll();
    }

    // Steps the scene with the bot's frames until it leaves the level (or `limit` frames pass).
    void Play(int limit) {
        ASSERT_TRUE(engine->LoadSceneNow("FillTheFridge"));
        std::unique_ptr<app::SceneBot> bot = app::SceneBots::Make("FillTheFridge", 7);
        ASSERT_NE(bot, nullptr);
        FillManager* fill = FillManager::instance.Get();
        ASSERT_NE(fill, nullptr);
        income = GameController::instance->income;
        for (auto& d : fill->dishes) money.push_back(d->GetComponent<DishObjectController>()->moneyCount);
        for (frames = 0; frames < limit && engine->scenes.ActiveSceneName() == "FillTheFridge"; ++frames) {
            engine->Step(kFrame, bot->Next(*engine));
            progress += bot->Progress() + "\n";
            if (FillManager* f = FillManager::instance.Get()) Look(*f);
        }
        // The money of the last dishes is counted a moment after it flew off.
        for (int i = 0; i < 120; ++i) engine->Step(kFrame, PointerFrame{});
    }
    void Look(FillManager& f) {
        seen.placed = f.setDishes.size();
        seen.boxesEmpty = true;
        for (auto& b : f.DishBoxes) seen.boxesEmpty &= !b->GetComponent<DishController>()->isDishExist;
        seen.drawersWithDishes.clear();
        for (Transform* d : f.drawers->transform()->children()) {
            auto* tray = d->gameObject()->GetComponent<DrawerController>()->drainer.Get();
            for (auto& placed : f.setDishes)
                if (placed && placed->transform()->IsChildOf(tray->transform())) {
                    seen.drawersWithDishes.push_back(d->GetSiblingIndex());
                    break;
                }
        }
    }

    int income = 0;
    std::vector<int> money;  // by dish type
    int frames = 0;
    std::string progress;
    Seen seen;
};

TEST_F(FridgeBotTest, FillsTwoDrawersBuyingTheSecondAndLeavesByNext) {
    prefs().SetInt(Data::PlateCount, 6);  // plates stand in one column: four per drawer
    prefs().SetInt(Data::GlassCount + "0", 2);
    prefs().SetInt(Data::GlassCount + "2", 2);     // glass_3 takes two cells
    prefs().SetFloat(Data::GemTotalCurrency, 12);  // drawer 1 costs 5, drawer 2 costs 10
    Play(60 * 120);
    ASSERT_NE(engine->scenes.ActiveSceneName(), "FillTheFridge") << "the bot never left\n" << progress;
    EXPECT_NE(progress.find("pressed next"), std::string::npos) << progress;

    EXPECT_EQ(seen.placed, 10u) << progress;
    EXPECT_TRUE(seen.boxesEmpty);
    EXPECT_EQ(seen.drawersWithDishes, (std::vector<int>{0, 1}));
    EXPECT_EQ(prefs().GetString(Data::DrawerCount), ",1");
    EXPECT_FLOAT_EQ(prefs().GetFloat(Data::GemTotalCurrency), 7);
    const float earned = 6 * (money[0] + income) + 2 * (money[1] + income) + 2 * (money[3] + income);
    EXPECT_FLOAT_EQ(prefs().GetFloat(Data::TotalCurrency), 100 + earned);
    // Leaving cleared the counts and ended the tutorial.
    EXPECT_EQ(prefs().GetInt(Data::PlateCount), 0);
    EXPECT_EQ(prefs().GetInt(Data::FillTutorial), 2);
}

TEST_F(FridgeBotTest, WithNothingToPlaceOrBuyItLeavesAtOnce) {
    prefs().SetFloat(Data::GemTotalCurrency, 5);  // equal to the price: not enough
    Play(60 * 10);
    ASSERT_NE(engine->scenes.ActiveSceneName(), "FillTheFridge") << progress;
    EXPECT_LT(frames, 200);
    EXPECT_EQ(prefs().GetString(Data::DrawerCount), "");
    EXPECT_FLOAT_EQ(prefs().GetFloat(Data::GemTotalCurrency), 5);
    EXPECT_FLOAT_EQ(prefs().GetFloat(Data::TotalCurrency), 100);
}

}  // namespace
}  // namespace suds::test
