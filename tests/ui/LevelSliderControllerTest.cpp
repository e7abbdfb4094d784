// Level progress bar: level numbers on enable and the fill the static progress values give.
#include <gtest/gtest.h>

#include <limits>

#include "PanelManagerFixture.h"
#include "core/Data.h"
#include "ui/LevelSliderController.h"

using namespace suds;

namespace {

// Enables and disables a level progress bar and checks its two level labels and its fill. The
// labels are written when the bar is enabled, from the stored level, while the fill follows two
// static values that are read as frames run and once more on disabling. Tests therefore set the
// level before enabling, and run a frame after changing the static values.
class LevelSliderControllerTest : public test::PanelManagerFixture {
protected:
    // The progress values are static and outlive the scene, so they are reset here to keep one
    // test's progress out of the next.
    ~LevelSliderControllerTest() override {
        LevelSliderController::value = 0;
        LevelSliderController::maxValue = 0;
    }
    void Build() {
        BuildScene([this] {
            GameObject* bar = MakeUiObject("Bar");
            fill = MakeUiObject("Fill", bar->transform())->AddComponent<Image>();
            current = MakeLabel("Current", bar->transform());
            next = MakeLabel("Next", bar->transform());
            slider = bar->AddComponent<LevelSliderController>();
            // The label fields take the objects rather than the text components. The fill image is
            // not assigned at all; the component finds it among its children.
            slider->currentLevelText = current->gameObject();
            slider->nextLevelText = next->gameObject();
            return Setup{};
        });
    }
    LevelSliderController* slider = nullptr;
    Image* fill = nullptr;
    TextLabel* current = nullptr;
    TextLabel* next = nullptr;
};

TEST_F(LevelSliderControllerTest, ShowsTheStoredLevelAndTheNextOneWhenEnabled) {
    prefs().SetInt(Data::Level, 4);
    Build();
    EXPECT_EQ(slider->slideFiller.Get(), fill);
    EXPECT_EQ("4", current->text);
    EXPECT_EQ("5", next->text);
    prefs().SetInt(Data::Level, 9);
    // Switching the bar off and on again makes it read the stored level once more.
    slider->gameObject()->SetActive(false);
    slider->gameObject()->SetActive(true);
    EXPECT_EQ("9", current->text);
    EXPECT_EQ("10", next->text);
}

TEST_F(LevelSliderControllerTest, AStoredLevelOutOfReachShowsLevelOne) {
    // The largest int has no successor, so adding 1 for the next label would overflow; negative
    // values and 0 are no valid levels either.
    for (int stored : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0}) {
        SCOPED_TRACE(stored);
        prefs().SetInt(Data::Level, stored);
        // The first pass builds the scene with the bad value already stored; later passes just
        // enable the existing bar again.
        if (slider) {
            slider->gameObject()->SetActive(false);
            slider->gameObject()->SetActive(true);
        } else {
            Build();
        }
        EXPECT_EQ("1", current->text);
        EXPECT_EQ("2", next->text);
    }
}

TEST_F(LevelSliderControllerTest, FillIsTheShareOfTheMaximumCappedAtFull) {
    const float inf = std::numeric_limits<float>::infinity();
    // A maximum of 0 can't be divided by: 0 of 0 counts as empty and 3 of 0 as full. Infinity over
    // infinity must give 1 instead of NaN, and 25 of 10 is cut from 2.5 to 1.
    struct Case {
        float value, max, fill;
    } cases[] = {{0, 10, 0},  {0, 0, 0}, {2.5f, 10, 0.25f}, {10, 10, 1},
                 {25, 10, 1}, {3, 0, 1}, {inf, inf, 1}};
    Build();
    for (const Case& c : cases) {
        LevelSliderController::value = c.value;
        LevelSliderController::maxValue = c.max;
        Frames(1);
        EXPECT_FLOAT_EQ(c.fill, fill->fillAmount) << c.value << " of " << c.max;
    }
}

TEST_F(LevelSliderControllerTest, DisablingWithNoProgressEmptiesTheBar) {
    Build();
    LevelSliderController::maxValue = 4;
    LevelSliderController::value = 2;
    Frames(1);
    // With progress above 0, disabling keeps the fill at 2 / 4 = 0.5.
    slider->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(0.5f, fill->fillAmount);
    slider->gameObject()->SetActive(true);
    LevelSliderController::value = 0;
    // No frame runs after the value is set to 0, so it is the disabling itself that empties the
    // bar.
    slider->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(0.f, fill->fillAmount);
}

}  // namespace
