// Tweens.
#include "engine/tween/TweenManager.h"

namespace suds {
void TweenManager::Update(float, float) {}
void TweenManager::Clear() {}
}  // namespace suds
