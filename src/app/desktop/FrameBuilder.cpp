// Scene walk: world matrices, materials and per-kind instance lists, then the frame's batches.
#include "app/desktop/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <glm/gtc/matrix_access.hpp>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "app/desktop/UiPainter.h"
#include "engine/render/LiquidVolume.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "app/desktop/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldLabelLayout.h"

namespace suds::app {
namespace {

// Build turns the scene into flat instance, UI and label lists plus an ordered list of draw
// batches, starting from empty lists on each call. Visit walks the objects, multiplying matrices
// down the tree, and sends visible parts through AddMesh into groups by shape for opaque, liquid
// and outline draws, or into lists sorted by depth for blended ones. Flush then writes the groups
// and sorted lists as batches that index into the instances. World canvases must be added before
// Flush because they take part in the depth sort; world labels go to their own list. Without a
// main camera nothing is collected for drawing.
Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

MeshKind KindOf(PrimitiveMesh m) {
    switch (m) {
        case PrimitiveMesh::Cube:
            return MeshKind::Cube;
        case PrimitiveMesh::Sphere:
            return MeshKind::Sphere;
        case PrimitiveMesh::Cylinder:
            return MeshKind::Cylinder;
        case PrimitiveMesh::Capsule:
            return MeshKind::Capsule;
        case PrimitiveMesh::Plane:
            return MeshKind::Plane;
        case PrimitiveMesh::Quad:
            return MeshKind::Quad;
    }
    // Reached only by a value outside the listed enumerators, which then draws as a cube.
    return MeshKind::Cube;
}

// Local y range of each unit mesh, so a liquid level maps onto the vessel's height.
constexpr float kHalfHeight = 0.5f;

// Points are scaled first, then rotated, then moved. Another order would let the position be
// scaled or the scale act along the wrong axes.
Mat4 LocalMatrix(const Transform* t) {
    Mat4 m = glm::translate(Mat4(1.f), t->localPosition());
    m *= glm::mat4_cast(t->localRotation());
    return glm::scale(m, t->localScale());
}

// The mode travels as a float in params.x beside the other shading values. Small integers are
// exact in a float, so AddMesh can cast it back and compare.
float Mode(ShadeMode m) {
    return static_cast<float>(static_cast<int>(m));
}

// `c` as a T, or null: the engine's per-class table, so the scene walk runs no dynamic_cast per part.
template <class T>
T* As(std::conditional_t<std::is_const_v<T>, const Component, Component>* c) {
    // The static_cast is only valid after this check. Const is stripped for the lookup, while the
    // parameter type keeps a const component from being returned as mutable.
    if (!detail::IsA<std::remove_const_t<T>>(c)) return nullptr;
    return static_cast<T*>(c);
}

Pattern PatternOf(const std::string& texture) {
    if (texture == "stripes") return Pattern::Stripes;
    if (texture == "grid") return Pattern::Grid;
    if (texture == "grime") return Pattern::Grime;
    return Pattern::Checker;
}

// Colour and shading of one material: water colours, then a base texture's pattern (or stripes),
// else plain lit colour. A missing material draws white.
void ShadeWith(const Material* mat, InstanceData& inst) {
    if (!mat) return;
    inst.color = ToVec4(mat->color);
    inst.surface.x = mat->gloss;
    // Most materials have no named properties: skip the lookups for them.
    bool named = !mat->colors().empty();
    bool shallow = named && mat->HasColor(Material::kShallowColor);
    bool deep = named && mat->HasColor(Material::kDeepColor);
    if (shallow || deep) {
        Color s = shallow ? mat->GetColor(Material::kShallowColor) : mat->color;
        Color d = deep ? mat->GetColor(Material::kDeepColor) : s;
        inst.color = {s.r, s.g, s.b, s.a * mat->color.a};
        inst.params = {Mode(ShadeMode::Water), d.r, d.g, d.b};
        return;
    }
    static const std::string kNone;
    const std::string& texture = mat->hasTextures() ? mat->GetTexture(Material::kBaseMap) : kNone;
    if (!texture.empty() || mat->striped) {
        Pattern p = texture.empty() ? Pattern::Stripes : PatternOf(texture);
        inst.params = {Mode(ShadeMode::Striped), mat->mainTextureOffset.x, mat->mainTextureOffset.y,
                       static_cast<float>(static_cast<int>(p))};
    }
}

// The graphics of a world-space canvas in draw order (a parent before its children), as the overlay
// gathers its own.
void CollectGraphics(GameObject* obj, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, while a disabled graphic hides only itself and
    // its children are still gathered.
    if (!obj->activeSelf() || !obj->IsAlive()) return;
    for (Graphic* g : obj->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* child : obj->transform()->children()) CollectGraphics(child->gameObject(), out);
}

}  // namespace

void FrameBuilder::Groups::Clear() {
    for (auto& v : primitive_) v.clear();
    // Slots past customUsed_ are already empty. Slots are kept and only emptied, so their lists
    // can be filled again next frame without allocating.
    for (size_t i = 0; i < customUsed_; ++i) custom_[i].list.clear();
    customUsed_ = 0;
    index_.clear();
}

std::vector<InstanceData>& FrameBuilder::Groups::At(const Shape& s) {
    if (s.custom < 0) return primitive_[static_cast<int>(s.kind)];
    // Mesh index in the high half, sub-mesh in the low half: mesh 2, sub-mesh 1 gives
    // 0x0000000200000001. Each pair therefore has its own list and its own batch.
    uint64_t key = (static_cast<uint64_t>(s.custom) << 32) | static_cast<uint32_t>(s.sub);
    auto [it, added] = index_.try_emplace(key, customUsed_);
    if (added) {
        // A slot left from an earlier frame is taken over before a new one is created; its shape
        // is overwritten and its list was emptied by Clear.
        if (customUsed_ == custom_.size()) custom_.emplace_back();
        custom_[customUsed_].shape = s;
        ++customUsed_;
    }
    return custom_[it->second].list;
}

template <class F>
void FrameBuilder::Groups::ForEach(F fn) const {
    for (int k = 0; k < kMeshKindCount; ++k) fn(Shape{static_cast<MeshKind>(k), -1, 0}, primitive_[k]);
    for (size_t i = 0; i < customUsed_; ++i) fn(custom_[i].shape, custom_[i].list);
}

void FrameBuilder::Build(Engine& engine, FrameData& out) {
    culled_ = 0;
    out.instances.clear();
    out.batches.clear();
    out.worldText.clear();
    out.worldUi.clear();
    out.meshes.clear();
    opaque_.Clear();
    liquid_.Clear();
    outlines_.Clear();
    shadows_.Clear();
    ++frame_;
    transparent_.clear();
    particles_.clear();
    worldLabels_.clear();
    worldCanvases_.clear();
    meshes_.clear();
    meshIndex_.clear();

    Camera* cam = Camera::main();
    hasCamera_ = cam != nullptr;
    out.hasCamera = hasCamera_;
    if (cam) {
        out.view = cam->viewMatrix();
        out.projection = cam->projectionMatrix();
        out.cameraPosition = cam->transform()->position();
        out.clearColor = ToVec4(cam->backgroundColor);
        out.sky = cam->sky;
        out.fogStart = cam->fogStart;
        out.fogEnd = cam->fogEnd;
        fogEnd_ = cam->fogEnd > cam->fogStart ? cam->fogEnd : std::numeric_limits<float>::infinity();
        viewProj_ = out.projection * out.view;
        camPos_ = out.cameraPosition;
        camForward_ = cam->transform()->forward();
        out.cameraForward = camForward_;
        camRotation_ = glm::mat4_cast(cam->transform()->rotation());
        pixelsPerUnitAtOne_ = out.projection[1][1] * static_cast<float>(engine.screen.height) * 0.5f;
        projection_ = out.projection;
        screenSize_ = {static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)};
    }
    auto walk = [&](Scene* scene) {
        if (!scene) return;
        for (GameObject* root : scene->roots()) Visit(root, Mat4(1.f), nullptr, false);
    };
    walk(engine.activeScene());
    walk(&engine.persistentScene());
    for (auto it = motion_.begin(); it != motion_.end();) it = it->second.frame == frame_ ? std::next(it) : motion_.erase(it);
    if (painter_ && hasCamera_) AddWorldCanvases(out);
    Flush(out);
    out.meshes.swap(meshes_);
    if (text_ && hasCamera_) AddWorldLabels(out);
    out.culledObjects = culled_;
}

