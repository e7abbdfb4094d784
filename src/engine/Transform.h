// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/util/Prefetch.h"

namespace suds {

class Transform;

// Watches the world pose of transforms. A change of the pose (the transform's own or a parent's)
// sets bit 1 in the byte the watcher gave, which costs a move one write; a change of the chain of
// parents itself calls OnPoseChanged with `hierarchy` set and the key the watcher gave. A watcher
// leaves before the transform goes.
class PoseWatcher {
public:
    virtual void OnPoseChanged(int key, bool hierarchy) = 0;

protected:
    ~PoseWatcher() = default;
};

class alignas(64) Transform : public Component {
public:
    SUDS_POOLED(Transform)
    Transform() = default;
    Transform(const Transform& o)
        : Component(o),
          localPosition_(o.localPosition_),
          localRotation_(o.localRotation_),
          localScale_(o.localScale_) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }
    uint32_t concreteTypeId() const override { return detail::ComponentTypeId<Transform>(); }
    uint8_t frameHooks() const override { return 0; }
    uint8_t contactHooks() const override { return 0; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like re-parenting in a scene editor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null (and a log line) when the index is out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;         // true for itself too
    Transform* Find(const std::string& childName) const;  // direct children; "a/b" paths allowed
    void DetachChildren();

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        PoseChanged();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        PoseChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        PoseChanged();
    }
    void SetLocalEulerAngles(const Vec3& e);

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void SetForward(const Vec3& f);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

    // Grows whenever the local pose or the parent changes, so a cache of something derived from
    // the world pose can tell it is stale by comparing the versions up the chain of parents.
    uint32_t poseVersion() const { return version_; }

    // A hint for passes over many transforms: asks for the cache lines of the parent and the local pose.
    void PrefetchLocalPose() const { PrefetchFields(&parent_, &localScale_); }

    // Watchers of this transform's world pose. Moving a transform tells the watchers on it and below
    // it, and costs nothing more while there are none.
    void AddPoseWatcher(PoseWatcher* w, int key, uint8_t* moved);
    void RemovePoseWatcher(PoseWatcher* w, int key);
    void RekeyPoseWatcher(PoseWatcher* w, int oldKey, int newKey, uint8_t* moved);
    // Tells every watcher on this transform and below it, as a pose change would.
    void NotifyPoseWatchers(bool hierarchy);

    // A layout cache lists the transforms it reads. A change on a listed transform of its children
    // or its object's activity or components, or a child arriving under one, advances
    // ListedEpoch(); a change of its local pose advances ListedPoseEpoch() and marks it moved. While
    // both stand still nothing the cache read has changed. A child of a listed transform counts as
    // listed when it is switched on or off.
    void SetListed(bool listed) { listed_ = listed ? kListed : 0; }
    // Whether the local pose changed since it was listed or last asked.
    bool TakeMoved() {
        const bool moved = listed_ & kMoved;
        listed_ &= static_cast<uint8_t>(~kMoved);
        return moved;
    }
    static uint64_t ListedEpoch() { return listedEpoch_; }
    static uint64_t ListedPoseEpoch() { return listedPoseEpoch_; }
    static void ListedChanged(const Transform* t) {
        if (t && t->listed_) ++listedEpoch_;
    }

private:
    friend class GameObject;
    friend class Engine;
    // What a move writes and the physics step reads comes first, on the line after the
    // component's own (a transform starts on a cache line): the parent, the local pose, and what
    // a move checks to tell its watchers.
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
    // How many watchers sit on this transform and its descendants, so a move stops where none are.
    uint32_t watchedBelow_ = 0;
    mutable bool worldStale_ = true;
    mutable bool toLocalStale_ = true;
    static constexpr uint8_t kListed = 1, kMoved = 2;
    uint8_t listed_ = 0;
    static inline uint64_t listedEpoch_ = 0;
    static inline uint64_t listedPoseEpoch_ = 0;
    // A copy starts with none. The first one sits inline, so telling it reads no other memory.
    struct PoseWatch {
        PoseWatcher* watcher = nullptr;
        int key = 0;
        uint8_t* moved = nullptr;
        bool Is(const PoseWatcher* w, int k) const { return watcher == w && key == k; }
    };
    PoseWatch watch_;
    std::vector<Transform*> children_;
    std::vector<PoseWatch> moreWatches_;

    // The world pose, kept until this transform or a parent moves. A stale transform has only stale
    // transforms below it, so marking a subtree stops where it meets one.
    struct Affine {
        glm::mat3 m{1.f};
        Vec3 t{0, 0, 0};
        Vec3 Apply(const Vec3& p) const { return m * p + t; }
    };
    struct WorldPose {
        Affine toWorld;
        Affine toLocal;  // filled on first use after each move
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    mutable WorldPose world_;
    const WorldPose& World() const {
        if (worldStale_) RefreshWorld();
        return world_;
    }
    const Affine& ToLocal() const;
    void RefreshWorld() const;
    void MarkWorldStale();

    void PoseChanged() {
        ++version_;
        if (listed_) {
            listed_ |= kMoved;
            ++listedPoseEpoch_;
        }
        if (!worldStale_) MarkWorldStale();
        if (!watchedBelow_) return;
        if (watchedBelow_ == 1 && watch_.moved) {
            *watch_.moved |= 1;
            return;
        }
        NotifyPoseWatchers(false);
    }
    void CountWatchers(int delta);  // on this transform and up the chain of parents
};

}  // namespace suds
