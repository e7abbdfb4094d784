// GameScenes: registration of the build order, with each level's file read once per run.
#include "content/GameScenes.h"

#include <map>
#include <optional>
#include <string>

#include "content/FridgeLayout.h"
#include "content/FridgeScene.h"
#include "content/LevelGenerator.h"
#include "content/LevelLayout.h"
#include "content/LevelScene.h"
#include "core/Data.h"
#include "core/LevelController.h"
#include "core/LevelSequence.h"
#include "core/RemoteVariables.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"

namespace suds::content {

namespace {

// A camera over an empty floor: what a scene shows when its content was refused.
void BuildBareScene(const std::string& caption) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = Color{0.56f, 0.82f, 0.98f, 1};
    cam->transform()->SetPosition({0, 5, -8});
    cam->transform()->LookAt({0, 0, 2});
    CreatePrimitive("Floor", PrimitiveMesh::Cube, {0, -0.5f, 4}, {12, 1, 20}, Color{0.93f, 0.95f, 1.f, 1});
    GameObject* text = GameObject::Create("Caption");
    text->transform()->SetPosition({0, 2, 2});
    auto* label = text->AddComponent<TextLabel>();
    label->text = caption;
    label->fontSize = 0.5f;
    label->rectSize = {8, 2};
    label->color = Color{0.15f, 0.25f, 0.45f, 1};
}

// The first scene of the build: one frame later it moves on to the stored level's runner scene. A
// first run writes its defaults here already, so the stored progress is complete from the start.
void BuildLoadingScene(VariableStore& variables) {
    Data::InitializePrefs(variables.upgrades, variables.Float("totalCurrency"),
                          variables.Float("gemTotalCurrency"));
    BuildBareScene("Suds");
    GameObject::Create("RemoteVariables")->AddComponent<RemoteVariables>();
    GameObject::Create("LevelController")->AddComponent<LevelController>();
}

// A stored level past the last level file plays a generated layout that keeps growing; the
// generator's trial run plays its candidate on every runner level.
std::optional<LevelLayout> LayoutInsteadOfTheFile(const AssetFolder& folder) {
    if (LevelGenerator::TrialLayout()) return LevelGenerator::TrialLayout();
    return LevelGenerator::LayoutPastTheFiles(Data::GetLevel(), folder);
}

}  // namespace

void RegisterGameScenes(Engine& engine, const std::shared_ptr<AssetLibrary>& library,
                        const SceneOptions& options) {
    engine.scenes.Register(kLoadingSceneName, [library](Scene&) { BuildLoadingScene(library->Variables()); });
    // Each level file is read and checked the first time its level loads; a refused file is logged
    // (file, field, what was expected) and the level shows an empty floor instead.
    for (int n = 1; n <= kRunnerLevelCount; ++n) {
        engine.scenes.Register(LevelSequence::kRunnerScenePrefix + std::to_string(n),
                               [library, n, options](Scene&) {
                                   if (const std::optional<LevelLayout> other =
                                           LayoutInsteadOfTheFile(library->folder())) {
                                       BuildLevelScene(library->Variables(), *other, options.developerPage);
                                       return;
                                   }
                                   std::shared_ptr<const LevelLayout> layout = library->Level(n);
                                   if (!layout) {
                                       BuildBareScene("This level could not be read");
                                       return;
                                   }
                                   BuildLevelScene(library->Variables(), *layout, options.developerPage);
                               });
    }
    engine.scenes.Register(kFridgeSceneName, [library](Scene&) {
        std::shared_ptr<const FridgeLayout> fridge = library->Fridge();
        if (!fridge) {
            BuildBareScene("The fridge could not be read");
            return;
        }
        BuildFridgeScene(library->Variables(), *fridge);
    });
    engine.scenes.Register(kSandboxSceneName, [](Scene&) { BuildBareScene("Sandbox"); });
}

}  // namespace suds::content