// A bounding sphere against the clip volume and the end of the fog, past which everything is the
// fog's colour; only ever says "invisible" when it surely is.
bool FrameBuilder::Visible(const Mat4& model) const {
    Vec3 centre = Vec3(model[3]);
    float radius = 0.87f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                     glm::length(Vec3(model[2]))});
    if (glm::dot(centre - camPos_, camForward_) - radius > fogEnd_) return false;
    const Mat4& m = viewProj_;
    Vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    Vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                      rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (const Vec4& p : planes) {
        float len = glm::length(Vec3(p));
        if (len < 1e-6f) continue;
        if ((glm::dot(Vec3(p), centre) + p.w) / len < -radius) return false;
    }
    return true;
}

MeshKind FrameBuilder::Lod(MeshKind mesh, const Mat4& model) const {
    if (mesh != MeshKind::Sphere) return mesh;
    float depth = glm::dot(Vec3(model[3]) - camPos_, camForward_);
    float radius = 0.5f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                    glm::length(Vec3(model[2]))});
    // A sphere of radius 0.5 at depth 10, with 480 pixels per unit at depth 1, covers a radius of
    // 24 pixels, and that is compared with the limit. The depth check comes first, so nothing is
    // divided by zero and spheres behind the camera keep the full mesh.
    return depth > 0 && radius * pixelsPerUnitAtOne_ / depth < kSphereLodPixels ? MeshKind::SphereLow : mesh;
}

