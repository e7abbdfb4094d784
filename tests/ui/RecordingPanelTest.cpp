// The pointer hand: hidden between touches or always on screen, and always beside the pointer.
#include <gtest/gtest.h>

#include "PanelsFixture.h"

using namespace suds;

namespace {

class RecordingPanelTest : public test::PanelsFixture {
protected:
    Vec3 HandPosition() const { return hand->transform()->position(); }
    static Vec3 Beside(Vec2 p) { return Vec3(p.x + 40, p.y - 60, 0); }
    std::string Picture() const { return hand->GetComponent<Image>()->pictureId; }
};

TEST_F(RecordingPanelTest, HandShowsOnlyDuringATouchAndFollowsTheDrag) {
    recordingFlags = Panel::startPanel | Panel::gamePlayPanel;
    Build();
    ASSERT_TRUE(recording->gameObject()->activeSelf());
    MoveTo({100, 100});
    hand->SetActive(false);
    Frames(1);
    EXPECT_FALSE(hand->activeSelf());

    // The start area takes the press, the gameplay panel replaces the start panel, and the hand
    // keeps following because the overlay follows the gameplay panel too.
    Press({200, 300});
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(math::Approximately(HandPosition(), Beside({200, 300})));
    MoveTo({260, 420});
    EXPECT_TRUE(math::Approximately(HandPosition(), Beside({260, 420})));
    Release();
    EXPECT_FALSE(hand->activeSelf());
    MoveTo({10, 10});
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(RecordingPanelTest, HandAlwaysShownFollowsBetweenTouchesAndTapsWhilePressed) {
    recordingFlags = Panel::startPanel | Panel::gamePlayPanel;
    showHandAlways = true;
    Build();
    MoveTo({400, 700});
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(math::Approximately(HandPosition(), Beside({400, 700})));
    EXPECT_EQ(Picture(), "hand");

    // The press starts the level; the overlay follows the gameplay panel as well, so it stays.
    Press({400, 700});
    EXPECT_EQ(Picture(), "hand_tap");
    MoveTo({420, 650});
    EXPECT_EQ(Picture(), "hand_tap");
    EXPECT_TRUE(math::Approximately(HandPosition(), Beside({420, 650})));
    Release();
    EXPECT_EQ(Picture(), "hand");
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(RecordingPanelTest, OverlayFollowsOnlyTheSelectedPanels) {
    struct Case {
        int flags;
        bool onStart, onPlay;
    } cases[] = {
        {0, false, false},
        {Panel::gamePlayPanel, false, true},
        {Panel::startPanel, true, false},
        {Panel::gameOverPanel | Panel::levelCompletedPanel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        recordingFlags = static_cast<Panel::SidePanels>(c.flags);
        Build();
        EXPECT_EQ(recording->gameObject()->activeSelf(), c.onStart);
        Tap(kStartArea);
        EXPECT_EQ(recording->gameObject()->activeSelf(), c.onPlay);
    }
}

}  // namespace
