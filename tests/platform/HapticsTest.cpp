// Haptics on a vibration motor: each preset's own pattern, and one log line where nothing vibrates.
#include "platform/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "testkit/SceneFixture.h"

namespace suds::platform {
namespace {

class PatternHapticsTest : public test::SceneFixture {
protected:
    std::vector<std::vector<int>> felt;
    bool motorThere = true;
    PatternHaptics haptics{[this](std::span<const int> p) {
                               if (motorThere) felt.emplace_back(p.begin(), p.end());
                               return motorThere;
                           },
                           "the test device"};
};

TEST_F(PatternHapticsTest, EveryRequestReachesTheMotorAsItsOwnPattern) {
    haptics.PlayPreset(HapticPreset::SoftImpact);
    haptics.PlayPreset(HapticPreset::MediumImpact);
    haptics.PlayPreset(HapticPreset::HeavyImpact);
    haptics.PlayPreset(HapticPreset::Failure);
    haptics.VibratePop();
    haptics.VibratePeek();
    haptics.Vibrate();
    ASSERT_EQ(felt.size(), 7u);
    // Impacts are single ticks, stronger ones longer; a failure is three pulses.
    EXPECT_EQ(felt[0].size(), 1u);
    EXPECT_LT(felt[0][0], felt[1][0]);
    EXPECT_LT(felt[1][0], felt[2][0]);
    EXPECT_EQ(felt[3].size(), 5u);
    EXPECT_GT(felt[6][0], felt[5][0]) << "the plain vibration is a long buzz";
    for (const auto& p : felt)
        for (int ms : p) EXPECT_GT(ms, 0);
}

TEST_F(PatternHapticsTest, WithoutAMotorItSaysSoOnceAndGoesOn) {
    motorThere = false;
    for (int i = 0; i < 5; ++i) haptics.PlayPreset(HapticPreset::MediumImpact);
    haptics.Vibrate();
    EXPECT_TRUE(felt.empty());
    EXPECT_EQ(logged().Count("Haptics: the test device has nothing that vibrates; vibrations are skipped"),
              1);
    motorThere = true;  // a controller plugged in later is felt
    haptics.VibratePop();
    EXPECT_EQ(felt.size(), 1u);
}

}  // namespace
}  // namespace suds::platform