void FrameBuilder::AddMesh(Shape shape, const InstanceData& inst, bool transparent, CullMode cull) {
    // The detail level is chosen before grouping, so near and far spheres land in separate
    // batches. Custom meshes are left as they are.
    if (shape.custom < 0) shape.kind = Lod(shape.kind, inst.model);
    bool liquid = static_cast<int>(inst.params.x) == static_cast<int>(ShadeMode::Liquid);
    // Tested before liquid, so a see-through liquid is depth sorted with the other blended items
    // instead of joining the liquid group.
    if (transparent) {
        float depth = glm::dot(Vec3(inst.model[3]) - camPos_, camForward_);
        transparent_.push_back({depth, inst, shape, cull});
    } else if (liquid) {
        liquid_.At(shape).push_back(inst);
    } else {
        opaque_.At(shape).push_back(inst);
    }
}

int FrameBuilder::MeshIndex(const std::shared_ptr<const Mesh>& mesh) {
    // A mesh shared by many renderers is listed once, and its index is its position in meshes_ for
    // this frame only. The pointer must not be null.
    auto [it, added] = meshIndex_.try_emplace(mesh->id(), static_cast<int>(meshes_.size()));
    if (added) meshes_.push_back(mesh);
    return it->second;
}

// Sub-mesh i with material slot i (the last slot for sub-meshes past it); a primitive is one sub-mesh.
void FrameBuilder::AddRenderer(const MeshRenderer& mr, const Mat4& world, const Outline* outline) {
    Mat4 model = world;
    if (auto* sk = As<const SkinnedMeshRenderer>(&mr)) model = glm::scale(model, sk->BlendedScale());
    const Mesh* mesh = mr.sharedMesh.get();
    Mat4 bounds = model;
    if (mesh) {
        Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        bounds = glm::scale(glm::translate(model, (lo + hi) * 0.5f), glm::max(hi - lo, Vec3(1e-4f)));
    }
    if (!Visible(bounds)) {
        ++culled_;
        return;
    }
    Vec3 ground = Vec3(bounds[3]);
    ground.y -= 0.5f * (std::abs(bounds[0].y) + std::abs(bounds[1].y) + std::abs(bounds[2].y));
    if (mr.figure) ground.y = std::min(ground.y, AddFigure(mr, model, outline));
    if (mr.contactShadow > 0) AddContactShadow(ground, mr.contactShadow);
    int custom = mesh ? MeshIndex(mr.sharedMesh) : -1;
    int subs = mesh ? mesh->subMeshCount() : 1;
    int slots = mr.materialCount();
    for (int sub = 0; sub < subs; ++sub) {
        MaterialPtr mat = slots > 0 ? mr.sharedMaterial(std::min(sub, slots - 1)) : nullptr;
        InstanceData inst;
        inst.model = model;
        ShadeWith(mat.get(), inst);
        bool transparent = mat && (mat->transparent || inst.color.a < 0.999f);
        Shape shape = mesh ? Shape{MeshKind::Cube, custom, sub} : Shape{KindOf(mr.mesh), -1, 0};
        if (inst.color.a > 0.001f) AddMesh(shape, inst, transparent, CullMode::Back);
        if (outline && outline->width > 0) {
            InstanceData rim;
            rim.model = model;
            rim.color = ToVec4(outline->color);
            rim.params = {Mode(ShadeMode::Outline), outline->width, 0, 0};
            if (shape.custom < 0) shape.kind = Lod(shape.kind, model);
            outlines_.At(shape).push_back(rim);
        }
    }
}

