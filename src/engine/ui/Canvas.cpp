// Canvas scaling and its registration with the UI system.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace suds {

float Canvas::scaleFactor() const {
    if (isWorldSpace()) return 1.f;
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    const Screen* screen = Engine::TryGet() ? &Engine::Get().screen : nullptr;
    if (!screen) return 1.f;
    ScaleCache inputs{screen->width,       screen->height,     scaleMode,
                      referenceResolution, matchWidthOrHeight, constantScaleFactor};
    if (!(inputs == *scale_)) {
        inputs.factor = ComputeScaleFactor(inputs);
        scale_ = inputs;
    }
    return scale_->factor;
}

float Canvas::ComputeScaleFactor(const ScaleCache& in) const {
    if (in.width <= 0 || in.height <= 0) return 1.f;
    if (!(in.reference.x > 0) || !(in.reference.y > 0)) return 1.f;
    // Blending on a log scale keeps a halfway match symmetric: twice as wide and half as tall gives 1.
    if (in.mode == ScaleMode::Expand)
        return std::min(static_cast<float>(in.width) / in.reference.x,
                        static_cast<float>(in.height) / in.reference.y);
    float logW = std::log2(static_cast<float>(in.width) / in.reference.x);
    float logH = std::log2(static_cast<float>(in.height) / in.reference.y);
    float match = math::Clamp01(in.match);
    return std::exp2(math::Lerp(logW, logH, match));
}

Rect Canvas::ScreenRect() const {
    const Screen& s = Engine::Get().screen;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

Mat4 Canvas::screenMatrix() const {
    Rect r = ScreenRect();
    return glm::scale(glm::translate(Mat4(1), Vec3(r.width * 0.5f, r.height * 0.5f, 0)), Vec3(scaleFactor()));
}

Vec2 Canvas::size() const {
    if (isWorldSpace()) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta() : referenceResolution;
    }
    Rect r = ScreenRect();
    return Vec2(r.width, r.height) / scaleFactor();
}

Canvas* Canvas::Of(const GameObject* obj) {
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::RootOf(const GameObject* obj) {
    Canvas* root = nullptr;
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::SyncTransform() {
    Transform* t = transform();
    if (!t || isWorldSpace()) return;  // a world-space canvas stays where the scene put it
    Rect r = ScreenRect();
    float sf = scaleFactor();
    // A root canvas nobody moved, on the same screen at the same scale, is already in place. (Below
    // a parent its world pose also follows the parent's, so it is set again.)
    Synced now{r.width, r.height, sf, t->poseVersion()};
    if (!t->parent() && *synced_ == now) return;
    t->SetPosition({r.width * 0.5f, r.height * 0.5f, 0});
    t->SetRotation(Quat(1, 0, 0, 0));
    Vec3 parentScale = t->parent() ? t->parent()->lossyScale() : Vec3(1);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    t->SetLocalScale({safeDiv(sf, parentScale.x), safeDiv(sf, parentScale.y), safeDiv(sf, parentScale.z)});
    now.poseVersion = t->poseVersion();
    synced_ = now;
}

void Canvas::Awake() {
    SyncTransform();
}

void Canvas::OnEnable() {
    SyncTransform();
    if (Engine* e = Engine::TryGet()) e->ui().Register(this);
}

void Canvas::OnDisable() {
    if (Engine* e = Engine::TryGet()) e->ui().Unregister(this);
}

}  // namespace suds
