// Scene walk: world matrices, materials and per-kind instance lists, then the frame's batches.
#include "app/desktop/FrameBuilder.h"

#include <algorithm>

#include <glm/gtc/matrix_access.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidVolume.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "app/desktop/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace suds::app {
namespace {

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
    return MeshKind::Cube;
}

// Local y range of each unit mesh, so a liquid level maps onto the vessel's height.
constexpr float kHalfHeight = 0.5f;

Mat4 LocalMatrix(const Transform* t) {
    Mat4 m = glm::translate(Mat4(1.f), t->localPosition());
    m *= glm::mat4_cast(t->localRotation());
    return glm::scale(m, t->localScale());
}

float Mode(ShadeMode m) {
    return static_cast<float>(static_cast<int>(m));
}

}  // namespace

void FrameBuilder::Build(Engine& engine, FrameData& out) {
    culled_ = 0;
    out.instances.clear();
    out.batches.clear();
    out.worldText.clear();
    for (auto& v : opaque_) v.clear();
    for (auto& v : liquid_) v.clear();
    for (auto& v : outlines_) v.clear();
    transparent_.clear();
    particles_.clear();
    worldLabels_.clear();

    Camera* cam = Camera::main();
    hasCamera_ = cam != nullptr;
    out.hasCamera = hasCamera_;
    if (cam) {
        out.view = cam->viewMatrix();
        out.projection = cam->projectionMatrix();
        out.cameraPosition = cam->transform()->position();
        out.clearColor = ToVec4(cam->backgroundColor);
        viewProj_ = out.projection * out.view;
        camPos_ = out.cameraPosition;
        camForward_ = cam->transform()->forward();
        camRotation_ = glm::mat4_cast(cam->transform()->rotation());
        pixelsPerUnitAtOne_ = out.projection[1][1] * static_cast<float>(engine.screen.height) * 0.5f;
    }
    auto walk = [&](Scene* scene) {
        if (!scene) return;
        for (GameObject* root : scene->roots()) Visit(root, Mat4(1.f), nullptr);
    };
    walk(engine.activeScene());
    walk(&engine.persistentScene());
    Flush(out);
    if (text_ && hasCamera_) AddWorldLabels(out);
    out.culledObjects = culled_;
}

// A bounding sphere against the clip volume; only ever says "invisible" when it surely is.
bool FrameBuilder::Visible(const Mat4& model) const {
    Vec3 centre = Vec3(model[3]);
    float radius = 0.87f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                     glm::length(Vec3(model[2]))});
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
    return depth > 0 && radius * pixelsPerUnitAtOne_ / depth < kSphereLodPixels ? MeshKind::SphereLow : mesh;
}

void FrameBuilder::AddMesh(MeshKind mesh, const InstanceData& inst, bool transparent, CullMode cull) {
    mesh = Lod(mesh, inst.model);
    int k = static_cast<int>(mesh);
    bool liquid = static_cast<int>(inst.params.x) == static_cast<int>(ShadeMode::Liquid);
    if (transparent) {
        float depth = glm::dot(Vec3(inst.model[3]) - camPos_, camForward_);
        transparent_.push_back({depth, inst, mesh, cull});
    } else if (liquid) {
        liquid_[k].push_back(inst);
    } else {
        opaque_[k].push_back(inst);
    }
}

