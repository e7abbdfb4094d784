// The remote "show_economy_button" reaches the gameplay panel of a real level through the scene's
// RemoteVariables.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "core/Data.h"
#include "platform/Services.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

using namespace suds;

namespace {

// The fixture turns one remote setting into a yes or no answer by playing the real start of level
// 1, so each test only has to choose what the service holds.
class EconomyButtonTest : public test::SceneFixture {
protected:
    // An empty optional leaves the key out of the recording service, which is a different case
    // from a stored false. The value is set before the scene loads, and the scope lives until the
    // return, so it covers the load and the frames after it. The tap leaves the start panel; the
    // button is read from the gameplay panel that follows. A missing panel or button reads as not
    // shown.
    bool EconomyShownAfterStart(std::optional<bool> remote) {
        platform::RecordingServicesScope services;
        if (remote) services.analytics.remoteBools["show_economy_button"] = *remote;
        prefs().SetFloat(Data::Version, 1);
        content::RegisterScenes(*engine);
        EXPECT_TRUE(engine->LoadSceneNow("Level 1"));
        Frames(2);
        Tap({270, 430});
        Frames(2);
        EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
        auto* panel = PanelManager::GetPanel<GamePlayPanel>();
        return panel && panel->economyButton && panel->economyButton->activeSelf();
    }
};

TEST_F(EconomyButtonTest, ShownOnlyWhenTheRemoteSettingSaysSo) {
    EXPECT_TRUE(EconomyShownAfterStart(true));
}

TEST_F(EconomyButtonTest, HiddenWhenTheServiceHasNoValue) {
    EXPECT_FALSE(EconomyShownAfterStart(std::nullopt));
}

}  // namespace
