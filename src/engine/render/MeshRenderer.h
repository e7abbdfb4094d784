// MeshRenderer: draws a mesh (a primitive one or a Mesh asset) with one material per sub-mesh.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Figure.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace suds {

// Every mesh is unit sized (fits a 1 x 1 x 1 box) and centred on its object's origin. Plane and Quad
// are flat: Plane lies in XZ facing +Y, Quad in XY facing -Z (towards a camera looking along +Z).
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

const char* PrimitiveMeshName(PrimitiveMesh mesh);

// What is drawn: `sharedMesh` when set, otherwise the primitive `mesh`. Sub-mesh i is drawn with
// material slot i; sub-meshes past the last slot use the last one, slots past the last sub-mesh are
// not drawn (a primitive is one sub-mesh). A renderer beside a world-space TextLabel draws that
// label's text instead of a mesh, tinted by its first material.
//
// A template copy shares what the original shared; materials the original owned are copied, so the
// copy owns its own and editing one never shows on the other.
class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    // A fresh renderer has one white material of its own.
    MeshRenderer();

    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    MeshPtr sharedMesh;  // a shape of its own, shared with other renderers; null draws `mesh`
    bool castShadows = true;
    // How it looks and nothing more (the game never reads these): a soft round shadow this wide (world
    // units) under the bottom of the shape, 0 for none; limbs drawn around the shape that move with it.
    float contactShadow = 0.f;
    FigurePtr figure;

    // What is drawn: one material per slot, shared with other renderers or owned by this one.
    MaterialPtr sharedMaterial() const;  // slot 0, or null when the list is empty
    // Slot `index`, or null when out of range (no log: the front end asks every frame).
    MaterialPtr sharedMaterial(int index) const;
    std::vector<MaterialPtr> sharedMaterials() const;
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

    int materialCount() const { return static_cast<int>(slots_.size()); }
    bool OwnsMaterial(int index) const;

private:
    MaterialPtr OrWhite(MaterialPtr m, const char* what);

    std::vector<MaterialSlot> slots_;
};

// A new object showing a primitive mesh in one colour (in its own material): the game's visuals are
// built from these.
GameObject* CreatePrimitive(const std::string& name, PrimitiveMesh mesh, const Vec3& position,
                            const Vec3& scale, const Color& colour, Transform* parent = nullptr);

}  // namespace suds
