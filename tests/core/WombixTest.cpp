// Haptics: the setting check, presets versus the plugin, and the per-second vibration.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/Data.h"
#include "core/Wombix.h"

namespace suds::test {
namespace {

using platform::Haptic;
using WombixSDK::VibrationState;
using WombixSDK::Wombix;

class WombixTest : public CoreFixture {
protected:
    void SetUp() override { Open("Level 1"); }
    // The expected lists below depend on the order of these five calls.
    void PlayAll() {
        Wombix::VibrateSoft();
        Wombix::VibrateMedium();
        Wombix::VibrateHard();
        Wombix::VibrateThreeTimes();
        Wombix::VibrateAType(platform::HapticPreset::SoftImpact);
    }
    // Returned by reference, so that clear() empties the service's own record.
    std::vector<Haptic>& played() { return services.haptics.played; }
};

TEST_F(WombixTest, PresetsWhenSupportedThePluginOtherwise) {
    PlayAll();
    EXPECT_EQ(played(), (std::vector<Haptic>{Haptic::SoftImpact, Haptic::MediumImpact, Haptic::HeavyImpact,
                                             Haptic::Failure, Haptic::SoftImpact}));
    played().clear();
    // Without preset support, medium, hard and three times all end in the same Peek.
    // VibrateThreeTimes adds a single entry on either path.
    services.haptics.supported = false;
    PlayAll();
    EXPECT_EQ(played(),
              (std::vector<Haptic>{Haptic::Pop, Haptic::Peek, Haptic::Peek, Haptic::Peek, Haptic::Vibrate}));
}

TEST_F(WombixTest, NothingVibratesUnlessTheSettingIsEnabled) {
    for (const char* setting : {"Disabled", "", "enabled"}) {
        prefs().SetString(Data::Vibration, setting);
        PlayAll();
    }
    // A missing key must count as off too. The record is not cleared between rounds, so the one
    // check at the end covers them all.
    prefs().DeleteKey(Data::Vibration);
    PlayAll();
    EXPECT_TRUE(played().empty());
}

TEST_F(WombixTest, PerSecondVibrationRepeatsHonoursTheSettingAndStops) {
    Wombix::VibrationPerSecond(true, VibrationState::Hard);
    // The first pulse comes with the call itself, before any frame has run.
    EXPECT_EQ(played(), (std::vector<Haptic>{Haptic::HeavyImpact}));
    // Pulses follow at 1 s and 2 s, which makes three; the extra 0.05 s keeps the check clear of
    // the 2 s mark.
    RunFor(2.05f);
    EXPECT_EQ(played().size(), 3u);

    // The repetition is not stopped here, so the setting has to be checked at each pulse and not
    // just at the start.
    prefs().SetString(Data::Vibration, Data::Disabled);
    RunFor(2.f);
    EXPECT_EQ(played().size(), 3u);

    prefs().SetString(Data::Vibration, Data::Enabled);
    Wombix::VibrationPerSecond(true, VibrationState::Soft);
    // The soft start has already played its one pulse. After this stop, 3 s must add nothing,
    // neither soft pulses nor more from the earlier hard repetition.
    Wombix::VibrationPerSecond(false, VibrationState::Soft);
    RunFor(3.f);
    EXPECT_EQ(played(), (std::vector<Haptic>{Haptic::HeavyImpact, Haptic::HeavyImpact, Haptic::HeavyImpact,
                                             Haptic::SoftImpact}));
}

}  // namespace
}  // namespace suds::test
