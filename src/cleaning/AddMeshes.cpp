// AddMeshes: meshes and materials for the children, in the editor only.
#include "cleaning/AddMeshes.h"

#include "engine/render/MeshRenderer.h"

namespace suds {

// Child i gets meshes[i]. With 3 meshes and 5 children, children 3 and 4 are logged and left as
// they were.
void AddMeshes::AddMeshestoObjects() {
    if (!GetTime().isEditor) return;
    GameObject* parent = objectParentToAddMesh.Get();
    if (!parent) return;
    const auto& children = parent->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i]->gameObject();
        LogInfo("cur" + child->name());
        if (i >= meshes.size()) {
            LogError("AddMeshes: no mesh " + std::to_string(i) + " for \"" + child->name() + "\" (" +
                     std::to_string(meshes.size()) + " meshes); skipped");
            continue;
        }
        // Reusing a renderer that is already there lets the helper run again on the same children.
        auto* renderer = child->GetOrAddComponent<MeshRenderer>();
        renderer->sharedMesh = meshes[i];
        // Order matters: defaultMaterial takes slot 0 and material slot 1.
        renderer->SetSharedMaterials({defaultMaterial, material});
    }
}

}  // namespace suds
