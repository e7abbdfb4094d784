// Camera rig: the main camera takes the pose of the highest-priority enabled virtual camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/util/CameraRig.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Checks how a CameraRig drives the main camera. SetUp() puts the rig on the camera's object and
// creates two virtual cameras, with priorities 10 and 5. The rig picks a winner and applies its
// pose and field of view during a frame, so each test changes the virtual cameras, steps at least
// one frame and then reads the result.
class CameraRigTest : public test::SceneFixture {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraRig>();
        level = MakeVcam("LevelCam", 10, {0, 5, -10});
        drawer = MakeVcam("DrawerCam", 5, {4.7f, 22.5f, -39});
    }
    VirtualCamera* MakeVcam(const char* name, int priority, Vec3 pos) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->transform()->SetPosition(pos);
        return v;
    }
    // Reads through Camera::main(), so the checks cover the camera that the engine reports as
    // main.
    Vec3 CameraPos() const { return Camera::main()->transform()->position(); }
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    VirtualCamera* level = nullptr;
    VirtualCamera* drawer = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityWinsAndTheWinnerChangesWithPriorityOrEnabling) {
    Frames(1);
    EXPECT_EQ(rig->activeCamera(), level);
    EXPECT_TRUE(math::Approximately(CameraPos(), Vec3{0, 5, -10}));

    drawer->priority = 20;
    // One frame is enough to reach the new pose exactly, so with the default blend time the rig
    // cuts instead of blending.
    Frames(1);
    EXPECT_EQ(rig->activeCamera(), drawer);
    EXPECT_TRUE(math::Approximately(CameraPos(), Vec3{4.7f, 22.5f, -39}));

    drawer->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(rig->activeCamera(), level);
    // An inactive object drops out just like a disabled component, and now no candidate is left:
    // the winner is null and the camera keeps the last pose applied.
    level->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(rig->activeCamera(), nullptr);
    EXPECT_TRUE(math::Approximately(CameraPos(), Vec3{0, 5, -10})) << "no camera: the pose stays";
}

TEST_F(CameraRigTest, TweenedVirtualCameraPoseAndFieldOfViewReachTheMainCamera) {
    level->fieldOfView = 40;
    Frames(1);
    level->transform()->SetRotation(math::Euler(25, 0, 0));
    level->transform()->SetPosition({1, 2, 3});
    // The winner has not changed, so this shows that its pose is copied again on later frames and
    // not only when the rig switches.
    Frames(1);
    EXPECT_TRUE(math::Approximately(CameraPos(), Vec3{1, 2, 3}));
    EXPECT_LT(math::Angle(camera->transform()->rotation(), math::Euler(25, 0, 0)), 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);
}

TEST_F(CameraRigTest, FollowAndLookAtTargetsMoveTheVirtualCamera) {
    GameObject* player = GameObject::Create("Player");
    level->follow = player->transform();
    level->followOffset = {0, 6, -10};
    level->lookAt = player->transform();
    player->transform()->SetPosition({2, 0, 30});
    Frames(1);
    // Target plus offset: (2, 0, 30) + (0, 6, -10). The position set in SetUp() is overridden.
    EXPECT_TRUE(math::Approximately(CameraPos(), Vec3{2, 6, 20}));
    // From the camera at (2, 6, 20) to the player at (2, 0, 30) is (0, -6, 10), so the camera must
    // aim from its followed position.
    Vec3 toPlayer = glm::normalize(Vec3{0, -6, 10});
    EXPECT_TRUE(math::Approximately(camera->transform()->forward(), toPlayer));
}

TEST_F(CameraRigTest, BlendEasesFromTheOldPoseToTheNewWinner) {
    rig->blendTime = 1.f;
    // This frame makes LevelCam the current winner, which gives the blend a pose to start from.
    Frames(1);
    drawer->priority = 20;
    RunFor(0.5f);
    Vec3 mid = CameraPos();
    // Height runs from 5 to 22.5. Halfway through, the test only asks for a value at least 1 away
    // from both ends, which leaves the easing curve open.
    EXPECT_GT(mid.y, 5.f + 1.f);
    EXPECT_LT(mid.y, 22.5f - 1.f);
    // Together 1.1 seconds, slightly more than the blend time, so the end pose must be reached
    // exactly.
    RunFor(0.6f);
    EXPECT_TRUE(math::Approximately(CameraPos(), Vec3{4.7f, 22.5f, -39}));
}

}  // namespace
