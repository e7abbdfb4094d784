// Material slots of a mesh renderer: shared until first written through material().
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace suds {

const char* PrimitiveMeshName(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return "Cube";
        case PrimitiveMesh::Sphere:
            return "Sphere";
        case PrimitiveMesh::Cylinder:
            return "Cylinder";
        case PrimitiveMesh::Capsule:
            return "Capsule";
        case PrimitiveMesh::Plane:
            return "Plane";
        case PrimitiveMesh::Quad:
            return "Quad";
    }
    return "Unknown";
}

MeshRenderer::MeshRenderer() : materials_{std::make_shared<Material>("Default")}, owned_{true} {}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentT<MeshRenderer>(o),
      mesh(o.mesh),
      castShadows(o.castShadows),
      materials_(o.materials_),
      owned_(o.owned_) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (owned_[i] && materials_[i]) materials_[i] = std::make_shared<Material>(*materials_[i]);
}

MaterialPtr MeshRenderer::OrWhite(MaterialPtr m, const char* what) {
    if (m) return m;
    LogWarning(std::string("MeshRenderer on \"") + (gameObject() ? name() : std::string("?")) +
               "\": " + what + " was given no material; using a white one.");
    return std::make_shared<Material>("Default");
}

MaterialPtr MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    m = OrWhite(std::move(m), "SetSharedMaterial");
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(m);
    owned_[0] = false;
}

void MeshRenderer::SetSharedMaterial(int index, MaterialPtr m) {
    if (index < 0 || index >= materialCount()) {
        LogError("MeshRenderer on \"" + name() + "\": material slot " + std::to_string(index) +
                 " is out of range (" + std::to_string(materialCount()) + " slots); ignored.");
        return;
    }
    materials_[static_cast<size_t>(index)] = OrWhite(std::move(m), "SetSharedMaterial");
    owned_[static_cast<size_t>(index)] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
    for (auto& m : list) m = OrWhite(std::move(m), "SetSharedMaterials");
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

MaterialPtr MeshRenderer::MakeOwn(size_t index) {
    if (!owned_[index]) {
        materials_[index] = std::make_shared<Material>(*materials_[index]);
        owned_[index] = true;
    }
    return materials_[index];
}

MaterialPtr MeshRenderer::material() {
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>("Default"));
        owned_.push_back(true);
    }
    return MakeOwn(0);
}

std::vector<MaterialPtr> MeshRenderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) out.push_back(MakeOwn(i));
    return out;
}

MaterialPtr MeshRenderer::GetMaterial(int index) {
    if (index < 0 || index >= materialCount()) {
        LogError("MeshRenderer on \"" + name() + "\": material slot " + std::to_string(index) +
                 " is out of range (" + std::to_string(materialCount()) + " slots).");
        return nullptr;
    }
    return MakeOwn(static_cast<size_t>(index));
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
    m = OrWhite(std::move(m), "SetMaterial");
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(true);
        return;
    }
    materials_[0] = std::move(m);
    owned_[0] = true;
}

bool MeshRenderer::OwnsMaterial(int index) const {
    return index >= 0 && index < materialCount() && owned_[static_cast<size_t>(index)];
}

GameObject* CreatePrimitive(const std::string& name, PrimitiveMesh mesh, const Vec3& position,
                            const Vec3& scale, const Color& colour, Transform* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform()->SetPosition(position);
    obj->transform()->SetLocalScale(scale);
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material()->color = colour;
    return obj;
}

}  // namespace suds
