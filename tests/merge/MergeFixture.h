// MergeFixture: small boards of the merge modes under a camera looking along +z at the plane z = 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/UpgradeVariable.h"
#include "engine/render/Camera.h"
#include "platform/Services.h"
#include "testkit/SceneFixture.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

namespace suds::test {

class MergeFixture : public SceneFixture {
protected:
    // Where a world point or object shows on screen.
    Vec2 ScreenOf(Vec3 world) const;
    Vec2 ScreenOf(GameObject* obj) const { return ScreenOf(obj->transform()->position()); }
    // Presses on `from`, holds for a few frames while moving to `to`, releases there.
    void Drag(Vec2 from, Vec2 to, int holdFrames = 4);
    float Money() { return prefs().GetFloat("TotalCurrency", 0); }
    void SetMoney(float m) { prefs().SetFloat("TotalCurrency", m); }

    // The camera, a panel manager showing a gameplay panel (and a game over panel) and the shared
    // currency variables; `controller` gets the variables.
    void BuildCommon();
    template <class C>
    C* AddController() {
        auto* c = GameObject::Create("GameController")->AddComponent<C>();
        c->sessionCurrency = session;
        c->gemSessionCurrency = gemSession;
        c->totalCurrency = total;
        c->GemTotalCurrency = gemTotal;
        return c;
    }
    // A purchase button object of controller type B for `upgrade`.
    template <class B>
    B* AddButton(const std::string& name, std::shared_ptr<UpgradeVariable> upgrade);
    static std::shared_ptr<UpgradeVariable> Upgrade(const std::string& name, float price);

    platform::RecordingServicesScope services;
    std::shared_ptr<FloatVariable> session = std::make_shared<FloatVariable>("sessionCurrency");
    std::shared_ptr<FloatVariable> gemSession = std::make_shared<FloatVariable>("gemSessionCurrency");
    std::shared_ptr<FloatVariable> total = std::make_shared<FloatVariable>("totalCurrency");
    std::shared_ptr<FloatVariable> gemTotal = std::make_shared<FloatVariable>("gemTotalCurrency");
    GameObject* camera = nullptr;
    GamePlayPanel* gamePlay = nullptr;
    GameOverPanel* gameOver = nullptr;
    LevelCompletedPanel* levelCompleted = nullptr;
};

}  // namespace suds::test

#include "engine/ui/Button.h"

namespace suds::test {
template <class B>
B* MergeFixture::AddButton(const std::string& name, std::shared_ptr<UpgradeVariable> upgrade) {
    GameObject* obj = GameObject::Create(name);
    obj->SetActive(false);
    obj->AddComponent<Button>();
    auto* b = obj->AddComponent<B>();
    b->upgradeVar = std::move(upgrade);
    obj->SetActive(true);
    return b;
}
}  // namespace suds::test
