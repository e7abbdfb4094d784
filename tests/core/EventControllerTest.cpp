// Analytics: guarded level events with their log lines, and the remote settings read once per run.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/EventController.h"
#include "core/RemoteVariables.h"

namespace suds::test {
namespace {

using platform::LevelEvent;
using Sent = platform::RecordingAnalytics::Sent;

// Sends level events through a recording analytics service and compares what arrived with what was
// logged. With the service marked absent, each call must leave an error line and send nothing.
// Remote settings take another route: RemoteVariables copies them into static fields while its
// scene loads, and its first instance lives on through later loads.
class EventControllerTest : public CoreFixture {};

TEST_F(EventControllerTest, WithoutTheServiceEveryEventIsAnErrorLine) {
    // Set before any call, because the presence of the service decides between sending an event
    // and logging an error.
    services.analytics.present = false;
    EventController::CheckGorvan();
    EventController::SendLevelStartedEvent(3);
    EventController::SendLevelCompletedEvent(3);
    EventController::SendLevelFailedEvent(3);
    EXPECT_TRUE(services.analytics.sent.empty());
    for (const char* line :
         {"Gorvan is not initialized", "Level Started Event Error: Gorvan is not initialized ",
          "Level Completed Event Error: Gorvan is not initialized ",
          "Level Failed Event Error: Gorvan is not initialized "})
        EXPECT_EQ(logged().Count(line), 1) << line;
}

TEST_F(EventControllerTest, WithTheServiceEventsAreSentAndLogged) {
    EventController::SendLevelStartedEvent(4);
    EventController::SendLevelCompletedEvent(4);
    EventController::SendLevelFailedEvent(5);
    // The comparison covers kind, level and order, so an extra or swapped event fails as well.
    EXPECT_EQ(
        services.analytics.sent,
        (std::vector<Sent>{{LevelEvent::Started, 4}, {LevelEvent::Completed, 4}, {LevelEvent::Failed, 5}}));
    for (const char* line : {"Gorvan Level Started Event: Level4", "Gorvan Level Completed: Level4",
                             "Gorvan Level Failed Event: Level5"})
        EXPECT_EQ(logged().Count(line), 1) << line;
}

TEST_F(EventControllerTest, RemoteSettingsAreReadOnceAndTheReaderSurvivesSceneLoads) {
    // The answers must be in place before the scene loads, since that is when they are read.
    services.analytics.remoteBools["show_economy_button"] = true;
    services.analytics.remoteInts["interstitial_wait_time"] = 30;
    RegisterBuild();
    engine->scenes.Register("Remote",
                            [](Scene&) { GameObject::Create("Remote")->AddComponent<RemoteVariables>(); });
    engine->LoadSceneNow("Remote");
    RemoteVariables* first = RemoteVariables::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(RemoteVariables::show_economy_button);
    EXPECT_EQ(RemoteVariables::interstitialWaitTime, 30);
    // No remote value was given for this one, so it keeps its default of 1.
    EXPECT_EQ(RemoteVariables::interstitial_start_level, 1);
    size_t reads = services.analytics.remoteReads.size();

    // This only queues the load; the two frames after it carry it out and let the second reader
    // remove itself.
    engine->scenes.LoadScene("Remote");
    Frames(2);
    EXPECT_EQ(RemoteVariables::instance.Get(), first);
    // An unchanged count shows that the newcomer asked for nothing before it went away.
    EXPECT_EQ(services.analytics.remoteReads.size(), reads);
    EXPECT_EQ(engine->activeScene()->objectCount(), 0u);  // the newcomer removed its whole object
}

}  // namespace
}  // namespace suds::test