// A flat disc `width` across lying just above `ground`, the lowest point of a shape.
void FrameBuilder::AddContactShadow(const Vec3& ground, float width) {
    InstanceData inst;
    inst.model = glm::scale(glm::translate(Mat4(1.f), ground + Vec3(0, 0.02f, 0)), Vec3(width, 1.f, width));
    inst.color = {0.05f, 0.06f, 0.12f, 0.32f};
    inst.params = {Mode(ShadeMode::Shadow), 0, 0, 0};
    shadows_.At(Shape{MeshKind::Plane, -1, 0}).push_back(inst);
}

// The limbs of a figure about its renderer's object, its own scale left out; the run cycle follows
// how far the object moved forward since the last frame, the stagger how far it moved back.
float FrameBuilder::AddFigure(const MeshRenderer& mr, const Mat4& world, const Outline* outline) {
    const Vec3 scale = mr.transform()->localScale();
    const Mat4 base = glm::scale(world, 1.f / glm::max(glm::abs(scale), Vec3(1e-4f)));
    const Vec3 at(base[3]);
    Vec3 forward(base[2]);
    forward.y = 0;
    const float len = glm::length(forward);
    forward = len > 1e-5f ? forward / len : Vec3(0, 0, 1);
    auto [it, added] = motion_.try_emplace(&mr);
    Motion& m = it->second;
    if (added) m.position = at;
    float moved = glm::dot(at - m.position, forward);
    if (std::abs(moved) > 3.f) moved = 0;  // a jump to another place, not a step
    m.position = at;
    m.frame = frame_;
    m.cycle = std::fmod(m.cycle + moved / std::max(mr.figure->stride, 0.1f) * 360.f, 360.f);
    m.stride += ((moved > 0.01f ? 1.f : 0.f) - m.stride) * 0.2f;
    m.stagger += ((moved < -0.005f ? 1.f : 0.f) - m.stagger) * 0.25f;
    float lowest = at.y;
    for (const FigureLimb& limb : mr.figure->limbs) {
        lowest = std::min(lowest, at.y + limb.pivot.y - limb.size.y);
        InstanceData inst;
        inst.model = base * LimbPose(limb, m.cycle, m.stride, m.stagger);
        inst.color = ToVec4(limb.color);
        const Shape shape{KindOf(limb.mesh), -1, 0};
        AddMesh(shape, inst, false, CullMode::Back);
        if (outline && outline->width > 0) {
            InstanceData rim = inst;
            rim.color = ToVec4(outline->color);
            rim.params = {Mode(ShadeMode::Outline), outline->width, 0, 0};
            outlines_.At(Shape{Lod(shape.kind, inst.model), -1, 0}).push_back(rim);
        }
    }
    return lowest;
}

