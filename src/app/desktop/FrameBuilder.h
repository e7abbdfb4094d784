// Turns the live scene into the batches one frame draws: instanced meshes grouped by shape and state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace suds {
class Engine;
class Camera;
class Canvas;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Outline;
class TextLabel;
}  // namespace suds

namespace suds::app {

class TextCache;
class UiPainter;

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
    Particle = 4,  // params.y: the look (soft dot, bubble, sparkle)
    Ring = 5,
    Outline = 6,
    Water = 7,  // shallow colour at the rim, the deep one (in params) towards the centre
    Shadow = 8  // a soft dark disc on the ground, blended
};

// The pattern a material's base texture (or its `striped` flag) draws; params.w of a Striped instance.
// Grime: blotches over the surface that shrink away as the material's alpha falls, so dirt that is
// washed off goes patch by patch.
enum class Pattern : int { Stripes = 0, Checker = 1, Grid = 2, Grime = 3 };

enum class CullMode : uint8_t { Back, None, Front };

// Per instance: model matrix, colour, then mode and three mode-specific values, then the surface
// (x: gloss, 0 matte to 1 polished).
struct InstanceData {
    Mat4 model{1.f};
    Vec4 color{1, 1, 1, 1};
    Vec4 params{0, 0, 0, 0};
    Vec4 surface{0, 0, 0, 0};
};

// `count` instances from `first` of FrameData::instances, drawn with one instanced call: of the
// primitive `mesh`, or of sub-mesh `subMesh` of FrameData::meshes[customMesh]. A world-UI batch is
// instead `count` vertices from `first` of FrameData::worldUi, drawn with the UI shader.
struct DrawBatch {
    MeshKind mesh = MeshKind::Cube;
    CullMode cull = CullMode::Back;
    bool blend = false;
    int first = 0;
    int count = 0;
    int customMesh = -1;
    int subMesh = 0;
    bool worldUi = false;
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
    Vec3 cameraForward{0, 0, 1};
    Vec4 clearColor{0.1f, 0.1f, 0.12f, 1.f};
    float fogStart = 1e6f, fogEnd = 2e6f;  // world units from the camera
    bool sky = false;                      // a sky gradient behind everything, not the clear colour
    std::vector<InstanceData> instances;
    // The mesh assets the batches draw, each once; the renderer uploads each once per version.
    std::vector<std::shared_ptr<const Mesh>> meshes;
    // In drawing order: opaque shapes, their outlines, contact shadows, then transparent shapes and
    // world-space canvases back to front, then particles.
    std::vector<DrawBatch> batches;
    std::vector<TextVertex> worldUi;    // world-space canvases' images and text, in world units
    std::vector<TextVertex> worldText;  // drawn after the 3D shapes, depth tested
    std::vector<TextVertex> ui;         // screen pixels, origin bottom left, in canvas order
    int culledObjects = 0;
};

class FrameBuilder {
public:
    // Gathers the active and surviving scenes as seen from the main camera. Objects under a
    // screen-space canvas are left to the UI painter; world-space canvases are drawn here.
    void Build(Engine& engine, FrameData& out);

    // World-space labels need the glyph atlas; without one they are skipped.
    void SetTextCache(TextCache* cache) { text_ = cache; }
    // World-space canvases are painted by the UI painter; without one they are skipped.
    void SetUiPainter(UiPainter* painter) { painter_ = painter; }

private:
    // A primitive mesh, or sub-mesh `sub` of the frame's mesh `custom`.
    struct Shape {
        MeshKind kind = MeshKind::Cube;
        int custom = -1;
        int sub = 0;
    };
    struct Sorted {
        float depth;
        InstanceData inst;
        Shape shape;
        CullMode cull;
        int uiFirst = -1, uiCount = 0;  // a world-space canvas's vertices instead of a shape
    };
    // Instance lists by shape, reused from frame to frame.
    class Groups {
    public:
        void Clear();
        std::vector<InstanceData>& At(const Shape& s);
        template <class F>
        void ForEach(F fn) const;

    private:
        struct Custom {
            Shape shape;
            std::vector<InstanceData> list;
        };
        std::array<std::vector<InstanceData>, kMeshKindCount> primitive_;
        std::vector<Custom> custom_;
        size_t customUsed_ = 0;
        std::unordered_map<uint64_t, size_t> index_;
    };

    void Visit(GameObject* obj, const Mat4& parentWorld, const Outline* outline, bool inWorldCanvas);
    void AddRenderer(const MeshRenderer& mr, const Mat4& world, const Outline* outline);
    void AddContactShadow(const Vec3& ground, float width);
    // Answers the world height of the figure's feet.
    float AddFigure(const MeshRenderer& mr, const Mat4& world, const Outline* outline);
    void AddMesh(Shape shape, const InstanceData& inst, bool transparent, CullMode cull);
    int MeshIndex(const std::shared_ptr<const Mesh>& mesh);
    bool Visible(const Mat4& model) const;
    MeshKind Lod(MeshKind mesh, const Mat4& model) const;
    void Flush(FrameData& out);
    void AddWorldLabels(FrameData& out);
    // Each label's world offset that keeps it on screen and off the others.
    std::vector<Vec3> WorldLabelShifts();
    Vec3 InLabelPlane(const Mat4& label, Vec2 px) const;
    bool BehindSomething(const TextLabel& label) const;
    std::vector<bool> hiddenLabels_;  // per world label of this frame: behind a solid object
    void AddWorldCanvases(FrameData& out);

    Mat4 viewProj_{1.f};
    Vec3 camPos_{0, 0, 0}, camForward_{0, 0, 1};
    float fogEnd_ = 0;  // world units; nothing beyond is drawn
    Mat4 camRotation_{1.f};
    bool hasCamera_ = false;
    float pixelsPerUnitAtOne_ = 1;  // on-screen pixels of one world unit at distance one
    Mat4 projection_{1.f};
    Vec2 screenSize_{0, 0};
    Groups opaque_, liquid_, outlines_, shadows_;
    // How far each figure has run and how hard it is staggering, by renderer; kept while it is drawn.
    struct Motion {
        Vec3 position{0, 0, 0};
        float cycle = 0;    // degrees
        float stride = 0;   // 0 standing to 1 running, eased
        float stagger = 0;  // 0 to 1, eased
        uint64_t frame = 0;
    };
    std::unordered_map<const MeshRenderer*, Motion> motion_;
    uint64_t frame_ = 0;
    std::vector<Sorted> transparent_;
    std::vector<Sorted> particles_;
    std::vector<TextLabel*> worldLabels_;
    std::vector<Canvas*> worldCanvases_;
    std::vector<std::shared_ptr<const Mesh>> meshes_;
    std::unordered_map<uint64_t, int> meshIndex_;  // mesh id -> index in meshes_
    TextCache* text_ = nullptr;
    UiPainter* painter_ = nullptr;
    int culled_ = 0;
};

}  // namespace suds::app
