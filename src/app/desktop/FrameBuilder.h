// Turns the live scene into the batches one frame draws: instanced meshes grouped by shape and state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace suds {
class Engine;
class Camera;
class GameObject;
class Outline;
class TextLabel;
}  // namespace suds

namespace suds::app {

class TextCache;

// SphereLow is the coarse sphere used for spheres that cover only a few pixels.
enum class MeshKind : uint8_t { Cube, Sphere, Cylinder, Capsule, Plane, Quad, SphereLow };
constexpr int kMeshKindCount = 7;
// Below this radius on screen, in pixels, a sphere is drawn with the coarse mesh.
constexpr float kSphereLodPixels = 24.f;

// How the fragment stage treats an instance; the shader branches on it.
enum class ShadeMode : int {
    Lit = 0,
    Striped = 1,
    Liquid = 2,
    Unlit = 3,
    Particle = 4,
    Ring = 5,
    Outline = 6
};

enum class CullMode : uint8_t { Back, None, Front };

// Per instance: model matrix, colour, then mode and three mode-specific values.
struct InstanceData {
    Mat4 model{1.f};
    Vec4 color{1, 1, 1, 1};
    Vec4 params{0, 0, 0, 0};
};

// `count` instances from `first` of FrameData::instances, drawn with one instanced call.
struct DrawBatch {
    MeshKind mesh = MeshKind::Cube;
    CullMode cull = CullMode::Back;
    bool blend = false;
    int first = 0;
    int count = 0;
};

// Text and UI triangles: position, atlas coordinate and colour.
struct TextVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

struct FrameData {
    bool hasCamera = false;
    Mat4 view{1.f}, projection{1.f};
    Vec3 cameraPosition{0, 0, 0};
    Vec4 clearColor{0.1f, 0.1f, 0.12f, 1.f};
    std::vector<InstanceData> instances;
    // In drawing order: opaque shapes, their outlines, then transparent shapes back to front, then particles.
    std::vector<DrawBatch> batches;
    std::vector<TextVertex> worldText;  // drawn after the 3D shapes, depth tested
    std::vector<TextVertex> ui;         // screen pixels, origin bottom left, in canvas order
    int culledObjects = 0;
};

class FrameBuilder {
public:
    // Gathers the active and surviving scenes as seen from the main camera. Objects under a canvas are
    // left to the UI painter.
    void Build(Engine& engine, FrameData& out);

    // World-space labels need the glyph atlas; without one they are skipped.
    void SetTextCache(TextCache* cache) { text_ = cache; }

private:
    struct Sorted {
        float depth;
        InstanceData inst;
        MeshKind mesh;
        CullMode cull;
    };
    void Visit(GameObject* obj, const Mat4& parentWorld, const Outline* outline);
    void AddMesh(MeshKind mesh, const InstanceData& inst, bool transparent, CullMode cull);
    bool Visible(const Mat4& model) const;
    MeshKind Lod(MeshKind mesh, const Mat4& model) const;
    void Flush(FrameData& out);
    void AddWorldLabels(FrameData& out);

    Mat4 viewProj_{1.f};
    Vec3 camPos_{0, 0, 0}, camForward_{0, 0, 1};
    Mat4 camRotation_{1.f};
    bool hasCamera_ = false;
    float pixelsPerUnitAtOne_ = 1;  // on-screen pixels of one world unit at distance one
    std::array<std::vector<InstanceData>, kMeshKindCount> opaque_;
    std::array<std::vector<InstanceData>, kMeshKindCount> liquid_;
    std::array<std::vector<InstanceData>, kMeshKindCount> outlines_;
    std::vector<Sorted> transparent_;
    std::vector<Sorted> particles_;
    std::vector<TextLabel*> worldLabels_;
    TextCache* text_ = nullptr;
    int culled_ = 0;
};

}  // namespace suds::app
