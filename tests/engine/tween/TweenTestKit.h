// Shared scene fixture for the tween tests: objects to move and a call recorder.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "testkit/SceneFixture.h"

namespace suds::test {

class TweenFixture : public SceneFixture {
protected:
    Transform* Make(const std::string& name, Vec3 pos = Vec3(0), Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->SetLocalPosition(pos);
        return g->transform();
    }
    // A callback that writes `what` to the call list.
    std::function<void()> Rec(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    std::vector<std::string> calls;
};

}  // namespace suds::test
