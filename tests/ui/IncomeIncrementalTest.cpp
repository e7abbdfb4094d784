// Income upgrade button: its event comes before the purchase is booked, and the controller's income follows.
#include <gtest/gtest.h>

#include <memory>

#include "PanelManagerFixture.h"
#include "core/Data.h"
#include "core/RunnerGameController.h"
#include "ui/IncomeIncremental.h"

using namespace suds;

namespace {

// Clicks the income upgrade button, or calls its Upgrade directly, and compares what a listener
// sees during the event with what is stored afterwards. The first test has a controller that can
// book the price, so money, level and income change after the event. The second has no controller,
// so neither the event nor a payment may happen.
class IncomeIncrementalTest : public test::PanelManagerFixture {};

TEST_F(IncomeIncrementalTest, ListenersSeeTheOldLevelAndMoneyThenThePurchaseIsBooked) {
    auto income = std::make_shared<UpgradeVariable>("Income");
    income->UpgradeName = "Income";
    income->UpgradeMaxLevel = -1;
    income->InitialPrice = 100;
    income->increasePerLevel = 50;
    prefs().SetFloat(Data::Version, 1);
    prefs().SetFloat(Data::TotalCurrency, 1000);
    prefs().SetInt("IncomeLevel", 1);
    IncomeIncremental* button = nullptr;
    RunnerGameController* controller = nullptr;
    BuildScene([&] {
        controller = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
        // The income upgrade goes into the third slot; the two before it stay empty, and the
        // controller has to cope with null entries.
        controller->Upgrades = {nullptr, nullptr, income};
        GameObject* obj = MakeUiObject("IncomeButton");
        obj->AddComponent<Image>();
        obj->AddComponent<Button>();
        button = obj->AddComponent<IncomeIncremental>();
        button->upgradeVar = income;
        // No panels are listed, so the manager starts with nothing to show.
        return Setup{};
    });
    // Income is 0 at stored level 1 and becomes 1 at level 2, after the purchase.
    ASSERT_EQ(0, controller->income);

    // Starting from -1 shows that the listener ran, as neither stored value can be negative here.
    float moneyHeard = -1;
    int levelHeard = -1;
    IncomeIncremental::OnIncomeIncrementalUpgraded.Add(nullptr, [&] {
        moneyHeard = prefs().GetFloat(Data::TotalCurrency, 0);
        levelHeard = prefs().GetInt("IncomeLevel", 0);
    });
    button->button->Click();
    EXPECT_EQ(1000.f, moneyHeard);
    EXPECT_EQ(1, levelHeard);
    // The first step costs the initial price: 1000 - 100 = 900.
    EXPECT_EQ(900.f, prefs().GetFloat(Data::TotalCurrency, 0));
    EXPECT_EQ(2, prefs().GetInt("IncomeLevel", 0));
    EXPECT_EQ(1, controller->income);
}

TEST_F(IncomeIncrementalTest, ARefusedPurchaseRaisesNoIncome) {
    auto income = std::make_shared<UpgradeVariable>("Income");
    income->UpgradeName = "Income";
    income->InitialPrice = 100;
    prefs().SetFloat(Data::Version, 1);
    prefs().SetFloat(Data::TotalCurrency, 1000);
    IncomeIncremental* button = nullptr;
    BuildScene([&] {  // no game controller: the price can't be booked
        GameObject* obj = MakeUiObject("IncomeButton");
        obj->AddComponent<Image>();
        obj->AddComponent<Button>();
        button = obj->AddComponent<IncomeIncremental>();
        button->upgradeVar = income;
        return Setup{};
    });
    int heard = 0;
    IncomeIncremental::OnIncomeIncrementalUpgraded.Add(nullptr, [&] { ++heard; });
    // Calls the purchase directly, so the refusal comes from Upgrade itself and not from the
    // button's state.
    button->Upgrade();
    EXPECT_EQ(0, heard);
    EXPECT_EQ(1000.f, prefs().GetFloat(Data::TotalCurrency, 0));
}

}  // namespace
