// SkinnedMeshRenderer: a mesh renderer whose blend shapes swell or squash the mesh by a weight.
#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace suds {

// A blend shape as the front end shows it: at weight 100 the mesh is scaled by `fullScale` in its
// own axes; weights in between blend linearly from (1, 1, 1).
struct BlendShape {
    std::string name;
    Vec3 fullScale{1.25f, 0.8f, 1.25f};
    float weight = 0;  // 0..100
};

class SkinnedMeshRenderer : public ComponentT<SkinnedMeshRenderer, MeshRenderer> {
public:
    // One blend shape, so the common "pulse shape 0" works without set-up.
    SkinnedMeshRenderer();

    int blendShapeCount() const { return static_cast<int>(shapes_.size()); }
    // Grows (with default shapes) or shrinks the list; negative counts are logged and read as 0.
    void SetBlendShapeCount(int count);
    // Out of range is logged; the getter then answers 0 and the setter does nothing.
    float GetBlendShapeWeight(int index) const;
    // Weights are kept within 0..100.
    void SetBlendShapeWeight(int index, float weight);
    BlendShape* GetBlendShape(int index);
    const std::vector<BlendShape>& blendShapes() const { return shapes_; }
    // The scale the front end applies for the current weights (product of every shape's blend).
    Vec3 BlendedScale() const;

private:
    bool CheckIndex(int index, const char* what) const;
    std::vector<BlendShape> shapes_;
};

}  // namespace suds
