// The headless autoplay bot: taps and short drags at random screen points, from its own seed.
#pragma once

#include <cstdint>

#include "engine/Input.h"
#include "engine/Random.h"

namespace suds::app {

class AutoplayBot {
public:
    // Its own random source, so the bot's choices never shift the game's random numbers.
    AutoplayBot(uint64_t seed, int screenWidth, int screenHeight);
    // The pointer for the next frame.
    PointerFrame Next();

private:
    void PlanNextTouch();

    Random random_;
    PointerScript pointer_;
    float width_, height_;
    int waitFrames_ = 0;  // idle frames before the next press
    int holdFrames_ = 0;  // frames left of the current touch
    bool touching_ = false;
    Vec2 position_{0, 0};
    Vec2 drag_{0, 0};  // per frame while held
};

}  // namespace suds::app
