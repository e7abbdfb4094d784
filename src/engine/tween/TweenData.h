// TweenData: the state of one tween, shared by the manager and the handles (not for game code).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TweenManager.h"

namespace suds {

enum class TweenKind { Value, Call, Sequence };

struct SeqItem {
    double at = 0;
    uint32_t slot = 0;
    uint64_t id = 0;  // 0: a callback
    std::function<void()> call;
};

struct TweenData {
    uint64_t id = 0;
    uint32_t slot = 0;
    bool alive = false;
    TweenKind kind = TweenKind::Value;
    int born = 0;

    Ease ease = Ease::OutQuad;
    float delay = 0;
    float duration = 0;  // one loop; the speed of a speed-based tween until it starts
    float timeScale = 1;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    bool speedBased = false;
    bool relative = false;
    bool unscaled = false;
    bool paused = false;

    bool started = false;
    bool rendered = false;
    double delayElapsed = 0;
    double position = 0;  // seconds since the delay ended

    const void* target = nullptr;
    RefBase guard;
    bool hasGuard = false;
    RefBase targetGuard;
    bool hasTargetGuard = false;
    RefBase link;
    bool hasLink = false;
    std::weak_ptr<Material> material;
    bool hasMaterial = false;

    std::function<void()> onStart, onUpdate, onComplete, onKill, call;

    TweenAccess access;
    TweenShape shape = TweenShape::Lerp;
    Vec4 endInput{0}, start{0}, end{0}, change{0};
    float power = 0;
    int count = 1;
    bool fadeOut = true;
    std::vector<Vec3> shake;

    uint64_t parent = 0;  // the sequence that drives this tween
    uint32_t parentSlot = 0;
    bool childDone = false;

    std::vector<SeqItem> items;
    double lastAt = 0;
    double cursor = -1;  // timeline time last swept; below 0 so callbacks at 0 fire
    int loopSwept = 0;
};

}  // namespace suds
