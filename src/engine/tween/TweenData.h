// TweenData: the state of one tween, shared by the manager and the handles (not for game code).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TargetIndex.h"
#include "engine/tween/TweenManager.h"

namespace suds {

enum class TweenKind : uint8_t { Value, Call, Sequence };

struct SeqItem {
    double at = 0;
    uint32_t slot = 0;
    uint64_t id = 0;  // 0: a callback
    std::function<void()> call;
};

// What a frame reads comes first, so that stepping a running float tween touches three cache
// lines of it (a transform tween four, the guard of its transform among them).
struct alignas(64) TweenData {
    uint64_t id = 0;
    uint64_t parent = 0;   // the sequence that drives this tween
    double position = 0;   // seconds since the delay ended
    double perSecond = 0;  // 1 / duration, once started
    int born = 0;
    float timeScale = 1;
    float duration = 0;  // one loop; the speed of a speed-based tween until it starts
    int loops = 1;       // < 0: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    TweenKind kind = TweenKind::Value;
    TweenShape shape = TweenShape::Lerp;
    bool alive = false;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool rendered = false;
    bool hasGuard = false;
    bool hasTargetGuard = false;
    bool hasOwner = false;
    bool hasMaterial = false;
    bool far = false;  // its transform was far at the last look (see StepUnseen)

    Vec4 start{0}, change{0}, end{0};
    std::shared_ptr<Object*> guard;    // the life token of the transform a tween moves
    const Transform* place = nullptr;  // that transform, alive while the guard says so
    std::function<void()> onUpdate;
    TweenAccess access;

    float delay = 0;
    double delayElapsed = 0;
    uint32_t slot = 0;
    uint32_t parentSlot = 0;
    bool speedBased = false;
    bool relative = false;
    bool childDone = false;
    bool keepOnSceneLoad = false;
    float power = 0;
    int count = 1;
    bool fadeOut = true;
    Vec4 endInput{0};

    // The chain of tweens sharing this target (TargetIndex holds its first slot).
    const void* target = nullptr;
    bool indexed = false;
    uint32_t prevOfTarget = TargetIndex::kNone;
    uint32_t nextOfTarget = TargetIndex::kNone;

    RefBase targetGuard;
    RefBase owner;
    std::weak_ptr<Material> material;

    std::function<void()> onStart, onComplete, onKill, call;
    std::vector<Vec3> shake;

    std::vector<SeqItem> items;
    double lastAt = 0;
    double cursor = -1;  // timeline time last swept; below 0 so callbacks at 0 fire
    int loopSwept = 0;
};

}  // namespace suds