void FrameBuilder::Visit(GameObject* obj, const Mat4& parentWorld, const Outline* outline) {
    if (!obj->activeSelf()) return;
    if (obj->GetComponent<Canvas>()) return;
    Mat4 world = parentWorld * LocalMatrix(obj->transform());
    if (auto* o = obj->GetComponent<Outline>(); o && o->enabled()) outline = o;

    if (hasCamera_) {
        for (const auto& comp : obj->components()) {
            Component* c = comp.get();
            if (!c->IsAlive() || !c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                Mat4 model = world;
                if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(mr))
                    model = glm::scale(model, sk->BlendedScale());
                if (!Visible(model)) {
                    ++culled_;
                    continue;
                }
                MaterialPtr mat = mr->sharedMaterial();
                InstanceData inst;
                inst.model = model;
                inst.color = mat ? ToVec4(mat->color) : Vec4(1.f);
                if (mat && mat->striped)
                    inst.params = {Mode(ShadeMode::Striped), mat->mainTextureOffset.x,
                                   mat->mainTextureOffset.y, 0};
                bool transparent = mat && (mat->transparent || mat->color.a < 0.999f);
                if (inst.color.a > 0.001f) AddMesh(KindOf(mr->mesh), inst, transparent, CullMode::Back);
                if (outline && outline->width > 0) {
                    InstanceData rim;
                    rim.model = model;
                    rim.color = ToVec4(outline->color);
                    rim.params = {Mode(ShadeMode::Outline), outline->width, 0, 0};
                    outlines_[static_cast<int>(Lod(KindOf(mr->mesh), model))].push_back(rim);
                }
            } else if (auto* lv = dynamic_cast<LiquidVolume*>(c)) {
                // Slightly inside the vessel, so a glass drawn around it does not fight it for depth.
                Mat4 model = glm::scale(world, Vec3(0.94f, lv->height, 0.94f));
                if (!Visible(model)) continue;
                InstanceData inst;
                inst.model = model;
                inst.color = ToVec4(lv->mainColor);
                inst.params = {Mode(ShadeMode::Liquid), lv->clampedLevel(), -kHalfHeight, kHalfHeight};
                if (lv->clampedLevel() > 0)
                    AddMesh(KindOf(lv->mesh), inst, lv->mainColor.a < 0.999f, CullMode::None);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                for (const Particle& p : ps->particles()) {
                    InstanceData inst;
                    inst.model =
                        glm::scale(glm::translate(Mat4(1.f), p.position) * camRotation_, Vec3(p.size));
                    inst.color = ToVec4(p.color);
                    inst.params = {Mode(ShadeMode::Particle), 0, 0, 0};
                    float depth = glm::dot(p.position - camPos_, camForward_);
                    particles_.push_back({depth, inst, MeshKind::Quad, CullMode::None});
                }
            } else if (auto* label = dynamic_cast<TextLabel*>(c)) {
                if (!label->IsScreenSpace() && !label->text.empty()) worldLabels_.push_back(label);
            } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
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
                AddMesh(MeshKind::Quad, inst, true, CullMode::None);
            }
        }
    }
    for (Transform* child : obj->transform()->children()) Visit(child->gameObject(), world, outline);
}

// Labels lie in their object's XY plane, centred on it, or turn with the camera when they face it.
// They were collected on the scene walk, which already skips inactive objects and disabled parts.
void FrameBuilder::AddWorldLabels(FrameData& out) {
    for (TextLabel* label : worldLabels_) {
        Transform* t = label->transform();
        Mat4 m = label->faceCamera
                     ? glm::scale(glm::translate(Mat4(1.f), t->position()) * camRotation_, t->lossyScale())
                     : t->localToWorldMatrix();
        Vec2 r = label->RectSize();
        text_->Append(*label, glm::translate(m, Vec3(-r.x * 0.5f, -r.y * 0.5f, 0)), out.worldText);
    }
}

void FrameBuilder::Flush(FrameData& out) {
    auto emit = [&](MeshKind mesh, CullMode cull, bool blend, const std::vector<InstanceData>& list) {
        if (list.empty()) return;
        out.batches.push_back(
            {mesh, cull, blend, static_cast<int>(out.instances.size()), static_cast<int>(list.size())});
        out.instances.insert(out.instances.end(), list.begin(), list.end());
    };
    for (int k = 0; k < kMeshKindCount; ++k)
        emit(static_cast<MeshKind>(k), CullMode::Back, false, opaque_[k]);
    for (int k = 0; k < kMeshKindCount; ++k)
        emit(static_cast<MeshKind>(k), CullMode::None, false, liquid_[k]);
    for (int k = 0; k < kMeshKindCount; ++k)
        emit(static_cast<MeshKind>(k), CullMode::Front, false, outlines_[k]);

    // Back to front; neighbours with the same mesh and state share one draw.
    auto sorted = [&](std::vector<Sorted>& list) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
        for (const Sorted& s : list) {
            DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
            bool extend = last && last->blend && last->mesh == s.mesh && last->cull == s.cull &&
                          last->first + last->count == static_cast<int>(out.instances.size());
            if (extend) {
                ++last->count;
            } else {
                out.batches.push_back({s.mesh, s.cull, true, static_cast<int>(out.instances.size()), 1});
            }
            out.instances.push_back(s.inst);
        }
    };
    sorted(transparent_);
    sorted(particles_);
}

}  // namespace suds::app
