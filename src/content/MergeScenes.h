// MergeScenes: the scenes of the three merge modes, built from assets/merge.json.
#pragma once

#include <memory>

#include "content/AssetLibrary.h"
#include "content/MergeLayout.h"
#include "content/VariablesLoader.h"
#include "core/VariableStore.h"
#include "engine/Engine.h"

namespace suds::content {

inline constexpr const char* kMergeClickerScene = "Merge Clicker";
inline constexpr const char* kMergeGateScene = "Merge Gate";
inline constexpr const char* kRunnerMergeScene = "Runner Merge";

// Each builds into the scene being loaded: camera, board, templates, the mode's controllers, the
// mode's panel set with its buttons and, in a developer run, a developer money button.
void BuildMergeClickerScene(VariableStore& variables, const MergeLayout& layout, bool developer = false);
void BuildMergeGateScene(VariableStore& variables, const MergeLayout& layout, bool developer = false);
void BuildRunnerMergeScene(VariableStore& variables, const MergeLayout& layout, bool developer = false);

// Registers the three scenes, loadable by name; the values file is read at the first load.
void RegisterMergeScenes(Engine& engine, std::shared_ptr<AssetLibrary> library, bool developer);

}  // namespace suds::content
