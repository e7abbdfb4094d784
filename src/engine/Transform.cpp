// Transform: hierarchy and poses.
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Engine.h"

namespace suds {

// Keeps the tree of transforms and the poses derived from it. The local position, rotation and
// scale are the source of truth; the world pose and its inverse are caches, rebuilt through the
// parents on demand, and world setters convert their argument to local values first. A change of
// pose or parent must therefore mark the subtree stale. SetParent also keeps the scene's roots,
// the owning scene, the active state and the watcher counts in step with the new place. Those
// counts let a notification skip branches where nobody watches.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts a transform as its own child, so this also refuses making an object its own
    // parent.
    if (parent && parent->IsChildOf(this)) {
        LogError("Can't make '" + name() + "' a child of its own descendant '" + parent->name() + "'.");
        return;
    }
    GameObject* obj = gameObject();
    bool wasActive = obj->activeInHierarchy();
    // The world pose has to be read before the link changes, since afterwards it would be computed
    // through the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    ListedChanged(this);
    ListedChanged(parent_);
    ListedChanged(parent);
    Scene* oldScene = obj->scene();
    const int watched = static_cast<int>(watchedBelow_);
    // The old ancestors give up this subtree's watches while parent_ still leads to them; the new
    // ones gain the same number below.
    if (parent_ && watched) parent_->CountWatchers(-watched);
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (oldScene) {
        oldScene->RemoveRoot(obj);
    }
    parent_ = parent;
    ++version_;
    MarkWorldStale();
    GameObject::ActivityChanged();
    Engine& engine = Engine::Get();
    // An unparented object stays in its scene; the active scene is only used when it had none.
    Scene* newScene = parent ? parent->gameObject()->scene() : (oldScene ? oldScene : engine.activeScene());
    if (parent) {
        parent->children_.push_back(this);
        if (watched) parent->CountWatchers(watched);
    }
    if (newScene != oldScene && oldScene && newScene) {
        // the subtree moves with its object
        std::vector<GameObject*> subtree;
        std::function<void(Transform*)> collect = [&](Transform* t) {
            subtree.push_back(t->gameObject());
            for (Transform* c : t->children_) collect(c);
        };
        collect(this);
        // Ownership is held per object, so each one in the subtree changes scene separately; the
        // parent and child links stay as they are.
        for (GameObject* g : subtree) newScene->Adopt(oldScene->Release(g));
    }
    if (!parent && newScene) newScene->AddRoot(obj);
    if (watchedBelow_) NotifyPoseWatchers(true);

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // World scale is the product per axis, so the local one is the quotient: 6 under a parent
        // of 2 gives 3. An axis the parent scales to 0 gets 0 instead of a division by zero.
        localScale_ =
            Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        PoseChanged();
    }
    bool nowActive = obj->activeInHierarchy();
    // Reported only on a real flip, such as an active object moved under an inactive parent.
    if (wasActive != nowActive) engine.ActiveChanged(obj, nowActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogError("Child index " + std::to_string(index) + " is out of range for '" + name() + "' (" +
                 std::to_string(childCount()) + " children).");
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject());
    return static_cast<int>(it - s->roots_.begin());
}

void Transform::SetSiblingIndex(int index) {
    ListedChanged(this);
    if (parent_) {
        ListedChanged(parent_);
        auto& v = parent_->children_;
        std::erase(v, this);
        // Clamped after the removal, so the index is the final place: with 4 siblings, 10 becomes
        // 3, the last.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
        return;
    }
    Scene* s = gameObject()->scene();
    if (!s) return;
    auto& v = s->roots_;
    Scene::RootsChanged();
    std::erase(v, gameObject());
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, gameObject());
}

void Transform::SetAsLastSibling() {
    // Far beyond any real list; the clamp turns it into the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Matches direct children only, one path part per level. Siblings may share a name: for
// "Arm/Hand", an Arm without a Hand is passed over and the next Arm is tried.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // A copy, because each SetParent erases the child from children_.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

Vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = math::Euler(e);
    PoseChanged();
}

// The first watch sits in watch_ and further ones in moreWatches_. watch_ must never be empty
// while moreWatches_ is not, as NotifyPoseWatchers looks at the list only when watch_ is set.
void Transform::AddPoseWatcher(PoseWatcher* w, int key, uint8_t* moved) {
    if (!watch_.watcher)
        watch_ = {w, key, moved};
    else
        moreWatches_.push_back({w, key, moved});
    CountWatchers(1);
}

void Transform::RemovePoseWatcher(PoseWatcher* w, int key) {
    if (watch_.Is(w, key)) {
        watch_ = PoseWatch{};
        if (!moreWatches_.empty()) {
            // Refills the first slot from the list to keep that rule.
            watch_ = moreWatches_.back();
            moreWatches_.pop_back();
        }
    } else {
        auto it = std::find_if(moreWatches_.begin(), moreWatches_.end(),
                               [&](const PoseWatch& x) { return x.Is(w, key); });
        // An unknown watch must leave before the count drops, or the ancestors' totals would no
        // longer match.
        if (it == moreWatches_.end()) return;
        moreWatches_.erase(it);
    }
    CountWatchers(-1);
}

