// Frame time, time scale and the frame settings the game reads and sets.
#pragma once

namespace suds {

struct Time {
    float deltaTime = 0;          // scaled; the fixed step inside fixed updates
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;          // 0 freezes everything on scaled time
    float fixedDeltaTime = 0.02f;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool multiTouchEnabled = true;
    bool isEditor = false;  // running inside the level editor: never in the game
    bool inFixedStep = false;
};

}  // namespace suds
