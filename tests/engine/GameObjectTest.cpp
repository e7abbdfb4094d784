// Objects, hierarchy, lifecycle order, destruction and template copies.
#include <gtest/gtest.h>

#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

struct Probe : ComponentT<Probe> {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Rec(const char* what) {
        if (log) log->push_back(id + ":" + what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

class GameObjectTest : public test::SceneFixture {
protected:
    std::vector<std::string> calls;
};

TEST_F(GameObjectTest, LifecycleOrderOnSceneLoad) {
    LoadScene("A", [&](Scene&) {
        for (const char* id : {"a", "b"}) {
            auto* p = GameObject::Create(id)->AddComponent<Probe>();
            p->log = &calls;
            p->id = id;
        }
    });
    Frames(1);
    std::vector<std::string> want = {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                     "a:Start", "b:Start",    "a:Update", "b:Update"};
    EXPECT_EQ(calls, want);
}

}  // namespace