void FrameBuilder::Visit(GameObject* obj, const Mat4& parentWorld, const Outline* outline,
                         bool inWorldCanvas) {
    if (!obj->activeSelf()) return;
    // A canvas inside a world-space one is part of it; any other canvas belongs to the overlay.
    if (auto* canvas = obj->GetComponent<Canvas>(); canvas && !inWorldCanvas) {
        if (canvas->renderMode != Canvas::RenderMode::WorldSpace || !canvas->enabled()) return;
        worldCanvases_.push_back(canvas);
        inWorldCanvas = true;
    }
    Mat4 world = parentWorld * LocalMatrix(obj->transform());
    if (auto* o = obj->GetComponent<Outline>(); o && o->enabled()) outline = o;

    if (hasCamera_) {
        for (const auto& comp : obj->components()) {
            Component* c = comp.get();
            if (!c->IsAlive() || !c->enabled()) continue;
            if (auto* mr = As<MeshRenderer>(c)) {
                // A renderer beside a world-space label draws the label, not a mesh.
                auto* label = obj->components().size() > 1 ? obj->GetComponent<TextLabel>() : nullptr;
                if (!label || label->IsScreenSpace()) AddRenderer(*mr, world, outline);
            } else if (auto* lv = As<LiquidVolume>(c)) {
                // Slightly inside the vessel, so a glass drawn around it does not fight it for depth.
                Mat4 model = glm::scale(world, Vec3(0.94f, lv->height, 0.94f));
                if (!Visible(model)) continue;
                InstanceData inst;
                inst.model = model;
                inst.color = ToVec4(lv->mainColor);
                inst.params = {Mode(ShadeMode::Liquid), lv->clampedLevel(), -kHalfHeight, kHalfHeight};
                if (lv->clampedLevel() > 0)
                    AddMesh(Shape{KindOf(lv->mesh), -1, 0}, inst, lv->mainColor.a < 0.999f, CullMode::None);
            } else if (auto* ps = As<ParticleSystem>(c)) {
                for (const Particle& p : ps->particles()) {
                    InstanceData inst;
                    inst.model =
                        glm::scale(glm::translate(Mat4(1.f), p.position) * camRotation_, Vec3(p.size));
                    inst.color = ToVec4(p.color);
                    inst.params = {Mode(ShadeMode::Particle), static_cast<float>(static_cast<int>(ps->look)), 0, 0};
                    float depth = glm::dot(p.position - camPos_, camForward_);
                    particles_.push_back({depth, inst, Shape{MeshKind::Quad, -1, 0}, CullMode::None});
                }
            } else if (auto* label = As<TextLabel>(c)) {
                MeshRenderer* beside = label->renderer();
                bool shown = !beside || beside->enabled();
                if (!label->IsScreenSpace() && !label->text.empty() && shown) worldLabels_.push_back(label);
            } else if (auto* sr = As<SpriteRenderer>(c)) {
                Mat4 model = glm::scale(world, Vec3(sr->size.x, sr->size.y, 1.f));
                if (!Visible(model)) continue;
                MaterialPtr mat = sr->sharedMaterial();
                Color tint = sr->color;
                if (mat)
                    tint = {tint.r * mat->color.r, tint.g * mat->color.g, tint.b * mat->color.b,
                            tint.a * mat->color.a};
                InstanceData inst;
                inst.model = model;
                inst.color = ToVec4(tint);
                bool ring = mat && mat->HasFloat(SpriteRenderer::kArcProperty);
                inst.params = ring ? Vec4{Mode(ShadeMode::Ring), sr->arc(), 0.72f, 0}
                                   : Vec4{Mode(ShadeMode::Unlit), 0, 0, 0};
                // Sprites blend at their edges (rings, discs), so they always go through the sorted pass.
                AddMesh(Shape{MeshKind::Quad, -1, 0}, inst, true, CullMode::None);
            }
        }
    }
    for (Transform* child : obj->transform()->children())
        Visit(child->gameObject(), world, outline, inWorldCanvas);
}

