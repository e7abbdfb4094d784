// Reaching the platform services: lazy recording defaults, installation, scopes and resets.
#include "platform/Services.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/LocalAnalytics.h"

namespace suds::platform {
namespace {

// Checks which backend answers a game call when services are installed, scoped, reset or left
// alone. The services are reached through static calls and outlive a single test, so each test is
// put between two resets. The tests call through Services::Get() as the game would, then cast the
// backend to its concrete type to see which one it is and what it recorded.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesTest, WithoutInstallationGameCallsLandInRecordingBackends) {
    Services::Get().haptics().PlayPreset(HapticPreset::HeavyImpact);
    Services::Get().analytics().LevelStarted(3);
    EXPECT_TRUE(Services::Get().urlOpener().OpenUrl("instagram://user?username=x", "instagram"));

    // A reference cast throws when the type is wrong, so these two lines also prove that recording
    // backends were in place.
    auto& haptics = dynamic_cast<RecordingHaptics&>(Services::Get().haptics());
    auto& analytics = dynamic_cast<RecordingAnalytics&>(Services::Get().analytics());
    EXPECT_EQ(haptics.played, std::vector<Haptic>{Haptic::HeavyImpact});
    EXPECT_EQ(analytics.sent, (std::vector<RecordingAnalytics::Sent>{{LevelEvent::Started, 3}}));
    EXPECT_EQ(dynamic_cast<RecordingUrlOpener&>(Services::Get().urlOpener()).opened.size(), 1u);
}

TEST_F(ServicesTest, ResetForgetsEverythingRecorded) {
    Services::Get().analytics().LevelFailed(2);
    Services::Reset();
    EXPECT_TRUE(dynamic_cast<RecordingAnalytics&>(Services::Get().analytics()).sent.empty());
}

TEST_F(ServicesTest, ANewEngineStartsFromFreshRecordingBackends) {
    ServiceSet set;
    set.haptics = std::make_unique<DesktopHaptics>();
    // Only haptics is filled in; the members left null get recording backends.
    Services::Install(std::move(set));
    Services::Get().analytics().LevelFailed(2);
    // Constructing the engine is enough to drop the installed haptics and the recorded failure, as
    // no Reset is called here.
    Engine engine;
    EXPECT_NE(dynamic_cast<RecordingHaptics*>(&Services::Get().haptics()), nullptr);
    EXPECT_TRUE(dynamic_cast<RecordingAnalytics&>(Services::Get().analytics()).sent.empty());
}

TEST_F(ServicesTest, InstallUsesWhatIsGivenAndRecordsTheRest) {
    ServiceSet set;
    set.haptics = std::make_unique<DesktopHaptics>();
    Services::Install(std::move(set));
    EXPECT_NE(dynamic_cast<DesktopHaptics*>(&Services::Get().haptics()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAnalytics*>(&Services::Get().analytics()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Services::Get().urlOpener()), nullptr);
}

TEST_F(ServicesTest, ScopesPutBackWhatWasInstalledBefore) {
    Services::Get().analytics().LevelStarted(1);
    // The address is kept because only the same object, with its record intact, counts as being
    // put back.
    Analytics* outer = &Services::Get().analytics();
    {
        RecordingServicesScope scope;
        Services::Get().analytics().LevelCompleted(5);
        EXPECT_EQ(scope.analytics.sent, (std::vector<RecordingAnalytics::Sent>{{LevelEvent::Completed, 5}}));
        {
            ServiceSet set;
            LocalAnalyticsOptions absent;
            absent.present = false;
            set.analytics = std::make_unique<LocalAnalytics>(absent);
            // The inner scope ends first and must restore the outer scope's backend, not the one
            // from before both.
            ServicesScope inner(std::move(set));
            EXPECT_FALSE(Services::Get().analytics().IsPresent());
        }
        EXPECT_EQ(&Services::Get().analytics(), &scope.analytics);
    }
    EXPECT_EQ(&Services::Get().analytics(), outer);
    // The one entry is LevelStarted(1); the completed level went to the scope's own recorder.
    EXPECT_EQ(dynamic_cast<RecordingAnalytics&>(*outer).sent.size(), 1u);
}

TEST(RecordingBackends, KeepOnlyTheNewestCallsInALongRun) {
    RecordingHaptics haptics;
    RecordingAnalytics analytics;
    // Three times the cap plus one forces old entries out well past the first overflow. With a cap
    // of 100 this would make 301 calls, the last with level 300.
    const int calls = static_cast<int>(RecordingHaptics::kKept) * 3 + 1;
    for (int i = 0; i < calls; ++i) {
        haptics.VibratePop();
        analytics.LevelStarted(i);
    }
    haptics.VibratePeek();
    // The size is only bounded from above, so the recorder may drop several old entries at once.
    EXPECT_LE(haptics.played.size(), RecordingHaptics::kKept);
    EXPECT_EQ(haptics.played.back(), Haptic::Peek);
    EXPECT_LE(analytics.sent.size(), RecordingAnalytics::kKept);
    EXPECT_EQ(analytics.sent.back().level, calls - 1);
}

}  // namespace
}  // namespace suds::platform
