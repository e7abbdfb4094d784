// RectTransform anchoring, sizing and the mapping from canvas units to screen pixels.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace suds {

namespace {

// Computes an anchored rectangle's size and position and keeps its Transform in step. Each
// calculation starts from a parent frame, either found by ParentFrame() or passed in by a caller
// that knows it. Place() writes the local position and records the anchor offset and parent it
// used; subtracting that offset later recovers the anchored position, so moves made straight on
// the Transform are respected. Settle() compares the record with the present frame and shifts the
// element when the two differ.
Mat4 TRS(const Vec3& p, const Quat& q, const Vec3& s) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), s);
}

// Maps the local space of `t` to screen pixels.
Mat4 ToScreen(const Transform* t) {
    // The recursion ends above the root with the identity, so outside a canvas local units count
    // as pixels.
    if (!t) return Mat4(1);
    GameObject* obj = t->gameObject();
    if (auto* rt = obj->GetComponent<RectTransform>()) return rt->localToScreenMatrix();
    if (auto* c = obj->GetComponent<Canvas>()) return c->screenMatrix();
    return ToScreen(t->parent()) * TRS(t->localPosition(), t->localRotation(), t->localScale());
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}

}  // namespace

RectTransform::Frame RectTransform::ParentFrame() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    if (!p) {
        const Screen& s = Engine::Get().screen;
        // The zero pivot puts the origin at the screen's bottom left corner, so a root's offsets
        // are measured from there.
        return {Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), Vec2(0, 0)};
    }
    GameObject* po = p->gameObject();
    // The canvas is asked before the RectTransform because an object can hold both, and a canvas
    // has its own size and a centred origin whatever that pivot says.
    if (auto* c = po->GetComponent<Canvas>()) return {c->size(), Vec2(0.5f)};
    if (auto* rt = po->GetComponent<RectTransform>()) return {rt->size(), rt->pivot()};
    return {};  // a plain object: anchors collapse onto its origin
}

Vec2 RectTransform::AnchorOffsetIn(const Frame& f) const {
    // This is the parent's bottom left corner seen from its pivot. A 400 by 200 parent with a
    // centred pivot gives (-200, -100), and anchors both at (1, 1) then give an offset of (200,
    // 100).
    Vec2 parentMin = -f.pivot * f.size;
    return parentMin + f.size * Lerp2(anchorMin_, anchorMax_, pivot_);
}

bool RectTransform::ParentChanged() const {
    const Transform* p = transform() ? transform()->parent() : nullptr;
    return !applied_ || appliedParent_.GetObject() != p;
}

Vec2 RectTransform::CurrentAnchoredIn(const Frame& parent) const {
    Vec3 local = transform() ? transform()->localPosition() : Vec3(0);
    // Uses the recorded offset, not a fresh one, so a parent resized since then does not disturb
    // the answer: local 30 placed with offset 20 reads as 10 until and after the element settles.
    if (!ParentChanged()) return Vec2(local) - appliedOffset_;
    // A copy that nobody has placed yet keeps the template's anchored position under its new parent.
    if (!laidOutHere_ && applied_ && local == placedLocal_) return Vec2(placedLocal_) - appliedOffset_;
    // Never placed or re-parented: the local position is taken as it stands and the anchored
    // position is derived from it.
    return Vec2(local) - AnchorOffsetIn(parent);
}

Vec2 RectTransform::CurrentAnchored() const {
    if (!ParentChanged()) return CurrentAnchoredIn({});  // the frame plays no part
    return CurrentAnchoredIn(ParentFrame());
}

Vec2 RectTransform::anchoredPosition() const {
    return CurrentAnchored();
}

void RectTransform::Place(Vec2 p, const Frame& parent) {
    Transform* t = transform();
    if (!t) return;
    Vec2 offset = AnchorOffsetIn(parent);
    Vec3 local = t->localPosition();
    placedLocal_ = {p.x + offset.x, p.y + offset.y, local.z};
    t->SetLocalPosition(placedLocal_);
    appliedOffset_ = offset;
    appliedParent_ = RefBase(t->parent());
    applied_ = true;
    // Ends the special treatment of a fresh copy, so a later re-parenting reads the live local
    // position.
    laidOutHere_ = true;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Place(p, ParentFrame());
}

void RectTransform::Settle() {
    if (!transform() || GetComponent<Canvas>()) return;  // a canvas places itself
    SettleIn(ParentFrame());
}

void RectTransform::SettleIn(const Frame& parent) {
    Transform* t = transform();
    if (!t) return;
    if (ParentChanged()) {
        Place(CurrentAnchoredIn(parent), parent);
        return;
    }
    Vec2 offset = AnchorOffsetIn(parent);
    if (offset == appliedOffset_) return;  // nothing moved: leave the position bit for bit
    Vec3 local = t->localPosition();
    // Only the difference is added, which preserves moves made by tweens: local 30 with the offset
    // going from 20 to 50 becomes 60, still 10 from the anchor point.
    Vec2 shift = offset - appliedOffset_;
    placedLocal_ = {local.x + shift.x, local.y + shift.y, local.z};
    t->SetLocalPosition(placedLocal_);
    appliedOffset_ = offset;
}

