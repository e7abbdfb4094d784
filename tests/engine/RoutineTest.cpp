// Stepped routines: waits, nesting, stopping, and stopping with the host.
#include <gtest/gtest.h>

#include "engine/RoutineScheduler.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Runs stepped routines on a host component and reads their progress from its log. A routine runs
// from StartRoutine to its first wait at once, and later frames carry it on. The engine steps 1/60
// s a frame, so waits are checked as frame counts. The host must be active to start a routine, and
// switching it off or destroying it ends those it has running.
struct Host : ComponentT<Host> {
    std::vector<std::string> log;
    bool flag = false;
    Routine Waits(float s) {
        log.push_back("begin");
        co_await Wait(s);
        log.push_back("after");
    }
    Routine Real(float s) {
        co_await WaitRealtime(s);
        log.push_back("real");
    }
    Routine Frames3() {
        // Waits before it logs, so nothing is written at the start and f0 comes with the first
        // frame.
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            log.push_back("f" + std::to_string(i));
        }
    }
    Routine Child() {
        log.push_back("child");
        co_await NextFrame();
        log.push_back("child done");
    }
    Routine Parent() {
        log.push_back("parent");
        co_await Child();
        log.push_back("parent done");
    }
    Routine WaitsForFlag() {
        co_await Until([this] { return flag; });
        log.push_back("flag");
    }
};

class RoutineTest : public test::SceneFixture {
protected:
    Host* host = nullptr;
    void SetUp() override { host = GameObject::Create("host")->AddComponent<Host>(); }
    // Returns how many frames it took until the entry showed up, counting from 1, or -1 if the
    // limit ran out. Old entries count too, so clear the log before reusing a text.
    int FramesUntil(const std::string& entry, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (std::find(host->log.begin(), host->log.end(), entry) != host->log.end()) return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    host->StartRoutine(host->Waits(0.5f));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ScaledWaitTakesItsTimeAndFreezesAtTimeScaleZero) {
    host->StartRoutine(host->Waits(0.5f));
    // 0.5 s at 60 frames a second is 30 frames.
    EXPECT_EQ(FramesUntil("after"), 30);
    host->log.clear();
    engine->time.timeScale = 0;
    host->StartRoutine(host->Waits(0.1f));
    // 60 frames are a full second, ten times the wait, yet scaled time does not move.
    EXPECT_EQ(FramesUntil("after", 60), -1);
    host->StartRoutine(host->Real(0.1f));
    EXPECT_EQ(FramesUntil("real", 60), 6) << "real-time waits run while the game is frozen";
}

TEST_F(RoutineTest, NextFrameAndNestedRoutines) {
    host->StartRoutine(host->Frames3());
    Frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"f0", "f1", "f2"}));
    host->log.clear();
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent", "child"}));
    Frames(1);
    // The child's end and the parent's next line fall into the same frame; nesting costs no extra
    // one.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent", "child", "child done", "parent done"}));
}

TEST_F(RoutineTest, UntilChecksEveryFrame) {
    host->StartRoutine(host->WaitsForFlag());
    Frames(5);
    EXPECT_TRUE(host->log.empty());
    host->flag = true;
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, StoppedRoutineNeverRunsTheRestOfItsBody) {
    RoutineId id = host->StartRoutine(host->Waits(0.1f));
    host->StopRoutine(id);
    RunFor(0.5f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    host->StartRoutine(host->Waits(0.1f));
    host->StartRoutine(host->Frames3());
    host->StopAllRoutines();
    RunFor(0.5f);
    // The second "begin" was logged before the stop; Frames3 had not yet reached its first entry.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
    host->StartRoutine(host->Waits(0.1f));
    host->gameObject()->SetActive(false);
    // Switching back on does not revive the routine.
    host->gameObject()->SetActive(true);
    RunFor(0.5f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    host->StartRoutine(host->Frames3());
    DestroyImmediate(host->gameObject());
    Frames(3);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveHostCannotStartARoutine) {
    host->gameObject()->SetActive(false);
    // 0 is the id of a refused start. The empty log shows the body never began, not even up to its
    // first wait.
    EXPECT_EQ(host->StartRoutine(host->Waits(0.1f)), 0u);
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(Logged("inactive"));
}

TEST_F(RoutineTest, RepeatingTimerFirstDelayThenPeriod) {
    int calls = 0;
    host->InvokeRepeating([&] { ++calls; }, 0.5f, 0.25f);
    RunFor(0.49f);
    EXPECT_EQ(calls, 0);
    RunFor(0.02f);
    EXPECT_EQ(calls, 1);
    RunFor(0.5f);
    // At about 1.01 s the timer has fired at 0.5, 0.75 and 1.0 s.
    EXPECT_EQ(calls, 3);
}

}  // namespace