void Transform::RekeyPoseWatcher(PoseWatcher* w, int oldKey, int newKey, uint8_t* moved) {
    if (watch_.Is(w, oldKey)) {
        watch_.key = newKey;
        watch_.moved = moved;
        return;
    }
    auto it = std::find_if(moreWatches_.begin(), moreWatches_.end(),
                           [&](const PoseWatch& x) { return x.Is(w, oldKey); });
    if (it != moreWatches_.end()) it->key = newKey, it->moved = moved;
}

// watchedBelow_ covers the transform's own watches and those of all its descendants, so a change
// is added all the way up to the root.
void Transform::CountWatchers(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

// A hierarchy change calls each watcher directly, while a plain pose change only sets a bit in the
// watcher's flag byte.
void Transform::NotifyPoseWatchers(bool hierarchy) {
    uint32_t own = 0;
    auto tell = [hierarchy](const PoseWatch& w) {
        if (hierarchy)
            w.watcher->OnPoseChanged(w.key, true);
        else
            *w.moved |= 1;
    };
    if (watch_.watcher) {
        tell(watch_);
        own = 1 + static_cast<uint32_t>(moreWatches_.size());
        for (const PoseWatch& w : moreWatches_) tell(w);
    }
    // When its own watches make up the whole count, say 2 of 2, no descendant has one and the walk
    // ends here.
    if (own == watchedBelow_) return;
    for (Transform* c : children_)
        if (c->watchedBelow_) c->NotifyPoseWatchers(hierarchy);
}

// A stale child is skipped because its subtree is stale already: refreshing a transform refreshes
// its parents first, so nothing current can sit below something stale.
void Transform::MarkWorldStale() {
    worldStale_ = toLocalStale_ = true;
    for (Transform* c : children_)
        if (!c->worldStale_) c->MarkWorldStale();
}

void Transform::RefreshWorld() const {
    // local = translate * rotate * scale, as an affine map
    glm::mat3 local = glm::mat3_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    if (parent_) {
        const WorldPose& p = parent_->World();
        world_.toWorld.m = p.toWorld.m * local;
        world_.toWorld.t = p.toWorld.Apply(localPosition_);
        world_.rotation = glm::normalize(p.rotation * localRotation_);
        // A product per axis that ignores rotation, so under a rotated, unevenly scaled parent it
        // only approximates the stretch that toWorld.m holds exactly.
        world_.scale = p.scale * localScale_;
    } else {
        world_.toWorld.m = local;
        world_.toWorld.t = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    worldStale_ = false;
    // The inverse is left for ToLocal to work out when somebody asks for it.
    toLocalStale_ = true;
}

const Transform::Affine& Transform::ToLocal() const {
    World();  // a current inverse implies a current world pose, so marking stale reaches both
    if (!toLocalStale_) return world_.toLocal;
    // x -> S^-1 (R^-1 (x - t)), a zero scale axis giving 0, applied after the parent's inverse
    auto inv = [](float s) { return s != 0 ? 1.f / s : 0.f; };
    glm::mat3 m = glm::mat3_cast(glm::inverse(localRotation_));
    const Vec3 is(inv(localScale_.x), inv(localScale_.y), inv(localScale_.z));
    for (int c = 0; c < 3; ++c) m[c] *= is;  // diag(is) * m
    Affine own{m, -(m * localPosition_)};
    if (parent_) {
        const Affine& p = parent_->ToLocal();
        world_.toLocal.m = own.m * p.m;
        world_.toLocal.t = own.Apply(p.t);
    } else {
        world_.toLocal = own;
    }
    toLocalStale_ = false;
    return world_.toLocal;
}

Mat4 Transform::localToWorldMatrix() const {
    const Affine& a = World().toWorld;
    Mat4 m(a.m);
    m[3] = glm::vec4(a.t, 1.f);
    return m;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return World().toWorld.t;
}

Quat Transform::rotation() const {
    return World().rotation;
}

Vec3 Transform::lossyScale() const {
    return World().scale;
}

Vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}

void Transform::SetPosition(const Vec3& p) {
    // For a parent at x = 10 with scale 2 and no rotation, world x = 14 becomes local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    PoseChanged();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    PoseChanged();
}

void Transform::SetEulerAngles(const Vec3& e) {
    SetRotation(math::Euler(e));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::forward() const {
    return rotation() * math::kForward;
}
Vec3 Transform::right() const {
    return rotation() * math::kRight;
}
Vec3 Transform::up() const {
    return rotation() * math::kUp;
}
void Transform::SetForward(const Vec3& f) {
    SetRotation(math::LookRotation(f));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return World().toWorld.Apply(p);
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return ToLocal().Apply(p);
}

// Rotates only: position and scale are ignored, so the length is kept.
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    Quat q = math::Euler(e);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right, as below, about the
        // object's own.
        SetRotation(q * rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * q);
        PoseChanged();
    }
}

void Transform::LookAt(const Vec3& p, const Vec3& up) {
    Vec3 d = p - position();
    // Closer than about 0.000001 units there is no usable direction, so the rotation stays as it
    // was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

}  // namespace suds
