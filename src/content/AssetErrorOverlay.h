// AssetErrorOverlay: a small card over every scene saying which content file was refused and why.
#pragma once

#include <string>

#include "engine/GameObject.h"

namespace suds::content {

inline constexpr const char* kAssetErrorOverlayName = "AssetErrorOverlay";

// Shows `message` on the overlay `existing` (made, surviving scene loads, when null); answers it.
// Call between frames, not while a scene is being built.
GameObject* ShowAssetErrorOverlay(GameObject* existing, const std::string& message);
// The text the overlay shows for `message`.
std::string AssetErrorOverlayText(const std::string& message);

}  // namespace suds::content
