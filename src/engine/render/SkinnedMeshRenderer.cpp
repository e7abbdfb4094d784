// Blend-shape weights of a skinned mesh renderer.
#include "engine/render/SkinnedMeshRenderer.h"

#include <string>

#include "engine/Log.h"

namespace suds {

// Keeps a list of named blend shapes, each with a weight, and turns them into one scale for the
// mesh. Access by index passes through CheckIndex, which logs a bad index so that the caller can
// return a harmless result.
SkinnedMeshRenderer::SkinnedMeshRenderer() : shapes_(1) {
    shapes_[0].name = "Shape0";
}

void SkinnedMeshRenderer::SetBlendShapeCount(int count) {
    if (count < 0) {
        LogError("SkinnedMeshRenderer on \"" + name() + "\": blend shape count " + std::to_string(count) +
                 " is negative; using 0.");
        count = 0;
    }
    size_t old = shapes_.size();
    // Shrinking drops shapes from the end; any resize can invalidate pointers handed out by
    // GetBlendShape.
    shapes_.resize(static_cast<size_t>(count));
    for (size_t i = old; i < shapes_.size(); ++i) shapes_[i].name = "Shape" + std::to_string(i);
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < blendShapeCount()) return true;
    // The owner is tested first because a renderer without a game object is reported as "?".
    LogError(std::string("SkinnedMeshRenderer on \"") + (gameObject() ? name() : std::string("?")) +
             "\": " + what + " blend shape " + std::to_string(index) + " is out of range (" +
             std::to_string(blendShapeCount()) + " shapes); ignored.");
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight")) return 0.f;
    return shapes_[static_cast<size_t>(index)].weight;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight")) return;
    if (!(weight == weight)) weight = 0;  // NaN from a broken tween must not reach the front end
    shapes_[static_cast<size_t>(index)].weight = math::Clamp(weight, 0.f, 100.f);
}

BlendShape* SkinnedMeshRenderer::GetBlendShape(int index) {
    if (!CheckIndex(index, "GetBlendShape")) return nullptr;
    return &shapes_[static_cast<size_t>(index)];
}

Vec3 SkinnedMeshRenderer::BlendedScale() const {
    Vec3 s{1, 1, 1};
    // Weight 50 with the default full scale gives (1.125, 0.9, 1.125); a second such shape
    // multiplies that again. With no shapes the scale stays 1.
    for (const auto& shape : shapes_) s *= math::Lerp(Vec3{1, 1, 1}, shape.fullScale, shape.weight / 100.f);
    return s;
}

}  // namespace suds
