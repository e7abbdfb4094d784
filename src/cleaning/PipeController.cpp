// PipeController: segment layout, bone components, staggered animators and the head on the player.
#include "cleaning/PipeController.h"

#include <vector>

#include "cleaning/PipeBoneController.h"
#include "cleaning/PipeChildController.h"
#include "engine/render/Animator.h"
#include "runner/PlayerController.h"

namespace suds {

namespace {
// Builds a chain of pipe segments from this object's children once, then hangs the last one, the
// head, on the player. OnEnable looks for the player first, since AttachHead reads it during that
// single build. Segments pass through SetUpSegment in child order, which places them, links their
// bones to the head and schedules their animators; the head then goes on through SetUpHead and
// AttachHead. Child 1 of a segment holds its bones; without it the segment is still placed, but
// its bone list stays empty.
Transform* BoneHolder(GameObject* segment) {
    Transform* t = segment->transform();
    if (t->childCount() < 2) {
        LogError("PipeController: segment \"" + segment->name() + "\" has no bone holder (child 1)");
        return nullptr;
    }
    return t->GetChild(1);
}
}  // namespace

void PipeController::OnEnable() {
    FindPlayer();
    if (built_) return;  // the pipe is built once; enabling again only finds the player
    built_ = true;
    InitializePipe();
}

void PipeController::FindPlayer() {
    GameObject* parent = GameObject::Find("Player Parent");
    Transform* first =
        parent && parent->transform()->childCount() > 0 ? parent->transform()->GetChild(0) : nullptr;
    player = first ? first->gameObject() : nullptr;
    if (!player)
        LogError("PipeController: no player (child 0 of \"Player Parent\"); the pipe head stays put");
}

Routine PipeController::PipeAnimation(Ref<GameObject> pipe, int index) {
    // The Ref is read after the wait, so a segment that is gone by then is skipped.
    co_await Wait(static_cast<float>(index) * kAnimationStagger);
    GameObject* p = pipe.Get();
    if (auto* animator = p ? p->GetComponent<Animator>() : nullptr) animator->SetEnabled(true);
}

void PipeController::InitializePipe() {
    std::vector<GameObject*> segments;
    // Gathered into a list first, because AttachHead moves the head to another parent while the
    // loop below is still running.
    for (Transform* child : transform()->children()) segments.push_back(child->gameObject());
    const int n = static_cast<int>(segments.size());
    if (n == 0) {
        LogError("PipeController on \"" + name() + "\": the pipe has no segments");
        return;
    }
    GameObject* head = segments.back();
    for (int k = 0; k < n; ++k) SetUpSegment(segments[static_cast<size_t>(k)], head, k, n);
}

void PipeController::SetUpSegment(GameObject* segment, GameObject* head, int k, int n) {
    // Segment 0 lies at z -4, segment 1 at -8 and so on.
    segment->transform()->SetLocalPosition(
        Vec3{0, 0, -kSegmentLength * static_cast<float>(k) - kSegmentLength});
    // SetUpHead relies on this component being there already.
    auto* part = segment->GetOrAddComponent<PipeChildController>();
    part->pipeBones.clear();
    if (Transform* holder = BoneHolder(segment)) {
        for (Transform* bone : holder->children()) {
            part->pipeBones.emplace_back(bone->gameObject());
            bone->gameObject()->GetOrAddComponent<PipeBoneController>()->headPipe = head;
        }
    }
    part->headPipe = head;
    if (segment != head) {
        // The delays follow child order: with n = 5, segments 0 to 3 wait 4 to 7 steps (0.2 to
        // 0.35 s) and SetUpHead gives the head step 8 (0.4 s).
        StartRoutine(PipeAnimation(segment, k + n - 1));
        return;
    }
    SetUpHead(head, n);
}

void PipeController::SetUpHead(GameObject* head, int n) {
    if (auto* animator = head->GetComponent<Animator>()) animator->SetEnabled(true);
    // Moves the head level with the segment before it: with n = 5 both lie at z -16, not at the
    // -20 SetUpSegment gave the head.
    head->transform()->SetLocalPosition(
        Vec3{0, 0, -kSegmentLength * static_cast<float>(n - 2) - kSegmentLength});
    auto* part = head->GetComponent<PipeChildController>();
    // SetUpSegment has already listed the head's bones; clearing keeps them from being listed
    // twice.
    part->pipeBones.clear();
    if (Transform* holder = BoneHolder(head)) {
        for (Transform* bone : holder->children()) {
            part->pipeBones.emplace_back(bone->gameObject());
            bone->gameObject()->GetOrAddComponent<PipeBoneController>()->headBone = true;
            bone->SetLocalScale(math::kOne);
        }
    }
    StartRoutine(PipeAnimation(head, 2 * (n - 1)));
    part->pipeStart = head->transform()->GetChild(0) ? head->transform()->GetChild(0)->gameObject() : nullptr;
    AttachHead(head);
}

// The head keeps its first children and hands its later ones to the track side, one per pass, until the
// kept and the handed-over ones meet.
void PipeController::AttachHead(GameObject* head) {
    pipeHead = head;
    GameObject* p = player.Get();
    if (!p) return;
    Transform* h = head->transform();
    Transform* trackSide = p->transform()->parent();
    auto* pc = p->GetComponent<PlayerController>();
    // childCount falls by one per pass while i rises: with 5 children three passes run and two
    // children remain. With two or three children the bone holder (child 1) is handed over too, so
    // the bones and pipeStart must be collected before this call.
    for (int i = 0; i < h->childCount(); ++i) {
        h->GetChild(i)->gameObject()->SetActive(true);
        h->SetParent(p->transform(), true);
        h->SetLocalPosition(Vec3{-3.5f, 2.f, -2.8f});
        h->GetChild(h->childCount() - 1)->SetParent(trackSide, true);
        if (h->childCount() > 0) h->GetChild(h->childCount() - 1)->SetLocalPosition(Vec3{-3.5f, 0, 0});
        if (pc) pc->pipeHead = head;
    }
}

}  // namespace suds
