// RectTransform anchoring, sizing and the mapping from canvas units to screen pixels.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace suds {

namespace {

Mat4 CanvasMatrix(const Canvas& c) {
    Rect r = c.ScreenRect();
    float sf = c.scaleFactor();
    return glm::scale(glm::translate(Mat4(1), Vec3(r.width * 0.5f, r.height * 0.5f, 0)), Vec3(sf));
}

Mat4 TRS(const Vec3& p, const Quat& q, const Vec3& s) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s);
}

// Maps the local space of `t` to screen pixels.
Mat4 ToScreen(const Transform* t) {
    if (!t) return Mat4(1);
    GameObject* obj = t->gameObject();
    if (auto* rt = obj->GetComponent<RectTransform>()) return rt->localToScreenMatrix();
    if (auto* c = obj->GetComponent<Canvas>()) return CanvasMatrix(*c);
    return ToScreen(t->parent()) * TRS(t->localPosition(), t->localRotation(), t->localScale());
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}

}  // namespace

RectTransform::RectTransform(const RectTransform& o)
    : ComponentT<RectTransform>(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      appliedOffset_(o.appliedOffset_),
      appliedParent_(o.appliedParent_),
      applied_(o.applied_) {
    if (o.transform()) {
        copyPending_ = true;
        copyAnchored_ = o.CurrentAnchored();
        copyLocal_ = o.transform()->localPosition();
    }
}

RectTransform::Frame RectTransform::ParentFrame() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    if (!p) {
        const Screen& s = Engine::Get().screen;
        return {Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), Vec2(0, 0)};
    }
    GameObject* po = p->gameObject();
    if (auto* c = po->GetComponent<Canvas>()) return {c->size(), Vec2(0.5f)};
    if (auto* rt = po->GetComponent<RectTransform>()) return {rt->size(), rt->pivot()};
    return {};  // a plain object: anchors collapse onto its origin
}

Vec2 RectTransform::AnchorOffset() const {
    Frame f = ParentFrame();
    Vec2 parentMin = -f.pivot * f.size;
    return parentMin + f.size * Lerp2(anchorMin_, anchorMax_, pivot_);
}

bool RectTransform::ParentChanged() const {
    const Transform* p = transform() ? transform()->parent() : nullptr;
    return !applied_ || appliedParent_.GetObject() != p;
}

Vec2 RectTransform::CurrentAnchored() const {
    Vec3 local = transform() ? transform()->localPosition() : Vec3(0);
    if (!ParentChanged()) return Vec2(local) - appliedOffset_;
    if (copyPending_ && local == copyLocal_) return copyAnchored_;
    return Vec2(local) - AnchorOffset();
}

Vec2 RectTransform::CorrectedLocalPosition() const {
    return CurrentAnchored() + AnchorOffset();
}

Vec2 RectTransform::anchoredPosition() const {
    return CurrentAnchored();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Transform* t = transform();
    if (!t) return;
    Vec2 offset = AnchorOffset();
    Vec3 local = t->localPosition();
    t->SetLocalPosition({p.x + offset.x, p.y + offset.y, local.z});
    appliedOffset_ = offset;
    appliedParent_ = RefBase(t->parent());
    applied_ = true;
    copyPending_ = false;
}

void RectTransform::Settle() {
    Transform* t = transform();
    if (!t || GetComponent<Canvas>()) return;  // a canvas places itself
    if (ParentChanged()) {
        SetAnchoredPosition(CurrentAnchored());
        return;
    }
    Vec2 offset = AnchorOffset();
    if (offset == appliedOffset_) return;  // nothing moved: leave the position bit for bit
    Vec3 local = t->localPosition();
    Vec2 shift = offset - appliedOffset_;
    t->SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
    appliedOffset_ = offset;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Vec2 ap = CurrentAnchored();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vec2 v) {
    Vec2 ap = CurrentAnchored();
    pivot_ = v;
    SetAnchoredPosition(ap);
}

Vec3 RectTransform::localScale() const {
    return transform() ? transform()->localScale() : Vec3(1);
}

void RectTransform::SetLocalScale(const Vec3& s) {
    if (Transform* t = transform()) t->SetLocalScale(s);
}

Vec2 RectTransform::size() const {
    if (auto* c = GetComponent<Canvas>()) return c->size();
    return sizeDelta_ + (anchorMax_ - anchorMin_) * ParentFrame().size;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    Vec2 p = GetComponent<Canvas>() ? Vec2(0.5f) : pivot_;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Mat4 RectTransform::localToScreenMatrix() const {
    if (auto* c = GetComponent<Canvas>()) return CanvasMatrix(*c);
    Transform* t = transform();
    if (!t) return Mat4(1);
    Vec2 p = CorrectedLocalPosition();
    return ToScreen(t->parent()) * TRS({p.x, p.y, t->localPosition().z}, t->localRotation(), t->localScale());
}

Rect RectTransform::ScreenRect() const {
    if (auto* c = GetComponent<Canvas>()) return c->ScreenRect();
    Mat4 m = localToScreenMatrix();
    Rect r = rect();
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 corner : {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x, r.y + r.height),
                        Vec2(r.x + r.width, r.y + r.height)}) {
        Vec2 s(m * Vec4(corner, 0, 1));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vec2 parentSize = ParentFrame().size;
    sizeDelta_[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize[i];
}

void RectTransform::SetSize(Vec2 s) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, s.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, s.y);
}

void RectTransform::StretchToParent() {
    StretchToParent(0, 0, 0, 0);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin_ = Vec2(0);
    anchorMax_ = Vec2(1);
    sizeDelta_ = {-(left + right), -(bottom + top)};
    SetAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

void RectTransform::AnchorTo(Vec2 point, Vec2 offset) {
    anchorMin_ = anchorMax_ = pivot_ = point;
    SetAnchoredPosition(offset);
}

Canvas* RectTransform::canvas() const {
    return Canvas::Of(gameObject());
}

}  // namespace suds
