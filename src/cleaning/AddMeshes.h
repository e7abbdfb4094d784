// AddMeshes: an editor helper that hands each child of an object a replacement mesh; it does nothing in the
// running game.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace suds {

class AddMeshes : public ComponentT<AddMeshes> {
public:
    Ref<GameObject> objectParentToAddMesh;
    std::vector<MeshPtr> meshes;  // one per child, in child order
    MaterialPtr material;
    MaterialPtr defaultMaterial;

    void AddMeshestoObjects();
};

}  // namespace suds