// Labels lie in their object's XY plane, centred on it, or turn with the camera when they face it.
// They were collected on the scene walk, which already skips inactive objects and disabled parts.
namespace {
Mat4 LabelMatrix(const TextLabel& label, const Mat4& camRotation) {
    Transform* t = label.transform();
    Mat4 m = label.faceCamera
                 ? glm::scale(glm::translate(Mat4(1.f), t->position()) * camRotation, t->lossyScale())
                 : t->localToWorldMatrix();
    Vec2 r = label.RectSize();
    return glm::translate(m, Vec3(-r.x * 0.5f, -r.y * 0.5f, 0));
}

// The box the label's lines cover, in the label's units (origin at its rectangle's bottom left).
Rect InkBox(const TextLabel& label) {
    const TextLayout& layout = label.Layout();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const TextLine& line : layout.lines) {
        if (line.text.empty()) continue;
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
        y0 = std::min(y0, line.y);
        y1 = std::max(y1, line.y + layout.lineHeight);
    }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void FrameBuilder::AddWorldLabels(FrameData& out) {
    const std::vector<Vec3> shifts = WorldLabelShifts();
    for (size_t i = 0; i < worldLabels_.size(); ++i) {
        const TextLabel* label = worldLabels_[i];
        if (hiddenLabels_[i]) continue;
        text_->Append(*label, glm::translate(Mat4(1.f), shifts[i]) * LabelMatrix(*label, camRotation_),
                      out.worldText);
    }
}

// The offset within the label's own plane (so it stays in front of what it is written on) that
// moves it by `px` pixels on screen; zero when the plane is seen edge-on.
Vec3 FrameBuilder::InLabelPlane(const Mat4& label, Vec2 px) const {
    auto toPx = [&](Vec3 p) {
        Vec4 c = viewProj_ * Vec4(p, 1);
        return c.w > 0.05f ? (Vec2(c) / c.w * 0.5f + 0.5f) * screenSize_ : Vec2(NAN);
    };
    const Vec3 o(label[3]), ax(label[0]), ay(label[1]);
    const Vec2 po = toPx(o), dx = toPx(o + ax) - po, dy = toPx(o + ay) - po;
    const float det = dx.x * dy.y - dx.y * dy.x;
    if (!std::isfinite(det) || std::abs(det) < 1e-3f) return Vec3(0);
    const float a = (px.x * dy.y - px.y * dy.x) / det;
    const float b = (dx.x * px.y - dx.y * px.x) / det;
    return ax * a + ay * b;
}

// Whether a solid object stands between the camera and the label's centre (a block in front of the
// end field's farther health numbers): the label is hidden then, as the depth test would hide it
// only where it does not stick out. Its own object and what carries it never hide it.
bool FrameBuilder::BehindSomething(const TextLabel& label) const {
    const Vec3 centre = label.transform()->position();
    const Vec3 to = centre - camPos_;
    const float distance = glm::length(to);
    constexpr float kInFrontOf = 0.3f;  // a label resting on a face is not behind that face
    if (distance <= kInFrontOf) return false;
    RaycastHit hit;
    if (!Physics::Raycast({camPos_, to / distance}, hit, distance - kInFrontOf, kAllLayers,
                          /*hitTriggers=*/false))
        return false;
    Transform* blocker = hit.transform.Get();
    return blocker && !label.transform()->IsChildOf(blocker);
}

// Projects each label's ink onto the screen, lets the placement keep them all on it and apart, and
// turns each pixel shift back into a world offset across the view at the label's distance.
std::vector<Vec3> FrameBuilder::WorldLabelShifts() {
    std::vector<Vec3> shifts(worldLabels_.size(), Vec3(0));
    hiddenLabels_.assign(worldLabels_.size(), false);
    if (!(screenSize_.x > 0 && screenSize_.y > 0)) return shifts;
    std::vector<LabelBox> boxes(worldLabels_.size());
    std::vector<float> depth(worldLabels_.size(), 0);
    for (size_t i = 0; i < worldLabels_.size(); ++i) {
        const Rect ink = InkBox(*worldLabels_[i]);
        const Mat4 toClip = viewProj_ * LabelMatrix(*worldLabels_[i], camRotation_);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, w = 0;
        bool inFront = ink.width > 0;
        for (Vec2 c : {Vec2(ink.x, ink.y), Vec2(ink.x + ink.width, ink.y), Vec2(ink.x, ink.y + ink.height),
                       Vec2(ink.x + ink.width, ink.y + ink.height)}) {
            Vec4 clip = toClip * Vec4(c, 0, 1);
            if (clip.w <= 0.05f) inFront = false;
            if (!inFront) break;
            Vec2 px = (Vec2(clip) / clip.w * 0.5f + 0.5f) * screenSize_;
            x0 = std::min(x0, px.x), x1 = std::max(x1, px.x), y0 = std::min(y0, px.y),
            y1 = std::max(y1, px.y);
            w = std::max(w, clip.w);
        }
        if (!inFront) continue;  // an empty box: left where it is
        if (BehindSomething(*worldLabels_[i])) {
            hiddenLabels_[i] = true;  // neither drawn nor making room for
            continue;
        }
        boxes[i] = {{x0, y0, x1 - x0, y1 - y0}, w};
        depth[i] = w;
    }
    const float margin = 0.01f * std::min(screenSize_.x, screenSize_.y);
    const std::vector<Vec2> px = PlaceWorldLabels(boxes, {0, 0, screenSize_.x, screenSize_.y}, margin);
    const Vec3 right(camRotation_[0]), up(camRotation_[1]);
    for (size_t i = 0; i < px.size(); ++i) {
        if (px[i] == Vec2(0) || depth[i] <= 0) continue;
        shifts[i] = InLabelPlane(LabelMatrix(*worldLabels_[i], camRotation_), px[i]);
        if (shifts[i] != Vec3(0)) continue;
        // Seen edge-on: across the view instead, 2w / (P * size) world units per pixel at depth w.
        const float perPxX = 2 * depth[i] / (projection_[0][0] * screenSize_.x);
        const float perPxY = 2 * depth[i] / (projection_[1][1] * screenSize_.y);
        shifts[i] = right * (px[i].x * perPxX) + up * (px[i].y * perPxY);
    }
    return shifts;
}

// Each world-space canvas is one entry of the transparent pass, at the depth of its origin, so its
// elements keep their hierarchy order (a bar's fill over its background) whatever the view angle.
void FrameBuilder::AddWorldCanvases(FrameData& out) {
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : worldCanvases_) {
        graphics.clear();
        CollectGraphics(canvas->gameObject(), graphics);
        int first = static_cast<int>(out.worldUi.size());
        for (Graphic* g : graphics)
            painter_->PaintGraphic(*g, g->transform()->localToWorldMatrix(), out.worldUi);
        int count = static_cast<int>(out.worldUi.size()) - first;
        // A canvas that painted nothing gets no entry, so no empty batch is drawn.
        if (count == 0) continue;
        float depth = glm::dot(canvas->transform()->position() - camPos_, camForward_);
        // The instance and shape stay empty. Flush recognises the entry by uiFirst being zero or
        // more and reads the range from worldUi, not from the instances.
        transparent_.push_back({depth, {}, {}, CullMode::None, first, count});
    }
}

