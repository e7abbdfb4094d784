// Scenes: the game's build order and the developer scenes (the UI showcase with its WIN and LOSE buttons).
#include "content/Scenes.h"

#include "content/AssetLibrary.h"
#include "content/BootScene.h"
#include "content/FridgeScene.h"
#include "content/GameScenes.h"
#include "content/IdleScene.h"
#include "content/MergeScenes.h"
#include "content/PanelSetBuilder.h"
#include "content/SoapWorkshop.h"
#include "content/StressScene.h"
#include "content/VariablesLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace suds::content {

namespace {

// A stretch of track with soap bars and dishes, so the panels have a level behind them.
void BuildBackdrop() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.55f, 0.8f, 0.96f};
    cam->transform()->SetPosition({0, 6, -8});
    cam->transform()->LookAt({0, 0, 5});

    CreatePrimitive("Track", PrimitiveMesh::Cube, {0, -0.25f, 10}, {4.5f, 0.5f, 30},
                    Color{0.93f, 0.94f, 0.97f});
    CreatePrimitive("LeftRail", PrimitiveMesh::Cube, {-2.4f, 0.1f, 10}, {0.3f, 0.4f, 30},
                    Color{0.5f, 0.62f, 0.85f});
    CreatePrimitive("RightRail", PrimitiveMesh::Cube, {2.4f, 0.1f, 10}, {0.3f, 0.4f, 30},
                    Color{0.5f, 0.62f, 0.85f});
    CreatePrimitive("Player", PrimitiveMesh::Capsule, {0, 0.9f, 0}, {0.8f, 0.9f, 0.8f},
                    Color{0.98f, 0.6f, 0.25f});
    CreatePrimitive("SoapPink", PrimitiveMesh::Cube, {-1.1f, 0.3f, 5}, {1.2f, 0.6f, 0.8f},
                    Color{0.98f, 0.62f, 0.8f});
    CreatePrimitive("SoapGreen", PrimitiveMesh::Cube, {1.2f, 0.3f, 8}, {1.2f, 0.6f, 0.8f},
                    Color{0.55f, 0.9f, 0.6f});
    CreatePrimitive("Plate", PrimitiveMesh::Cylinder, {-1.3f, 0.1f, 11}, {1.4f, 0.08f, 1.4f},
                    Color{0.85f, 0.78f, 0.6f});
    CreatePrimitive("Glass", PrimitiveMesh::Cylinder, {1.3f, 0.5f, 13}, {0.6f, 0.5f, 0.6f},
                    Color{0.7f, 0.9f, 1.f});
    CreatePrimitive("Bubble", PrimitiveMesh::Sphere, {0, 1.2f, 16}, {1.2f, 1.2f, 1.2f},
                    Color{0.8f, 0.95f, 1.f});
}

void BuildShowcase(VariableStore& variables, bool startOnGamePlay, const SceneOptions& sceneOptions) {
    BuildBackdrop();
    PanelSetBuilder::Options options;
    options.startOnGamePlay = startOnGamePlay;
    options.activateDeveloperPage = sceneOptions.developerPage;
    PanelSetBuilder::Result set = PanelSetBuilder::Build(variables, options);

    // Developer shortcuts of this scene only: end the level either way without playing it.
    Transform* hud = set.gamePlay->transform();
    Ref<RunnerGameController> controller = set.controller;
    Button* win = PanelSetBuilder::AddTextButton(hud, "WinButton", "WIN", {-160, -560}, {260, 120},
                                                 Color{0.27f, 0.78f, 0.38f});
    win->onClick.AddListener(
        [controller] {
            if (controller) controller->LevelCompleted();
        },
        win);
    Button* lose = PanelSetBuilder::AddTextButton(hud, "LoseButton", "LOSE", {160, -560}, {260, 120},
                                                  Color{0.93f, 0.32f, 0.33f});
    lose->onClick.AddListener(
        [controller] {
            if (controller) controller->GameOver();
        },
        lose);

    // The showcase is no level of the build order, so the developer restart starts it over here.
    if (Button* restart = set.developerRestartButton.Get())
        restart->onClick.AddListener(
            [] {
                SceneManager& scenes = GetScenes();
                if (!scenes.HasPendingLoad()) scenes.ReloadActiveScene();
            },
            restart);
}

}  // namespace

std::shared_ptr<AssetLibrary> RegisterScenes(Engine& engine, const SceneOptions& options) {
    // The content (the variable assets with it) lives for the run, like the engine the scenes are
    // registered with.
    auto library = std::make_shared<AssetLibrary>(AssetFolder(options.assetFolder));
    std::shared_ptr<RunVariables> variables = library->runVariables();
    RegisterGameScenes(engine, library, options);
    // Developer scenes: loadable by name, outside the build order that level sequencing counts.
    engine.scenes.RegisterDeveloperScene(
        kUiShowcaseScene, [variables, options](Scene&) { BuildShowcase(variables->Get(), false, options); });
    engine.scenes.RegisterDeveloperScene(kUiShowcaseGamePlayScene, [variables, options](Scene&) {
        BuildShowcase(variables->Get(), true, options);
    });
    RegisterBootScene(engine);
    engine.scenes.RegisterDeveloperScene(kIdleSceneName, [library](Scene&) {
        if (auto layout = library->Idle()) BuildIdleScene(library->Variables(), *layout);
    });
    // The three merge modes, each loaded by name.
    RegisterMergeScenes(engine, library, options.developerPage);
    // As heavy as the busiest runner level, to measure drawing with --stats.
    engine.scenes.RegisterDeveloperScene(kStressSceneName, [](Scene& s) { BuildStressScene(s); });
    RegisterSoapWorkshop(engine, library);
    return library;
}

}  // namespace suds::content
