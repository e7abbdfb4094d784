// A touch pattern rough enough to exercise whatever scene is running.
#include "app/AutoplayBot.h"

#include <algorithm>

namespace suds::app {

AutoplayBot::AutoplayBot(uint64_t seed, int screenWidth, int screenHeight)
    : random_(seed), width_(static_cast<float>(screenWidth)), height_(static_cast<float>(screenHeight)) {
    PlanNextTouch();
}

void AutoplayBot::PlanNextTouch() {
    waitFrames_ = random_.Range(20, 100);
    holdFrames_ = random_.Range(1, 15);
    // Stay off the edges, where a phone's system bars would be.
    position_ = {random_.Range(0.1f, 0.9f) * width_, random_.Range(0.1f, 0.9f) * height_};
    drag_ = {random_.Range(-4.f, 4.f), random_.Range(-4.f, 4.f)};
}

PointerFrame AutoplayBot::Next() {
    if (!touching_) {
        if (waitFrames_ > 0) {
            --waitFrames_;
            return pointer_.Idle();
        }
        touching_ = true;
        return pointer_.Press(position_);
    }
    if (holdFrames_ > 0) {
        --holdFrames_;
        position_.x = std::clamp(position_.x + drag_.x, 0.f, width_);
        position_.y = std::clamp(position_.y + drag_.y, 0.f, height_);
        return pointer_.Move(position_);
    }
    touching_ = false;
    PlanNextTouch();
    return pointer_.Release();
}

}  // namespace suds::app
