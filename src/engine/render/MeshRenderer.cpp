// Material slots of a mesh renderer: shared until first written through material().
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace suds {

// Names the primitive shapes and manages a renderer's material slots. The sharedMaterial methods
// hand out a slot's pointer as it is, while material(), materials() and GetMaterial() go through
// MakeOwn(), which copies a shared material the first time. Setters pass their input through
// OrWhite(), so a slot in the list never holds null. The list itself can be empty, which the slot
// 0 methods allow for.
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
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new shape is left out.
    return "Unknown";
}

MeshRenderer::MeshRenderer() {
    // Owned from the start, so the first material() call edits it in place without a copy.
    slots_.emplace_back(std::make_shared<Material>("Default"), true);
}

// Makes a new white material for each null, so two failed assignments do not end up sharing one.
// The object's name is read only when there is an object.
MaterialPtr MeshRenderer::OrWhite(MaterialPtr m, const char* what) {
    if (m) return m;
    LogWarning(std::string("MeshRenderer on \"") + (gameObject() ? name() : std::string("?")) +
               "\": " + what + " was given no material; using a white one.");
    return std::make_shared<Material>("Default");
}

// The answer may be in use by other renderers, and writing to it changes them too; use material()
// to edit.
MaterialPtr MeshRenderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0].get();
}

MaterialPtr MeshRenderer::sharedMaterial(int index) const {
    if (index < 0 || index >= materialCount()) return nullptr;
    return slots_[static_cast<size_t>(index)].get();
}

std::vector<MaterialPtr> MeshRenderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (const MaterialSlot& s : slots_) out.push_back(s.get());
    return out;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    m = OrWhite(std::move(m), "SetSharedMaterial");
    if (slots_.empty()) slots_.emplace_back();
    slots_[0].Share(std::move(m));
}

void MeshRenderer::SetSharedMaterial(int index, MaterialPtr m) {
    // Checked before OrWhite(), so a bad index logs one error and no warning about a null
    // material.
    if (index < 0 || index >= materialCount()) {
        LogError("MeshRenderer on \"" + name() + "\": material slot " + std::to_string(index) +
                 " is out of range (" + std::to_string(materialCount()) + " slots); ignored.");
        return;
    }
    slots_[static_cast<size_t>(index)].Share(OrWhite(std::move(m), "SetSharedMaterial"));
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
    // The list sets the new slot count, and an empty one leaves no slots.
    slots_.clear();
    for (auto& m : list) slots_.emplace_back(OrWhite(std::move(m), "SetSharedMaterials"), false);
}

MaterialPtr MeshRenderer::material() {
    // Unlike materials(), which answers an empty list here, this adds a white slot so the caller
    // gets a material to edit.
    if (slots_.empty()) slots_.emplace_back(std::make_shared<Material>("Default"), true);
    return slots_[0].MakeOwn();
}

std::vector<MaterialPtr> MeshRenderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    // Copies slot by slot: two slots sharing one material end up with two separate copies.
    for (MaterialSlot& s : slots_) out.push_back(s.MakeOwn());
    return out;
}

MaterialPtr MeshRenderer::GetMaterial(int index) {
    if (index < 0 || index >= materialCount()) {
        LogError("MeshRenderer on \"" + name() + "\": material slot " + std::to_string(index) +
                 " is out of range (" + std::to_string(materialCount()) + " slots).");
        return nullptr;
    }
    return slots_[static_cast<size_t>(index)].MakeOwn();
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
    m = OrWhite(std::move(m), "SetMaterial");
    if (slots_.empty()) slots_.emplace_back();
    // Takes ownership without copying, so `m` should not be in use elsewhere: edits through
    // material() would show there as well.
    slots_[0].Own(std::move(m));
}

bool MeshRenderer::OwnsMaterial(int index) const {
    return index >= 0 && index < materialCount() && slots_[static_cast<size_t>(index)].owned();
}

GameObject* CreatePrimitive(const std::string& name, PrimitiveMesh mesh, const Vec3& position,
                            const Vec3& scale, const Color& colour, Transform* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform()->SetPosition(position);
    obj->transform()->SetLocalScale(scale);
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    // The fresh renderer already owns its material, so this colours only the new object. It writes
    // the field, not the property map, so HasColor("_Color") stays false while GetColor() answers
    // the colour.
    renderer->material()->color = colour;
    return obj;
}

}  // namespace suds
