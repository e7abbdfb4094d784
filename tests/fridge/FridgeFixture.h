// FridgeFixture: a small fridge (two drawers with 12-cell trays, two dish boxes) under a camera.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/RunnerGameController.h"
#include "fridge/DishController.h"
#include "fridge/DishObjectController.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"
#include "platform/Services.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds::test {

class FridgeFixture : public SceneFixture {
protected:
    // Loads the scene and runs its first frame; drawer 1 costs `drawerPrice` gems.
    void Build();

    // Where an object shows on screen.
    Vec2 ScreenOf(GameObject* obj) const;
    Vec2 ScreenOf(Transform* t) const { return ScreenOf(t->gameObject()); }
    void TapOn(GameObject* obj) { Tap(ScreenOf(obj)); }
    // Opens drawer `i` and waits until its tray stands before the camera.
    void OpenDrawer(int i);
    // A cell of drawer `i`'s tray, by column and row.
    GameObject* Cell(int drawer, int column, int row) const;
    int TakenCells(int drawer) const;
    float Money() { return prefs().GetFloat("TotalCurrency", 0); }
    float Gems() { return prefs().GetFloat("GemTotalCurrency", 0); }

    FillManager* fill() const { return FillManager::instance.Get(); }

    // Options read by Build.
    int drawerPrice = 30;
    int gridCount = 12;
    // The glass's check points, in the dish's own space (the last one is never tested).
    std::vector<Vec3> glassFootprint{Vec3(0), Vec3(0)};

    platform::RecordingServicesScope services;
    std::shared_ptr<FloatVariable> session = std::make_shared<FloatVariable>("sessionCurrency");
    std::shared_ptr<FloatVariable> gemSession = std::make_shared<FloatVariable>("gemSessionCurrency");
    std::shared_ptr<FloatVariable> total = std::make_shared<FloatVariable>("totalCurrency");
    std::shared_ptr<FloatVariable> gemTotal = std::make_shared<FloatVariable>("gemTotalCurrency");

    std::vector<DrawerController*> drawers;
    std::vector<DishController*> boxes;  // a plate box, then a glass_1 box, each with 5 dish models
    GameObject* camera = nullptr;
    int nextLevelRequests = 0;

private:
    void BuildScene();
    GameObject* MakeDishTemplate(Transform* holder, const std::string& name,
                                 DishObjectController::DishType type, std::vector<Vec3> checkPoints);
    DrawerController* MakeDrawer(Transform* parent, Transform* holder, int index, bool locked);
};

}  // namespace suds::test
