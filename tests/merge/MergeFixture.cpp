// MergeFixture: the shared camera, panels and input helpers of the merge tests.
#include "MergeFixture.h"

namespace suds::test {

// The projected depth in p.z is dropped, because pointer positions have just x and y.
Vec2 MergeFixture::ScreenOf(Vec3 world) const {
    Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

void MergeFixture::Drag(Vec2 from, Vec2 to, int holdFrames) {
    Press(from);
    // Counting from 1 makes the last step land exactly on `to`: with four frames the moves are at
    // 1/4, 1/2, 3/4 and 1 of the way. A count of 0 skips the loop, so the release follows the
    // press with no move between them.
    for (int i = 1; i <= holdFrames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / holdFrames));
    Release();
}

void MergeFixture::BuildCommon() {
    camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition(Vec3(0, 0, -20));
    camera->AddComponent<Camera>();
    auto* manager = GameObject::Create("Panels")->AddComponent<PanelManager>();
    gamePlay = GameObject::Create("GamePlayPanel")->AddComponent<GamePlayPanel>();
    gameOver = GameObject::Create("GameOverPanel")->AddComponent<GameOverPanel>();
    levelCompleted = GameObject::Create("LevelCompletedPanel")->AddComponent<LevelCompletedPanel>();
    // The manager gets its list only now, because it needs the three panels created just above.
    manager->_panels = {gamePlay, gameOver, levelCompleted};
    manager->_startingPanel = gamePlay;
}

std::shared_ptr<UpgradeVariable> MergeFixture::Upgrade(const std::string& name, float price) {
    auto u = std::make_shared<UpgradeVariable>(name);
    u->UpgradeName = name;
    u->UpgradeMaxLevel = -1;
    u->InitialPrice = price;
    return u;
}

}  // namespace suds::test
