// Looks: character limbs and the unlockable items.
#include "content/Looks.h"

#include <algorithm>
#include <memory>

#include "engine/render/MeshRenderer.h"

namespace suds::content {

FigurePtr CharacterLimbs(float shoulder, Color sleeves, Color trousers, Color skin) {
    auto f = std::make_shared<Figure>();
    for (float side : {-1.f, 1.f}) {
        // The two legs run half a cycle apart, and each arm half a cycle from the leg on its own
        // side: leg 0 and arm 180 on the negative side, leg 180 and arm 360 on the other.
        const float phase = side < 0 ? 0.f : 180.f;
        f->limbs.push_back(
            {PrimitiveMesh::Capsule, trousers, {side * 0.17f, -0.34f, 0}, {0.25f, 0.58f, 0.27f}, 38.f, phase, -25.f});
        f->limbs.push_back({PrimitiveMesh::Capsule, sleeves, {side * shoulder, 0.28f, 0}, {0.2f, 0.56f, 0.2f}, 45.f,
                            phase + 180.f, 150.f});
    }
    f->limbs.push_back({PrimitiveMesh::Cylinder, skin, {0, 0.72f, 0}, {0.22f, 0.26f, 0.22f}, 0.f, 0.f, 0.f});
    return f;
}

const std::vector<std::string>& UnlockItems() {
    // The stored count picks items by position, so reordering this list changes what an existing
    // count wears.
    static const std::vector<std::string> kItems{"knife", "soap", "plate", "glass", "fridge"};
    return kItems;
}

int WornItem(int unlockedCount) {
    if (unlockedCount <= 0) return -1;
    // A count of 1 gives index 0, the knife; 5 and 9 both give index 4, the fridge.
    return std::min(unlockedCount, static_cast<int>(UnlockItems().size())) - 1;
}

}  // namespace suds::content
