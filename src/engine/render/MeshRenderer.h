// MeshRenderer: draws one of the unit primitive meshes with a list of materials.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

namespace suds {

// Every mesh is unit sized (fits a 1 x 1 x 1 box) and centred on its object's origin. Plane and Quad
// are flat: Plane lies in XZ facing +Y, Quad in XY facing -Z (towards a camera looking along +Z).
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

const char* PrimitiveMeshName(PrimitiveMesh mesh);

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    // A fresh renderer has one white material of its own.
    MeshRenderer();
    // A copy shares what the original shared; materials the original owned are copied, so the copy
    // owns its own and editing one never shows on the other.
    MeshRenderer(const MeshRenderer& o);

    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    bool castShadows = true;

    // What is drawn: one material per slot, shared with other renderers or owned by this one.
    MaterialPtr sharedMaterial() const;  // slot 0, or null when the list is empty
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    // Puts `m` into slot 0 (adding a slot when the list is empty) as a shared material.
    void SetSharedMaterial(MaterialPtr m);
    void SetSharedMaterials(std::vector<MaterialPtr> list);

    // This renderer's own material: the first call copies a shared one, so changing the answer never
    // changes other renderers that use the original.
    MaterialPtr material();
    std::vector<MaterialPtr> materials();
    // Own copy of one slot; null (and a log line) when the index is out of range.
    MaterialPtr GetMaterial(int index);
    // Hands `m` to this renderer as its own material of slot 0: material() then answers `m` itself.
    void SetMaterial(MaterialPtr m);
    // Replaces one slot with a shared material; out of range is logged and ignored.
    void SetSharedMaterial(int index, MaterialPtr m);

    int materialCount() const { return static_cast<int>(materials_.size()); }
    bool OwnsMaterial(int index) const;

private:
    MaterialPtr MakeOwn(size_t index);
    MaterialPtr OrWhite(MaterialPtr m, const char* what);

    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;
};

// A new object showing a primitive mesh in one colour (in its own material): the game's visuals are
// built from these.
GameObject* CreatePrimitive(const std::string& name, PrimitiveMesh mesh, const Vec3& position,
                            const Vec3& scale, const Color& colour, Transform* parent = nullptr);

}  // namespace suds
