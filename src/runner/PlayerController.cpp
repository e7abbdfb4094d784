// PlayerController: movement along the track and the alternative control schemes.
#include "runner/PlayerController.h"

#include "engine/render/MeshRenderer.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

namespace {
void ScrollTexture(const Ref<GameObject>& object, float dx) {
    GameObject* obj = object.Get();
    if (!obj) return;
    auto* renderer = obj->GetComponent<MeshRenderer>();
    if (!renderer) return;
    if (MaterialPtr m = renderer->material()) m->mainTextureOffset.x += dx;
}
}  // namespace

float PlayerController::SpeedValue() const {
    return playerSpeed ? playerSpeed->Value : 0.f;
}

void PlayerController::Start() {
    if (playerSpeed) {
        playerSpeed->Value = kStartSpeed;
    } else {
        LogError("PlayerController: playerSpeed is not set on \"" + name() + "\"");
    }
    isGameStarted = false;
}

void PlayerController::Update() {
    if (!PanelManager::IsPanelActive<GamePlayPanel>()) return;
    SplineMovement();
    PlatformTextureMovement();
}

void PlayerController::SetPlayerSpeed() {
    if (SplineFollower* f = follower.Get()) f->followSpeed = SpeedValue();
}

void PlayerController::BeginRun() {
    isGameStarted = true;
    Transform* parent = transform()->parent();
    follower = parent ? parent->gameObject()->GetComponent<SplineFollower>() : nullptr;
    if (!follower) LogError("PlayerController: no SplineFollower on the parent of \"" + name() + "\"");
    SetPlayerSpeed();
    OnGameStarted.Raise();
}

void PlayerController::SplineMovement() {
    if (!isGameStarted) BeginRun();
    Input& input = GetInput();
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        Transform* t = transform();
        Vec3 p = t->localPosition();
        p.x += (pointerX - mouseStartPos) / kDragPixelsPerUnit;
        if (platformLimits) p.x = math::Clamp(p.x, platformLimits->MinValue, platformLimits->MaxValue);
        t->SetLocalPosition(p);
        mouseStartPos = pointerX;
    }
}

void PlayerController::PlatformTextureMovement() {
    float dt = GetTime().deltaTime;
    for (const auto& band : bandList) ScrollTexture(band, -0.5f * dt);
    for (const auto& obstacle : platformObstacles) ScrollTexture(obstacle, 1.0f * dt);
}

void PlayerController::Slide() {
    Input& input = GetInput();
    Transform* t = transform();
    Vec3 p = t->position();
    p.z += SpeedValue() * GetTime().deltaTime;
    t->SetPosition(p);
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        p = t->position() + t->right() * ((pointerX - mouseStartPos) / 75.f);
        if (platformLimits) p.x = math::Clamp(p.x, platformLimits->MinValue, platformLimits->MaxValue);
        t->SetPosition(p);
        mouseStartPos = pointerX;
    }
}

void PlayerController::SlideWithRigidbody() {
    Rigidbody* body = rb.Get();
    if (!body) {
        LogError("PlayerController: SlideWithRigidbody needs rb on \"" + name() + "\"");
        return;
    }
    body->velocity = Vec3{body->velocity.x / 1.5f, body->velocity.y, 15.f};
    Input& input = GetInput();
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        body->AddForce(math::kRight * ((pointerX - mouseStartPos) * 5.f));
        mouseStartPos = pointerX;
    }
}

void PlayerController::RotatingRun() {
    Transform* t = transform();
    t->SetPosition(
        math::MoveTowards(t->position(), t->position() + t->forward(), SpeedValue() * GetTime().deltaTime));
    Input& input = GetInput();
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        float d = pointerX - mouseStartPos;
        mouseStartPos = pointerX;
        float yaw = t->eulerAngles().y;
        t->SetEulerAngles(Vec3{0, math::LerpAngle(yaw, yaw + d, math::Clamp01(rotateSpeed)), 0});
    }
}

void PlayerController::Swipe() {
    Input& input = GetInput();
    if (input.GetPointerDown()) firstPressPos = input.PointerPosition();
    if (!input.GetPointerUp()) return;
    secondPressPos = input.PointerPosition();
    Vec2 d = secondPressPos - firstPressPos;
    float length = glm::length(d);
    currentSwipe = length < 0.00001f ? Vec2{0, 0} : d / length;
    const Vec2& s = currentSwipe;
    bool vertical = s.x > -0.5f && s.x < 0.5f;
    bool horizontal = s.y > -0.5f && s.y < 0.5f;
    if (s.y > 0 && vertical) LogInfo("up swipe");
    if (s.y < 0 && vertical) LogInfo("down swipe");
    if (s.x < 0 && horizontal) LogInfo("left swipe");
    if (s.x > 0 && horizontal) LogInfo("right swipe");
}

}  // namespace suds