Vec2 RectTransform::SizeIn(const Frame& parent) const {
    // A 400 wide parent with anchors 0 to 1 and a delta of -20 gives 380; equal anchors leave the
    // delta alone as the size.
    return sizeDelta_ + (anchorMax_ - anchorMin_) * parent.size;
}

void RectTransform::Changed() {
    // Counted even when there is no engine to notify, so a cache that compares versions still sees
    // the change.
    ++layoutVersion_.get();
    if (Engine* e = Engine::TryGet()) e->ui().MarkRectChanged(gameObject());
}

void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    // No Place() is needed, because the size delta plays no part in the element's own anchor
    // offset.
    Changed();
}

// Arriving, leaving or going away changes what the UI system lays out and draws.
void RectTransform::OnEnable() {
    if (Engine* e = Engine::TryGet()) e->ui().MarkStructureChanged();
    // While inactive the element was not laid out: catch up before anyone reads its Transform. One
    // never laid out has nothing to catch up with (its anchored position is read off its Transform).
    if (applied_) Settle();
}

void RectTransform::OnDisable() {
    if (Engine* e = Engine::TryGet()) e->ui().MarkStructureChanged();
}

void RectTransform::OnDestroy() {
    if (Engine* e = Engine::TryGet()) e->ui().MarkStructureChanged();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Frame f = ParentFrame();
    // Read before the anchors are replaced: for an element never placed or just re-parented, the
    // answer is computed from the old ones.
    Vec2 ap = CurrentAnchoredIn(f);
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
    Place(ap, f);
}

void RectTransform::SetPivot(Vec2 v) {
    Frame f = ParentFrame();
    // Read first for the same reason, since between unequal anchors the pivot also decides the
    // offset.
    Vec2 ap = CurrentAnchoredIn(f);
    pivot_ = v;
    Changed();
    Place(ap, f);
}

Vec3 RectTransform::localScale() const {
    return transform() ? transform()->localScale() : Vec3(1);
}

void RectTransform::SetLocalScale(const Vec3& s) {
    if (Transform* t = transform()) t->SetLocalScale(s);
}

Vec2 RectTransform::size() const {
    if (auto* c = GetComponent<Canvas>()) return c->size();
    return SizeIn(ParentFrame());
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    Vec2 p = GetComponent<Canvas>() ? Vec2(0.5f) : pivot_;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Mat4 RectTransform::LocalMatrixIn(const Frame& parent) const {
    Transform* t = transform();
    if (!t) return Mat4(1);
    // Built from the present frame and not the stored position, so it is right even when the
    // parent has resized and the element has not settled yet.
    Vec2 p = CurrentAnchoredIn(parent) + AnchorOffsetIn(parent);
    return TRS({p.x, p.y, t->localPosition().z}, t->localRotation(), t->localScale());
}

Mat4 RectTransform::localToScreenMatrix() const {
    if (auto* c = GetComponent<Canvas>()) return c->screenMatrix();
    Transform* t = transform();
    if (!t) return Mat4(1);
    return ToScreen(t->parent()) * LocalMatrixIn(ParentFrame());
}

Rect RectTransform::ScreenRect() const {
    if (auto* c = GetComponent<Canvas>()) return c->ScreenRect();
    Mat4 m = localToScreenMatrix();
    Rect r = rect();
    // The bounds start inside out, so the first corner sets both.
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 corner : {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x, r.y + r.height),
                        Vec2(r.x + r.width, r.y + r.height)}) {
        Vec2 s(m * Vec4(corner, 0, 1));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    // The world matrix comes from stored Transform positions, which can lag behind a resized
    // parent, so the layout is brought up to date first.
    if (Engine* e = Engine::TryGet()) e->ui().LayOutTreeOf(gameObject());
    const Transform* t = transform();
    const Mat4 m = t ? t->localToWorldMatrix() : Mat4(1);
    const Rect r = rect();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vec2 parentSize = ParentFrame().size;
    // For a size of 300 in a 400 wide parent with anchors 0 to 1, the delta becomes -100.
    sizeDelta_[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize[i];
    Changed();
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
    Changed();
    // Comes after the anchors are set, since placing reads them. Insets of 10 left and 30 right
    // with a centred pivot give -10: in a 400 wide parent the element spans 10 to 370, centred on
    // 190 rather than 200.
    SetAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

void RectTransform::AnchorTo(Vec2 point, Vec2 offset) {
    // With pivot and anchors equal, the offset runs from the parent's point to the element's
    // matching point: (0, 1) with (10, -10) puts the top left corner 10 in and 10 down.
    anchorMin_ = anchorMax_ = pivot_ = point;
    Changed();
    SetAnchoredPosition(offset);
}

Canvas* RectTransform::canvas() const {
    return Canvas::Of(gameObject());
}

}  // namespace suds
