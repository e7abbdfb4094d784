// The pause and settings overlays: frozen time, muted sound, and the switches stored as text.
#include <gtest/gtest.h>

#include <string>

#include "PanelsFixture.h"
#include "engine/audio/AudioSystem.h"

using namespace suds;

namespace {

// Drives the pause and settings panels by taps and checks time scale, volume, stored switches and
// the order of events. BuildWithSound prepares the store, builds the scene and taps into play, so
// a test that uses it starts on the gameplay panel; the switch test calls Build alone and opens
// the settings from the start panel. The small getters read the engine and the manager live, so
// they are meaningful only after a build.
class PauseSettingsTest : public test::PanelsFixture {
protected:
    // A store that has run its first start, with the player's sound choice.
    void BuildWithSound(const std::string& sound) {
        // The store is filled before Build, so that the panels already find these values when they
        // start up.
        prefs().SetFloat("Version", 1);
        prefs().SetString("Sound", sound);
        prefs().SetString("Vibration", "Enabled");
        Build();
        Tap(kStartArea);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    }
    float timeScale() const { return engine->time.timeScale; }
    float volume() const { return engine->audio().volume; }
    std::string Picture(const Ref<Button>& b) const { return b->GetComponent<Image>()->pictureId; }
    PanelManager& manager() const { return *PanelManager::instance.Get(); }
};

TEST_F(PauseSettingsTest, PauseSettingsCloseContinueSetTimeAndVolumeStepByStep) {
    struct Step {
        const char* what;
        Vec2 tap;
        float timeScale;
        float volumeSoundOn;  // with sound off the volume stays 0 throughout
    };
    // Each step starts where the one before ended, so the order matters. Time stands still from
    // the pause to the continue, while the volume returns in the settings, where the player can
    // hear the choice, and drops again on the way back to the pause panel.
    const Step steps[] = {
        {"pause", kPauseButton, 0, 0},
        {"settings from pause", kPauseSettings, 0, 1},
        {"close settings", kClose, 0, 0},
        {"continue", kContinue, 1, 1},
    };
    for (const std::string sound : {"Enabled", "Disabled"}) {
        SCOPED_TRACE(sound);
        BuildWithSound(sound);
        const bool on = sound == "Enabled";
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(volume(), on ? 1 : 0);
        for (const Step& s : steps) {
            Tap(s.tap);
            EXPECT_EQ(timeScale(), s.timeScale) << s.what;
            EXPECT_EQ(volume(), on ? s.volumeSoundOn : 0) << s.what;
        }
        EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
        // Each overlay that was opened has also been closed, so no covered panel may be left
        // waiting.
        EXPECT_TRUE(manager()._history.empty());
    }
}

TEST_F(PauseSettingsTest, PauseEventsComeAfterThePanelChange) {
    BuildWithSound("Enabled");
    std::vector<std::string> seen;
    // The listeners note which panel is current at the moment of the event; checking after the tap
    // could not show the order.
    PausePanel::OnSettingsButtonPressed.Add(nullptr, [&] {
        seen.push_back(PanelManager::IsPanelActive<SettingsPanel>() ? "settings up" : "settings not up");
    });
    PausePanel::OnTapToContinuePressed.Add(nullptr, [&] {
        seen.push_back(PanelManager::IsPanelActive<GamePlayPanel>() ? "play up" : "play not up");
    });
    Tap(kPauseButton);
    Tap(kPauseSettings);
    Tap(kClose);
    Tap(kContinue);
    // Exactly two entries: the pause and close taps raise neither of these events.
    EXPECT_EQ(seen, (std::vector<std::string>{"settings up", "play up"}));
}

TEST_F(PauseSettingsTest, SwitchesAreStoredAsTextSavedAtOnceAndPictured) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop body drive either switch through settings->*c.button.
        Ref<Button> SettingsPanel::*button;
        Vec2 tap;
        std::string on, off;
        bool drivesVolume;
    } cases[] = {
        {"Sound", &SettingsPanel::soundButton, kSound, "sound_on", "sound_off", true},
        {"Vibration", &SettingsPanel::vibrationButton, kVibration, "vibration_on", "vibration_off", false},
    };
    Build();
    // The switch events come after the toggle, the close event after the covered panel is back.
    std::vector<std::string> heard;
    SettingsPanel::OnSoundButtonPressed.Add(nullptr, [&] { heard.push_back(prefs().GetString("Sound")); });
    SettingsPanel::OnVibrationButtonPressed.Add(nullptr,
                                                [&] { heard.push_back(prefs().GetString("Vibration")); });
    SettingsPanel::OnCloseButtonPressed.Add(
        nullptr, [&] { heard.push_back(PanelManager::IsPanelActive<StartPanel>() ? "back" : "not back"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        heard.clear();
        // No value yet counts as switched on.
        prefs().DeleteKey(c.key);
        // Gives each case the same starting volume. The vibration case runs while "Sound" is still
        // stored as "Disabled" from the case before, so its volume of 1 also shows that opening
        // the settings from the start panel leaves the volume alone.
        engine->audio().volume = 1;
        Tap(kStartSettings);
        const Ref<Button>& button = settings->*c.button;
        EXPECT_EQ(Picture(button), c.on);

        // Counted after the panel has opened, so only the saves made by the taps are compared: one
        // for each tap.
        const int saves = prefs().saveCount;
        Tap(c.tap);
        EXPECT_EQ(prefs().GetString(c.key), "Disabled");
        EXPECT_EQ(prefs().saveCount, saves + 1);
        EXPECT_EQ(Picture(button), c.off);
        EXPECT_EQ(volume(), c.drivesVolume ? 0 : 1);

        Tap(c.tap);
        EXPECT_EQ(prefs().GetString(c.key), "Enabled");
        EXPECT_EQ(prefs().saveCount, saves + 2);
        EXPECT_EQ(Picture(button), c.on);
        EXPECT_EQ(volume(), 1);

        // A stored "Disabled" shows the off picture when the panel opens.
        Tap(kClose);
        // Written while the panel is closed, so the picture can only change through the next
        // opening.
        prefs().SetString(c.key, "Disabled");
        Tap(kStartSettings);
        EXPECT_EQ(Picture(button), c.off);
        Tap(kClose);
        EXPECT_TRUE(PanelManager::IsPanelActive<StartPanel>());
        // Two toggles, then two closes; the final stored text was set directly and raised no
        // event.
        EXPECT_EQ(heard, (std::vector<std::string>{"Disabled", "Enabled", "back", "back"}));
    }
}

TEST_F(PauseSettingsTest, TurningSoundOffFromPauseMutesAtOnceAndStaysMutedAfterContinue) {
    BuildWithSound("Enabled");
    Tap(kPauseButton);
    Tap(kPauseSettings);
    // Sound must be audible here, or the 0 after the tap would prove nothing.
    ASSERT_EQ(volume(), 1);
    Tap(kSound);
    EXPECT_EQ(volume(), 0);
    EXPECT_EQ(timeScale(), 0);
    Tap(kClose);
    EXPECT_EQ(volume(), 0);
    Tap(kContinue);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(volume(), 0);

    // And back on: the next pause restores it when play continues.
    Tap(kPauseButton);
    Tap(kPauseSettings);
    Tap(kSound);
    EXPECT_EQ(volume(), 1);
    Tap(kClose);
    // The choice is on again, but the pause panel still mutes; the sound returns only with the
    // continue below.
    EXPECT_EQ(volume(), 0);
    Tap(kContinue);
    EXPECT_EQ(volume(), 1);
}

}  // namespace
