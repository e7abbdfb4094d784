// The runner character's steering, start of the run, speed and scrolling textures.
#include "engine/render/MeshRenderer.h"
#include "runner/RunnerFixture.h"

namespace suds::test {
namespace {

// Drives a PlayerController with scripted pointer input and fixed 1/60 s frames, then checks where
// the player stands, how fast it follows the track and how its textures scroll. SetUp builds a
// scene with one band and one platform obstacle and hands both to the player; the offset helpers
// read the x texture offset back from their materials. No frame has run when a test body starts,
// so shared values such as the speed can still be changed before the player first sees them.
class PlayerMovementTest : public RunnerFixture {
protected:
    void SetUp() override {
        Open([this] {
            player = AddPlayer();
            band = CreatePrimitive("Band", PrimitiveMesh::Cube, Vec3{0}, Vec3{1}, Color::White());
            platform =
                CreatePrimitive("PlatformObstacle", PrimitiveMesh::Cube, Vec3{0}, Vec3{1}, Color::White());
            player->bandList = {band};
            player->platformObstacles = {platform};
        });
    }
    float BandOffset() { return band->GetComponent<MeshRenderer>()->material()->mainTextureOffset.x; }
    float PlatformOffset() { return platform->GetComponent<MeshRenderer>()->material()->mainTextureOffset.x; }
    float LocalX() const { return player->transform()->localPosition().x; }

    Ref<PlayerController> player;
    Ref<GameObject> band, platform;
};

TEST_F(PlayerMovementTest, FirstGameplayFrameStartsTheRunOnceAtSpeedFour) {
    speed->Value = 1.4f;  // what the previous level left in the shared asset
    int started = 0;
    PlayerController::OnGameStarted.Add(nullptr, [&] { ++started; });
    // Three frames rather than one, so a start repeated on a later frame would push the count
    // above 1.
    Frames(3);
    EXPECT_EQ(1, started);
    EXPECT_TRUE(player->isGameStarted);
    ASSERT_TRUE(player->follower);
    EXPECT_FLOAT_EQ(4.f, player->follower->followSpeed);
    EXPECT_EQ(player->transform()->parent()->gameObject(), player->follower->gameObject());
}

TEST_F(PlayerMovementTest, NothingStartsWhileAnotherPanelIsCurrent) {
    Frames(1);
    ShowOverlay();
    // The frame above has already started the run, so the flag is cleared to make a second start
    // possible; the overlay is then what holds it back.
    player->isGameStarted = false;
    int started = 0;
    PlayerController::OnGameStarted.Add(nullptr, [&] { ++started; });
    Frames(3);
    EXPECT_EQ(0, started);
    EXPECT_FALSE(player->isGameStarted);
    ShowGamePlay();
    Frames(1);
    EXPECT_EQ(1, started);
}

struct DragCase {
    float min, max, dragPixels, expectedX;
};

TEST_F(PlayerMovementTest, DragMovesOneUnitPerHundredPixelsWithinTheLimits) {
    const DragCase cases[] = {
        {-3, 3, 250, 2.5f},   // inside the limits
        {-2, 2, 250, 2.f},    // stopped by the right limit
        {-2, 2, -450, -2.f},  // and by the left one
        {-3, 3, 0, 0.f},      // pressing and releasing without moving
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.dragPixels);
        limits->MinValue = c.min;
        limits->MaxValue = c.max;
        player->transform()->SetLocalPosition(Vec3{0, 0, 0});
        Press(Vec2{500, 300});
        // One step of 250 pixels asks for x 2.5 at 100 pixels per unit, which limits of -2 and 2
        // cut to 2.
        MoveTo(Vec2{500 + c.dragPixels, 300});
        Release();
        EXPECT_NEAR(c.expectedX, LocalX(), 1e-4f);
        EXPECT_FLOAT_EQ(0.f, player->transform()->localPosition().y);
    }
}

TEST_F(PlayerMovementTest, OnlyTheChangeSincePreviousFrameMoves) {
    Press(Vec2{100, 0});
    MoveTo(Vec2{150, 0});
    // Two steps of 50 pixels add 0.5 each and give 1; measuring each step from the press point
    // would give 0.5 + 1 = 1.5.
    MoveTo(Vec2{200, 0});
    Release();
    EXPECT_NEAR(1.f, LocalX(), 1e-4f);
    // The finger comes down far away: no jump.
    Press(Vec2{900, 0});
    Frames(2);
    Release();
    EXPECT_NEAR(1.f, LocalX(), 1e-4f);
}

TEST_F(PlayerMovementTest, BandsAndPlatformObstaclesScrollOppositeWaysAndStopWhilePaused) {
    Frames(60);
    float band1 = BandOffset(), platform1 = PlatformOffset();
    // Sixty frames make one second; at 0.5 per second a frame moves the offset by about 0.008, so
    // the tolerance allows roughly two frames either way.
    EXPECT_NEAR(-0.5f, band1, 0.02f);
    EXPECT_NEAR(1.0f, platform1, 0.04f);
    ShowOverlay();
    Frames(30);
    EXPECT_FLOAT_EQ(band1, BandOffset());
    EXPECT_FLOAT_EQ(platform1, PlatformOffset());
}

TEST_F(PlayerMovementTest, SwipeLogsItsDirection) {
    struct Case {
        Vec2 to;
        const char* line;
    };
    const Case cases[] = {{{0, 100}, "up swipe"},
                          {{0, -100}, "down swipe"},
                          {{-100, 10}, "left swipe"},
                          {{100, -10}, "right swipe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine->log.ClearSinks();
        // A fresh sink for each case, so the counts below start from zero.
        auto sink = std::make_shared<CaptureSink>();
        engine->log.AddSink(sink);
        Press(Vec2{300, 300});
        player->Swipe();
        MoveTo(Vec2{300, 300} + c.to);
        Release();
        player->Swipe();
        EXPECT_EQ(1, sink->Count(c.line));
        int directions = 0;
        for (const char* d : {"up swipe", "down swipe", "left swipe", "right swipe"})
            directions += sink->Count(d);
        EXPECT_EQ(1, directions);
    }
}

TEST_F(PlayerMovementTest, RigidbodySchemeRunsAtFifteenAndPushesSideways) {
    Rigidbody* body = player->GetComponent<Rigidbody>();
    player->rb = body;
    body->velocity = Vec3{3, 1, 0};
    Press(Vec2{100, 0});
    player->SlideWithRigidbody();
    // The y of 1 must come through unchanged, while z goes from 0 to 15 and x from 3 to 2.
    EXPECT_TRUE(Near(Vec3{2, 1, 15}, body->velocity));
    player->rb = nullptr;
    player->SlideWithRigidbody();
    EXPECT_TRUE(Logged("SlideWithRigidbody needs rb"));
}

}  // namespace
}  // namespace suds::test