void FrameBuilder::Flush(FrameData& out) {
    auto emit = [&](CullMode cull, const Groups& groups) {
        groups.ForEach([&](const Shape& shape, const std::vector<InstanceData>& list) {
            if (list.empty()) return;
            DrawBatch b{shape.kind, cull, false, static_cast<int>(out.instances.size()),
                        static_cast<int>(list.size())};
            b.customMesh = shape.custom;
            b.subMesh = shape.sub;
            out.batches.push_back(b);
            out.instances.insert(out.instances.end(), list.begin(), list.end());
        });
    };
    emit(CullMode::Back, opaque_);
    emit(CullMode::None, liquid_);
    emit(CullMode::Front, outlines_);
    const size_t shadowsFrom = out.batches.size();
    emit(CullMode::None, shadows_);
    for (size_t i = shadowsFrom; i < out.batches.size(); ++i) out.batches[i].blend = true;

    // Back to front; neighbours with the same mesh and state share one draw.
    auto sorted = [&](std::vector<Sorted>& list) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
        for (const Sorted& s : list) {
            DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
            if (s.uiFirst >= 0) {
                if (last && last->worldUi && last->first + last->count == s.uiFirst) {
                    last->count += s.uiCount;
                } else {
                    DrawBatch b{MeshKind::Quad, CullMode::None, true, s.uiFirst, s.uiCount};
                    b.worldUi = true;
                    out.batches.push_back(b);
                }
                continue;
            }
            bool extend = last && last->blend && !last->worldUi && last->mesh == s.shape.kind &&
                          last->customMesh == s.shape.custom && last->subMesh == s.shape.sub &&
                          last->cull == s.cull &&
                          last->first + last->count == static_cast<int>(out.instances.size());
            if (extend) {
                ++last->count;
            } else {
                DrawBatch b{s.shape.kind, s.cull, true, static_cast<int>(out.instances.size()), 1};
                b.customMesh = s.shape.custom;
                b.subMesh = s.shape.sub;
                out.batches.push_back(b);
            }
            out.instances.push_back(s.inst);
        }
    };
    sorted(transparent_);
    sorted(particles_);
}

}  // namespace suds::app
