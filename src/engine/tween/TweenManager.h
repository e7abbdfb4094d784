// Tweens: timed changes of positions, rotations, scales, colours and values, advanced once per frame.
#pragma once

namespace suds {

class TweenManager {
public:
    void Update(float dt, float unscaledDt);
    void Clear();
};

}  // namespace suds
