// Camera projection in the engine's left-handed frame (+Z forward).
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace suds {

// Finds the main camera and converts between world space and screen pixels. ScreenPointToRay,
// ScreenToWorldPoint and WorldToScreenPoint share one pinhole model, so a change to one has to be
// made in the others too. Nothing is cached: they read the transform, field of view and screen
// size on each call.
Camera* Camera::main() {
    Camera* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* o) {
        if (!o->CompareTag("MainCamera") || !o->activeInHierarchy()) return true;
        if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

float Camera::aspect() const {
    const Screen& s = Engine::Get().screen;
    // A zero height answers 1 instead of dividing by zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.f;
}

Mat4 Camera::viewMatrix() const {
    Vec3 p = transform()->position();
    // lookAtLH wants a point to look at, not a direction, hence p + forward.
    return glm::lookAtLH(p, p + transform()->forward(), transform()->up());
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const Vec2& sp) const {
    const Screen& s = Engine::Get().screen;
    float nx = (sp.x / static_cast<float>(s.width)) * 2.f - 1.f;
    float ny = (sp.y / static_cast<float>(s.height)) * 2.f - 1.f;
    float t = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    // One unit ahead, half the view height is tan(fov / 2): at 60 degrees the top edge (ny = 1)
    // lies at y = 0.577.
    Vec3 local{nx * t * aspect(), ny * t, 1.f};
    Ray r;
    r.origin = transform()->position();
    r.direction = glm::normalize(transform()->rotation() * local);
    return r;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
    const Screen& s = Engine::Get().screen;
    Vec3 local = glm::inverse(transform()->rotation()) * (w - transform()->position());
    float t = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    // In the camera's own plane the divisions below would blow up, so x and y are 0. Points behind
    // the camera still get pixels, with a negative z, so callers must look at z first.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float nx = local.x / (local.z * t * aspect());
    float ny = local.y / (local.z * t);
    return {(nx + 1.f) * 0.5f * static_cast<float>(s.width), (ny + 1.f) * 0.5f * static_cast<float>(s.height),
            local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& sp) const {
    const Screen& s = Engine::Get().screen;
    float nx = (sp.x / static_cast<float>(s.width)) * 2.f - 1.f;
    float ny = (sp.y / static_cast<float>(s.height)) * 2.f - 1.f;
    float t = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    // sp.z is depth along forward, not distance along the ray, so x and y grow with it.
    Vec3 local{nx * t * aspect() * sp.z, ny * t * sp.z, sp.z};
    return transform()->position() + transform()->rotation() * local;
}

}  // namespace suds
